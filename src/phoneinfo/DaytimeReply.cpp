#include "phoneinfo/DaytimeReply.h"

namespace {
// Reads the reply the way " %ld %2d-%2d-%2d %2d:%2d:%2d %d %d %d" reads it, but never past the
// given length and without overflow: a number takes at most maxWidth characters.
class ReplyScanner {
public:
    ReplyScanner(const char* text, size_t length) : m_text(text), m_length(length) {}

    void SkipSpace()
    {
        while (m_pos < m_length && IsSpace(m_text[m_pos])) ++m_pos;
    }

    bool Literal(char c)
    {
        if (m_pos >= m_length || m_text[m_pos] != c) return false;
        ++m_pos;
        return true;
    }

    // A signed decimal number after optional white space; the sign counts toward the width.
    bool Number(size_t maxWidth, long& value)
    {
        SkipSpace();
        size_t width = 0;
        bool negative = false;
        if (m_pos < m_length && (m_text[m_pos] == '+' || m_text[m_pos] == '-') && width < maxWidth) {
            negative = m_text[m_pos] == '-';
            ++m_pos;
            ++width;
        }
        long v = 0;
        size_t digits = 0;
        while (m_pos < m_length && width < maxWidth && m_text[m_pos] >= '0' && m_text[m_pos] <= '9') {
            v = v * 10 + (m_text[m_pos] - '0');
            ++m_pos;
            ++width;
            ++digits;
        }
        if (digits == 0) return false;
        value = negative ? -v : v;
        return true;
    }

private:
    static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

    const char* m_text;
    size_t m_length;
    size_t m_pos = 0;
};

constexpr size_t kFieldWidth = 2;
constexpr size_t kWideWidth = 9; // MJD and flags: far more digits than any real reply has

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}
} // namespace

bool ParseDaytimeReply(const char* text, size_t length, DaytimeReply& reply)
{
    ReplyScanner in(text, length);
    long mjd, year, month, day, hour, minute, second, dst, leap, health;
    if (!in.Number(kWideWidth, mjd)) return false;
    if (!in.Number(kFieldWidth, year) || !in.Literal('-')) return false;
    if (!in.Number(kFieldWidth, month) || !in.Literal('-')) return false;
    if (!in.Number(kFieldWidth, day)) return false;
    if (!in.Number(kFieldWidth, hour) || !in.Literal(':')) return false;
    if (!in.Number(kFieldWidth, minute) || !in.Literal(':')) return false;
    if (!in.Number(kFieldWidth, second)) return false;
    if (!in.Number(kWideWidth, dst) || !in.Number(kWideWidth, leap) || !in.Number(kWideWidth, health)) return false;

    if (year < 0 || month < 1 || month > 12 || hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
    // 60 is a leap second; the clock record cannot hold it, so it reads as the second before.
    if (second < 0 || second > 60) return false;
    const int fullYear = 2000 + static_cast<int>(year);
    if (day < 1 || day > DaysInMonth(fullYear, static_cast<int>(month))) return false;

    reply = DaytimeReply{};
    reply.modifiedJulianDay = mjd;
    reply.universal.wYear = static_cast<uint16_t>(fullYear);
    reply.universal.wMonth = static_cast<uint16_t>(month);
    reply.universal.wDay = static_cast<uint16_t>(day);
    reply.universal.wHour = static_cast<uint16_t>(hour);
    reply.universal.wMinute = static_cast<uint16_t>(minute);
    reply.universal.wSecond = static_cast<uint16_t>(second == 60 ? 59 : second);
    reply.daylightSaving = static_cast<int>(dst);
    reply.leapSecond = static_cast<int>(leap);
    reply.health = static_cast<int>(health);
    return true;
}
