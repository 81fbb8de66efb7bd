#pragma once
// Shared pieces of the virtual phone's tests: a fresh state folder, feeding a session, reading a
// stream with a time limit, and building OBEX requests.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/PhoneState.h"

namespace simtest {

// UTF-8 text from a u8 literal (the test program's plain literals are GBK).
inline std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// A temporary folder removed at the end of the test.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// Reads what comes on fd until `expect` has arrived (or, with an empty `expect`, until the stream
// is quiet for quietMs), giving up after limitMs.
std::string ReadUntil(int fd, const std::string& expect, int limitMs = 5000, int quietMs = 200);
bool WriteAll(int fd, const std::string& bytes);

// OBEX request building: a packet with the given opcode and payload; headers.
std::string Packet(uint8_t opcode, const std::string& payload);
std::string NameHeader(const std::string& utf8); // "" gives the empty name
std::string BytesHeader(uint8_t id, const std::string& value);
std::string U32Header(uint8_t id, uint32_t value);
std::string ConnectPacket(const std::string& target, uint16_t maxPacket = 0xA000);
// The folder-browsing service's identifier (a function: tables of other files use it at start-up).
inline std::string BrowseTarget()
{
    return std::string("\xF9\xEC\x7B\xC4\x95\x3C\x11\xD2\x98\x4E\x52\x54\x00\xDC\x9E\x09", 16);
}
std::string Hex(const std::string& bytes); // "A0 00 03" for diagnostics

} // namespace simtest
