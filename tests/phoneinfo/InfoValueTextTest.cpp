// The information page's value tables: signal, battery, store counts, battery report and the
// connection-device form data.
#include <gtest/gtest.h>

#include "phoneinfo/DeviceSetting.h"
#include "phoneinfo/InfoValueText.h"

namespace {
// One RSSI input with the exact text expected for it.
struct SignalCase {
    int rssi;
    const char* text;
};

TEST(InfoValueText, SignalLevels)
{
    // Values 0–31 map to −113 + 2·rssi dBm, with "less than" and "greater than" wording at 0 and
    // 31. The image steps between bands, as 1, 8 and 24 show. −1 gives an empty text, 32 only the
    // bare number, and 99 or above the unknown text.
    const SignalCase cases[] = {
        {-1, ""},
        {0, "小于 -113 dBm&nbsp;&nbsp;<img src=390>"},
        {1, "-111 dBm&nbsp;&nbsp;<img src=390>"},
        {8, "-97 dBm&nbsp;&nbsp;<img src=391>"},
        {15, "-83 dBm&nbsp;&nbsp;<img src=391>"},
        {24, "-65 dBm&nbsp;&nbsp;<img src=393>"},
        {31, "大于 -51 dBm&nbsp;&nbsp;<img src=393>"},
        {32, "-49"},
        {99, "未知"},
        {120, "未知"},
    };
    for (const auto& c : cases) EXPECT_EQ(SignalText(c.rssi), c.text) << "rssi " << c.rssi;
}

struct BatteryCase {
    int status, level;
    const char* text;
};

TEST(InfoValueText, BatteryLevelsAndStatus)
{
    // Status 0 shows the level with an image that steps at 10, 30, 50, 70 and 90. Status 1 adds
    // the charging note, 2 is the no-battery text, and −1 or 3 give nothing.
    const BatteryCase cases[] = {
        {-1, 50, ""},
        {0, 0, "0%&nbsp;&nbsp;<img src=383>"},
        {0, 9, "9%&nbsp;&nbsp;<img src=383>"},
        {0, 10, "10%&nbsp;&nbsp;<img src=384>"},
        {0, 30, "30%&nbsp;&nbsp;<img src=385>"},
        {0, 50, "50%&nbsp;&nbsp;<img src=386>"},
        {0, 70, "70%&nbsp;&nbsp;<img src=387>"},
        {0, 89, "89%&nbsp;&nbsp;<img src=387>"},
        {0, 90, "90%&nbsp;&nbsp;<img src=388>"},
        {0, 100, "100%&nbsp;&nbsp;<img src=388>"},
        {1, 45, "45%&nbsp;(充电中)&nbsp;&nbsp;<img src=385>"},
        {2, 0, "没有电池"},
        {3, 80, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(BatteryText(c.status, c.level), c.text) << c.status << "/" << c.level;
}

TEST(InfoValueText, StoreCounts)
{
    // The count is empty only when both numbers are zero; otherwise it is "used/total", even with
    // a zero total.
    EXPECT_EQ(StoreCountText(0, 0), "");
    EXPECT_EQ(StoreCountText(0, 512), "0/512");
    EXPECT_EQ(StoreCountText(3, 0), "3/0");
    EXPECT_EQ(StoreCountText(17, 380), "17/380");
}

struct DetailCase {
    int item;
    const char* charging;    // E14 = 1
    const char* notCharging; // E14 = 7
};

TEST(InfoValueText, BatteryDetailItems)
{
    BatteryDetails e{};
    // The voltage is ten times the sum of e[0]–e[3]: 400 gives 4000 mV. e[5], e[6] and e[7] scale
    // as 412 → 4120mV, 3456 → 345.6mA and 1234 → 123.4mA.
    e[0] = 100, e[1] = 101, e[2] = 99, e[3] = 100; // 4000 mV
    e[4] = 1;
    e[5] = 412;
    e[6] = 3456;
    e[7] = 1234;
    e[12] = 27;
    e[13] = 31;
    e[15] = 76;
    const DetailCase cases[] = {
        {0, "4000mV", "4000mV"},
        {1, "锂电", "锂电"},
        {2, "76%", "76%"},
        {3, "123.4mA", "123.4mA"},
        {4, "27°C", "27°C"},
        {5, "31°C", "31°C"},
        {100, "充电", ""},
        {101, "4120mV", ""},
        {102, "345.6mA", ""},
        {6, "", ""},
        {103, "", ""},
    };
    for (const auto& c : cases) {
        e[14] = 1;
        // Items 100–102 depend on the charge state in e[14]: they are filled at state 1 and empty
        // at state 7. Items 0–5 do not depend on it, and unknown items such as 6 and 103 are
        // always empty.
        EXPECT_EQ(BatteryDetailText(c.item, e), c.charging) << "item " << c.item;
        e[14] = 7;
        EXPECT_EQ(BatteryDetailText(c.item, e), c.notCharging) << "item " << c.item;
    }
}

TEST(InfoValueText, BatteryKindAndChargeStates)
{
    BatteryDetails e{};
    const char* kinds[] = {"镍氢", "锂电", "未知", "未知"};
    for (uint32_t k = 0; k < 4; ++k) {
        e[4] = k;
        EXPECT_EQ(BatteryDetailText(1, e), kinds[k]);
    }
    // Charge states 3 and 5 have no text, unlike 0, 1, 2 and 4.
    const char* states[] = {"开始", "充电", "等待", "", "完成", ""};
    for (uint32_t s = 0; s < 6; ++s) {
        e[14] = s;
        EXPECT_EQ(BatteryDetailText(100, e), states[s]) << "state " << s;
    }
}

struct DeviceCase {
    const char* form;
    int device;
};

TEST(DeviceSetting, FormData)
{
    // Keys and the COM value are matched without regard to case. Device 0 wins over any COM value,
    // and the first "device" key counts. A nonzero device takes its number from a well-formed
    // COMn. A malformed COM value gives 0, while a COM key without a value leaves the device
    // number unchanged.
    const DeviceCase cases[] = {
        {"device=1&COM=COM5", 5},
        {"device=0&COM=COM5", 0},
        {"COM=COM5", 0},
        {"", 0},
        {"device=7", 7},
        {"DEVICE=3&com=com9", 9},
        {"device=1&other=x&COM=COM10&junk", 10},
        {"device=1&COM=CO", 0},
        {"device=1&COM", 1},
        {"device=0&device=4", 0},
        {"port3=%2Fdev%2FttyUSB0&device=4", 4},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseDeviceSetting(c.form), c.device) << c.form;
}
} // namespace
