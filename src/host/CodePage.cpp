/*
 * Converts text between the Windows code page numbers of CodePage.h, and from outside charset
 * names, with iconv; it also walks GB18030/GBK text by character. Both public conversions trim the
 * input at its terminator and hand it to Convert. Convert takes a converter cached per thread,
 * grows its output buffer as iconv asks and flushes any shift state. Any failure yields an empty
 * string. ANSI input first passes through LegacyAnsi, so a Windows GBK euro byte survives.
 */
#include "host/CodePage.h"

#include <cctype>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <utility>

namespace {
const char* IconvName(int cp)
{
    switch (cp) {
    // The ANSI code page is read and written as GB18030. A number not listed has no iconv name,
    // and the conversion answers empty.
    case kCpAnsi: return "GB18030";
    case kCpGbk: return "GBK";
    case kCpUtf16Le: return "UTF-16LE";
    case kCpUtf16Be: return "UTF-16BE";
    case kCpUtf7: return "UTF-7";
    case kCpUtf8: return "UTF-8";
    default: return nullptr;
    }
}

bool IsUtf16(int cp) { return cp == kCpUtf16Le || cp == kCpUtf16Be; }

// The input ends at its first NUL, as a zero-terminated string does.
std::string TrimAtTerminator(const std::string& text, int cp)
{
    if (IsUtf16(cp)) {
        // Only code units at even offsets count: bytes 41 00 00 42 hold no zero unit and are kept
        // whole, while 41 00 00 00 end after two bytes.
        for (size_t i = 0; i + 1 < text.size(); i += 2)
            if (text[i] == 0 && text[i + 1] == 0) return text.substr(0, i);
        // With no zero unit, an odd trailing byte is dropped, since it is no whole code unit.
        return text.substr(0, text.size() & ~size_t(1));
    }
    const size_t nul = text.find('\0');
    return nul == std::string::npos ? text : text.substr(0, nul);
}
// Opening a converter costs more than most conversions, so each thread keeps the ones it used.
class ConverterCache {
public:
    ConverterCache() = default;
    ConverterCache(const ConverterCache&) = delete;
    ConverterCache& operator=(const ConverterCache&) = delete;
    // Each cached converter is closed when its thread ends.
    ~ConverterCache()
    {
        for (auto& entry : m_open) iconv_close(entry.second);
    }

    iconv_t Get(const char* toName, const char* fromName)
    {
        // Keyed by target then source name, the order iconv_open takes them in.
        const auto key = std::make_pair(std::string(toName), std::string(fromName));
        auto it = m_open.find(key);
        if (it == m_open.end()) {
            iconv_t cd = iconv_open(toName, fromName);
            // A failed open is not cached, so a later call tries again.
            if (cd == reinterpret_cast<iconv_t>(-1)) return cd;
            it = m_open.emplace(key, cd).first;
        }
        // Reset on every hand-out, since an earlier conversion may have stopped in the middle of a
        // sequence.
        iconv(it->second, nullptr, nullptr, nullptr, nullptr); // back to the initial shift state
        return it->second;
    }

private:
    std::map<std::pair<std::string, std::string>, iconv_t> m_open;
};

// iconv descriptors carry conversion state, so each thread has its own set.
thread_local ConverterCache t_converters;

// GBK as Windows writes it has the euro sign as the single byte 0x80, which GB18030 writes A2 E3:
// files written before keep their euro signs.
std::string LegacyAnsi(std::string text)
{
    // Text without a 0x80 byte is returned as it is, skipping the walk.
    if (text.find('\x80') == std::string::npos) return text;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t n = AnsiCharLength(text, i);
        // Walking by character leaves alone a 0x80 that is the trail byte of a double-byte
        // character, as in 81 80; only a lone 0x80 becomes A2 E3.
        if (n == 1 && static_cast<unsigned char>(text[i]) == 0x80) out += "\xA2\xE3";
        else out.append(text, i, n);
        i += n;
    }
    return out;
}
} // namespace

namespace {
std::string Convert(std::string in, const char* fromName, const char* toName);
}

std::string ConvertCodePage(const std::string& text, int from, int to)
{
    const char* fromName = IconvName(from);
    const char* toName = IconvName(to);
    if (!fromName || !toName) return {};
    std::string in = TrimAtTerminator(text, from);
    if (from == kCpAnsi) in = LegacyAnsi(std::move(in));
    return Convert(std::move(in), fromName, toName);
}

std::string ConvertCharset(const std::string& text, std::string_view charset, int to)
{
    const char* toName = IconvName(to);
    // A name from outside: letters, digits and "-_.:" only, as charset names are.
    if (!toName || charset.empty() || charset.size() > 40) return {};
    for (char c : charset)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.' && c != ':') return {};
    const std::string name(charset);
    if (name.find("UTF-16") != std::string::npos || name.find("UTF16") != std::string::npos ||
        name.find("UCS") != std::string::npos || name.find("UTF-32") != std::string::npos)
        return {}; // a card value holds no wide text; its NUL bytes would end it anyway
    return Convert(TrimAtTerminator(text, kCpAnsi), name.c_str(), toName);
}

namespace {
std::string Convert(std::string in, const char* fromName, const char* toName)
{
    // Empty input answers empty without opening a converter.
    if (in.empty()) return {};
    iconv_t cd = t_converters.Get(toName, fromName);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out;
    // Four output bytes per input byte plus a margin covers most pairs. On E2BIG the buffer
    // doubles and iconv resumes where it stopped, because it advances inPtr and inLeft itself.
    out.resize(in.size() * 4 + 16);
    char* inPtr = in.data();
    size_t inLeft = in.size();
    size_t done = 0;
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = out.data() + done;
        size_t outLeft = out.size() - done;
        size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        done = out.size() - outLeft;
        // An invalid or cut sequence, or any other error but E2BIG, fails the whole conversion.
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            ok = false;
            break;
        }
    }
    if (ok) {
        // Flush any shift state (UTF-7 closes its base64 run here).
        for (;;) {
            char* outPtr = out.data() + done;
            size_t outLeft = out.size() - done;
            size_t r = iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
            done = out.size() - outLeft;
            if (r == static_cast<size_t>(-1) && errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            break;
        }
    }
    if (!ok) return {};
    // done counts the bytes iconv wrote, so the unused tail of the buffer is cut off.
    out.resize(done);
    return out;
}
} // namespace

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

bool IsDoubleByteChar(unsigned char lead, unsigned char trail)
{
    return IsLeadByte(lead) && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

size_t AnsiCharLength(std::string_view text, size_t pos)
{
    if (pos >= text.size()) return 0;
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[pos + k]); };
    const size_t left = text.size() - pos;
    // A byte that is not a lead byte, or a lead byte in the last position, is one character on its
    // own.
    if (!IsLeadByte(at(0)) || left < 2) return 1;
    if (IsDoubleByteChar(at(0), at(1))) return 2;
    const auto digit = [](unsigned char c) { return c >= 0x30 && c <= 0x39; };
    // For example, 81 30 81 30 is a four-byte sequence and 81 40 a double-byte character, while 81
    // 30 41 falls back to a length of 1.
    if (left >= 4 && digit(at(1)) && IsLeadByte(at(2)) && digit(at(3))) return 4;
    return 1;
}
