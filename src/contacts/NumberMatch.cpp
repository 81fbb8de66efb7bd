#include "contacts/NumberMatch.h"

namespace {
constexpr size_t kKeyLength = 8;

// Without the characters people write between digits; the international prefix "00" as "+".
std::string Canonical(const std::string& text)
{
    std::string s;
    for (char c : text)
        if (c != ' ' && c != '-' && c != '.' && c != '/' && c != '(' && c != ')') s += c;
    if (s.size() > 2 && s[0] == '0' && s[1] == '0') s = "+" + s.substr(2);
    return s;
}

bool AllDigits(const std::string& s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// The length of the country code at the start of an international number's digits. Codes are
// prefix-free: 1 and 7 stand alone, the listed ones have two digits, all others three.
size_t CountryCodeLength(const std::string& digits)
{
    if (digits[0] == '1' || digits[0] == '7') return 1;
    static const char* const kTwoDigit[] = {"20", "27", "30", "31", "32", "33", "34", "36", "39", "40", "41",
                                            "43", "44", "45", "46", "47", "48", "49", "51", "52", "53", "54",
                                            "55", "56", "57", "58", "60", "61", "62", "63", "64", "65", "66",
                                            "81", "82", "84", "86", "90", "91", "92", "93", "94", "95", "98"};
    for (const char* code : kTwoDigit)
        if (digits.compare(0, 2, code) == 0) return 2;
    return 3;
}

struct Parsed {
    bool international = false;
    std::string country; // international only
    std::string number;  // the digits after the country code, or the whole number; trunk zeros dropped
    std::string text;    // canonical
};

Parsed Parse(const std::string& raw)
{
    Parsed p;
    p.text = Canonical(raw);
    const std::string digits = p.text.size() > 1 && p.text[0] == '+' ? p.text.substr(1) : std::string();
    if (AllDigits(digits) && digits.size() > CountryCodeLength(digits)) {
        p.international = true;
        p.country = digits.substr(0, CountryCodeLength(digits));
        p.number = digits.substr(p.country.size());
    } else {
        p.number = p.text;
    }
    if (AllDigits(p.number)) {
        const size_t first = p.number.find_first_not_of('0');
        if (first != std::string::npos) p.number.erase(0, first);
    }
    return p;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string LastBytes(const std::string& text)
{
    return text.size() <= kKeyLength ? text : text.substr(text.size() - kKeyLength);
}
} // namespace

NumberMatch MatchNumbers(const std::string& number, const std::string& stored)
{
    const Parsed a = Parse(number), b = Parse(stored);
    if (a.text.size() < kKeyLength || b.text.size() < kKeyLength) return NumberMatch::None;
    if (a.text == b.text) return NumberMatch::Exact;
    if (a.international && b.international)
        return a.country == b.country && a.number == b.number ? NumberMatch::SameCountry : NumberMatch::None;
    if (LastBytes(a.text) != LastBytes(b.text)) return NumberMatch::None;
    // One written with its country code: the other must be the same subscriber number, perhaps
    // with an area code or trunk prefix, or without its area code (a local number).
    if (a.international || b.international)
        return EndsWith(a.number, b.number) || EndsWith(b.number, a.number) ? NumberMatch::LastDigits : NumberMatch::None;
    return NumberMatch::LastDigits;
}
