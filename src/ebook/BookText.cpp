#include "ebook/BookText.h"

#include <cerrno>
#include <iconv.h>
#include <new>

bool BookTextToUtf16(const char* bytes, size_t size, std::vector<uint16_t>& units)
{
    units.clear();
    // GB18030 decodes every GBK file as GBK does, and more.
    iconv_t cd = iconv_open("UTF-16LE", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    bool ok = true;
    try {
        units.resize(size + 2); // one unit per byte at most, two for a four-byte sequence
        char* in = const_cast<char*>(bytes);
        size_t inLeft = size;
        char* out = reinterpret_cast<char*>(units.data());
        size_t outLeft = units.size() * 2;
        while (inLeft > 0) {
            if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) { // cannot happen by the bound above; stop rather than loop
                ok = false;
                break;
            }
            // EILSEQ or a sequence cut off at the end: one replacement character for one byte.
            if (outLeft < 2) {
                ok = false;
                break;
            }
            out[0] = static_cast<char>(0xFD);
            out[1] = static_cast<char>(0xFF);
            out += 2;
            outLeft -= 2;
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        units.resize(units.size() - outLeft / 2);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    iconv_close(cd);
    if (!ok) units.clear();
    return ok;
}

uint32_t CountBookChars(const std::vector<uint16_t>& units)
{
    uint32_t count = 0;
    for (uint16_t u : units)
        if (u != 13 && u != 10) ++count;
    return count;
}

std::string WithThousands(uint32_t value)
{
    const std::string digits = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}
