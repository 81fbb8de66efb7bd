#pragma once
// OBEX packets as the phone reads and writes them. A request, for example a GET of the change
// counter: 83 00 2D 01 00 2A 00 74 00 65 ... 00 00 (opcode, length, a Name header in UTF-16BE).
#include <cstdint>
#include <string>

namespace sim {

namespace obex {
constexpr uint8_t kConnect = 0x80, kDisconnect = 0x81, kPut = 0x02, kPutFinal = 0x82, kGet = 0x03,
                  kGetFinal = 0x83, kSetPath = 0x85, kAbort = 0xFF;
constexpr uint8_t kContinue = 0x90, kSuccess = 0xA0, kBadRequest = 0xC0, kForbidden = 0xC3,
                  kNotFound = 0xC4, kNotAcceptable = 0xC6, kPreconditionFailed = 0xCC,
                  kTooLarge = 0xCD, kNotImplemented = 0xD1, kUnavailable = 0xD3,
                  kDatabaseFull = 0xE0;
constexpr uint8_t kName = 0x01, kType = 0x42, kTime = 0x44, kTarget = 0x46, kBody = 0x48, kEndOfBody = 0x49,
                  kWho = 0x4A, kAppParams = 0x4C, kLength = 0xC3, kConnectionId = 0xCB;
} // namespace obex

struct ObexHeaders {
    bool hasName = false;
    std::string name; // UTF-8
    bool hasType = false;
    std::string type; // without its terminating NUL
    bool hasLength = false;
    uint32_t length = 0;
    std::string time;
    bool hasTarget = false;
    std::string target;
    bool hasBody = false; // a Body or End-of-Body header came, even an empty one
    bool endOfBody = false;
    std::string body;
    std::string appParams;
    bool hasConnectionId = false;
    uint32_t connectionId = 0;
};

struct ObexRequest {
    uint8_t opcode = 0;
    uint8_t version = 0, flags = 0; // CONNECT
    uint16_t maxPacket = 0;         // CONNECT
    uint8_t setPathFlags = 0;       // SETPATH
    ObexHeaders headers;
};

// False for a packet whose fields or headers are cut short or malformed. Headers of a kind the
// phone does not use are passed over.
bool ParseObexRequest(const std::string& packet, ObexRequest& out);

// Building responses.
std::string ObexPacketBytes(uint8_t code, const std::string& payload); // code, length, payload
std::string ObexBytesHeader(uint8_t id, const std::string& value);     // id, 2-byte length, bytes
std::string ObexU32Header(uint8_t id, uint32_t value);

// UTF-16BE (up to a zero character) to UTF-8; false for a cut-off code unit.
bool Utf16BeToUtf8(const std::string& in, std::string& out);

} // namespace sim
