#pragma once
#include <cstdint>
#include <string>

// "512 字节", "1.95 KB", "10.0 KB", "1024 KB", "4.77 MB": about three significant digits.
std::string FormatSize(uint32_t bytes);
// "1 小时 1 分钟 1 秒"; the seconds are always there.
std::string FormatDuration(uint32_t seconds);
