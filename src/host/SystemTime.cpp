/*
 * Converts the SystemTime record to and from 100-ns FileTime ticks since 1601, and to and from
 * struct tm. Both FileTime directions go through a day count from 1970, worked in 400-year eras of
 * years that begin in March, and then shift by the days from 1601 to 1970. The tm conversions only
 * rebase the year and month and copy the other fields.
 */
#include "host/SystemTime.h"

namespace {
// Days from 1970-01-01 to the civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Counting years from March puts the leap day last, so January and February belong to the year
    // before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years; 719468 moves the origin from the era's start,
    // 0000-03-01, to 1970-01-01.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr int64_t kDaysFrom1601To1970 = 134774;
constexpr int64_t kTicksPerSecond = 10000000;
} // namespace

FileTime SystemTimeToFileTime(const SystemTime& st)
{
    const int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay) + kDaysFrom1601To1970;
    const int64_t seconds = days * 86400 + st.wHour * 3600 + st.wMinute * 60 + st.wSecond;
    // Example: 1601-01-01 00:00:00 gives day 0 and so 0 ticks; each millisecond adds 10,000 ticks.
    return static_cast<FileTime>(seconds * kTicksPerSecond + st.wMilliseconds * 10000);
}

SystemTime FileTimeToSystemTime(FileTime ft)
{
    SystemTime st;
    int64_t ms = static_cast<int64_t>(ft / 10000);
    st.wMilliseconds = static_cast<uint16_t>(ms % 1000);
    int64_t secs = ms / 1000;
    int64_t days = secs / 86400 - kDaysFrom1601To1970;
    int64_t rem = secs % 86400;
    st.wHour = static_cast<uint16_t>(rem / 3600);
    st.wMinute = static_cast<uint16_t>(rem % 3600 / 60);
    st.wSecond = static_cast<uint16_t>(rem % 60);
    // 1970-01-01 was a Thursday.
    st.wDayOfWeek = static_cast<uint16_t>(((days % 7) + 11) % 7);
    // civil from days
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    st.wYear = static_cast<uint16_t>(y + (m <= 2));
    st.wMonth = static_cast<uint16_t>(m);
    st.wDay = static_cast<uint16_t>(d);
    return st;
}

std::tm SystemTimeToTm(const SystemTime& st)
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

SystemTime TmToSystemTime(const std::tm& tm, uint16_t milliseconds)
{
    SystemTime st;
    st.wYear = static_cast<uint16_t>(tm.tm_year + 1900);
    st.wMonth = static_cast<uint16_t>(tm.tm_mon + 1);
    // tm_wday is copied as it stands, so the caller's tm must already have it filled in.
    st.wDayOfWeek = static_cast<uint16_t>(tm.tm_wday);
    st.wDay = static_cast<uint16_t>(tm.tm_mday);
    st.wHour = static_cast<uint16_t>(tm.tm_hour);
    st.wMinute = static_cast<uint16_t>(tm.tm_min);
    st.wSecond = static_cast<uint16_t>(tm.tm_sec);
    st.wMilliseconds = milliseconds;
    return st;
}
