/*
 * Checks and upper-cases Bluetooth addresses, either alone or after a "bluetooth:" prefix in any
 * case in a port entry. The output address is written only on success.
 */
#include "host/BluetoothAddress.h"

#include <strings.h>

#include <cctype>
#include <cstring>

bool NormaliseBluetoothAddress(const std::string& text, std::string& address)
{
    if (text.size() != 17) return false;
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        // Positions 2, 5, 8, 11 and 14 must be colons and every other position a hex digit, so
        // "0a:1b:2c:3d:4e:5f" becomes "0A:1B:2C:3D:4E:5F".
        if (i % 3 == 2) {
            if (c != ':') return false;
        } else {
            if (!std::isxdigit(c)) return false;
            out[i] = static_cast<char>(std::toupper(c));
        }
    }
    address = out;
    return true;
}

bool ParseBluetoothPort(const std::string& entry, std::string& address)
{
    const size_t n = std::strlen(kBluetoothPortPrefix);
    if (entry.size() < n || strncasecmp(entry.c_str(), kBluetoothPortPrefix, n) != 0) return false;
    return NormaliseBluetoothAddress(entry.substr(n), address);
}
