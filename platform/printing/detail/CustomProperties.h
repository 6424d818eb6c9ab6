#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform::printing::detail {

/// The most a var() may grow a value to: a property whose value, its var()s put in, would be
/// longer is invalid, as one in a cycle is (its users take their fallbacks).
inline constexpr std::size_t kMaxSubstitutionBytes = std::size_t{1} << 20;
/// The most the resolved page may be longer than the page.
inline constexpr std::size_t kMaxPageGrowthBytes = std::size_t{16} << 20;

/// The style sheet text with each var() whose value is known in advance replaced by that value,
/// for renderers that read var() in only some properties and drop the declaration elsewhere.
/// Known in advance are the custom properties declared in rules whose selectors are all
/// ":root", "html" or "body" (the document-wide ones), wherever in the sheet they stand:
/// the last declaration wins, one marked !important over those that are not, and "body"'s
/// over the root's for every rule but the root's own. A var() of a property declared nowhere
/// takes its fallback; a property that names itself, also through others and in a fallback,
/// or whose value grows past kMaxSubstitutionBytes, counts as declared nowhere. A value is
/// left as it stands when one of its var()s names a property that some other rule or a
/// conditional rule (@media, @supports...) declares, since which value applies there depends
/// on the element; declarations of custom properties stay as they are. Takes time in
/// proportion to the sheet's length and the output's, whatever the nesting. None when the
/// result would be longer than the sheet by more than kMaxPageGrowthBytes.
std::optional<std::string> ResolveCustomProperties(const std::string& sheet);

/// The HTML page with the same done across all the style sheets a print takes together (a
/// property declared in one may be used in another): the style elements of the document that
/// HTML takes as style sheets for a print (StylesOfPage; one whose media depends on the page as
/// a conditional rule), and the declarations of the html element's style attribute (the root's)
/// and the body's, which win over the sheets' as inline styles do. The rest of the page is left
/// byte for byte. None when the result would be longer than the page by more than
/// kMaxPageGrowthBytes.
std::optional<std::string> ResolveCustomPropertiesInPage(const std::string& html);

} // namespace platform::printing::detail
