/*
 * A bounds-checked reader over a string it only refers to, so the string must outlive the reader.
 * Values are read big-endian. Every take checks Remaining first, so a failed take leaves the
 * position unchanged.
 */
#pragma once
// Reads outside input without ever passing its end: every take fails once the bytes run out.
#include <cstdint>
#include <string>

namespace sim {

class ByteReader {
public:
    ByteReader(const std::string& bytes, size_t start = 0) : m_bytes(bytes), m_pos(start) {}

    // A start past the end gives 0 instead of wrapping around.
    size_t Remaining() const { return m_pos < m_bytes.size() ? m_bytes.size() - m_pos : 0; }
    bool TakeByte(uint8_t& v)
    {
        if (Remaining() < 1) return false;
        v = static_cast<uint8_t>(m_bytes[m_pos++]);
        return true;
    }
    bool TakeU16(uint16_t& v)
    {
        uint8_t hi = 0, lo = 0;
        if (Remaining() < 2) return false;
        TakeByte(hi);
        TakeByte(lo);
        // The high byte comes first, so bytes 0x12 0x34 give 0x1234.
        v = static_cast<uint16_t>(hi << 8 | lo);
        return true;
    }
    bool TakeU32(uint32_t& v)
    {
        uint16_t hi = 0, lo = 0;
        if (Remaining() < 4) return false;
        TakeU16(hi);
        TakeU16(lo);
        v = static_cast<uint32_t>(hi) << 16 | lo;
        return true;
    }
    bool TakeBytes(size_t n, std::string& out)
    {
        if (Remaining() < n) return false;
        out.assign(m_bytes, m_pos, n);
        m_pos += n;
        return true;
    }

private:
    const std::string& m_bytes;
    size_t m_pos;
};

} // namespace sim
