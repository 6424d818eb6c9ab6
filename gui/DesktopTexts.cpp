#include "gui/DesktopTexts.h"

#include "platform/locale/Locale.h"

#include <QDialogButtonBox>
#include <QPushButton>

#include <cstring>
#include <utility>

namespace gui {

namespace {

struct Words
{
    const char* english;
    const char* german;
};

constexpr Words kWords[] = {
    {"OK", "OK"},
    {"Cancel", "Abbrechen"},
    {"Yes", "Ja"},
    {"No", "Nein"},
    {"Abort", "Abbrechen"},
    {"Retry", "Wiederholen"},
    {"Ignore", "Ignorieren"},
    {"Printer", "Drucker"},
    {"Copies", "Exemplare"},
    {"Collate", "Sortieren"},
    {"Print range", "Druckbereich"},
    {"All", "Alles"},
    {"Selection", "Markierung"},
    {"Pages", "Seiten"},
    {"to", "bis"},
    {"Landscape", "Querformat"},
    {"Print", "Drucken"},
    // A number field of the print dialog refused what was typed (%1 the field, %2 the text,
    // %3 and %4 the smallest and the largest number it takes).
    {"%1: \"%2\" is not a whole number. Type a whole number from %3 to %4.",
     "%1: „%2“ ist keine ganze Zahl. Geben Sie eine ganze Zahl von %3 bis %4 ein."},
    // A number field of the print dialog refused a whole number past its range (%1 the field,
    // %2 the number, %3 and %4 the smallest and the largest number it takes).
    {"%1: %2 is out of range. Type a whole number from %3 to %4.",
     "%1: %2 liegt außerhalb des Bereichs. Geben Sie eine ganze Zahl von %3 bis %4 ein."},
    // A date field refused a pasted text (%1 the text, %2 the field's date as an example).
    {"\"%1\" is no date this field can take: write it as %2.",
     "„%1“ ist kein Datum, das dieses Feld aufnehmen kann: Schreiben Sie es wie %2."},
    // The message boxes' buttons, with their access keys.
    {"&Yes", "&Ja"},
    {"&No", "&Nein"},
    {"&Cancel", "&Abbrechen"},
    {"&Abort", "&Abbrechen"},
    {"&Retry", "&Wiederholen"},
    {"&Ignore", "&Ignorieren"},
};

bool German()
{
    return platform::locale::CurrentName().rfind("de", 0) == 0;
}

} // namespace

QString DesktopText(const char* english)
{
    if (German())
        for (const Words& words : kWords)
            if (std::strcmp(words.english, english) == 0)
                return QString::fromUtf8(words.german);
    return QString::fromUtf8(english);
}

QString ShownOnOneLine(QString text)
{
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return text;
}

void NameStandardButtons(QDialogButtonBox& box)
{
    static const std::pair<QDialogButtonBox::StandardButton, const char*> kButtons[] = {
        {QDialogButtonBox::Ok, "OK"},         {QDialogButtonBox::Cancel, "Cancel"},
        {QDialogButtonBox::Yes, "Yes"},       {QDialogButtonBox::No, "No"},
        {QDialogButtonBox::Abort, "Abort"},   {QDialogButtonBox::Retry, "Retry"},
        {QDialogButtonBox::Ignore, "Ignore"},
    };
    for (const auto& [which, english] : kButtons)
        if (QPushButton* button = box.button(which))
            button->setText(DesktopText(english));
}

} // namespace gui
