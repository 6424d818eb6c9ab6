#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::printing::detail {

/// Whether the rules under a media query list apply to a print.
enum class PrintMedia
{
    Applies, ///< to every print: no list, "print", "all", "not screen", "only print"...
    Never,   ///< to no print: "screen", "speech", "not print", a query that cannot be read
    Depends, ///< on the page ("print and (min-width: 20cm)", "(orientation: portrait)")
};

/// How a media query list (a style element's media attribute, without its quotes) applies to
/// a print: a list applies where one of its queries does, depends where one depends and none
/// applies. Media features cannot be told before the page is laid out: a query that names one
/// depends on the page, unless its media type already rules it out.
PrintMedia MediaForPrint(std::string_view list);

/// A style sheet of a page: the text of a style element.
struct PageSheet
{
    std::size_t begin = 0; ///< its first byte in the page
    std::size_t end = 0;   ///< past its last byte
    PrintMedia media = PrintMedia::Applies;
};

/// What of a page's styling a print takes, as an HTML parser finds it in the page.
struct PageStyles
{
    /// The page's style sheets in document order: the style elements of the document whose
    /// type is absent, empty or "text/css" and whose media list applies to a print or depends
    /// on the page. Not those inside a template, in the text of a textarea or title, in a
    /// comment, a script or an attribute's value.
    std::vector<PageSheet> sheets;
    /// The declarations of the style attributes of the html and the body element, decoded.
    std::optional<std::string> rootStyle;
    std::optional<std::string> bodyStyle;
};

/// The style sheets and the root's and body's declarations of an HTML page, read with
/// libxml2's HTML parser; a style element's text ends at the first "</style" that a tag ends,
/// as HTML reads it. Nothing for a page the parser cannot read at all.
PageStyles StylesOfPage(const std::string& html);

} // namespace platform::printing::detail
