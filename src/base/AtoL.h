#pragma once
#include <string>

// Number reading as atol does: optional sign, leading digits, 0 when none.
long AtoL(const char* text);
inline long AtoL(const std::string& text) { return AtoL(text.c_str()); }
