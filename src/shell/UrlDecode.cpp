/*
 * Decodes percent escapes. For form values, plus signs become spaces first, so an encoded %2B
 * still comes out as a literal plus.
 */
#include "shell/UrlDecode.h"

namespace {
int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
} // namespace

std::string UrlDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Two more characters must follow the %: "%4" at the end is copied as is, while "%2F"
        // becomes '/'.
        const bool escape = text[i] == '%' && text.size() - i >= 3;
        const int high = escape ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string FormValueDecode(const std::string& text)
{
    std::string spaced = text;
    for (char& c : spaced)
        if (c == '+') c = ' ';
    return UrlDecode(spaced);
}
