#pragma once
#include <cstdint>
#include <ctime>

// The system time record the phone clock and the message records use.
struct SystemTime {
    uint16_t wYear = 0;
    uint16_t wMonth = 0;
    uint16_t wDayOfWeek = 0;
    uint16_t wDay = 0;
    uint16_t wHour = 0;
    uint16_t wMinute = 0;
    uint16_t wSecond = 0;
    uint16_t wMilliseconds = 0;
};

// 100-ns intervals since 1601-01-01, as message records store them.
using FileTime = uint64_t;

FileTime SystemTimeToFileTime(const SystemTime& st);
SystemTime FileTimeToSystemTime(FileTime ft);

// Between the record and the C library's broken-down time (tm_isdst -1: let the library decide).
std::tm SystemTimeToTm(const SystemTime& st);
SystemTime TmToSystemTime(const std::tm& tm, uint16_t milliseconds);
