/*
 * Enciphers slot contents in place with AES-128 in ECB mode through OpenSSL, after mixing each
 * block's slot-wide number into its first word. One encrypt and one decrypt context are made when
 * the object is built and kept for its whole life. Decrypt undoes Encrypt by reversing the order
 * of the two steps, since the XOR mix is its own inverse.
 */
#include "contacts/SlotCipher.h"

#include <openssl/evp.h>

namespace {
constexpr size_t kBlock = 16;

// XOR of each block's first word with its number in the file: i * n + j.
void MixBlockNumbers(uint32_t slot, uint8_t* data, size_t size)
{
    const uint32_t blocks = static_cast<uint32_t>(size / kBlock);
    for (uint32_t j = 0; j < blocks; ++j) {
        // Slot 3 with size 624 has 39 blocks, so its block 0 gets 117; the product wraps modulo
        // 2^32.
        const uint32_t number = slot * blocks + j;
        uint8_t* p = data + size_t(j) * kBlock;
        p[0] ^= static_cast<uint8_t>(number);
        p[1] ^= static_cast<uint8_t>(number >> 8);
        p[2] ^= static_cast<uint8_t>(number >> 16);
        p[3] ^= static_cast<uint8_t>(number >> 24);
    }
}

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using ContextPtr = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

ContextPtr MakeContext(const StoreKey& key, bool encrypt)
{
    ContextPtr ctx(EVP_CIPHER_CTX_new());
    // On any failure the context is null, and Run then answers false for every call.
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr, encrypt ? 1 : 0) != 1)
        return nullptr;
    // With padding off the output is exactly as long as the input.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    return ctx;
}

// ECB keeps no state between blocks, so one update over the whole slot enciphers every block
// on its own.
bool Run(EVP_CIPHER_CTX* ctx, uint8_t* data, size_t size)
{
    // The upper limit keeps the cast of size to int in range.
    if (!ctx || size % kBlock != 0 || size > 0x7FFFFFF0u) return false;
    int written = 0;
    return EVP_CipherUpdate(ctx, data, &written, data, static_cast<int>(size)) == 1 &&
           static_cast<size_t>(written) == size;
}
} // namespace

// Declared only here, so the header needs no OpenSSL include.
struct CSlotCipher::Contexts {
    ContextPtr encrypt;
    ContextPtr decrypt;
};

CSlotCipher::CSlotCipher(const StoreKey& key)
    : m_contexts(new Contexts{MakeContext(key, true), MakeContext(key, false)})
{
}

// Defined here, where Contexts is complete, as unique_ptr needs the full type to delete it.
CSlotCipher::~CSlotCipher() = default;

bool CSlotCipher::Encrypt(uint32_t slot, uint8_t* data, size_t size)
{
    MixBlockNumbers(slot, data, size);
    return Run(m_contexts->encrypt.get(), data, size);
}

bool CSlotCipher::Decrypt(uint32_t slot, uint8_t* data, size_t size)
{
    // Decryption comes first, then the same XOR restores the original first words.
    if (!Run(m_contexts->decrypt.get(), data, size)) return false;
    MixBlockNumbers(slot, data, size);
    return true;
}
