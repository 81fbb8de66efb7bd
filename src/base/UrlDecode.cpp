/*
 * Decodes percent escapes, and for a posted form's value turns every "+" into a space before
 * decoding.
 */
#include "base/UrlDecode.h"

#include "base/HexDigit.h"

std::string UrlDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The size check keeps text[i + 2] inside the string, so a "%4" at the end is copied as it
        // stands.
        const bool escape = text[i] == '%' && text.size() - i >= 3;
        const int high = escape ? HexDigitValue(text[i + 1]) : -1;
        // A bad first digit, as in "%zz", skips the second lookup and copies the "%" alone.
        const int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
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
