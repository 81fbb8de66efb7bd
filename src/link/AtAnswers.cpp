/*
 * Each parser walks the line with an AtScanner in the order of its format and writes its outputs
 * only once every field has matched, so a failed parse leaves them untouched. The command builders
 * format with snprintf into a fixed buffer or append hex digits, and TpduLength subtracts the
 * service-centre part from a PDU's length.
 */
#include "link/AtAnswers.h"

#include <cstdio>
#include <cstdlib>

#include "link/AtScanner.h"
#include "base/HexDigit.h"

namespace {
// Limits passed to Until: a longer storage name or number stops the read early, and the Literal
// that follows it then fails.
constexpr size_t kStorageNameMax = 39;
constexpr size_t kServiceCentreMax = 127;
} // namespace

bool ParseUnsignedPair(std::string_view line, uint32_t& first, uint32_t& second)
{
    AtScanner s(line);
    uint32_t a = 0, b = 0;
    if (!s.Unsigned(a) || !s.Literal(',') || !s.Unsigned(b)) return false;
    first = a;
    second = b;
    return true;
}

bool ParseStorageUse(std::string_view line, uint32_t& used, uint32_t& total)
{
    AtScanner s(line);
    std::string storage;
    uint32_t u = 0, t = 0;
    // Only the first storage triple is read; the rest of the line is ignored.
    if (!s.Until(',', kStorageNameMax, storage) || !s.Literal(',') || !s.Unsigned(u) || !s.Literal(',') ||
        !s.Unsigned(t))
        return false;
    used = u;
    total = t;
    return true;
}

bool ParseServiceCentre(std::string_view line, std::string& number)
{
    AtScanner s(line);
    std::string n;
    uint32_t type = 0;
    // The number type must be present, but it is not returned.
    if (!s.Literal('"') || !s.Until('"', kServiceCentreMax, n) || !s.Literal('"') || !s.Literal(',') ||
        !s.Unsigned(type))
        return false;
    // Until never answers an empty string, so n[0] exists; "8613800100500" becomes
    // "+8613800100500".
    number = n[0] == '+' ? n : "+" + n;
    return true;
}

// The zone is read as a signed decimal number: phones send it as two decimal digits of quarter
// hours ("+32" is UTC+8), which an octal reading of "+08" or "+32" would change.
bool ParseClock(std::string_view line, SystemTime& time, int& zone)
{
    bool hasZone = false;
    return ParseClock(line, time, zone, hasZone);
}

bool ParseClock(std::string_view line, SystemTime& time, int& zone, bool& hasZone)
{
    AtScanner s(line);
    uint32_t v[6] = {};
    int32_t z = 0;
    // The separator of the date is whichever the phone writes first, "/" or "-".
    if (!s.Literal('"') || !s.Unsigned(v[0])) return false;
    // sep is '\0' when neither character follows the year, which fails the check below.
    const char sep = s.Literal('/') ? '/' : s.Literal('-') ? '-' : '\0';
    if (!sep || !s.Unsigned(v[1]) || !s.Literal(sep) || !s.Unsigned(v[2]) || !s.Literal(',') || !s.Unsigned(v[3]) ||
        !s.Literal(':') || !s.Unsigned(v[4]) || !s.Literal(':') || !s.Unsigned(v[5]))
        return false;
    // A quote right after the seconds means there is no zone. Otherwise a signed number is tried,
    // and when none follows, hasZone is false and the zone is 0 while parsing still succeeds.
    // "...,12:34:56-08\"" gives zone -8.
    hasZone = !s.Literal('"') && s.Signed(z);
    if (!hasZone) z = 0;
    SystemTime t;
    // Two-digit years: 24 becomes 2024; a four-digit 2024 is kept as it is.
    t.wYear = static_cast<uint16_t>(v[0] < 100 ? v[0] + 2000 : v[0]);
    t.wMonth = static_cast<uint16_t>(v[1]);
    t.wDay = static_cast<uint16_t>(v[2]);
    t.wHour = static_cast<uint16_t>(v[3]);
    t.wMinute = static_cast<uint16_t>(v[4]);
    t.wSecond = static_cast<uint16_t>(v[5]);
    time = t;
    zone = z;
    return true;
}

bool ParseBatteryDetails(std::string_view line, BatteryDetails& values)
{
    AtScanner s(line);
    BatteryDetails v{};
    v.count = 0;
    while (v.count < kBatteryDetailCount && (v.count == 0 || s.Literal(',')) && s.Unsigned(v[v.count])) ++v.count;
    if (v.count == 0) return false;
    values = v;
    return true;
}

std::string ClockCommand(const SystemTime& time, int yearFormat, int zone, bool withZone)
{
    char text[96];
    if (!withZone) {
        std::snprintf(text, sizeof text, "AT+CCLK=\"%02d/%02d/%02d,%02d:%02d:%02d\"\r",
                      yearFormat == 1 ? time.wYear % 100 : time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute,
                      time.wSecond);
        return text;
    }
    // Widening before negating keeps INT_MIN representable; zone -8 prints "-08" and zone 32
    // prints "+32".
    const long long magnitude = zone < 0 ? -static_cast<long long>(zone) : zone;
    const char sign = zone < 0 ? '-' : '+';
    if (yearFormat == 1)
        std::snprintf(text, sizeof text, "AT+CCLK=\"%02d/%02d/%02d,%02d:%02d:%02d%c%02lld\"\r", time.wYear % 100,
                      time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, sign, magnitude);
    else
        std::snprintf(text, sizeof text, "AT+CCLK=\"%04d/%02d/%02d,%02d:%02d:%02d%c%02lld\"\r", time.wYear,
                      time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond, sign, magnitude);
    return text;
}

std::string PduText(const uint8_t* pdu, size_t count)
{
    std::string text;
    // Two hex digits per byte, plus the closing Ctrl-Z.
    text.reserve(count * 2 + 1);
    for (size_t i = 0; i < count; ++i) AppendHexByte(text, pdu[i]);
    text += '\x1A';
    return text;
}

bool TpduLength(const uint8_t* pdu, size_t count, unsigned& length)
{
    // The service-centre part is its length byte plus pdu[0] bytes, and at least one byte must
    // follow it: count 20 with pdu[0] 7 gives length 12.
    if (count == 0 || static_cast<size_t>(pdu[0]) + 1 >= count) return false;
    length = static_cast<unsigned>(count - pdu[0] - 1);
    return true;
}
