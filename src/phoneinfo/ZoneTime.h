#pragma once
// Conversions of the clock record between universal and the PC's local time (the C library's
// time zone), and clock arithmetic for the running clocks of the time sub-page.
#include <cstdint>

#include "host/SystemTime.h"

SystemTime UniversalToLocalTime(const SystemTime& universal);
SystemTime LocalToUniversalTime(const SystemTime& local);
// The time plus whole seconds; milliseconds are kept.
SystemTime AddSeconds(const SystemTime& time, int64_t seconds);
// Whole seconds from the tick `since` to the tick `now` (tick counts wrap after 49.7 days).
int64_t ElapsedSeconds(uint32_t since, uint32_t now);
