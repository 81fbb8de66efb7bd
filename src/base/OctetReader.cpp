/*
 * Each read checks Remaining first, so a failing call changes neither its output nor the position.
 */
#include "base/OctetReader.h"

bool COctetReader::Take(uint8_t& octet)
{
    if (Remaining() < 1) return false;
    octet = m_data[m_pos++];
    return true;
}

bool COctetReader::TakeSpan(size_t count, const uint8_t*& span)
{
    if (Remaining() < count) return false;
    // No copy is made: span points into the caller's buffer.
    span = m_data + m_pos;
    m_pos += count;
    return true;
}

bool COctetReader::Skip(size_t count)
{
    if (Remaining() < count) return false;
    m_pos += count;
    return true;
}
