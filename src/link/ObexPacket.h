#pragma once
// An OBEX request being built: opcode, 2-byte big-endian length of the whole packet, the
// opcode's own fields, then headers. The length field always equals the byte count.
#include <cstddef>
#include <cstdint>
#include <vector>

// Request opcodes.
constexpr uint8_t kObexConnect = 0x80;
constexpr uint8_t kObexDisconnect = 0x81;
constexpr uint8_t kObexPut = 0x02;
constexpr uint8_t kObexPutFinal = 0x82;
constexpr uint8_t kObexGet = 0x83;
constexpr uint8_t kObexSetPath = 0x85;
constexpr uint8_t kObexAbort = 0xFF;

// Response codes acted on; every other code fails the request.
constexpr uint8_t kObexSuccess = 0xA0;
constexpr uint8_t kObexContinue = 0x90;

// Header identifiers.
constexpr uint8_t kHeaderName = 0x01;
constexpr uint8_t kHeaderType = 0x42;
constexpr uint8_t kHeaderTime = 0x44;
constexpr uint8_t kHeaderTarget = 0x46;
constexpr uint8_t kHeaderBody = 0x48;
constexpr uint8_t kHeaderEndOfBody = 0x49;
constexpr uint8_t kHeaderAppParameters = 0x4C;
constexpr uint8_t kHeaderLength = 0xC3;
constexpr uint8_t kHeaderConnectionId = 0xCB;

// The largest packet the 16-bit length field can describe.
constexpr size_t kObexMaxPacket = 0xFFFF;

class CObexPacket {
public:
    // A 3-byte packet of the opcode: 83 00 03.
    explicit CObexPacket(uint8_t opcode);
    virtual ~CObexPacket() = default;

    // CONNECT with the target's header: 80 00 1A 10 00 A0 00 46 00 13 F9 EC ... 09.
    static CObexPacket Connect(int target);
    // SETPATH: 85 00 05 <flags> 00.
    static CObexPacket SetPath(uint8_t flags);

    void Reset(uint8_t opcode);
    void SetOpcode(uint8_t opcode) { m_bytes[0] = opcode; }
    // Appends a header; 0xC3 (Length) carries `length` as its 4-byte value and ignores data.
    // False, and nothing appended, when the packet would outgrow its length field.
    bool AddHeader(uint8_t id, const void* data, uint32_t length);
    // A Name header from GBK text, as UTF-16 big-endian with its terminating zero character;
    // null gives the empty Name header 01 00 03 (the root folder for SETPATH).
    bool AddName(const char* text);

    // The same request with a Connection-ID header first, as a targeted connection needs on
    // every request: 83 00 03 -> 83 00 08 CB 00 00 00 01. Unchanged when it would not fit.
    CObexPacket WithConnectionId(uint32_t id) const;

    const uint8_t* Data() const { return m_bytes.data(); }
    size_t Size() const { return m_bytes.size(); }
    uint8_t Opcode() const { return m_bytes[0]; }

private:
    std::vector<uint8_t> m_bytes;
    // Where the headers begin: after the opcode's own fields.
    size_t FieldsEnd() const;
    void UpdateLength();
};
