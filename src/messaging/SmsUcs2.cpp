/*
 * Converts message text between the ANSI code page and Unicode code points or UTF-16 units, always
 * through ConvertCodePage with UTF-16BE bytes in between. Each direction first converts the whole
 * text in one call. Only when that fails does it fall back to one character at a time, putting "?"
 * in place of a character that will not convert. SplitAnsi also keeps each character's ANSI byte
 * length, taken from AnsiCharLength.
 */
#include "messaging/SmsUcs2.h"

#include "host/CodePage.h"

namespace {
constexpr char32_t kDefaultChar = U'?';

bool IsHigh(uint16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(uint16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Byte pairs go high byte first, for the UTF-16BE conversions.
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

// Code points of UTF-16BE bytes; a surrogate without its partner gives "?".
std::u32string CodePoints(const std::string& utf16)
{
    std::u32string out;
    const size_t n = utf16.size() / 2;
    auto unit = [&](size_t k) {
        return static_cast<uint16_t>(static_cast<uint8_t>(utf16[2 * k]) << 8 | static_cast<uint8_t>(utf16[2 * k + 1]));
    };
    for (size_t k = 0; k < n; ++k) {
        const uint16_t u = unit(k);
        // A high surrogate pairs only with a low one right after it. For example, D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        if (IsHigh(u) && k + 1 < n && IsLow(unit(k + 1))) {
            out.push_back(0x10000 + ((char32_t(u) - 0xD800) << 10) + (unit(k + 1) - 0xDC00));
            ++k;
        } else {
            out.push_back(IsHigh(u) || IsLow(u) ? kDefaultChar : u);
        }
    }
    return out;
}
} // namespace

void AppendUtf16(std::vector<uint16_t>& units, char32_t code)
{
    // Beyond the basic plane, the code is split into two surrogates. U+1F600 less 0x10000 is
    // 0xF600, which gives 0xD800 + 0x3D and 0xDC00 + 0x200.
    if (code > 0xFFFF) {
        code -= 0x10000;
        units.push_back(static_cast<uint16_t>(0xD800 + (code >> 10)));
        units.push_back(static_cast<uint16_t>(0xDC00 + (code & 0x3FF)));
    } else {
        units.push_back(static_cast<uint16_t>(code));
    }
}

std::vector<AnsiChar> SplitAnsi(const std::string& text)
{
    std::vector<AnsiChar> chars;
    for (size_t pos = 0; pos < text.size();) {
        const size_t n = AnsiCharLength(text, pos);
        // Each character starts as "?", so any character the passes below cannot convert keeps it.
        chars.push_back({kDefaultChar, static_cast<uint8_t>(n)});
        pos += n;
    }
    // Usually the whole text converts at once; only a text with damaged bytes (or a NUL) needs the
    // character-by-character pass.
    const std::u32string whole = CodePoints(ConvertCodePage(text, kCpAnsi, kCpUtf16Be));
    // Code points pair with byte lengths by position, so they are used only when the two counts
    // agree.
    if (whole.size() == chars.size()) {
        for (size_t k = 0; k < chars.size(); ++k) chars[k].code = whole[k];
        return chars;
    }
    size_t pos = 0;
    for (AnsiChar& c : chars) {
        const auto first = static_cast<unsigned char>(text[pos]);
        // A single ASCII byte, NUL included, is its own code point and needs no conversion.
        if (c.bytes == 1 && first < 0x80) {
            c.code = first;
        } else {
            const std::u32string one = CodePoints(ConvertCodePage(text.substr(pos, c.bytes), kCpAnsi, kCpUtf16Be));
            c.code = one.size() == 1 ? one[0] : kDefaultChar;
        }
        pos += c.bytes;
    }
    return chars;
}

std::string UnicodeToAnsi(const std::u32string& text)
{
    std::vector<uint16_t> units;
    // A zero code point becomes a zero unit, so Ucs2ToAnsi ends the text there.
    for (char32_t c : text) AppendUtf16(units, c);
    return Ucs2ToAnsi(units);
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
    // An empty result for a non-empty text is taken as a failed conversion and sends the text down
    // the per-character path.
    if (!out.empty()) return out;
    for (char32_t c : CodePoints(ToUtf16Be(text))) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        std::vector<uint16_t> one;
        AppendUtf16(one, c);
        const std::string converted = ConvertCodePage(ToUtf16Be(one), kCpUtf16Be, kCpAnsi);
        // A character the code page cannot hold becomes "?"; ASCII has already passed straight
        // through above.
        out += converted.empty() ? std::string(1, static_cast<char>(kDefaultChar)) : converted;
    }
    return out;
}
