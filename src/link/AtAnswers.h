#pragma once
// The values in the answer lines of the AT phone services (the text after the line's prefix,
// trimmed), and the texts the services send. Plain functions: no I/O, so tested with plain data.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/SystemTime.h"
#include "link/PhoneLink.h"

// "0,80" (+CBC, +CSQ, +CSDF, +CMGL): two unsigned numbers separated by a comma.
bool ParseUnsignedPair(std::string_view line, uint32_t& first, uint32_t& second);
// "\"ME\",5,100,\"ME\",5,100": the first storage's used count and capacity.
bool ParseStorageUse(std::string_view line, uint32_t& used, uint32_t& total);
// "\"+8613800100500\",145": the number, with a "+" in front when it has none.
bool ParseServiceCentre(std::string_view line, std::string& number);
// "\"04/05/06,12:34:56+32\"": the time (years below 100 are 20xx) and the signed zone. The date
// may be written with "-", the year in four digits, and the zone left out (zone 0, hasZone false).
bool ParseClock(std::string_view line, SystemTime& time, int& zone, bool& hasZone);
bool ParseClock(std::string_view line, SystemTime& time, int& zone);
// "1,2,...": the values of the battery report, as many as there are (at most 27 are kept).
bool ParseBatteryDetails(std::string_view line, BatteryDetails& values);

// "AT+CCLK=\"04/05/06,12:34:56-08\"\r" (year format 1) or with the year in four digits; without
// a zone "AT+CCLK=\"04/05/06,12:34:56\"\r".
std::string ClockCommand(const SystemTime& time, int yearFormat, int zone, bool withZone = true);
// The PDU as upper-case hex digits closed by Ctrl-Z, as AT+CMGS and AT+CMGW take it.
std::string PduText(const uint8_t* pdu, size_t count);
// The TPDU length the commands announce: the bytes after the service-centre part whose length
// is the first byte. False when the PDU is too short to hold that part.
bool TpduLength(const uint8_t* pdu, size_t count, unsigned& length);
