/*
 * Checks the parser for daytime-server replies and the zone and clock arithmetic used with it.
 * ParseDaytimeReply takes a pointer and a length. It either fills a DaytimeReply with the modified
 * Julian day, the universal time and the daylight-saving field, or returns false. Replies come
 * from files under the source tree or from inline strings. The zone tests pin TZ to a fixed POSIX
 * rule so that local-time results do not depend on the machine, then restore it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "phoneinfo/DaytimeReply.h"
#include "phoneinfo/ZoneTime.h"

namespace {
// If the file cannot be opened, nothing is streamed and the result is empty, so the parse
// assertion that follows fails instead of the test crashing.
std::string ReadData(const std::string& name)
{
    std::ifstream in(std::string(CALYXA_SOURCE_DIR) + "/tests/data/phoneinfo/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool Parse(const std::string& text, DaytimeReply& reply) { return ParseDaytimeReply(text.data(), text.size(), reply); }

TEST(DaytimeReply, NistReply)
{
    DaytimeReply r;
    ASSERT_TRUE(Parse(ReadData("daytime-nist.txt"), r));
    // 53145 is the modified Julian day of the date checked below, so the day number and the
    // calendar fields must agree.
    EXPECT_EQ(r.modifiedJulianDay, 53145);
    EXPECT_EQ(r.universal.wYear, 2004);
    EXPECT_EQ(r.universal.wMonth, 5);
    EXPECT_EQ(r.universal.wDay, 20);
    EXPECT_EQ(r.universal.wHour, 12);
    EXPECT_EQ(r.universal.wMinute, 0);
    EXPECT_EQ(r.universal.wSecond, 0);
    EXPECT_EQ(r.universal.wMilliseconds, 0);
    // The parser leaves the weekday at zero rather than deriving it from the date.
    EXPECT_EQ(r.universal.wDayOfWeek, 0);
    EXPECT_EQ(r.daylightSaving, 50);
}

TEST(DaytimeReply, LeapSecondReadsAsTheSecondBefore)
{
    DaytimeReply r;
    // A reply stamped during a leap second (second 60) is clamped to 59 so the result stays a
    // valid time.
    ASSERT_TRUE(Parse("57203 15-06-30 23:59:60 50 1 0 0.0 UTC(NIST) *", r));
    EXPECT_EQ(r.universal.wSecond, 59);
}

TEST(DaytimeReply, InvalidRepliesFail)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(CALYXA_SOURCE_DIR) / "tests/data/phoneinfo/daytime-invalid";
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        DaytimeReply r;
        EXPECT_FALSE(Parse(ss.str(), r)) << entry.path().filename();
        ++count;
    }
    // The lower bound stops the test from passing trivially when the folder holds too few files.
    EXPECT_GE(count, 5);
}

TEST(DaytimeReply, StopsAtTheGivenLength)
{
    const char text[] = "53145 04-05-20 12:00:00 50 0 0 0.0";
    DaytimeReply r;
    // The buffer holds the whole reply, but only the given length counts. Five fields are
    // rejected. Six fields, ending at the second "0", are accepted even though " 0.0" still
    // follows in memory.
    EXPECT_FALSE(ParseDaytimeReply(text, std::strlen("53145 04-05-20 12:00:00 50 0"), r));
    EXPECT_TRUE(ParseDaytimeReply(text, std::strlen("53145 04-05-20 12:00:00 50 0 0"), r));
}

// Runs a test body in a fixed zone (POSIX rule, no zone database needed) and restores the zone.
class ZoneTimeTest : public testing::Test {
protected:
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        // An unset TZ is remembered as nullopt so TearDown can unset it again rather than set it
        // to an empty value.
        m_saved = tz ? std::optional<std::string>(tz) : std::nullopt;
        setenv("TZ", "CST-8", 1);
        // tzset makes the C library re-read TZ; without it the conversions could keep using the
        // previous zone.
        tzset();
    }
    void TearDown() override
    {
        if (m_saved) setenv("TZ", m_saved->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> m_saved;
};

SystemTime Make(int y, int mo, int d, int h, int mi, int s)
{
    SystemTime t;
    t.wYear = static_cast<uint16_t>(y), t.wMonth = static_cast<uint16_t>(mo), t.wDay = static_cast<uint16_t>(d);
    t.wHour = static_cast<uint16_t>(h), t.wMinute = static_cast<uint16_t>(mi), t.wSecond = static_cast<uint16_t>(s);
    return t;
}

void ExpectTime(const SystemTime& t, int y, int mo, int d, int h, int mi, int s)
{
    EXPECT_EQ(t.wYear, y);
    EXPECT_EQ(t.wMonth, mo);
    EXPECT_EQ(t.wDay, d);
    EXPECT_EQ(t.wHour, h);
    EXPECT_EQ(t.wMinute, mi);
    EXPECT_EQ(t.wSecond, s);
}

TEST_F(ZoneTimeTest, UniversalAndLocalConvertBothWays)
{
    // CST-8 is eight hours ahead of universal time, so 12:00 UTC becomes 20:00 local.
    const SystemTime local = UniversalToLocalTime(Make(2004, 5, 20, 12, 0, 0));
    ExpectTime(local, 2004, 5, 20, 20, 0, 0);
    EXPECT_EQ(local.wDayOfWeek, 4); // a Thursday
    ExpectTime(LocalToUniversalTime(local), 2004, 5, 20, 12, 0, 0);
    // 20:30:05 UTC on 31 December plus eight hours crosses into the next year: 04:30:05 on 1
    // January.
    ExpectTime(UniversalToLocalTime(Make(2004, 12, 31, 20, 30, 5)), 2005, 1, 1, 4, 30, 5);
}

TEST(ZoneTime, RunningClockArithmetic)
{
    // 2004 is a leap year, so three seconds after 23:59:58 on 28 February land on 29 February.
    ExpectTime(AddSeconds(Make(2004, 2, 28, 23, 59, 58), 3), 2004, 2, 29, 0, 0, 1);
    ExpectTime(AddSeconds(Make(2004, 1, 1, 0, 0, 0), -1), 2003, 12, 31, 23, 59, 59);
    // Ticks are milliseconds and only whole seconds count: 2999 − 1000 = 1999 ms gives 1.
    EXPECT_EQ(ElapsedSeconds(1000, 2999), 1);
    // 0xFFFFFC18 is 2³² − 1000, so unsigned subtraction up to 1000 spans 2000 ms, giving 2
    // seconds.
    EXPECT_EQ(ElapsedSeconds(0xFFFFFC18u, 1000), 2); // across the tick counter's wrap
}
} // namespace
