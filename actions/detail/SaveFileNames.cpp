#include "actions/detail/SaveFileNames.h"

#include "common/ErrorObject.h"
#include "common/modLanguage.h"
#include "platform/runtime/Conversion.h"
#include "platform/runtime/Date.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Strings.h"
#include "platform/runtime/Variant.h"
#include "platform/win/FileComponent.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace actions::detail {

namespace rt = platform::runtime;
namespace pf = platform::forms;

namespace {

// Clients from this version on write and read the XML workbook formats.
constexpr std::int32_t kXmlWorkbookVersion = 12;
// "The report holds #0 rows, but a worksheet ..." (text 9022).
constexpr long kTooManyRowsText = 9022;
// The same, "... and the template's first cell #3 leaves #4 of them" (text 9023).
constexpr long kTooManyRowsFromCellText = 9023;

// The row of a cell address such as "B5" or "$B$5"; 1 for a text that is none (the
// writer then starts at the first cell).
std::int64_t RowOfCell(const std::string& sCell)
{
    std::size_t i = 0;
    const auto skipDollar = [&] {
        if (i < sCell.size() && sCell[i] == '$')
            ++i;
    };
    skipDollar();
    const std::size_t nLetters = i;
    while (i < sCell.size() && std::isalpha(static_cast<unsigned char>(sCell[i])))
        ++i;
    if (i == nLetters)
        return 1;
    skipDollar();
    std::int64_t lRow = 0;
    const std::size_t nDigits = i;
    for (; i < sCell.size() && std::isdigit(static_cast<unsigned char>(sCell[i])); ++i) {
        lRow = lRow * 10 + (sCell[i] - '0');
        if (lRow > WorksheetRows(kXlsx))
            return 1;
    }
    return i == nDigits || i != sCell.size() || lRow < 1 ? 1 : lRow;
}

std::string Grouped(std::int64_t lNumber)
{
    return rt::Format(rt::Variant(static_cast<double>(lNumber)), "#,##0");
}

pf::FileFilter Filter(long lText, const char* sPattern)
{
    return {common::modLanguage::GetResString(lText), sPattern};
}

pf::FileFilter WorkbookFilter(std::int32_t lFormat)
{
    switch (lFormat) {
    case kXlsx:
        return Filter(2219, "*.xlsx");
    case kXlsm:
        return Filter(2220, "*.xlsm");
    default:
        return Filter(2188, "*.xls");
    }
}

bool IsWorkbook(std::int32_t lFormat)
{
    return lFormat == kXls || lFormat == kXlsx || lFormat == kXlsm;
}

// The name without its last extension.
std::string BaseName(const std::string& sFileName, const std::string& sExtension)
{
    return sExtension.empty() ? sFileName
                              : sFileName.substr(0, sFileName.size() - sExtension.size() - 1);
}

} // namespace

std::string ExtensionOf(std::int32_t lFormat)
{
    static const char* const kExtensions[] = {".csv", ".html", ".xls", ".pdf", ".xlsx", ".xlsm"};
    return lFormat >= 0 && lFormat <= 5 ? kExtensions[lFormat] : "";
}

std::optional<std::int32_t> FormatOfExtension(const std::string& sExtension)
{
    const std::string s = rt::LCase(sExtension);
    if (s == "html" || s == "htm")
        return kHtml;
    if (s == "csv")
        return kCsv;
    if (s == "xls")
        return kXls;
    if (s == "xlsx")
        return kXlsx;
    if (s == "xlsm")
        return kXlsm;
    return std::nullopt;
}

bool TemplateFits(std::int32_t lFormat, const std::string& sExtension)
{
    const std::string s = rt::LCase(sExtension);
    if (lFormat == kHtml)
        return s == "htm" || s == "html";
    if (IsWorkbook(lFormat))
        return s == "xls" || s == "xlt" || s == "xlsx" || s == "xlsm" || s == "xltx" || s == "xltm";
    return false;
}

std::vector<pf::FileFilter> SaveFilters(std::int32_t lFormat, std::int32_t lClientVersion)
{
    if (lFormat == kCsv)
        return {Filter(2186, "*.csv")};
    if (lFormat == kHtml)
        return {Filter(2187, "*.html")};
    if (!IsWorkbook(lFormat))
        return {};
    if (lClientVersion < kXmlWorkbookVersion)
        return {WorkbookFilter(kXls)};
    std::vector<pf::FileFilter> aFilters{WorkbookFilter(lFormat)};
    for (std::int32_t lOther : {kXlsx, kXls, kXlsm})
        if (lOther != lFormat)
            aFilters.push_back(WorkbookFilter(lOther));
    return aFilters;
}

std::vector<pf::FileFilter> TemplateFilters(std::int32_t lFormat, std::int32_t lClientVersion)
{
    if (lFormat == kHtml)
        return {Filter(2187, "*.html")};
    if (!IsWorkbook(lFormat))
        return {};
    if (lClientVersion < kXmlWorkbookVersion)
        return {Filter(2243, "*.xlt"), Filter(2188, "*.xls")};
    return {Filter(2221, "*.xltx"), Filter(2222, "*.xltm"), Filter(2243, "*.xlt"),
            Filter(2219, "*.xlsx"), Filter(2220, "*.xlsm"), Filter(2188, "*.xls")};
}

std::string GetNextFileName(const platform::win::FileComponent& oFiles,
                            const std::string& sFileName, const std::string& sFolder)
{
    const std::string sExtension = oFiles.extension(sFileName);
    const std::string sPrefix = BaseName(sFileName, sExtension) + " (";
    const std::string sSuffix = ")." + rt::LCase(sExtension);
    double dLargest = 0;
    for (const auto& sName : oFiles.filesWithPrefix(sFolder, sPrefix)) {
        if (sName.size() < sPrefix.size() + sSuffix.size() ||
            rt::LCase(sName.substr(sName.size() - sSuffix.size())) != sSuffix)
            continue;
        const std::string sInner = sName.substr(0, sName.size() - sSuffix.size());
        const auto lOpen = sInner.rfind(" (");
        dLargest = std::max(dLargest, rt::Val(sInner.substr(lOpen + 2)));
    }
    // A number read from a name such as "R (1e400).csv" must not overflow the count.
    auto n = static_cast<std::int64_t>(std::min(std::floor(dLargest), 1e15)) + 1;
    std::string sCandidate = sPrefix + std::to_string(n) + sSuffix;
    while (oFiles.fileExists(sFolder + sCandidate))
        sCandidate = sPrefix + std::to_string(++n) + sSuffix;
    return sCandidate;
}

std::string TimeStampedName(const std::string& sFileName)
{
    const auto lDot = sFileName.rfind('.');
    const std::string sBase = lDot == std::string::npos ? sFileName : sFileName.substr(0, lDot);
    const std::string sExt = lDot == std::string::npos ? std::string() : sFileName.substr(lDot);
    return sBase + "_" + rt::Format(rt::Variant(rt::Now()), "yyyymmddhhnnss") + sExt;
}

std::int64_t WorksheetRows(std::int32_t lFormat)
{
    return lFormat == kXls ? 65536 : 1048576;
}

std::optional<std::string> RowsBeyondWorksheet(std::size_t nRows, const std::string& sFile,
                                               const std::string& sFirstCell)
{
    const auto lFormat =
        FormatOfExtension(platform::win::FileComponent().extension(sFile)).value_or(kXlsx);
    const std::int64_t lLimit = WorksheetRows(lFormat);
    const std::int64_t lRows = static_cast<std::int64_t>(nRows);
    const std::int64_t lFirstRow = RowOfCell(sFirstCell);
    const std::int64_t lLeft = lLimit - lFirstRow + 1;
    if (lRows <= lLeft)
        return std::nullopt;
    // A first cell below the first row takes rows of the worksheet: the refusal names it and
    // the rows it leaves, which the report's own number may stay far below.
    if (lFirstRow > 1)
        return common::ErrorObject::FillPlaceholdersOnce(
            common::modLanguage::GetResString(kTooManyRowsFromCellText),
            {Grouped(lRows), Grouped(lLimit), ExtensionOf(lFormat), sFirstCell,
             Grouped(std::max<std::int64_t>(lLeft, 0))});
    return common::ErrorObject::FillPlaceholdersOnce(
        common::modLanguage::GetResString(kTooManyRowsText),
        {Grouped(lRows), Grouped(lLimit), ExtensionOf(lFormat)});
}

} // namespace actions::detail
