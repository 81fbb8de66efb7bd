#pragma once
// The answer of a daytime server (RFC 867) in the NIST reply format, for example
//   "\n60085 23-05-20 12:00:00 50 0 0 512.3 UTC(NIST) * \n"
//    MJD   YY-MM-DD HH:MM:SS DST leap health, then the server's own trailer (ignored).
#include <cstddef>

#include "host/SystemTime.h"

struct DaytimeReply {
    long modifiedJulianDay = 0;
    SystemTime universal; // the date and time, universal time; weekday and milliseconds 0
    int daylightSaving = 0;
    int leapSecond = 0;
    int health = 0;
};

// Reads the reply's leading fields. False when the text does not follow the format or holds
// no real date (month 13, 25 o'clock ...): such a reply must not set a clock.
bool ParseDaytimeReply(const char* text, size_t length, DaytimeReply& reply);
