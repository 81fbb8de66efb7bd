/*
 * Turns raw phone values into the information page's texts and picture markup: battery and signal
 * lines with bar pictures, store counts, battery-report items and model names. Format wraps
 * snprintf in a fixed buffer. The picture helpers map a value to an offset from the first resource
 * number.
 */
#include "phoneinfo/InfoValueText.h"

#include <cstdio>

namespace {
template <class... Args>
std::string Format(const char* format, Args... args)
{
    char buffer[128];
    const int n = std::snprintf(buffer, sizeof buffer, format, args...);
    // snprintf returns the length it wanted, so a 200-character result keeps only the 127
    // characters that fit. A negative n gives an empty text.
    return n < 0 ? std::string() : std::string(buffer, static_cast<size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}

// Worked: 85% gives step 4, which is picture 387. Anything below 10%, negative levels included,
// gives step 0, which is 383.
int BatteryPictureLevel(int level)
{
    if (level >= 90) return 5;
    if (level >= 70) return 4;
    if (level >= 50) return 3;
    if (level >= 30) return 2;
    if (level >= 10) return 1;
    return 0;
}

// Position 14 of the report: the charging state.
const char* ChargeStateName(uint32_t state)
{
    switch (state) {
    case 0: return "开始";
    case 1: return "充电";
    case 2: return "等待";
    case 3: return "";
    case 4: return "完成";
    default: return nullptr;
    }
}
} // namespace

std::string BatteryText(int status, int level)
{
    // Only statuses 0 and 1 show a level and a picture; -1 and unknown codes give an empty text.
    if (status == 0 || status == 1)
        return Format("%i%%%s&nbsp;&nbsp;<img src=%i>", level, status == 1 ? "&nbsp;(充电中)" : "",
                      kBatteryPictureFirst + BatteryPictureLevel(level));
    if (status == 2) return "没有电池";
    return {};
}

std::string SignalText(int rssi)
{
    if (rssi == -1) return {};
    std::string level;
    if (rssi == 0) level = "小于 -113";
    else if (rssi == 1) level = "-111";
    else if (rssi == 31) level = "大于 -51";
    else if (rssi < 99) level = Format("-%i", 113 - 2 * rssi);
    else level = "未知";
    // Worked: rssi 15 gives -83 dBm and picture 390 + 15 / 8 = 391. Codes 32 to 98 get a dBm
    // number but no picture, and 99 and above get the unknown text.
    if (rssi <= 31) return Format("%s dBm&nbsp;&nbsp;<img src=%i>", level.c_str(), kSignalPictureFirst + rssi / 8);
    return level;
}

std::string StoreCountText(int used, int capacity)
{
    // Both values zero are Reset's values, so an unread store shows nothing.
    if (used == 0 && capacity == 0) return {};
    return Format("%i/%i", used, capacity);
}

// A value the phone's report does not reach (14 or 16 values instead of 27) stays empty.
std::string BatteryDetailText(int item, const BatteryDetails& e)
{
    // The charge voltage and current (items 101 and 102) show only while position 14 holds a
    // charging state from 0 to 4.
    const bool charging = e.Has(14) && e[14] <= 4;
    switch (item) {
    // Positions 0 to 3 are summed and multiplied by ten: 100 + 100 + 100 + 90 shows as 3900mV.
    case 0: return e.Has(3) ? Format("%umV", 10 * (e[0] + e[1] + e[2] + e[3])) : std::string();
    case 1: return !e.Has(4) ? std::string() : e[4] == 0 ? "镍氢" : e[4] == 1 ? "锂电" : "未知";
    case 2: return e.Has(15) ? Format("%u%%", e[15]) : std::string();
    // The value is divided by ten for display: 125 shows as 12.5mA.
    case 3: return e.Has(7) ? Format("%.1fmA", e[7] * 0.1) : std::string();
    case 4: return e.Has(12) ? Format("%u°C", e[12]) : std::string();
    case 5: return e.Has(13) ? Format("%u°C", e[13]) : std::string();
    case 100: {
        const char* name = e.Has(14) ? ChargeStateName(e[14]) : nullptr;
        return name ? name : "";
    }
    case 101: return charging ? Format("%umV", 10 * e[5]) : std::string();
    case 102: return charging ? Format("%.1fmA", e[6] * 0.1) : std::string();
    default: return {};
    }
}

std::string ModelNameFromCode(const std::string& code)
{
    static const std::pair<const char*, const char*> kModels[] = {
        {"AAB-1021011-BV", "T610"}, {"AAB-1021011-CN", "T618"}, {"AAB-1021012-CN", "T628"}};
    for (const auto& [modelCode, name] : kModels)
        if (code == modelCode) return name;
    return {};
}
