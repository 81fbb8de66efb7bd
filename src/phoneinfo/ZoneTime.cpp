/*
 * Converts clock records between universal and local time through the C library's time_t
 * functions, and adds seconds by way of the file-time count.
 */
#include "phoneinfo/ZoneTime.h"

#include <ctime>


SystemTime UniversalToLocalTime(const SystemTime& universal)
{
    std::tm tm = SystemTimeToTm(universal);
    tm.tm_isdst = 0;
    // timegm reads the fields as universal time, so the daylight-saving flag set just above plays
    // no part in the result.
    const std::time_t t = timegm(&tm);
    std::tm local{};
    localtime_r(&t, &local);
    return TmToSystemTime(local, universal.wMilliseconds);
}

SystemTime LocalToUniversalTime(const SystemTime& local)
{
    std::tm tm = SystemTimeToTm(local);
    const std::time_t t = std::mktime(&tm);
    std::tm universal{};
    gmtime_r(&t, &universal);
    return TmToSystemTime(universal, local.wMilliseconds);
}

SystemTime AddSeconds(const SystemTime& time, int64_t seconds)
{
    constexpr int64_t kTicksPerSecond = 10000000;
    // A file-time tick is 100 ns, so one second is 10,000,000 ticks.
    const FileTime ft = SystemTimeToFileTime(time) + static_cast<FileTime>(seconds * kTicksPerSecond);
    return FileTimeToSystemTime(ft);
}

// The unsigned subtraction stays right across a wrap: since 0xFFFFFC18 and now 1000 give 2000 ms,
// which is 2 seconds.
int64_t ElapsedSeconds(uint32_t since, uint32_t now) { return static_cast<uint32_t>(now - since) / 1000; }
