#pragma once
// Outside text (phone file names, messages, contact names, web addresses and titles) in native
// widgets. Qt guesses rich text from a "<" in a label's, a message box's or a tool tip's text and
// would then load pictures named in it (any local path, a pipe) and show markup; every widget that
// may show such text gets it here, as plain text, the way the pages escape it in HTML. (Tree and list
// items, menus and window titles draw their text as it is; none of our widgets has a tool tip of
// outside text.)
#include <QString>

class QLabel;
class QMessageBox;
class QWidget;

// A label that shows its text as it is.
QLabel* NewPlainLabel(QWidget* parent, const QString& text = QString());
// Sets a label's text as plain text (for labels made elsewhere).
void SetPlainText(QLabel* label, const QString& text);
// A message box shows its text as it is.
void MakePlain(QMessageBox& box);
