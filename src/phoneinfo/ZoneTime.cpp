#include "phoneinfo/ZoneTime.h"

#include <ctime>

namespace {
std::tm ToTm(const SystemTime& st)
{
    std::tm tm{};
    tm.tm_year = st.wYear - 1900;
    tm.tm_mon = st.wMonth - 1;
    tm.tm_mday = st.wDay;
    tm.tm_hour = st.wHour;
    tm.tm_min = st.wMinute;
    tm.tm_sec = st.wSecond;
    tm.tm_isdst = -1;
    return tm;
}

SystemTime FromTm(const std::tm& tm, uint16_t milliseconds)
{
    SystemTime st;
    st.wYear = static_cast<uint16_t>(tm.tm_year + 1900);
    st.wMonth = static_cast<uint16_t>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<uint16_t>(tm.tm_wday);
    st.wDay = static_cast<uint16_t>(tm.tm_mday);
    st.wHour = static_cast<uint16_t>(tm.tm_hour);
    st.wMinute = static_cast<uint16_t>(tm.tm_min);
    st.wSecond = static_cast<uint16_t>(tm.tm_sec);
    st.wMilliseconds = milliseconds;
    return st;
}
} // namespace

SystemTime UniversalToLocalTime(const SystemTime& universal)
{
    std::tm tm = ToTm(universal);
    tm.tm_isdst = 0;
    const std::time_t t = timegm(&tm);
    std::tm local{};
    localtime_r(&t, &local);
    return FromTm(local, universal.wMilliseconds);
}

SystemTime LocalToUniversalTime(const SystemTime& local)
{
    std::tm tm = ToTm(local);
    const std::time_t t = std::mktime(&tm);
    std::tm universal{};
    gmtime_r(&t, &universal);
    return FromTm(universal, local.wMilliseconds);
}

SystemTime AddSeconds(const SystemTime& time, int64_t seconds)
{
    constexpr int64_t kTicksPerSecond = 10000000;
    const FileTime ft = SystemTimeToFileTime(time) + static_cast<FileTime>(seconds * kTicksPerSecond);
    return FileTimeToSystemTime(ft);
}

int64_t ElapsedSeconds(uint32_t since, uint32_t now) { return static_cast<uint32_t>(now - since) / 1000; }
