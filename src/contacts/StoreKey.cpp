#include "contacts/StoreKey.h"

#include "host/Settings.h"
#include "base/HexDigit.h"

std::optional<StoreKey> ParseStoreKey(std::string_view hex)
{
    StoreKey key{};
    if (hex.size() != key.size() * 2) return std::nullopt;
    for (size_t i = 0; i < key.size(); ++i) {
        const int hi = HexDigitValue(hex[2 * i]);
        const int lo = HexDigitValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        key[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return key;
}

StoreKey LoadStoreKey()
{
    // Settings hands out 32 hex digits only, the built-in key when the profile's are malformed.
    if (auto key = ParseStoreKey(Settings::StoreKeyHex())) return *key;
    return *ParseStoreKey(Settings::kDefaultStoreKeyHex);
}
