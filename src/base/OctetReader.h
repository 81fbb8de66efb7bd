#pragma once
// A bounds-checked cursor over octets from outside (a PDU from the phone, an archive record).
// Every take either succeeds completely or fails and leaves the position where it was, so a
// decoder cannot read past the end of what it was given.
#include <cstddef>
#include <cstdint>

class COctetReader {
public:
    COctetReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool Take(uint8_t& octet);
    // Points at the next count octets and moves past them.
    bool TakeSpan(size_t count, const uint8_t*& span);
    bool Skip(size_t count);

    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_size - m_pos; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};
