#pragma once
// Enciphers the content of one store slot: each 16-byte block j of slot i first has its
// leading 32-bit little-endian word XORed with i * n + j (n blocks per slot), so equal records
// in different slots differ, then is encrypted with AES-128 on its own (no chaining).
#include <cstddef>
#include <cstdint>
#include <memory>

#include "contacts/StoreKey.h"

class CSlotCipher {
public:
    explicit CSlotCipher(const StoreKey& key);
    ~CSlotCipher();
    CSlotCipher(const CSlotCipher&) = delete;
    CSlotCipher& operator=(const CSlotCipher&) = delete;

    // In place; size is a multiple of 16. False when the cipher library fails.
    bool Encrypt(uint32_t slot, uint8_t* data, size_t size);
    bool Decrypt(uint32_t slot, uint8_t* data, size_t size);

private:
    struct Contexts;
    std::unique_ptr<Contexts> m_contexts;
};
