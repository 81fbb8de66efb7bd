/*
 * Scans one answer line left to right with a single position that each successful read moves past
 * what it consumed. A failed read leaves the position in place, except for white space that
 * Unsigned and Signed skip first.
 */
#include "link/AtScanner.h"

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Digits stops accumulating once the magnitude reaches this bound, so a long run of digits cannot
// overflow 64 bits; the digits are still consumed.
constexpr uint64_t kSaturate = uint64_t(1) << 40; // beyond any 32-bit value; stops growth
} // namespace

void AtScanner::SkipSpace()
{
    while (m_pos < m_text.size() && IsAtSpace(m_text[m_pos])) ++m_pos;
}

bool AtScanner::Digits(bool& negative, uint64_t& magnitude)
{
    SkipSpace();
    size_t p = m_pos;
    negative = false;
    // A sign with no digit after it fails without consuming the sign, because p is copied back to
    // m_pos only on success.
    if (p < m_text.size() && (m_text[p] == '+' || m_text[p] == '-')) negative = m_text[p++] == '-';
    if (p >= m_text.size() || !IsDigit(m_text[p])) return false;
    magnitude = 0;
    while (p < m_text.size() && IsDigit(m_text[p])) {
        if (magnitude < kSaturate) magnitude = magnitude * 10 + static_cast<uint64_t>(m_text[p] - '0');
        ++p;
    }
    m_pos = p;
    return true;
}

bool AtScanner::Unsigned(uint32_t& value)
{
    bool negative = false;
    uint64_t magnitude = 0;
    if (!Digits(negative, magnitude)) return false;
    const auto low = static_cast<uint32_t>(magnitude);
    // "-1" gives 4294967295 here.
    value = negative ? 0u - low : low;
    return true;
}

bool AtScanner::Signed(int32_t& value)
{
    bool negative = false;
    uint64_t magnitude = 0;
    if (!Digits(negative, magnitude)) return false;
    const uint64_t limit = negative ? uint64_t(INT32_MAX) + 1 : uint64_t(INT32_MAX);
    // Clamped to the int32 range: "-3000000000" gives INT32_MIN and "3000000000" gives INT32_MAX.
    if (magnitude > limit) magnitude = limit;
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude)) : static_cast<int32_t>(magnitude);
    return true;
}

bool AtScanner::Literal(char c)
{
    if (m_pos >= m_text.size() || m_text[m_pos] != c) return false;
    ++m_pos;
    return true;
}

bool AtScanner::Until(char stop, size_t maxLength, std::string& out)
{
    size_t p = m_pos;
    while (p < m_text.size() && m_text[p] != stop && p - m_pos < maxLength) ++p;
    // An empty field fails. The stop character is not consumed, so callers match it with Literal.
    if (p == m_pos) return false;
    out.assign(m_text.substr(m_pos, p - m_pos));
    m_pos = p;
    return true;
}
