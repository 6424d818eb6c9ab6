#include "platform/printing/detail/CustomProperties.h"

#include "platform/printing/detail/CssText.h"
#include "platform/printing/detail/PageStyles.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// The sheets are read in one pass and each property is resolved once, all without recursion:
// a page is read as it comes, and neither a deep nesting of rules or fallbacks nor a long
// chain of properties may grow the machine stack. What the uses resolve to is kept as ropes
// (pieces of the page and of other properties' values), so that a property's value is never
// copied into those that use it; only the output is written out.

namespace platform::printing::detail {

namespace {

constexpr auto npos = std::string_view::npos;

// Which elements a value is computed for: the root's own, or those in the body (all that a
// page shows), which also see the body's declarations.
enum class Scope : std::uint8_t
{
    Root,
    Body
};

bool IsNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Past the comment, string or escape that starts at pos, never past end; pos itself when none
// starts there.
std::size_t PastCommentOrString(std::string_view s, std::size_t pos, std::size_t end)
{
    if (s[pos] == '/' && pos + 1 < end && s[pos + 1] == '*') {
        const std::size_t close = s.substr(0, end).find("*/", pos + 2);
        return close == npos ? end : close + 2;
    }
    if (s[pos] == '\\')
        return std::min(pos + 2, end);
    if (s[pos] == '"' || s[pos] == '\'') {
        for (std::size_t i = pos + 1; i < end; ++i) {
            if (s[i] == '\\')
                ++i;
            else if (s[i] == s[pos])
                return i + 1;
            else if (s[i] == '\n') // an unclosed string ends with its line
                return i;
        }
        return end;
    }
    return pos;
}

// The depth of brackets of any kind; a closing one of another kind still closes.
struct Depth
{
    int n = 0;
    void See(char c)
    {
        if (c == '(' || c == '[' || c == '{')
            ++n;
        else if ((c == ')' || c == ']' || c == '}') && n > 0)
            --n;
    }
};

// The first of stops in [pos, end) outside brackets, comments and strings; end when none.
std::size_t FindTopLevel(std::string_view s, std::size_t pos, std::size_t end,
                         std::string_view stops)
{
    Depth depth;
    while (pos < end) {
        const std::size_t past = PastCommentOrString(s, pos, end);
        if (past != pos) {
            pos = past;
            continue;
        }
        if (depth.n == 0 && stops.find(s[pos]) != npos)
            return pos;
        depth.See(s[pos]);
        ++pos;
    }
    return end;
}

// The scopes a rule's selectors declare for when they are all document-wide ones; none else.
bool DocumentWideScopes(std::string_view prelude, std::vector<Scope>& scopes)
{
    scopes.clear();
    std::size_t pos = 0;
    while (pos <= prelude.size()) {
        const std::size_t comma = FindTopLevel(prelude, pos, prelude.size(), ",");
        const std::string_view selector = Trim(prelude.substr(pos, comma - pos));
        if (EqualsAnyCase(selector, ":root") || EqualsAnyCase(selector, "html"))
            scopes.push_back(Scope::Root);
        else if (EqualsAnyCase(selector, "body"))
            scopes.push_back(Scope::Body);
        else
            return false;
        pos = comma + 1;
    }
    return true;
}

// A piece of a value: text as written, or a var() whose fallback's pieces follow it.
struct Piece
{
    enum class Kind : std::uint8_t
    {
        Text,
        Var,
        BadVar // unclosed, or naming no custom property: the value stays as written
    };
    Kind kind = Kind::Text;
    bool fallback = false;   // Var: whether it has one
    std::size_t begin = 0;   // Text: the text; Var: the name
    std::size_t end = 0;     //
    std::size_t next = 0;    // Var: the first piece past its fallback
    std::int64_t target = 0; // Var: the property it names (Lookup)
};

// What a var() names: a property (its index), or one of these.
constexpr std::int64_t kMissing = -1; // declared nowhere: a fallback stands in
constexpr std::int64_t kUnknown = -2; // depends on the element: the value stays as written

// A value as it is put together: empty, a piece of the page, or a node of parts.
struct Rope
{
    enum class Kind : std::uint8_t
    {
        Empty,
        Text, // [a, b) of the page
        Node  // parts a to a + b of the rope store
    };
    Kind kind = Kind::Empty;
    std::size_t a = 0;
    std::size_t b = 0;
    std::size_t length = 0;
};

struct Resolution
{
    enum class Kind : std::uint8_t
    {
        Value,
        Missing, // declared nowhere, in a cycle or too long: a fallback stands in
        Unknown  // depends on the element: the value must stay as written
    };
    Kind kind = Kind::Value;
    Rope rope;
};

struct Declared
{
    std::size_t begin = 0; // the value without "!important"
    std::size_t end = 0;
    bool important = false;
};

class Sheets
{
public:
    explicit Sheets(const std::string& text) : text_(text) {}

    // Reads the rules in [pos, end): one sheet; `conditional` when the whole sheet applies
    // only on some pages, as the rules of a conditional rule do.
    void Read(std::size_t pos, std::size_t end, bool conditional = false);

    // The text up to `limit` with each use in it whose value is known replaced by it; none
    // when that would grow it by more than kMaxPageGrowthBytes.
    std::optional<std::string> Resolved(std::size_t limit);

private:
    struct Use
    {
        std::size_t begin;
        std::size_t end;
        Scope scope;
    };
    struct Property
    {
        Declared value;
        Scope at;
        std::size_t first = 0; // its pieces
        std::size_t last = 0;
    };

    std::size_t SkipBlanks(std::size_t pos, std::size_t end) const;
    std::size_t ReadDeclarations(std::string_view prelude, std::size_t pos, std::size_t end,
                                 bool conditional);
    void ReadDeclaration(bool documentWide, bool conditional, std::size_t begin, std::size_t colon,
                         std::size_t end);
    void Declare(Scope scope, std::string_view name, std::string_view value);

    std::pair<std::size_t, std::size_t> Parse(std::size_t begin, std::size_t end, Scope scope);
    void CloseVar(std::size_t var);
    std::int64_t Lookup(std::string_view name, Scope scope) const;
    void ResolveProperties();
    Resolution Evaluate(std::size_t first, std::size_t last);
    void Append(std::string& out, const Rope& rope) const;

    const std::string& text_;
    std::unordered_map<std::string_view, Declared> root_;
    std::unordered_map<std::string_view, Declared> body_;
    std::unordered_set<std::string_view> elementDependent_;
    std::vector<Use> uses_;
    std::vector<Scope> scopes_; // of the rule being read

    std::unordered_map<std::string_view, std::int64_t> rootIndex_;
    std::unordered_map<std::string_view, std::int64_t> bodyIndex_;
    std::vector<Property> properties_;
    std::vector<Resolution> resolved_;
    std::vector<Piece> pieces_;
    std::vector<Rope> parts_;
    std::vector<Rope> scratch_;
};

// Spaces, comments and the markers of an HTML comment that old pages wrap their sheets in.
std::size_t Sheets::SkipBlanks(std::size_t pos, std::size_t end) const
{
    while (pos < end) {
        if (IsSpace(text_[pos]))
            ++pos;
        else if (text_.compare(pos, 2, "/*") == 0)
            pos = PastCommentOrString(text_, pos, end);
        else if (text_.compare(pos, 4, "<!--") == 0)
            pos += 4;
        else if (text_.compare(pos, 3, "-->") == 0)
            pos += 3;
        else
            break;
    }
    return pos;
}

void Sheets::Read(std::size_t pos, std::size_t end, bool whole)
{
    // How many conditional rules (@media, @supports...) the reading is in: their rules apply
    // only sometimes. Other at-rules (@page, @font-face, @keyframes) neither declare nor use
    // document-wide properties here and are passed over whole.
    std::size_t conditional = 0;
    while ((pos = SkipBlanks(pos, end)) < end) {
        const std::size_t stop = FindTopLevel(text_, pos, end, "{;}");
        if (stop >= end)
            return;
        if (text_[stop] != '{') { // a statement such as @import, or the end of a block
            if (text_[stop] == '}' && conditional > 0)
                --conditional;
            pos = stop + 1;
            continue;
        }
        const std::string_view prelude = Trim(std::string_view(text_).substr(pos, stop - pos));
        if (prelude.empty() || prelude.front() != '@') {
            pos = ReadDeclarations(prelude, stop + 1, end, whole || conditional > 0);
            continue;
        }
        std::size_t length = 1;
        while (length < prelude.size() && IsNameChar(prelude[length]))
            ++length;
        const std::string_view keyword = prelude.substr(0, length);
        bool opens = false;
        for (const char* rules : {"@media", "@supports", "@layer", "@container", "@scope",
                                  "@document", "@-moz-document"})
            opens = opens || EqualsAnyCase(keyword, rules);
        if (opens)
            ++conditional;
        pos = opens ? stop + 1 : FindTopLevel(text_, stop + 1, end, "}") + 1;
    }
}

// Reads the declarations of a block from pos; answers where the block ends.
std::size_t Sheets::ReadDeclarations(std::string_view prelude, std::size_t pos, std::size_t end,
                                     bool conditional)
{
    const bool documentWide = DocumentWideScopes(prelude, scopes_);
    while (pos < end) {
        while (pos < end && (IsSpace(text_[pos]) || text_.compare(pos, 2, "/*") == 0))
            pos = IsSpace(text_[pos]) ? pos + 1 : PastCommentOrString(text_, pos, end);
        // The declaration's end and its colon (a brace first: a nested rule), in one pass.
        const std::size_t begin = pos;
        std::size_t colon = npos;
        Depth depth;
        while (pos < end) {
            const std::size_t past = PastCommentOrString(text_, pos, end);
            if (past != pos) {
                pos = past;
                continue;
            }
            const char c = text_[pos];
            if (depth.n == 0 && (c == ';' || c == '}'))
                break;
            if (depth.n == 0 && colon == npos && (c == ':' || c == '{'))
                colon = pos;
            depth.See(c);
            ++pos;
        }
        ReadDeclaration(documentWide, conditional, begin, colon, pos);
        if (pos >= end || text_[pos] == '}')
            return pos + 1;
        ++pos;
    }
    return end;
}

void Sheets::ReadDeclaration(bool documentWide, bool conditional, std::size_t begin,
                             std::size_t colon, std::size_t end)
{
    if (colon == npos || text_[colon] != ':') // empty, or a nested rule
        return;
    const std::string_view page(text_);
    const std::string_view name = Trim(page.substr(begin, colon - begin));
    const std::string_view value = Trim(page.substr(colon + 1, end - colon - 1));
    if (name.starts_with("--")) {
        if (!documentWide || conditional) {
            elementDependent_.insert(name);
            return;
        }
        for (const Scope scope : scopes_)
            Declare(scope, name, value);
        return;
    }
    const bool rootOnly = documentWide && std::all_of(scopes_.begin(), scopes_.end(),
                                                      [](Scope s) { return s == Scope::Root; });
    const std::size_t at = static_cast<std::size_t>(value.data() - text_.data());
    uses_.push_back({at, at + value.size(), rootOnly ? Scope::Root : Scope::Body});
}

// The last declaration wins, one marked !important over those that are not.
void Sheets::Declare(Scope scope, std::string_view name, std::string_view value)
{
    const std::size_t at = static_cast<std::size_t>(value.data() - text_.data());
    Declared declared{at, at + value.size(), false};
    constexpr std::string_view kImportant = "important";
    if (value.size() > kImportant.size() &&
        EqualsAnyCase(value.substr(value.size() - kImportant.size()), kImportant)) {
        const std::string_view rest = Trim(value.substr(0, value.size() - kImportant.size()));
        if (!rest.empty() && rest.back() == '!') {
            const std::string_view kept = Trim(rest.substr(0, rest.size() - 1));
            declared = {at, at + kept.size(), true};
        }
    }
    auto& where = scope == Scope::Root ? root_ : body_;
    const auto [it, added] = where.try_emplace(name, declared);
    if (!added && (declared.important || !it->second.important))
        it->second = declared;
}

// What a var() in a value computed for `scope` names. The body inherits the root's properties
// as computed for the root.
std::int64_t Sheets::Lookup(std::string_view name, Scope scope) const
{
    if (elementDependent_.contains(name))
        return kUnknown;
    if (scope == Scope::Body)
        if (const auto it = bodyIndex_.find(name); it != bodyIndex_.end())
            return it->second;
    if (const auto it = rootIndex_.find(name); it != rootIndex_.end())
        return it->second;
    return kMissing;
}

// Ends the var() at pieces_[var] after the pieces of its fallback (if any).
void Sheets::CloseVar(std::size_t var)
{
    Piece& piece = pieces_[var];
    piece.next = pieces_.size();
    if (!piece.fallback)
        return;
    // A fallback counts without the blanks around it.
    if (piece.next > var + 1) {
        Piece& head = pieces_[var + 1];
        if (head.kind == Piece::Kind::Text)
            while (head.begin < head.end && IsSpace(text_[head.begin]))
                ++head.begin;
        Piece& tail = pieces_[piece.next - 1];
        if (tail.kind == Piece::Kind::Text)
            while (tail.end > tail.begin && IsSpace(text_[tail.end - 1]))
                --tail.end;
    }
}

// Splits [begin, end) into pieces, each var() followed by those of its fallback; answers the
// range of pieces. Nested var()s are kept on a stack of their own.
std::pair<std::size_t, std::size_t> Sheets::Parse(std::size_t begin, std::size_t end, Scope scope)
{
    struct Open
    {
        std::size_t var;       // its piece
        std::size_t nameBegin; // npos once the name is read
        Depth depth;
    };
    std::vector<Open> open;
    const std::size_t first = pieces_.size();
    std::size_t textBegin = begin;
    const auto flush = [&](std::size_t at) {
        if (at > textBegin)
            pieces_.push_back({Piece::Kind::Text, false, textBegin, at, 0, 0});
    };
    std::size_t pos = begin;
    while (pos < end) {
        const std::size_t past = PastCommentOrString(text_, pos, end);
        if (past != pos) {
            pos = past;
            continue;
        }
        const char c = text_[pos];
        if (!open.empty() && open.back().nameBegin != npos) {
            Open& var = open.back();
            if (var.depth.n == 0 && (c == ',' || c == ')')) {
                Piece& piece = pieces_[var.var];
                const std::string_view name =
                    Trim(std::string_view(text_).substr(var.nameBegin, pos - var.nameBegin));
                piece.begin = static_cast<std::size_t>(name.data() - text_.data());
                piece.end = piece.begin + name.size();
                piece.fallback = c == ',';
                if (!name.starts_with("--"))
                    piece.kind = Piece::Kind::BadVar;
                else
                    piece.target = Lookup(name, scope);
                var.nameBegin = npos;
                textBegin = pos + 1;
                if (c == ')') {
                    CloseVar(var.var);
                    open.pop_back();
                }
            } else {
                var.depth.See(c);
            }
            ++pos;
            continue;
        }
        if ((c == 'v' || c == 'V') &&
            StartsWithAnyCase(std::string_view(text_).substr(pos), "var(") &&
            (pos == begin || !IsNameChar(text_[pos - 1])) && pos + 4 <= end) {
            flush(pos);
            open.push_back({pieces_.size(), pos + 4, {}});
            pieces_.push_back({Piece::Kind::Var, false, pos, pos, 0, 0});
            pos += 4;
            textBegin = pos; // the name is no text of the value
            continue;
        }
        if (!open.empty()) {
            Open& var = open.back();
            if (var.depth.n == 0 && c == ')') {
                flush(pos);
                CloseVar(var.var);
                open.pop_back();
                textBegin = pos + 1;
                ++pos;
                continue;
            }
            var.depth.See(c);
        }
        ++pos;
    }
    flush(end);
    for (const Open& var : open) { // unclosed at the value's end
        pieces_[var.var].kind = Piece::Kind::BadVar;
        pieces_[var.var].next = pieces_.size();
    }
    return {first, pieces_.size()};
}

// The value of the pieces [first, last) from the properties resolved so far, which must hold
// every property they name.
Resolution Sheets::Evaluate(std::size_t first, std::size_t last)
{
    scratch_.clear();
    std::size_t length = 0;
    for (std::size_t i = first; i < last;) {
        const Piece& piece = pieces_[i];
        if (piece.kind == Piece::Kind::Text) {
            if (piece.end > piece.begin) {
                scratch_.push_back(
                    {Rope::Kind::Text, piece.begin, piece.end, piece.end - piece.begin});
                length += piece.end - piece.begin;
            }
            ++i;
        } else if (piece.kind == Piece::Kind::BadVar || piece.target == kUnknown) {
            return {Resolution::Kind::Unknown, {}};
        } else if (piece.target >= 0 && resolved_[piece.target].kind != Resolution::Kind::Missing) {
            const Resolution& named = resolved_[piece.target];
            if (named.kind == Resolution::Kind::Unknown)
                return {Resolution::Kind::Unknown, {}};
            if (named.rope.length > 0)
                scratch_.push_back(named.rope);
            length += named.rope.length;
            i = piece.next;
        } else if (piece.fallback) {
            ++i; // its fallback's pieces follow, and then what follows the var()
        } else {
            return {Resolution::Kind::Missing, {}};
        }
        // A value that grows past the bound is invalid, as one in a cycle is.
        if (length > kMaxSubstitutionBytes)
            return {Resolution::Kind::Missing, {}};
    }
    if (scratch_.empty())
        return {Resolution::Kind::Value, {}};
    if (scratch_.size() == 1)
        return {Resolution::Kind::Value, scratch_.front()};
    const std::size_t at = parts_.size();
    parts_.insert(parts_.end(), scratch_.begin(), scratch_.end());
    return {Resolution::Kind::Value, {Rope::Kind::Node, at, scratch_.size(), length}};
}

// Resolves every declared property once, those it names first. The properties that name one
// another form a graph; its strongly connected components (Tarjan's algorithm, on a stack of
// its own) come out each after those it reaches, and every property of a cycle, fallbacks
// included, is invalid.
void Sheets::ResolveProperties()
{
    const auto add = [this](const auto& declared, auto& index, Scope scope) {
        for (const auto& [name, value] : declared) {
            index.emplace(name, static_cast<std::int64_t>(properties_.size()));
            properties_.push_back({value, scope});
        }
    };
    add(root_, rootIndex_, Scope::Root);
    add(body_, bodyIndex_, Scope::Body);
    for (Property& property : properties_)
        std::tie(property.first, property.last) =
            Parse(property.value.begin, property.value.end, property.at);

    const std::size_t count = properties_.size();
    constexpr std::size_t kUnvisited = static_cast<std::size_t>(-1);
    std::vector<std::size_t> order(count, kUnvisited);
    std::vector<std::size_t> low(count, 0);
    std::vector<bool> onStack(count, false);
    std::vector<std::size_t> component;
    struct Frame
    {
        std::size_t property;
        std::size_t piece; // the next one to follow
    };
    std::vector<Frame> frames;
    resolved_.assign(count, {Resolution::Kind::Missing, {}});
    std::size_t counter = 0;
    const auto visit = [&](std::size_t v) {
        order[v] = low[v] = counter++;
        component.push_back(v);
        onStack[v] = true;
        frames.push_back({v, properties_[v].first});
    };
    for (std::size_t root = 0; root < count; ++root) {
        if (order[root] != kUnvisited)
            continue;
        visit(root);
        while (!frames.empty()) {
            const std::size_t v = frames.back().property;
            std::size_t& i = frames.back().piece;
            while (i < properties_[v].last &&
                   !(pieces_[i].kind == Piece::Kind::Var && pieces_[i].target >= 0))
                ++i;
            if (i < properties_[v].last) {
                const auto w = static_cast<std::size_t>(pieces_[i++].target);
                if (order[w] == kUnvisited)
                    visit(w);
                else if (onStack[w])
                    low[v] = std::min(low[v], order[w]);
                continue;
            }
            frames.pop_back();
            if (!frames.empty())
                low[frames.back().property] = std::min(low[frames.back().property], low[v]);
            if (low[v] != order[v])
                continue;
            // v heads a component: the properties above it on the stack.
            const auto head = std::find(component.rbegin(), component.rend(), v).base() - 1;
            const bool single = component.end() - head == 1;
            bool selfNamed = false;
            for (std::size_t p = properties_[v].first; single && p < properties_[v].last; ++p)
                selfNamed = selfNamed || (pieces_[p].kind == Piece::Kind::Var &&
                                          pieces_[p].target == static_cast<std::int64_t>(v));
            for (auto it = head; it != component.end(); ++it)
                onStack[*it] = false;
            component.erase(head, component.end());
            if (single && !selfNamed)
                resolved_[v] = Evaluate(properties_[v].first, properties_[v].last);
        }
    }
}

// Writes out a rope, on a stack of its own.
void Sheets::Append(std::string& out, const Rope& rope) const
{
    std::vector<std::pair<const Rope*, std::size_t>> stack{{&rope, 0}};
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (node->kind == Rope::Kind::Text) {
            out.append(text_, node->a, node->b - node->a);
            stack.pop_back();
        } else if (node->kind == Rope::Kind::Node && next < node->b) {
            const Rope* part = &parts_[node->a + next++];
            stack.emplace_back(part, 0);
        } else {
            stack.pop_back();
        }
    }
}

std::optional<std::string> Sheets::Resolved(std::size_t limit)
{
    ResolveProperties();
    struct Replacement
    {
        const Use* use;
        Rope rope;
    };
    std::vector<Replacement> replacements;
    std::size_t size = limit;
    for (const Use& use : uses_) {
        if (use.end > limit)
            continue;
        pieces_.resize(properties_.empty() ? 0 : properties_.back().last);
        const auto [first, last] = Parse(use.begin, use.end, use.scope);
        if (std::none_of(pieces_.begin() + static_cast<std::ptrdiff_t>(first),
                         pieces_.begin() + static_cast<std::ptrdiff_t>(last),
                         [](const Piece& p) { return p.kind != Piece::Kind::Text; }))
            continue;
        Resolution r = Evaluate(first, last);
        if (r.kind != Resolution::Kind::Value)
            continue;
        size = size - (use.end - use.begin) + r.rope.length;
        if (size > limit + kMaxPageGrowthBytes)
            return std::nullopt;
        replacements.push_back({&use, r.rope});
    }
    std::string out;
    out.reserve(size);
    std::size_t pos = 0;
    for (const Replacement& r : replacements) {
        out.append(text_, pos, r.use->begin - pos);
        Append(out, r.rope);
        pos = r.use->end;
    }
    out.append(text_, pos, limit - pos);
    return out;
}

// A declaration list with its comments left out, one left open included: read as a rule of
// its own, nothing of it may run past its end.
std::string WithoutComments(std::string_view style)
{
    std::string kept;
    for (std::size_t pos = 0; pos < style.size();) {
        const std::size_t past = PastCommentOrString(style, pos, style.size());
        if (past == pos)
            kept += style[pos++];
        else if (style[pos] == '/')
            pos = past;
        else {
            kept.append(style, pos, past - pos);
            pos = past;
        }
    }
    return kept;
}

} // namespace

std::optional<std::string> ResolveCustomProperties(const std::string& sheet)
{
    Sheets sheets(sheet);
    sheets.Read(0, sheet.size());
    return sheets.Resolved(sheet.size());
}

std::optional<std::string> ResolveCustomPropertiesInPage(const std::string& html)
{
    const PageStyles styles = StylesOfPage(html);
    // The style attributes of the root and the body declare after every sheet, as they win
    // over the sheets' rules (their !important ones aside): read as rules of their own after
    // the page, whose text is not written out.
    std::string text = html;
    const auto addRule = [&text](const char* selector, const std::optional<std::string>& style) {
        if (style && style->find_first_of("{}") == std::string::npos)
            text += std::string("\n") + selector + "{" + WithoutComments(*style) + "\n;}";
    };
    addRule(":root", styles.rootStyle);
    addRule("body", styles.bodyStyle);
    Sheets sheets(text);
    for (const PageSheet& sheet : styles.sheets)
        sheets.Read(sheet.begin, sheet.end, sheet.media == PrintMedia::Depends);
    sheets.Read(html.size(), text.size());
    return sheets.Resolved(html.size());
}

} // namespace platform::printing::detail
