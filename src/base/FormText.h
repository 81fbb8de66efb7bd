#pragma once
// Conversions used with posted form data ("name=value&name=value", values percent-encoded GBK).
#include <cstddef>
#include <string>

// Exactly the bytes, as a text (embedded NULs stay).
std::string BytesToText(const void* data, size_t size);
// The characters from begin up to (not including) end; empty when end is not after begin.
std::string TextBetween(const char* begin, const char* end);
// The value of the form's first field: the text after its first "=" up to a second "=" or the
// field's end, not decoded. False when the first field has no "=".
bool FirstFormFieldValue(const std::string& form, std::string& value);
