/*
 * Checks ParseChangeLog, which reads a phone change log of "key:value" lines into a ChangeLogInfo
 * header and, when a list is given, into entries made of a kind letter, a counter and a LUID. Also
 * checks ParseChangeCounter, which reads a bare counter text.
 */
#include <gtest/gtest.h>

#include "link/ChangeLog.h"

using namespace std::string_literals;

TEST(ChangeLog, HeaderAndEntries)
{
    // Entry lines read as kind:counter::LUID. The unknown X-Other line adds nothing, so three
    // entries remain.
    const std::string text = "SN:35112000123456\r\nDID:A1B2\r\nTotal-Records:12\r\nMaximum-Records:512\r\n"
                             "M:58::12\r\nD:59::7\r\nH:60::3\r\nX-Other:1\r\n";
    ChangeLogInfo info;
    std::vector<ChangeEntry> entries;
    ParseChangeLog(text, info, &entries);
    EXPECT_EQ(info.serial, "35112000123456");
    EXPECT_EQ(info.databaseId, "A1B2");
    EXPECT_EQ(info.total, 12);
    EXPECT_EQ(info.maximum, 512);
    EXPECT_FALSE(info.overflow);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].luid, "12");
    EXPECT_EQ(entries[0].kind, kChangeModified);
    EXPECT_EQ(entries[0].counter, 58u);
    EXPECT_EQ(entries[1].kind, kChangeDeleted);
    EXPECT_EQ(entries[2].kind, kChangeDeleted); // a hard delete counts as a delete
    EXPECT_EQ(entries[2].luid, "3");
}

TEST(ChangeLog, OddLines)
{
    struct Case {
        const char* name;
        std::string text;
        bool overflow;
        size_t entries;
        long total;
    } cases[] = {
        {"star line overflows", "SN:1\r\nTotal-Records:2\r\n*\r\nM:5::1\r\n", true, 1, 2},
        {"entry without LUID field is skipped", "M:5:\r\nM:6\r\nD:7::9\r\n", false, 1, 0},
        {"LF only lines join into one", "Total-Records:4\nM:5::1\n", false, 0, 4},
        {"stray LF around CR lines is removed", "\nTotal-Records:\n7\r\n\nM:1::2\r", false, 1, 7},
        {"empty text", "", false, 0, 0},
        {"no colon at all", "garbage\r\n\r\n", false, 0, 0},
        {"text ends at a zero byte", "Total-Records:3\r\n\0M:1::2\r\n"s, false, 0, 3},
    };
    for (const Case& c : cases) {
        ChangeLogInfo info;
        info.serial = "old";
        std::vector<ChangeEntry> entries;
        ParseChangeLog(c.text, info, &entries);
        EXPECT_EQ(info.overflow, c.overflow) << c.name;
        EXPECT_EQ(entries.size(), c.entries) << c.name;
        EXPECT_EQ(info.total, c.total) << c.name;
        EXPECT_TRUE(info.serial.empty() || info.serial == "1") << c.name; // cleared before reading
    }
}

TEST(ChangeLog, WithoutEntryListOnlyTheHeaderIsRead)
{
    ChangeLogInfo info;
    // With a null entry list the entry lines are passed over and the header is still read.
    ParseChangeLog("SN:9\r\nM:1::2\r\n", info, nullptr);
    EXPECT_EQ(info.serial, "9");
}

TEST(ChangeLog, CounterText)
{
    // Surrounding spaces and CR LF are skipped, and empty or non-numeric text gives 0.
    EXPECT_EQ(ParseChangeCounter("57"), 57u);
    EXPECT_EQ(ParseChangeCounter("  123\r\n"), 123u);
    EXPECT_EQ(ParseChangeCounter(""), 0u);
    EXPECT_EQ(ParseChangeCounter("x"), 0u);
}
