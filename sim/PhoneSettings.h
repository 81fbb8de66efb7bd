#pragma once
// The phone's small values: identity, subscriber, message centre, clock, date format, battery and
// signal. Kept as "key=value" lines in <state>/phone.conf.
#include <array>
#include <cstdint>
#include <string>

namespace sim {

struct PhoneSettings {
    std::string manufacturer = "SONY ERICSSON"; // AT+CGMI
    std::string modelCode = "AAB-1021011-BV";   // AT+CGMM: the T610's model code
    std::string revision = "R3C001";            // AT+CGMR
    std::string imei = "351189001234562";       // AT+CGSN: a T610 type code, Luhn check digit 2
    std::string imsi = "460001234567890";       // AT+CIMI
    std::string serviceCentre = "+8613800100500";
    int serviceCentreType = 145;
    // The phone clock runs at this offset, in seconds, from the host clock read as local time.
    int64_t clockOffset = 0;
    int timeZone = 32;         // quarter hours east of UTC, as AT+CCLK prints it
    int dateFormat = 1;        // AT+CSDF mode
    int dateFormatYear = 1;    // AT+CSDF auxiliary mode: 1 two-digit years, 2 four-digit years
    int batteryStatus = 0;     // AT+CBC: 0 on battery, 1 charging, 2 no battery
    int batteryLevel = 80;     // percent
    int signalRssi = 19;       // AT+CSQ
    int signalBer = 99;
    std::array<uint32_t, 27> batteryDetails{}; // AT*EBCA

    std::string ToText() const;
    // Reads what the text holds; unknown keys and malformed lines are passed over.
    void FromText(const std::string& text);
};

} // namespace sim
