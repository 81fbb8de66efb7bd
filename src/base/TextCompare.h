#pragma once
// Comparisons of protocol and file-name text that ignore ASCII case (the bytes of other scripts,
// GB18030 and UTF-8 alike, compare as they are).
#include <string_view>

bool EqualNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
bool EndsWithNoCase(std::string_view text, std::string_view suffix);
