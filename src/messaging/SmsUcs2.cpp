#include "messaging/SmsUcs2.h"

#include "host/CodePage.h"

namespace {
constexpr char kDefaultChar = '?';

bool IsSurrogate(uint16_t u) { return u >= 0xD800 && u <= 0xDFFF; }

std::string ToUtf16Be(const std::vector<uint16_t>& units)
{
    std::string s;
    s.reserve(units.size() * 2);
    for (uint16_t u : units) {
        s.push_back(static_cast<char>(u >> 8));
        s.push_back(static_cast<char>(u & 0xFF));
    }
    return s;
}
} // namespace

std::vector<AnsiUcs2Char> AnsiToUcs2(const std::string& whole, size_t maxChars)
{
    std::vector<AnsiUcs2Char> chars;
    size_t end = 0;
    while (end < whole.size() && chars.size() < maxChars) {
        const bool pair = end + 1 < whole.size() && IsDoubleByteChar(static_cast<unsigned char>(whole[end]),
                                                                     static_cast<unsigned char>(whole[end + 1]));
        chars.push_back({0, static_cast<uint8_t>(pair ? 2 : 1)});
        end += pair ? 2 : 1;
    }
    const std::string text = whole.substr(0, end);
    // Usually the whole text converts at once; only a text with bytes the code page does not
    // know (or a NUL) needs the slower character-by-character pass.
    const std::string units = ConvertCodePage(text, kCpAnsi, kCpUtf16Be);
    if (units.size() == chars.size() * 2) {
        for (size_t k = 0; k < chars.size(); ++k)
            chars[k].unit = static_cast<uint16_t>((static_cast<uint8_t>(units[2 * k]) << 8) |
                                                  static_cast<uint8_t>(units[2 * k + 1]));
        return chars;
    }
    size_t pos = 0;
    for (auto& c : chars) {
        const unsigned char first = static_cast<unsigned char>(text[pos]);
        if (c.bytes == 1 && first < 0x80) {
            c.unit = first;
        } else {
            const std::string one = ConvertCodePage(text.substr(pos, c.bytes), kCpAnsi, kCpUtf16Be);
            c.unit = one.size() == 2 ? static_cast<uint16_t>((static_cast<uint8_t>(one[0]) << 8) |
                                                             static_cast<uint8_t>(one[1]))
                                     : static_cast<uint16_t>(kDefaultChar);
        }
        pos += c.bytes;
    }
    return chars;
}

std::string Ucs2ToAnsi(const std::vector<uint16_t>& units)
{
    std::vector<uint16_t> text;
    for (uint16_t u : units) {
        if (u == 0) break;
        text.push_back(u);
    }
    if (text.empty()) return {};
    std::string out = ConvertCodePage(ToUtf16Be(text), kCpUtf16Be, kCpAnsi);
    if (!out.empty()) return out;
    for (size_t i = 0; i < text.size(); ++i) {
        const uint16_t u = text[i];
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (IsSurrogate(u)) {
            // The code page holds no character outside the basic plane: a pair is one unknown character.
            if (u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
            out.push_back(kDefaultChar);
        } else {
            const std::string one = ConvertCodePage(ToUtf16Be({u}), kCpUtf16Be, kCpAnsi);
            out += one.empty() ? std::string(1, kDefaultChar) : one;
        }
    }
    return out;
}
