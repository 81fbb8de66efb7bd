#include "SimTestSupport.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <unistd.h>

namespace simtest {

TempFolder::TempFolder()
{
    char pattern[] = "/tmp/calyxa-simtest-XXXXXX";
    m_path = mkdtemp(pattern);
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string ReadUntil(int fd, const std::string& expect, int limitMs, int quietMs)
{
    std::string got;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < until) {
        if (!expect.empty() && got.find(expect) != std::string::npos) break;
        pollfd p{fd, POLLIN, 0};
        const int wait = expect.empty() ? quietMs : 50;
        const int r = poll(&p, 1, wait);
        if (r == 0) {
            if (expect.empty()) break;
            continue;
        }
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

bool WriteAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string Packet(uint8_t opcode, const std::string& payload)
{
    const size_t n = payload.size() + 3;
    return std::string{static_cast<char>(opcode), static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)} + payload;
}

std::string BytesHeader(uint8_t id, const std::string& value)
{
    const size_t n = value.size() + 3;
    return std::string{static_cast<char>(id), static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)} + value;
}

std::string U32Header(uint8_t id, uint32_t v)
{
    return std::string{static_cast<char>(id), static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string NameHeader(const std::string& utf8)
{
    if (utf8.empty()) return BytesHeader(0x01, "");
    // ASCII and the basic plane are enough for these tests.
    std::string utf16;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        unsigned cp = c;
        if (c >= 0xE0) cp = (c & 0x0F) << 12 | (utf8[i + 1] & 0x3F) << 6 | (utf8[i + 2] & 0x3F), i += 3;
        else if (c >= 0xC0) cp = (c & 0x1F) << 6 | (utf8[i + 1] & 0x3F), i += 2;
        else ++i;
        utf16 += static_cast<char>(cp >> 8);
        utf16 += static_cast<char>(cp & 0xFF);
    }
    return BytesHeader(0x01, utf16 + std::string(2, '\0'));
}

std::string ConnectPacket(const std::string& target, uint16_t maxPacket)
{
    std::string payload{0x01, 0x00, static_cast<char>(maxPacket >> 8), static_cast<char>(maxPacket & 0xFF)};
    if (!target.empty()) payload += BytesHeader(0x46, target);
    return Packet(0x80, payload);
}

std::string Hex(const std::string& bytes)
{
    std::string out;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        out += b;
    }
    return out;
}

} // namespace simtest
