#pragma once
#include <string>

// "%" and two hexadecimal digits become that byte; everything else, "+" included, is copied.
// A "%" without two hexadecimal digits after it is copied unchanged.
std::string UrlDecode(const std::string& text);
