#include "platform/printing/detail/PageStyles.h"

#include "platform/printing/detail/CssText.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <climits>
#include <cstring>
#include <memory>

namespace platform::printing::detail {
namespace {

constexpr auto npos = std::string_view::npos;

// The queries of a list: split at the commas outside brackets.
std::vector<std::string_view> Queries(std::string_view list)
{
    std::vector<std::string_view> queries;
    int depth = 0;
    std::size_t from = 0;
    for (std::size_t i = 0; i <= list.size(); ++i) {
        const char c = i < list.size() ? list[i] : ',';
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        else if (c == ',' && depth == 0) {
            queries.push_back(Trim(list.substr(from, i - from)));
            from = i + 1;
        }
    }
    return queries;
}

// The word at the start of s (up to a blank, a bracket or a comma), in lower case; s goes past
// it and the blanks after it.
std::string NextWord(std::string_view& s)
{
    std::size_t n = 0;
    while (n < s.size() && !IsSpace(s[n]) && s[n] != '(' && s[n] != ',')
        ++n;
    std::string word = LowerCopy(s.substr(0, n));
    s = Trim(s.substr(n));
    return word;
}

PrintMedia QueryForPrint(std::string_view query)
{
    if (query.empty() || query.front() == '(')
        return query.empty() ? PrintMedia::Never : PrintMedia::Depends; // features alone
    std::string word = NextWord(query);
    const bool negated = word == "not";
    if (negated && !query.empty() && query.front() == '(')
        return PrintMedia::Depends; // a negated condition alone
    if (negated || word == "only")
        word = NextWord(query);
    // Words that cannot name a media type make the query one that cannot be read.
    for (const char* reserved : {"", "not", "only", "and", "or", "layer"})
        if (word == reserved)
            return PrintMedia::Never;
    const bool typeMatches = word == "all" || word == "print";
    if (query.empty())
        return typeMatches != negated ? PrintMedia::Applies : PrintMedia::Never;
    if (NextWord(query) != "and" || query.empty())
        return PrintMedia::Never;
    // "TYPE and FEATURES": a type that does not match decides, else the page does.
    if (!typeMatches)
        return negated ? PrintMedia::Applies : PrintMedia::Never;
    return PrintMedia::Depends;
}

// Elements whose text is no markup in HTML (a style element there is text) or whose content is
// not in the document (a template's).
bool HidesStyles(const char* name)
{
    for (const char* hiding :
         {"template", "textarea", "title", "xmp", "iframe", "noembed", "noframes", "plaintext"})
        if (std::strcmp(name, hiding) == 0)
            return true;
    return false;
}

// The first value of the attribute `name` (in lower case, as the parser gives names); none
// when absent, "" for one without a value.
std::optional<std::string> Attribute(const xmlChar** atts, const char* name)
{
    for (std::size_t i = 0; atts != nullptr && atts[i] != nullptr; i += 2)
        if (std::strcmp(reinterpret_cast<const char*>(atts[i]), name) == 0)
            return atts[i + 1] != nullptr ? reinterpret_cast<const char*>(atts[i + 1]) : "";
    return std::nullopt;
}

// Where the text of a style element whose start tag the parser has read up to `at` ends: at the
// first "</style" that is followed by a blank, "/" or ">", or at the page's end.
std::size_t StyleTextEnd(std::string_view page, std::size_t from)
{
    for (std::size_t at = page.find("</", from); at != npos; at = page.find("</", at + 2)) {
        const std::size_t after = at + 7;
        if (page.size() < after || !EqualsAnyCase(page.substr(at + 2, 5), "style"))
            continue;
        if (after == page.size() || IsSpace(page[after]) || page[after] == '/' ||
            page[after] == '>')
            return at;
    }
    return page.size();
}

struct Scan
{
    std::string_view page;
    PageStyles styles;
    int hidden = 0; // how many elements that hide styles the parser is in
    bool sawHtml = false;
    bool sawBody = false;
};

Scan& ScanOf(void* context)
{
    return *static_cast<Scan*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

void StartElement(void* context, const xmlChar* name, const xmlChar** atts)
{
    Scan& scan = ScanOf(context);
    const char* element = reinterpret_cast<const char*>(name);
    if (std::strcmp(element, "html") == 0 && !scan.sawHtml) {
        scan.sawHtml = true;
        scan.styles.rootStyle = Attribute(atts, "style");
    } else if (std::strcmp(element, "body") == 0 && !scan.sawBody) {
        scan.sawBody = true;
        scan.styles.bodyStyle = Attribute(atts, "style");
    } else if (std::strcmp(element, "style") == 0 && scan.hidden == 0) {
        const auto type = Attribute(atts, "type");
        const auto media = Attribute(atts, "media");
        const PrintMedia applies = media ? MediaForPrint(*media) : PrintMedia::Applies;
        // The parser stands at the end of the start tag: its ">" (after a "/", which HTML
        // passes over) opens the text.
        const auto consumed = xmlByteConsumed(static_cast<xmlParserCtxtPtr>(context));
        const std::size_t open =
            consumed < 0 ? npos : scan.page.find('>', static_cast<std::size_t>(consumed));
        if ((!type || type->empty() || EqualsAnyCase(*type, "text/css")) &&
            applies != PrintMedia::Never && open != npos)
            scan.styles.sheets.push_back({open + 1, StyleTextEnd(scan.page, open + 1), applies});
    }
    if (HidesStyles(element))
        ++scan.hidden;
}

void EndElement(void* context, const xmlChar* name)
{
    Scan& scan = ScanOf(context);
    if (HidesStyles(reinterpret_cast<const char*>(name)) && scan.hidden > 0)
        --scan.hidden;
}

struct FreeContext
{
    void operator()(htmlParserCtxtPtr context) const { htmlFreeParserCtxt(context); }
};

} // namespace

PrintMedia MediaForPrint(std::string_view list)
{
    list = Trim(list);
    if (list.empty())
        return PrintMedia::Applies;
    PrintMedia result = PrintMedia::Never;
    for (const std::string_view query : Queries(list)) {
        const PrintMedia each = QueryForPrint(query);
        if (each == PrintMedia::Applies)
            return each;
        if (each == PrintMedia::Depends)
            result = each;
    }
    return result;
}

PageStyles StylesOfPage(const std::string& html)
{
    if (html.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    Scan scan{html, {}};
    std::unique_ptr<htmlParserCtxt, FreeContext> context(
        htmlCreateMemoryParserCtxt(html.data(), static_cast<int>(html.size())));
    if (!context)
        return {};
    // The page's bytes as they are (a meta element naming another encoding changes no offset),
    // read as a browser reads a damaged page, without a word and without the network.
    htmlCtxtUseOptions(context.get(), HTML_PARSE_RECOVER | HTML_PARSE_NOERROR |
                                          HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                                          HTML_PARSE_IGNORE_ENC | HTML_PARSE_NOIMPLIED);
    xmlSwitchEncoding(context.get(), XML_CHAR_ENCODING_UTF8);
    // Only the elements are wanted: no tree is built.
    xmlSAXHandler* sax = context->sax;
    std::memset(sax, 0, sizeof *sax);
    sax->initialized = 1;
    sax->startElement = StartElement;
    sax->endElement = EndElement;
    context->_private = &scan;
    htmlParseDocument(context.get());
    return std::move(scan.styles);
}

} // namespace platform::printing::detail
