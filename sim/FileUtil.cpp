/*
 * Whole-file binary reads and writes on the host file system, plus conversion between bytes and
 * upper-case hexadecimal text. A write lands in a sibling file named with kPartialSuffix and is
 * then renamed over the target. The folder helpers report failure through their return value or
 * not at all, never by exception.
 */
#include "sim/FileUtil.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace sim {

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Reading to the end sets eof and fail, so only the bad bit marks a read error.
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    // The temporary file sits beside the target, so the rename replaces the target in one step.
    const std::string temp = path + kPartialSuffix;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    // The stream closed at the end of the block above, so every byte is flushed before the rename.
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

bool MakeFolders(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Success means the folder exists afterwards, which includes a folder that already existed.
    return std::filesystem::is_directory(path, ec);
}

void RemoveTree(const std::string& path)
{
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::string ToHex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        // High half first: the byte 0x3C gives "3C".
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

bool FromHex(const std::string& hex, std::string& bytes)
{
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (hex.size() % 2 != 0) return false;
    bytes.clear();
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int hi = digit(hex[i]);
        const int lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

} // namespace sim
