/*
 * Copies text between strings and zero-padded fixed-width byte fields of a record; reads stop at
 * the first zero byte, and writes never split a multi-byte character.
 */
#include "contacts/FixedField.h"

#include <algorithm>
#include <cstring>

#include "host/CodePage.h"

std::string ReadFixedField(const uint8_t* record, size_t offset, size_t width)
{
    const auto* begin = reinterpret_cast<const char*>(record + offset);
    const auto* end = std::find(begin, begin + width, '\0');
    return std::string(begin, end);
}

void WriteFixedField(uint8_t* record, size_t offset, size_t width, std::string_view text)
{
    text = text.substr(0, text.find('\0'));
    size_t length = text.size();
    if (length > width) {
        length = 0;
        while (length < width) {
            const size_t step = AnsiCharLength(text, length); // 1, 2 or 4 bytes: never cut inside one
            // Width 5 with three 2-byte characters: the steps reach 2, then 4, and 6 would
            // overflow, so 4 bytes are copied.
            if (length + step > width) break;
            length += step;
        }
    }
    std::memcpy(record + offset, text.data(), length);
}
