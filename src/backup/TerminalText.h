#pragma once
// Core text (GB18030) as a terminal or a UTF-8 file shows it.
#include <string>

// UTF-8; the text itself when it does not convert.
std::string TerminalText(const std::string& coreText);
