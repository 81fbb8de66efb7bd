// The phone's date format and clock: AT+CSDF (or AT*ESDF), AT+CCLK.
#include "host/LastError.h"
#include "link/AtAnswers.h"
#include "link/AtScanner.h"
#include "link/LinkErrors.h"
#include "link/PhoneLink.h"

namespace {
// +CME ERROR 21 and 24: how phones without time zones refuse a time that carries one.
constexpr int kCmeInvalidIndex = 21;
constexpr int kCmeTextTooLong = 24;
} // namespace

// "AT+CSDF?\r" -> "+CSDF: 1,2": date mode and the auxiliary (year) format. A phone that refuses
// it (the T610 knows only its own commands): "AT*ESDF?\r" -> "*ESDF: 2" and "AT*ESTF?\r" ->
// "*ESTF: 1", with two-digit years as AT+CCLK takes them.
bool CPhoneLink::GetDateFormat(int& mode, int& auxMode)
{
    mode = auxMode = -1;
    std::string line;
    uint32_t m = 0, a = 0;
    if (!Line()) return false;
    if (m_channel->SendAt("AT+CSDF?\r", "OK", kAtTimeout)) {
        if (!m_channel->NextResponseLine("+CSDF:", line) || !Parsed(ParseUnsignedPair(line, m, a))) return false;
        mode = static_cast<int>(m);
        auxMode = static_cast<int>(a);
        return true;
    }
    if (GetLastError() != kErrorPhoneRefused) return false;
    if (!m_channel->SendAt("AT*ESDF?\r", "OK", kAtTimeout) || !m_channel->NextResponseLine("*ESDF:", line) ||
        !Parsed(AtScanner(line).Unsigned(m)))
        return false;
    mode = static_cast<int>(m);
    auxMode = 1;
    // The time format only completes the picture: a phone without it still has a date format.
    m_channel->SendAt("AT*ESTF?\r", "OK", kAtTimeout);
    return true;
}

// "AT+CCLK?\r" -> "+CCLK: \"04/05/06,12:34:56+32\"".
// Without a zone: "+CCLK: \"04/05/06,12:34:56\"" (zone 0); also "04-05-06" and "2004/05/06".
bool CPhoneLink::GetClock(SystemTime& time, int& zone, bool* hasZone)
{
    time = SystemTime{};
    std::string line;
    bool withZone = false;
    const bool ok = Line() && m_channel->SendAt("AT+CCLK?\r", "OK", kAtTimeout) &&
                    m_channel->NextResponseLine("+CCLK:", line) && Parsed(ParseClock(line, time, zone, withZone));
    if (hasZone) *hasZone = withZone;
    return ok;
}

// A phone without time zones refuses a time with one (+CME ERROR 21 or 24): it gets the time
// again without the zone.
bool CPhoneLink::SetClock(const SystemTime& time, int yearFormat, int zone, bool withZone)
{
    if (!Line()) return false;
    if (m_channel->SendAtFormat("%s", "OK", ClockCommand(time, yearFormat, zone, withZone).c_str())) return true;
    if (!withZone) return false;
    const PhoneError& refusal = m_channel->LastPhoneError();
    if (GetLastError() != kErrorPhoneRefused || refusal.kind != PhoneError::kEquipment ||
        (refusal.code != kCmeInvalidIndex && refusal.code != kCmeTextTooLong))
        return false;
    return m_channel->SendAtFormat("%s", "OK", ClockCommand(time, yearFormat, zone, false).c_str());
}
