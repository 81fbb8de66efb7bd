#pragma once
// The AES-128 key of the record stores. Every store file uses the same key: the built-in one,
// unless the profile entry Settings/StoreKey holds 32 hexadecimal digits of another.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

using StoreKey = std::array<uint8_t, 16>;

// 32 hex digits (either case) -> key; anything else -> nothing.
std::optional<StoreKey> ParseStoreKey(std::string_view hex);

// The key from the profile; a missing or malformed entry gives the built-in key.
StoreKey LoadStoreKey();
