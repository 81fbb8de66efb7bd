// The phone-info service against a virtual phone that refuses or falls silent: each failure comes
// back as its category, and a refused command leaves its value without failing the read.
#include <gtest/gtest.h>

#include <functional>

#include "TestHost.h"
#include "link/PhoneSession.h"
#include "link/SerialPort.h"
#include "phoneinfo/PhoneInfoService.h"
#include "sim/VirtualPhone.h"

namespace {
// Owns a session and a virtual phone; StartPhone replaces the phone with one built from the given
// options.
class PhoneInfoServiceTest : public testing::Test {
protected:
    // The link is disconnected before the phone it talks to is destroyed.
    void TearDown() override
    {
        session.Link().Disconnect();
        m_phone.reset();
    }
    // Tears down any earlier phone first, so one test can start several phones in turn; the
    // phone's in-process port is handed to the session's link, and a failed connect ends only this
    // helper, not the calling test.
    void StartPhone(const sim::PhoneOptions& options)
    {
        session.Link().Disconnect();
        m_phone.reset();
        m_phone = std::make_unique<sim::VirtualPhone>(t.host.tempFolder + "/phone", options);
        ASSERT_TRUE(session.Link().Connect(std::make_unique<CSerialPort>(m_phone->OpenInProcess())));
    }

    ScopedTestHost t;
    CPhoneSession session;
    std::unique_ptr<sim::VirtualPhone> m_phone;
};

// May 20, 2004 at 12 o'clock; minutes and seconds keep SystemTime's defaults.
SystemTime May20()
{
    SystemTime time;
    time.wYear = 2004;
    time.wMonth = 5;
    time.wDay = 20;
    time.wHour = 12;
    return time;
}

// Success maps to kNone, so results of both types compare against one expected fault.
LinkFault FaultOf(const LinkResult<SystemTime>& r) { return r ? LinkFault::kNone : r.error().fault; }
LinkFault FaultOf(const LinkResult<InfoPageData>& r) { return r ? LinkFault::kNone : r.error().fault; }
} // namespace

TEST_F(PhoneInfoServiceTest, EachFailureComesBackAsItsCategory)
{
    // Each case may edit the phone options, runs one service call and names the fault it must come
    // back with.
    struct Case {
        const char* name;
        std::function<void(sim::PhoneOptions&)> phone;
        std::function<LinkFault(CPhoneInfoService&)> run;
        LinkFault fault;
    } cases[] = {
        {"clock set", {}, [](CPhoneInfoService& s) { return FaultOf(s.SetClock(May20())); }, LinkFault::kNone},
        {"clock not allowed", [](sim::PhoneOptions& o) { o.refusedCommands = {"+CCLK=CME:3"}; },
         [](CPhoneInfoService& s) { return FaultOf(s.SetClock(May20())); }, LinkFault::kNotAllowed},
        {"date format with the SIM busy", [](sim::PhoneOptions& o) { o.refusedCommands = {"*ESDF=CME:14"}; },
         [](CPhoneInfoService& s) { return FaultOf(s.SetClock(May20())); }, LinkFault::kSimBusy},
        {"clock refused without a reason", [](sim::PhoneOptions& o) { o.errorCommands = {"+CCLK"}; },
         [](CPhoneInfoService& s) { return FaultOf(s.SetClock(May20())); }, LinkFault::kRefused},
        {"everything read", {}, [](CPhoneInfoService& s) { return FaultOf(s.ReadAll()); }, LinkFault::kNone},
        // a refused command leaves its value and the read goes on
        {"battery refused", [](sim::PhoneOptions& o) { o.refusedCommands = {"+CBC=CME:14"}; },
         [](CPhoneInfoService& s) { return FaultOf(s.ReadAll()); }, LinkFault::kNone},
        {"silent", [](sim::PhoneOptions& o) { o.silentAfterRequests = 3; },
         [](CPhoneInfoService& s) { return FaultOf(s.ReadAll()); }, LinkFault::kTimeout},
    };
    // Per the cases, CME error 3 gives kNotAllowed and 14 gives kSimBusy, an error without a code
    // gives kRefused, and a phone silent after three requests gives kTimeout; a refused battery
    // read still lets ReadAll succeed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::PhoneOptions options;
        if (c.phone) c.phone(options);
        // Each case gets a fresh phone, so options from one case do not carry into the next.
        StartPhone(options);
        CPhoneInfoService service(session.Link());
        EXPECT_EQ(c.run(service), c.fault);
    }
}

TEST_F(PhoneInfoServiceTest, TheClockSetIsThePhonesClock)
{
    // Sets the clock and then reads sub-page 2 to see that the phone now reports the date that was
    // set.
    StartPhone({});
    CPhoneInfoService service(session.Link());
    ASSERT_TRUE(service.SetClock(May20()));
    InfoPageData data;
    ASSERT_TRUE(service.ReadSubPage(2, data));
    EXPECT_EQ(data.clocks.phoneTime.wYear, 2004);
    EXPECT_EQ(data.clocks.phoneTime.wMonth, 5);
    EXPECT_EQ(data.clocks.phoneTime.wDay, 20);
    const auto all = service.ReadAll();
    ASSERT_TRUE(all);
    EXPECT_EQ(all->model, "T610");
    EXPECT_EQ(all->batteryLevel >= 0, true);
}
