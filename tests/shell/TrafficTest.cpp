/*
 * Tests how queued counts of received and sent bytes become icon flashes, and how the indicator
 * thread shows them. TakeTrafficFlash consumes counts from both of its arguments. CTrafficCounter
 * sums Report calls until Take. Between Start and Stop, CTrafficIndicator shows each flash in the
 * host's status bar and then the idle icon.
 */
#include <gtest/gtest.h>

#include <thread>

#include "TestHost.h"
#include "WaitFor.h"
#include "host/Traffic.h"
#include "shell/TrafficIndicator.h"

namespace {
TEST(Traffic, ChoiceOfIconAndDuration)
{
    const struct {
        uint32_t received, sent;
        int icon;
        uint32_t bytes, durationMs, receivedLeft, sentLeft;
    } cases[] = {
        {600, 0, kTrafficIconReceiving, 600, 100, 0, 0},
        {0, 3000, kTrafficIconSending, 3000, 500, 0, 0},
        {0, 12000, kTrafficIconSending, 12000, 1000, 0, 0},
        {500, 800, kTrafficIconBoth, 500, 100, 0, 300},
        {9000, 7200, kTrafficIconBoth, 7200, 1000, 1800, 0},
        {0, 0, kTrafficIconSending, 0, 100, 0, 0}, // nothing to show
    };
    // With one direction the whole count is taken. With both, the smaller count is taken from each
    // side and the rest stays, so 9000 and 7200 flash 7200 bytes and leave 1800 received. Larger
    // counts flash longer, from 100 ms for 600 bytes to 1000 ms for 12000.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.received << "/" << c.sent);
        uint32_t received = c.received, sent = c.sent;
        const TrafficFlash flash = TakeTrafficFlash(received, sent);
        EXPECT_EQ(flash.icon, c.icon);
        EXPECT_EQ(flash.bytes, c.bytes);
        EXPECT_EQ(flash.durationMs, c.durationMs);
        EXPECT_EQ(received, c.receivedLeft);
        EXPECT_EQ(sent, c.sentLeft);
    }
}

TEST(Traffic, CounterAddsUpReportsOfBothDirections)
{
    CTrafficCounter counter;
    counter.Report(true, 200);
    counter.Report(true, 300);
    counter.Report(false, 800);
    EXPECT_TRUE(counter.WaitPending());
    const TrafficFlash first = counter.Take();
    EXPECT_EQ(first.icon, kTrafficIconBoth);
    EXPECT_EQ(first.bytes, 500u);
    // The first Take left 300 of the 800 sent bytes, so the next flash shows sending only.
    const TrafficFlash rest = counter.Take();
    EXPECT_EQ(rest.icon, kTrafficIconSending);
    EXPECT_EQ(rest.bytes, 300u);
    // After Interrupt, WaitPending answers false instead of blocking.
    counter.Interrupt();
    EXPECT_FALSE(counter.WaitPending());
}

TEST(Traffic, IndicatorFlashesThenShowsIdle)
{
    ScopedTestHost scoped;
    CTrafficCounter counter;
    CTrafficIndicator indicator(counter);
    indicator.Start();
    counter.Report(true, 600);
    EXPECT_TRUE(WaitFor([&] {
        std::lock_guard lock(scoped.host.mutex);
        return scoped.host.trafficIcons.size() >= 2;
    }));
    indicator.Stop();
    EXPECT_EQ(scoped.host.trafficIcons, (std::vector<int>{kTrafficIconReceiving, kTrafficIconIdle}));
}

TEST(Traffic, IndicatorStopsInTheMiddleOfAFlash)
{
    ScopedTestHost scoped;
    CTrafficCounter counter;
    CTrafficIndicator indicator(counter);
    indicator.Start();
    counter.Report(false, 60000); // a one-second flash
    EXPECT_TRUE(WaitFor([&] {
        std::lock_guard lock(scoped.host.mutex);
        return !scoped.host.trafficIcons.empty();
    }));
    indicator.Stop(); // must not wait out the flash, and touches the status bar no more
    EXPECT_EQ(scoped.host.trafficIcons, std::vector<int>{kTrafficIconSending});
}
} // namespace
