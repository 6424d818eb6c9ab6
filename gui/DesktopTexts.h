#pragma once

#include <QString>

class QDialogButtonBox;

namespace gui {

/// The desktop's own words (the common dialogs' labels, the message boxes' buttons) in the
/// language of the regional settings: German where they are German, else English as given.
QString DesktopText(const char* english);

/// A text as the window's line edits show it, for a title or a tip of one line: each control
/// character (a pasted tab or U+0001, say) and each line or paragraph separator as a space.
/// The window system would draw it as a box, or take a line feed as a second line.
QString ShownOnOneLine(QString text);

/// Gives the box's standard buttons their captions in the language of the regional settings.
void NameStandardButtons(QDialogButtonBox& box);

} // namespace gui
