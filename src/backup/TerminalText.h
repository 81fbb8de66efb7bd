#pragma once
// Core text (GB18030) as a terminal or a UTF-8 file shows it.
#include <string>

// UTF-8; the text itself when it does not convert.
std::string TerminalText(const std::string& coreText);

// Outside text as the terminal may show it: control characters (C0, DEL, C1) and bytes that are not
// UTF-8 written visibly as "\\n", "\\x1b", "\\u009b", so that a phone's name or message cannot
// move the cursor, retitle the window or clear the screen. Line feeds stay when asked.
std::string VisibleControls(const std::string& utf8, bool keepLineBreaks);
// TerminalText with VisibleControls: for every plain output line (--json output keeps TerminalText,
// its writer escapes controls as JSON does).
std::string ShownText(const std::string& coreText);
