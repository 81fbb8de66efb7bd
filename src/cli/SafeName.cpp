/*
 * Accepts a phone name as a local file name unless it is empty, "." or "..", or holds "/", "\", a
 * control byte or DEL. Bytes of 0x80 and above pass unchecked.
 */
#include "cli/SafeName.h"

bool IsSafeLocalName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    for (char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    }
    return true;
}
