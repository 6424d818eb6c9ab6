#include "platform/printing/detail/CustomProperties.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::printing::detail {
namespace {

struct Case
{
    const char* sWhat;
    const char* sSheet;
    const char* sExpected; // null: the sheet stays as it is
};

// The expected sheets are written out by hand from how a browser computes the properties.
const Case kCases[] = {
    {"declared in :root", ":root { --a: #123456; } td { background: var(--a); }",
     ":root { --a: #123456; } td { background: #123456; }"},
    {"declared in html and in body",
     "html { --a: red; } body { --b: blue; } p { color: var(--a); border-color: var(--b); }",
     "html { --a: red; } body { --b: blue; } p { color: red; border-color: blue; }"},
    {"used before it is declared", "td { background: var(--a); } :root { --a: #abc; }",
     "td { background: #abc; } :root { --a: #abc; }"},
    {"a selector list of the document's own", ":root, body { --a: 1px; } td { padding: var(--a); }",
     ":root, body { --a: 1px; } td { padding: 1px; }"},
    {"nested in a fallback",
     "td { border: 1px solid var(--missing, var(--a, black)); } :root { --a: green; }",
     "td { border: 1px solid green; } :root { --a: green; }"},
    {"a declared property refers to another",
     ":root { --b: var(--a) 2px; --a: 1px; } td { margin: var(--b); }",
     ":root { --b: var(--a) 2px; --a: 1px; } td { margin: 1px 2px; }"},
    {"declared nowhere keeps its fallback", "td { color: var(--none, #f00); }",
     "td { color: #f00; }"},
    {"fallback of a fallback", "td { margin: var(--x, var(--y, 2px)) 0; }",
     "td { margin: 2px 0; }"},
    {"an empty fallback", "td { margin: 0 var(--x,); }", "td { margin: 0 ; }"},
    {"declared nowhere and no fallback", "td { color: var(--none); }", nullptr},
    {"!important wins over a later one, and the use keeps its own",
     ":root { --a: red !important; --a: blue; } td { color: var(--a) ! IMPORTANT; }",
     ":root { --a: red !important; --a: blue; } td { color: red ! IMPORTANT; }"},
    {"of two !important ones the last wins",
     ":root { --a: red !important; --a: blue !important; } td { color: var(--a); }",
     ":root { --a: red !important; --a: blue !important; } td { color: blue; }"},
    {"of !important ones in several rules the last wins, whatever stands between",
     ":root { --a: red !important; } :root { --a: blue; } :root { --a: green !important; } td { "
     "color: var(--a); }",
     ":root { --a: red !important; } :root { --a: blue; } :root { --a: green !important; } td { "
     "color: green; }"},
    {"of two !important ones in the body's rules the last wins",
     ":root { --a: gray; } body { --a: red !important; } body { --a: blue ! important; } td { "
     "color: var(--a); }",
     ":root { --a: gray; } body { --a: red !important; } body { --a: blue ! important; } td { "
     "color: blue; }"},
    {"the last one wins", ":root { --a: red; } :root { --a: blue; } td { color: var(--a); }",
     ":root { --a: red; } :root { --a: blue; } td { color: blue; }"},
    {"body's beats the root's below the body, not in the root's own rule",
     ":root { --a: red; color: var(--a); } body { --a: blue; } td { color: var(--a); }",
     ":root { --a: red; color: red; } body { --a: blue; } td { color: blue; }"},
    {"the body inherits what the root computed",
     ":root { --a: var(--b, red); } body { --b: blue; } td { color: var(--a); }",
     ":root { --a: var(--b, red); } body { --b: blue; } td { color: red; }"},
    {"declared by a rule of some elements",
     ":root { --a: red; } .x { --a: blue; } td { color: var(--a); }", nullptr},
    {"declared in a conditional rule",
     "@media print { :root { --a: blue; } } :root { --a: red; } td { color: var(--a); }", nullptr},
    {"a conditional rule's condition ends with its block",
     "@media print { td { color: blue; } } :root { --a: red; } th { color: var(--a); }",
     "@media print { td { color: blue; } } :root { --a: red; } th { color: red; }"},
    {"used in a conditional rule", ":root { --a: red; } @media print { td { color: var(--a); } }",
     ":root { --a: red; } @media print { td { color: red; } }"},
    {"one unknown var() keeps the whole value",
     ":root { --a: red; } .x { --b: 1px; } td { border: var(--b) solid var(--a); }", nullptr},
    {"a cycle is invalid whatever its fallbacks",
     ":root { --a: var(--b, red); --b: var(--a, blue); } td { color: var(--a, green); }",
     ":root { --a: var(--b, red); --b: var(--a, blue); } td { color: green; }"},
    {"a cycle met from its other end",
     ":root { --a: var(--b, red); --b: var(--a, blue); } td { color: var(--b, green); }",
     ":root { --a: var(--b, red); --b: var(--a, blue); } td { color: green; }"},
    {"what depends on a cycle takes its fallback",
     ":root { --a: var(--a); --c: var(--a, 3px); } td { margin: var(--c); }",
     ":root { --a: var(--a); --c: var(--a, 3px); } td { margin: 3px; }"},
    {"comments and strings are no uses",
     "td { content: 'var(--a)'; /* var(--a) */ color: VAR( --a ); } :root { --a: red; }",
     "td { content: 'var(--a)'; /* var(--a) */ color: red; } :root { --a: red; }"},
    {"names are case-sensitive", ":root { --A: red; } td { color: var(--a, blue); }",
     ":root { --A: red; } td { color: blue; }"},
    {"a function that only ends in var", ":root { --a: red; } td { color: novar(--a); }", nullptr},
    {"a declaration in a comment declares nothing",
     ":root { /* --a: red; */ } td { color: var(--a, blue); }",
     ":root { /* --a: red; */ } td { color: blue; }"},
    {"a cycle through a fallback that is not taken",
     ":root { --a: var(--b, var(--a)); --b: red; } td { color: var(--a, green); }",
     ":root { --a: var(--b, var(--a)); --b: red; } td { color: green; }"},
    {"a fallback of a property in a cycle is no way out of it",
     ":root { --a: var(--b, red); --b: var(--c, blue); --c: var(--a); } td { color: var(--c, "
     "var(--b, var(--x, 1px))); }",
     ":root { --a: var(--b, red); --b: var(--c, blue); --c: var(--a); } td { color: 1px; }"},
    {"what only leads into a cycle is not in it",
     ":root { --a: var(--a); --b: var(--a, 1px) 2px; --c: var(--b) var(--b); } td { margin: "
     "var(--c); }",
     ":root { --a: var(--a); --b: var(--a, 1px) 2px; --c: var(--b) var(--b); } td { margin: 1px "
     "2px 1px 2px; }"},
    {"a var() in a fallback that is not taken may be unknown",
     ":root { --a: red; } .x { --b: 1px; } td { color: var(--a, var(--b)); }",
     ":root { --a: red; } .x { --b: 1px; } td { color: red; }"},
    {"an unclosed var() keeps the value", ":root { --a: red; } td { color: var(--a) var(--a; }",
     nullptr},
    {"a var() of no custom property keeps the value",
     ":root { --a: red; } td { color: var(--a) var(a); }", nullptr},
    {"a semicolon in a string ends no declaration",
     ":root { --a: 'x;y'; } td::before { content: var(--a); }",
     ":root { --a: 'x;y'; } td::before { content: 'x;y'; }"},
};

TEST(CustomPropertiesTest, VarsOfDocumentWidePropertiesBecomeTheirValues)
{
    for (const Case& c : kCases) {
        const std::string sExpected = c.sExpected ? c.sExpected : c.sSheet;
        EXPECT_EQ(ResolveCustomProperties(c.sSheet), sExpected) << c.sWhat;
    }
}

// A sheet that declares --a0 as `zero`, and each --aN as --aN-1 twice, up to --a<levels>.
std::string DoublingChain(int levels, const std::string& zero)
{
    std::string sSheet = ":root { --a0: " + zero + ";";
    for (int i = 1; i <= levels; ++i)
        sSheet += " --a" + std::to_string(i) + ": var(--a" + std::to_string(i - 1) + ") var(--a" +
                  std::to_string(i - 1) + ");";
    return sSheet + " }";
}

TEST(CustomPropertiesTest, AValueThatGrowsPastTheBoundIsInvalidAsACycleIs)
{
    // Each level doubles the value and adds a blank: level n of "red" is 4 * 2^n - 1 long, so
    // level 18 is the last within a mebibyte.
    std::string sLevel18 = "red";
    for (int i = 1; i <= 18; ++i)
        sLevel18 = sLevel18 + " " + sLevel18;
    ASSERT_EQ(sLevel18.size(), (std::size_t{1} << 20) - 1);
    ASSERT_LE(sLevel18.size(), kMaxSubstitutionBytes);
    const std::string sChain = DoublingChain(22, "red");
    const std::string sUses = " td { color: var(--a18); } th { color: var(--a19, blue); } p { "
                              "color: var(--a22, var(--a1)); } b { color: var(--a22); }";
    EXPECT_EQ(ResolveCustomProperties(sChain + sUses),
              sChain + " td { color: " + sLevel18 +
                  "; } th { color: blue; } p { color: red red; } b { color: var(--a22); }");

    // To the byte: a value as long as the bound is whole, one a byte longer is invalid.
    const std::string sBound(kMaxSubstitutionBytes - 1, 'x');
    const std::string sSheet = ":root { --big: " + sBound +
                               "; --whole: var(--big)y; --over: "
                               "var(--big)yz; } td { width: var(--whole, no); height: "
                               "var(--over, no); }";
    const auto resolved = ResolveCustomProperties(sSheet);
    ASSERT_TRUE(resolved.has_value());
    EXPECT_NE(resolved->find("width: " + sBound + "y;"), std::string::npos);
    EXPECT_NE(resolved->find("height: no;"), std::string::npos);
}

TEST(CustomPropertiesTest, ThePageMayGrowOnlyByItsBound)
{
    // Each use of a value as long as a value may be grows the page by that less "var(--q)":
    // sixteen fit in the page's bound of sixteen times a value's, seventeen refuse the page.
    ASSERT_EQ(kMaxPageGrowthBytes, 16 * kMaxSubstitutionBytes);
    const std::string sValue(kMaxSubstitutionBytes, 'x');
    const std::string sHead = ":root { --q: " + sValue + "; }";
    const auto Uses = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += " td { width: var(--q); }";
        return s;
    };
    const auto fits = ResolveCustomProperties(sHead + Uses(16));
    ASSERT_TRUE(fits.has_value());
    EXPECT_EQ(fits->size(),
              sHead.size() + 16 * (std::string(" td { width: ; }").size() + sValue.size()));
    EXPECT_FALSE(ResolveCustomProperties(sHead + Uses(17)).has_value());
    EXPECT_FALSE(ResolveCustomPropertiesInPage("<style>" + sHead + Uses(17) + "</style>"));
}

// Sheets written to hurt: each is read in time and space in proportion to its length, with no
// recursion that a deep nesting could overflow; the expected texts are made apart.
TEST(CustomPropertiesTest, DeepNestingsAndLongChainsResolveWithoutRecursion)
{
    constexpr int kDeep = 100000;
    std::string sChain = ":root { --a0: red;";
    for (int i = 1; i <= kDeep; ++i)
        sChain += " --a" + std::to_string(i) + ": var(--a" + std::to_string(i - 1) + ");";
    sChain += " }";
    EXPECT_EQ(ResolveCustomProperties(sChain + " p { color: var(--a100000); }"),
              sChain + " p { color: red; }");

    std::string sFallbacks;
    for (int i = 0; i < kDeep; ++i)
        sFallbacks += "var(--x, ";
    sFallbacks += "red" + std::string(kDeep, ')');
    EXPECT_EQ(ResolveCustomProperties("p { color: " + sFallbacks + "; }"), "p { color: red; }");
    // Unclosed, the fallbacks keep the value as it is.
    const std::string sUnclosed = "p { color: " + sFallbacks.substr(0, sFallbacks.size() - 1);
    EXPECT_EQ(ResolveCustomProperties(sUnclosed), sUnclosed);

    std::string sMedia;
    for (int i = 0; i < kDeep; ++i)
        sMedia += "@media print {";
    const std::string sInner = " td { color: var(--a); } :root { --b: blue; } ";
    const std::string sClose(kDeep, '}');
    // Declared in a conditional rule, --b is unknown outside too.
    const std::string sTail = " :root { --a: red; } th { color: var(--b); }";
    EXPECT_EQ(ResolveCustomProperties(sMedia + sInner + sClose + sTail),
              sMedia + " td { color: red; } :root { --b: blue; } " + sClose + sTail);
}

TEST(CustomPropertiesTest, APageIsResolvedAcrossItsStyleElementsAndOtherwiseLeftAsItIs)
{
    const std::string sPage =
        "<!DOCTYPE html>\n<html><head><STYLE type=\"text/css\">:root { --a: red; }</STYLE>\n"
        "<!-- <style>:root { --a: blue; }</style> -->\n"
        "<script>var s = '<style>:root { --a: green; }</style>';</script>\n"
        "<style>\n<!--\ntd { color: var(--a); }\n-->\n</style><stylesheet>\n"
        "</head><body><p style=\"x\">var(--a); td { color: var(--a); }</p></body></html>";
    const std::string sExpected =
        "<!DOCTYPE html>\n<html><head><STYLE type=\"text/css\">:root { --a: red; }</STYLE>\n"
        "<!-- <style>:root { --a: blue; }</style> -->\n"
        "<script>var s = '<style>:root { --a: green; }</style>';</script>\n"
        "<style>\n<!--\ntd { color: red; }\n-->\n</style><stylesheet>\n"
        "</head><body><p style=\"x\">var(--a); td { color: var(--a); }</p></body></html>";
    EXPECT_EQ(ResolveCustomPropertiesInPage(sPage), sExpected);
    const std::string sPlain = "<html><body><p>var(--a)</p></body></html>";
    EXPECT_EQ(ResolveCustomPropertiesInPage(sPlain), sPlain);
}

// Which elements of a page are style sheets, and which a print takes, as HTML reads a page:
// the style elements of the document whose type is CSS and whose media list takes a print, and
// the style attributes of the root and the body; not the text of a textarea, a title or an
// attribute, nor a template's content. Each page declares --a in one way before the sheet that
// uses it; the use takes red where the declaration counts, its fallback where it does not, and
// stays as it is where it depends on the page.
TEST(CustomPropertiesTest, APageTakesTheStyleSheetsHtmlTakesForAPrint)
{
    struct Case
    {
        const char* name;
        std::string htmlAttributes;
        std::string head;
        std::string bodyAttributes;
        std::string color; // what "var(--a, black)" becomes; "" where it stays
    };
    const std::string red = "<style>:root { --a: red; }</style>";
    const auto styled = [](const std::string& attributes) {
        return "<style " + attributes + ">:root { --a: red; }</style>";
    };
    const std::vector<Case> cases = {
        {"a style element", "", red, "", "red"},
        {"in a textarea", "", "</head><body><textarea>" + red + "</textarea>", "", "black"},
        {"in a title", "", "<title>" + red + "</title>", "", "black"},
        {"in a template", "", "<template>" + red + "</template>", "", "black"},
        {"in an attribute", "", "<meta name=\"x\" content=\"" + red + "\">", "", "black"},
        {"in an attribute in single quotes", "", "<meta content='<style>:root{--a: red}'>", "",
         "black"},
        {"in a comment", "", "<!--" + red + "-->", "", "black"},
        {"in a script", "", "<script>document.write('" + red + "');</script>", "", "black"},
        {"type text/css in capitals", "", styled("type=\"TEXT/CSS\""), "", "red"},
        {"an empty type", "", styled("type=\"\""), "", "red"},
        {"a type that is no style sheet", "", styled("type=\"text/x-template\""), "", "black"},
        {"a type with parameters", "", styled("type=\"text/css; charset=utf-8\""), "", "black"},
        {"media print", "", styled("media=\"print\""), "", "red"},
        {"media all", "", styled("media=\"all\""), "", "red"},
        {"an empty media", "", styled("media=\"\""), "", "red"},
        {"media screen", "", styled("media=\"screen\""), "", "black"},
        {"media SCREEN", "", styled("media=SCREEN"), "", "black"},
        {"media speech", "", styled("media=\"speech\""), "", "black"},
        {"media screen, print", "", styled("media=\"screen, print\""), "", "red"},
        {"media not screen", "", styled("media=\"not screen\""), "", "red"},
        {"media not print", "", styled("media=\"not print\""), "", "black"},
        {"media only print", "", styled("media=\"only print\""), "", "red"},
        {"media screen and a feature", "", styled("media=\"screen and (color)\""), "", "black"},
        {"media not screen and a feature", "", styled("media=\"not screen and (color)\""), "",
         "red"},
        {"media print and a feature", "", styled("media=\"print and (min-width: 20cm)\""), "", ""},
        {"media of a feature alone", "", styled("media=\"(orientation: portrait)\""), "", ""},
        {"media of a negated feature", "", styled("media=\"not (color)\""), "", ""},
        {"media that cannot be read", "", styled("media=\"print or\""), "", "black"},
        {"the root's style attribute", " style=\"--a: red\"", "", "", "red"},
        {"the body's style attribute", "", "", " style=\"--a: red\"", "red"},
        {"the root's style attribute with a character reference", " style=\"--a: &#114;ed\"", "",
         "", "red"},
        {"the root's style attribute over a sheet's", " style=\"--a: red\"",
         "<style>:root { --a: blue; }</style>", "", "red"},
        {"a sheet's !important over the root's style attribute", " style=\"--a: red\"",
         "<style>:root { --a: blue !important; }</style>", "", "blue"},
        {"a style attribute of another element", "", "</head><body><p style=\"--a: red\">", "",
         "black"},
        {"a style attribute that opens a comment", " style=\"--a: red /*\"",
         "<style>:root { --b: blue; }</style>", "", "red"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sheet = "<style>td { color: var(--a, black); }</style>";
        const std::string page = "<!DOCTYPE html><html" + c.htmlAttributes + "><head>" + c.head +
                                 sheet + "</head><body" + c.bodyAttributes +
                                 "><p>td { color: var(--a, black); }</p></body></html>";
        std::string expected = page;
        if (!c.color.empty()) {
            const auto at = expected.rfind(sheet);
            expected.replace(at, sheet.size(), "<style>td { color: " + c.color + "; }</style>");
        }
        EXPECT_EQ(ResolveCustomPropertiesInPage(page), expected);
    }
}

} // namespace
} // namespace platform::printing::detail
