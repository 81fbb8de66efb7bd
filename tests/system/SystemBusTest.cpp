// The desktop's D-Bus services on a private bus: BlueZ's paired phones and what keeps a phone out
// of reach, the clock set through timedated (and without it), a notification after a long job
// and a screenshot through the portal.
#include <gtest/gtest.h>

#include <fstream>

#include "BluezMock.h"
#include "PrivateBus.h"
#include "host/BluezDevices.h"
#include "host/CodePage.h"
#include "host/PortalScreenshot.h"
#include "host/SystemClock.h"
#include "shell/JobNotice.h"

namespace {

// Only the two paired devices are listed; the device that was seen but never paired is left out.
// The expected order puts the later-added phone first. Its connected flag comes from
// ConnectDevice, while the first phone, paired but never connected, reports false.
TEST(Bluez, PairedPhonesListedWithTheirState)
{
    BluezMock bluez;
    ASSERT_TRUE(bluez.PairedPhone());
    ASSERT_TRUE(bluez.AddDevice("00:0E:07:11:22:33", "K750i"));
    ASSERT_TRUE(bluez.Pair("00:0E:07:11:22:33"));
    ASSERT_TRUE(bluez.ConnectDevice("00:0E:07:11:22:33"));
    ASSERT_TRUE(bluez.AddDevice("00:0E:07:44:55:66", "neighbour")); // seen, never paired
    const std::vector<PairedPhone> phones = ListPairedPhones();
    ASSERT_EQ(phones.size(), 2u);
    EXPECT_EQ(phones[0].name, "K750i");
    EXPECT_EQ(phones[0].address, "00:0E:07:11:22:33");
    EXPECT_TRUE(phones[0].paired);
    EXPECT_TRUE(phones[0].connected);
    EXPECT_EQ(phones[1].name, "T610");
    EXPECT_EQ(phones[1].address, kPhoneAddress);
    EXPECT_FALSE(phones[1].connected);
}

// Each state from what BlueZ shows, as a user meets them in turn.
TEST(Bluez, WhatStandsBetweenUsAndThePhone)
{
    // Each step adds one piece to the mock and checks the state that follows. NoAdapter covers
    // both an absent BlueZ and BlueZ without an adapter. NotPaired covers both an unknown device
    // and one that was seen but not paired.
    BluezMock bluez;
    EXPECT_EQ(CheckBluetoothPhone(kPhoneAddress), BluetoothState::NoAdapter); // no BlueZ on the bus
    EXPECT_TRUE(ListPairedPhones().empty());
    ASSERT_TRUE(bluez.Start());
    EXPECT_EQ(CheckBluetoothPhone(kPhoneAddress), BluetoothState::NoAdapter); // BlueZ, no adapter
    ASSERT_TRUE(bluez.AddAdapter());
    EXPECT_EQ(CheckBluetoothPhone(kPhoneAddress), BluetoothState::NotPaired); // never seen
    ASSERT_TRUE(bluez.AddDevice(kPhoneAddress, "T610"));
    EXPECT_EQ(CheckBluetoothPhone(kPhoneAddress), BluetoothState::NotPaired); // seen, not paired
    ASSERT_TRUE(bluez.Pair(kPhoneAddress));
    PairedPhone phone;
    // A lower-case address still matches, and the optional out-parameter receives the device's
    // name.
    EXPECT_EQ(CheckBluetoothPhone("00:1a:2b:3c:4d:5e", &phone), BluetoothState::Ready);
    EXPECT_EQ(phone.name, "T610");
    // Clearing the adapter's Powered property through Properties.Set turns Ready into Off.
    ASSERT_TRUE(bluez.PowerOff());
    EXPECT_EQ(CheckBluetoothPhone(kPhoneAddress), BluetoothState::Off);
}

// 2026-12-13 10:20:30.250 UTC
SystemTime Moment()
{
    SystemTime t;
    t.wYear = 2026;
    t.wMonth = 12;
    t.wDay = 13;
    t.wHour = 10;
    t.wMinute = 20;
    t.wSecond = 30;
    t.wMilliseconds = 250;
    return t;
}
// This is Moment() as microseconds since the Unix epoch: the value SetTime must receive, and the
// value the direct path's timespec must add up to.
constexpr int64_t kMomentUs = 1797157230250000;

// With timedated on the bus, the direct setter must not run. The recorded SetTime call carries the
// time as int64, then relative false and interactive true. The order is checked by looking for
// "boolean true" only after "boolean false".
TEST(SystemClock, SetThroughTimedatedInteractively)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.StartTemplate("timedated", "org.freedesktop.timedate1"));
    bool fellBack = false;
    EXPECT_EQ(SetSystemClock(Moment(), [&](const timespec&) { return fellBack = true; }), ClockSetResult::Set);
    EXPECT_FALSE(fellBack);
    const std::string calls = bus.Calls("org.freedesktop.timedate1", "/org/freedesktop/timedate1");
    EXPECT_NE(calls.find("\"SetTime\""), std::string::npos) << calls;
    EXPECT_NE(calls.find("int64 " + std::to_string(kMomentUs)), std::string::npos) << calls;
    // relative false, interactive true
    const size_t relative = calls.find("boolean false");
    ASSERT_NE(relative, std::string::npos) << calls;
    EXPECT_NE(calls.find("boolean true", relative), std::string::npos) << calls;
}

// The replaced SetTime, with signature xbb (int64 and two booleans), raises
// InteractiveAuthorizationRequired. That error gives Refused, and the direct setter is still never
// called.
TEST(SystemClock, RefusedByTimedatedIsNotTriedAgainByHand)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.StartTemplate("timedated", "org.freedesktop.timedate1"));
    ASSERT_TRUE(bus.Send({"--dest=org.freedesktop.timedate1", "/org/freedesktop/timedate1",
                          "org.freedesktop.DBus.Mock.AddMethod", "string:org.freedesktop.timedate1", "string:SetTime",
                          "string:xbb", "string:",
                          "string:raise dbus.exceptions.DBusException('no', "
                          "name='org.freedesktop.DBus.Error.InteractiveAuthorizationRequired')"}));
    bool fellBack = false;
    EXPECT_EQ(SetSystemClock(Moment(), [&](const timespec&) { return fellBack = true; }), ClockSetResult::Refused);
    EXPECT_FALSE(fellBack);
}

// With no timedated, SetSystemClock hands a timespec to the callback, and the callback's result
// decides between Set and Refused.
TEST(SystemClock, WithoutTimedatedTheClockIsSetDirectly)
{
    PrivateBus bus; // a bus without timedated
    timespec seen{};
    EXPECT_EQ(SetSystemClock(Moment(), [&](const timespec& t) { seen = t; return true; }), ClockSetResult::Set);
    // Seconds times one million plus nanoseconds divided by a thousand must equal kMomentUs, so
    // the 250 milliseconds must arrive as 250000000 ns.
    EXPECT_EQ(int64_t(seen.tv_sec) * 1000000 + seen.tv_nsec / 1000, kMomentUs);
    EXPECT_EQ(SetSystemClock(Moment(), [](const timespec&) { return false; }), ClockSetResult::Refused);
}

// The job begins at 1000 and ends one millisecond past kJobNoticeAfterMs with the window inactive,
// so End returns true. The texts are matched after GbkToUtf8 because the bus carries UTF-8, and
// the status text reappears in the call.
TEST(Notification, SentWhenALongJobEndsInTheBackground)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.StartTemplate("notification_daemon", "org.freedesktop.Notifications"));
    CJobNotice notice; // the desktop's sender
    notice.Begin(1000);
    notice.OnStatus("同步完成");
    EXPECT_TRUE(notice.End(1000 + kJobNoticeAfterMs + 1, false));
    const std::string calls = bus.Calls("org.freedesktop.Notifications", "/org/freedesktop/Notifications");
    EXPECT_NE(calls.find("\"Notify\""), std::string::npos) << calls;
    EXPECT_NE(calls.find(GbkToUtf8("Calyxa：任务已完成")), std::string::npos) << calls;
    EXPECT_NE(calls.find(GbkToUtf8("同步完成")), std::string::npos) << calls;
}

// Which jobs notify: (duration, window active, a box during the job) -> notifications.
TEST(Notification, OnlyLongJobsTheUserDidNotSee)
{
    // Each case begins an outer job at 100 and an inner one at 200. The first End closes the inner
    // job, which must send nothing and return false. The second End closes the outer job, and only
    // its notices are collected.
    struct Case {
        const char* name;
        uint32_t duration;
        bool active;
        bool box;
        std::vector<std::string> sent;
    };
    // A job lasting exactly kJobNoticeAfterMs notifies, while one millisecond less does not. A
    // window in front suppresses the notice. A failure box seen during the job becomes the body
    // under an error title.
    const Case cases[] = {
        {"short job", kJobNoticeAfterMs - 1, false, false, {}},
        {"window in front", kJobNoticeAfterMs * 4, true, false, {}},
        {"long, in the background", kJobNoticeAfterMs, false, false, {"Calyxa：任务已完成|任务已完成。"}},
        {"long, a failure box", kJobNoticeAfterMs * 2, false, true, {"Calyxa：任务出错|读取手机信息失败。"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> sent;
        // Given a sender, the notice records each message as summary|body instead of calling the
        // desktop.
        CJobNotice notice([&](const std::string& s, const std::string& b) { sent.push_back(s + "|" + b); });
        notice.Begin(100);
        notice.Begin(200); // a progress window inside the page task
        if (c.box) notice.OnBox(100 + c.duration, c.active, "读取手机信息失败。", true);
        EXPECT_FALSE(notice.End(150 + c.duration, c.active)) << c.name;
        notice.End(100 + c.duration, c.active);
        EXPECT_EQ(sent, c.sent) << c.name;
    }
}

// The portal mock answers with a file URI, and %20 must decode to a space in the returned path.
// The request must also carry a handle_token option.
TEST(PortalScreenshot, PictureComesBackAsALocalPath)
{
    PrivateBus bus;
    ASSERT_TRUE(bus.StartTemplate(PrivateBus::PortalTemplate(), "org.freedesktop.portal.Desktop",
                                  R"({"uri": "file:///tmp/Screenshot%20from%202026.png"})"));
    EXPECT_EQ(TakePortalScreenshot(10000), "/tmp/Screenshot from 2026.png");
    EXPECT_NE(bus.Calls("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop").find("handle_token"),
              std::string::npos);
}

TEST(PortalScreenshot, DeclinedOrAbsentGivesNothing)
{
    PrivateBus bus;
    // With no portal on the bus, the call gives an empty string within the 2000 ms timeout.
    EXPECT_EQ(TakePortalScreenshot(2000), ""); // no portal
    ASSERT_TRUE(bus.StartTemplate(PrivateBus::PortalTemplate(), "org.freedesktop.portal.Desktop"));
    // The template without a uri option stands for a response that carries no picture.
    EXPECT_EQ(TakePortalScreenshot(10000), ""); // the user said no
}

TEST(PortalScreenshot, OnlyLocalFileUris)
{
    // Only file URIs with an empty host or localhost give a path. %2F decodes to '/'.
    EXPECT_EQ(FileUriPath("file:///home/u/a%2Fb.png"), "/home/u/a/b.png");
    EXPECT_EQ(FileUriPath("file://localhost/tmp/x.png"), "/tmp/x.png");
    EXPECT_EQ(FileUriPath("file://host/tmp/x.png"), "");
    EXPECT_EQ(FileUriPath("https://example.org/x.png"), "");
    // An encoded NUL makes the whole result empty, while a trailing '%' without two hex digits
    // stays as it is.
    EXPECT_EQ(FileUriPath("file:///tmp/a%00b"), "");
    EXPECT_EQ(FileUriPath("file:///tmp/100%"), "/tmp/100%");
}

} // namespace
