/*
 * Hashes a file's bytes with OpenSSL's EVP digest interface and writes the digest as lowercase
 * hexadecimal. Any failure to open, read or hash gives an empty string.
 */
#include "backup/Sha256.h"

#include <cstdio>
#include <memory>
#include <openssl/evp.h>

std::string Sha256OfFile(const std::string& path)
{
    // The deleter is fclose, so every early return below closes the file.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return {};
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return {};
    unsigned char buffer[65536];
    size_t n;
    // The loop ends both at end of file and on a read error, so the ferror check that follows
    // tells the two apart.
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        if (EVP_DigestUpdate(ctx.get(), buffer, n) != 1) return {};
    if (std::ferror(file.get())) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1) return {};
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    // Each digest byte gives two digits, high half first, so SHA-256's 32 bytes give 64
    // characters.
    for (unsigned int i = 0; i < length; ++i) {
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 15];
    }
    return out;
}
