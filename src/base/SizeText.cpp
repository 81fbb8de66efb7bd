/*
 * Formats byte counts and durations as short text with Chinese unit words.
 */
#include "base/SizeText.h"

#include <cstdio>

std::string FormatSize(uint32_t bytes)
{
    char number[32];
    const char* unit;
    // The thresholds are strict, so 1024 bytes prints "1024 字节" and 1048576 bytes prints "1024
    // KB".
    if (bytes > 1048576) {
        std::snprintf(number, sizeof number, "%.02f", bytes / 1048576.0);
        unit = "MB";
    } else if (bytes > 1024) {
        std::snprintf(number, sizeof number, "%.02f", bytes / 1024.0);
        unit = "KB";
    } else {
        std::snprintf(number, sizeof number, "%u", bytes);
        unit = "字节";
    }
    std::string text = number;
    // Trims to about three digits: "12.34" (5 characters) loses its last digit, "123.45" loses
    // ".45", and "1.95" stays.
    if (text.size() == 5) text.erase(4, 1);                 // 12.34 -> 12.3
    else if (text.size() > 5) text.resize(text.size() - 3); // 123.45 -> 123
    return text + " " + unit;
}

std::string FormatDuration(uint32_t seconds)
{
    std::string text;
    char part[32];
    auto append = [&](const char* format, uint32_t value) {
        std::snprintf(part, sizeof part, format, static_cast<int>(value));
        if (!text.empty()) text += ' ';
        text += part;
    };
    // Strict tests again: 3600 seconds gives "60 分钟 0 秒" and 60 seconds gives "60 秒".
    if (seconds > 3600) {
        append("%i 小时", seconds / 3600);
        seconds %= 3600;
    }
    if (seconds > 60) {
        append("%i 分钟", seconds / 60);
        seconds %= 60;
    }
    append("%i 秒", seconds);
    return text;
}
