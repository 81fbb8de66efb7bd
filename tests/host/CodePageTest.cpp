/*
 * Checks the host text layer: conversion between the local code page and UTF-8, UTF-7, UTF-16 and
 * GBK, with round trips and fixed byte forms. Empty input, input that is not valid, and an unknown
 * code page all give an empty string. Input ends at the first terminator of its own encoding. It
 * also tests the GBK double-byte rule, the per-thread last error, and the round trip between
 * system time and file time.
 */
#include <gtest/gtest.h>

#include "host/CodePage.h"
#include "host/LastError.h"
#include "host/SystemTime.h"

#include <thread>

TEST(CodePage, LiteralsAreGbk)
{
    // "中" is D6 D0 in GBK; the core is compiled so that literals are GBK.
    EXPECT_EQ(std::string("中"), std::string("\xD6\xD0"));
}

struct RoundTrip {
    const char* name;
    int cp;
};

class CodePageRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

// Each code page must give a non-empty form that converts back to the same text.
TEST_P(CodePageRoundTrip, ChineseAndLatinSurvive)
{
    const std::string text = "张三 Zhang San, 电话 123-456 (手机)";
    const std::string there = ConvertCodePage(text, kCpAnsi, GetParam().cp);
    ASSERT_FALSE(there.empty());
    EXPECT_EQ(ConvertCodePage(there, GetParam().cp, kCpAnsi), text);
}

INSTANTIATE_TEST_SUITE_P(All, CodePageRoundTrip,
                         ::testing::Values(RoundTrip{"utf8", kCpUtf8}, RoundTrip{"utf7", kCpUtf7},
                                           RoundTrip{"utf16le", kCpUtf16Le}, RoundTrip{"utf16be", kCpUtf16Be},
                                           RoundTrip{"gbk936", kCpGbk}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodePage, KnownEncodings)
{
    EXPECT_EQ(ConvertCodePage("中", kCpAnsi, kCpUtf7), "+Ti0-");
    EXPECT_EQ(ConvertCodePage("+Ti0-", kCpUtf7, kCpAnsi), "中");
    EXPECT_EQ(ConvertCodePage("中", kCpAnsi, kCpUtf8), "\xE4\xB8\xAD");
    EXPECT_EQ(ConvertCodePage("中", kCpAnsi, kCpUtf16Be), std::string("\x4E\x2D", 2));
    EXPECT_EQ(ConvertCodePage(std::string("\x2D\x4E", 2), kCpUtf16Le, kCpAnsi), "中");
}

TEST(CodePage, FailuresGiveEmpty)
{
    EXPECT_EQ(ConvertCodePage("", kCpAnsi, kCpUtf8), "");
    EXPECT_EQ(ConvertCodePage("\xFF\xFF\xFE", kCpUtf8, kCpAnsi), "");      // not UTF-8
    EXPECT_EQ(ConvertCodePage("abc", 12345, kCpAnsi), "");                  // unknown code page
}

TEST(CodePage, StopsAtTerminator)
{
    EXPECT_EQ(ConvertCodePage(std::string("ab\0cd", 5), kCpAnsi, kCpUtf8), "ab");
    // In UTF-16LE the terminator is a zero pair, so conversion stops after "a" followed by its
    // zero byte.
    EXPECT_EQ(ConvertCodePage(std::string("a\0\0\0b\0", 6), kCpUtf16Le, kCpAnsi), "a");
}

// Lead bytes 0x80 and 0xFF, and trail bytes 0x3F, 0x7F and 0xFF, are refused, as is an ASCII lead.
TEST(CodePage, DoubleByteRule)
{
    struct Case {
        unsigned char lead, trail;
        bool legal;
    } cases[] = {
        {0xD6, 0xD0, true}, {0x81, 0x40, true}, {0xFE, 0xFE, true}, {0x80, 0x40, false},
        {0xFF, 0x40, false}, {0xD6, 0x7F, false}, {0xD6, 0x3F, false}, {0xD6, 0xFF, false}, {0x41, 0x42, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDoubleByteChar(c.lead, c.trail), c.legal) << int(c.lead) << "," << int(c.trail);
}

// A new thread starts at 0 whatever the main thread set, and its own set does not reach the main
// thread.
TEST(LastError, IsPerThread)
{
    SetLastError(kErrorTimeout);
    uint32_t other = 99;
    std::thread([&] { other = GetLastError(); SetLastError(kErrorCancelled); }).join();
    EXPECT_EQ(other, 0u);
    EXPECT_EQ(GetLastError(), kErrorTimeout);
}

// A leap day survives the round trip down to the milliseconds. The file-time count is 0 at
// 1601-01-01 midnight.
TEST(SystemTimeConversion, RoundTripsAndWeekday)
{
    SystemTime st{2004, 2, 0, 29, 13, 45, 7, 250};
    const SystemTime back = FileTimeToSystemTime(SystemTimeToFileTime(st));
    EXPECT_EQ(back.wYear, 2004);
    EXPECT_EQ(back.wMonth, 2);
    EXPECT_EQ(back.wDay, 29);
    EXPECT_EQ(back.wHour, 13);
    EXPECT_EQ(back.wMinute, 45);
    EXPECT_EQ(back.wSecond, 7);
    EXPECT_EQ(back.wMilliseconds, 250);
    EXPECT_EQ(back.wDayOfWeek, 0); // 2004-02-29 was a Sunday
    EXPECT_EQ(SystemTimeToFileTime(SystemTime{1601, 1, 0, 1, 0, 0, 0, 0}), 0u);
}
