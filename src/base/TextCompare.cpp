/*
 * Comparisons that fold only A–Z, so bytes of multibyte text must match exactly and the locale
 * plays no part.
 */
#include "base/TextCompare.h"

namespace {
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace

bool EqualNoCase(std::string_view a, std::string_view b)
{
    // Folding never changes the length, so differing lengths fail at once.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    // The length is checked before substr, so the prefix slice always fits.
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    // The same check keeps the suffix offset from going below zero.
    return text.size() >= suffix.size() && EqualNoCase(text.substr(text.size() - suffix.size()), suffix);
}
