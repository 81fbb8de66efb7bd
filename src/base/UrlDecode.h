#pragma once
#include <string>

// "%" and two hexadecimal digits become that byte; everything else, "+" included, is copied.
// A "%" without two hexadecimal digits after it is copied unchanged.
std::string UrlDecode(const std::string& text);

// A value of a posted form: the browser writes a space as "+" and a literal "+" as "%2B", so "+"
// becomes a space before the escapes are decoded.
std::string FormValueDecode(const std::string& text);
