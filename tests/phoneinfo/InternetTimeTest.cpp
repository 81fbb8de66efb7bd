// The daytime client and the internet time against a server on the loopback interface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "LoopbackDaytimeServer.h"
#include "TestHost.h"
#include "phoneinfo/InternetTime.h"

namespace {
// Each test forces the time zone and uses a scoped test host; the tests set its fixed tick and
// internet flag and read its status texts and message boxes.
class InternetTimeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // POSIX TZ offsets are written with the sign inverted, so CST-8 is eight hours ahead of
        // UTC and a 12:00 UTC reply must read 20:00 local; tzset makes the C library re-read TZ
        // now.
        setenv("TZ", "CST-8", 1);
        tzset();
    }
    void TearDown() override
    {
        // Unsetting TZ and calling tzset again puts later tests back on the process's default
        // zone.
        unsetenv("TZ");
        tzset();
    }

    static DaytimeServer Loopback(int port)
    {
        DaytimeServer s;
        s.host = "127.0.0.1";
        s.port = port;
        s.resolveTimeoutMs = 2000;
        s.connectTimeoutMs = 2000;
        s.receiveTimeoutMs = 300;
        return s;
    }

    ScopedTestHost t;
    InfoClocks clocks;
};

TEST_F(InternetTimeTest, ReplyBecomesLocalTimeWithItsArrivalTick)
{
    LoopbackDaytimeServer server(LoopbackDaytimeServer::Mode::Answer, NistDaytimeText(2004, 5, 20, 12, 0, 0));
    // With the host's tick fixed at 4242, the fetch must store exactly that tick in internetTick
    // next to the converted local time.
    t.host.fixedTick = 4242;
    ASSERT_TRUE(FetchInternetTime(Loopback(server.Port()), clocks));
    EXPECT_EQ(clocks.internetTick, 4242u);
    EXPECT_EQ(clocks.internetTime.wYear, 2004);
    EXPECT_EQ(clocks.internetTime.wMonth, 5);
    EXPECT_EQ(clocks.internetTime.wDay, 20);
    EXPECT_EQ(clocks.internetTime.wHour, 20); // UTC+8
    EXPECT_TRUE(t.host.boxes.empty());
    // The first status text announces the connection and the last must clear the status line, so
    // at least two texts must have been shown.
    ASSERT_GE(t.host.statusTexts.size(), 2u);
    EXPECT_EQ(t.host.statusTexts.front(), "连接Internet时间服务器...");
    EXPECT_EQ(t.host.LastStatus(), "");
}

struct FailureCase {
    const char* name;
    LoopbackDaytimeServer::Mode mode;
    const char* text;
};

TEST_F(InternetTimeTest, SilentGarbageEmptyAndRefusedServersFail)
{
    // A server that never writes, one that answers in a layout other than the NIST one, and one
    // that closes at once must each fail as kNoTime.
    const FailureCase cases[] = {
        {"silent", LoopbackDaytimeServer::Mode::Silent, ""},
        {"garbage", LoopbackDaytimeServer::Mode::Answer, "Thu May 20 12:00:00 2004\r\n"},
        {"closes without a word", LoopbackDaytimeServer::Mode::Answer, ""},
    };
    // The fetch tells nobody: the page or the command says "连接Internet时间服务器失败。".
    for (const auto& c : cases) {
        LoopbackDaytimeServer server(c.mode, c.text);
        // A nonzero tick set before each fetch shows that a failure resets internetTick to 0
        // instead of leaving the old value.
        clocks.internetTick = 77;
        const auto fetched = FetchInternetTime(Loopback(server.Port()), clocks);
        ASSERT_FALSE(fetched) << c.name;
        EXPECT_EQ(fetched.error(), InternetTimeFailure::kNoTime) << c.name;
        EXPECT_EQ(clocks.internetTick, 0u) << c.name;
    }
    // A port where nothing listens makes the connection refused, which also counts as no time and
    // shows no message box.
    const auto refused = FetchInternetTime(Loopback(LoopbackDaytimeServer::ClosedPort()), clocks);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), InternetTimeFailure::kNoTime);
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST_F(InternetTimeTest, NoInternetConnectionFailsWithoutAWord)
{
    // With the host offline a remote server is not tried at all: kOffline, the tick cleared, and
    // not one status text.
    t.host.internetConnected = false;
    clocks.internetTick = 5;
    DaytimeServer remote = Loopback(13);
    // A host under the reserved .invalid domain cannot resolve even if a lookup were made.
    remote.host = "time.calyxa.invalid";
    const auto fetched = FetchInternetTime(remote, clocks);
    ASSERT_FALSE(fetched);
    EXPECT_EQ(fetched.error(), InternetTimeFailure::kOffline);
    EXPECT_EQ(clocks.internetTick, 0u);
    EXPECT_TRUE(t.host.boxes.empty());
    EXPECT_TRUE(t.host.statusTexts.empty()); // not even the attempt
    // a server on this machine needs no internet connection
    LoopbackDaytimeServer server(LoopbackDaytimeServer::Mode::Answer, NistDaytimeText(2004, 5, 20, 12, 0, 0));
    // A loopback server is still reached while offline, and Connections confirms that exactly one
    // connection was accepted.
    EXPECT_TRUE(FetchInternetTime(Loopback(server.Port()), clocks));
    EXPECT_EQ(server.Connections(), 1);
}

TEST_F(InternetTimeTest, ServerComesFromTheProfile)
{
    // With no profile entries the host is the public NIST server on the standard daytime port 13;
    // the values written under Settings then replace both.
    EXPECT_EQ(ConfiguredDaytimeServer().host, "time.nist.gov");
    EXPECT_EQ(ConfiguredDaytimeServer().port, 13);
    t.host.WriteProfileString("Settings", "TimeServer", "127.0.0.1");
    t.host.WriteProfileInt("Settings", "TimePort", 1313);
    EXPECT_EQ(ConfiguredDaytimeServer().host, "127.0.0.1");
    EXPECT_EQ(ConfiguredDaytimeServer().port, 1313);
}
} // namespace
