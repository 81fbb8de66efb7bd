// The information page against the virtual phone: the four sub-pages, the failure paths and
// the clock synchronisation with a daytime server on the loopback interface.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "LoopbackDaytimeServer.h"
#include "ScriptedPhone.h"
#include "TestHost.h"
#include "link/PhoneSession.h"
#include "link/SerialPort.h"
#include "phoneinfo/InfoPage.h"
#include "phoneinfo/ZoneTime.h"
#include "sim/VirtualPhone.h"

namespace {
namespace fs = std::filesystem;

// Each test gets a scratch host profile, a session and, when a test asks for one, a virtual phone
// wired to the session in-process. The page is built only when Open is called, so profile changes
// made first are what a freshly opened page sees.
class InfoPageTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fixed zone makes the local times in the synchronisation tests predictable: 12:00 UTC
        // reads as 20:00 here.
        setenv("TZ", "CST-8", 1);
        tzset();
        m_folder = t.host.tempFolder + "/phone";
        // Stores device 3, so the session tries COM3 by default, which the next line points at a
        // path that does not exist.
        t.host.WriteProfileInt("Settings", "Device", 3);
        // COM3 leads nowhere: a test that wants the phone connects it in-process first.
        t.host.WriteProfileString("Ports", "COM3", t.host.tempFolder + "/no-such-port");
    }
    void TearDown() override
    {
        // The link is dropped before the phone is destroyed so it is not left holding the
        // in-process stream the phone served.
        session.Link().Disconnect();
        m_phone.reset();
        unsetenv("TZ");
        tzset();
    }

    // Replaces any running phone: the link is disconnected and the old phone destroyed before a
    // new one is built on the same folder with the given options. The session is then connected
    // straight to the phone's in-process stream, bypassing the COM3 setting.
    sim::VirtualPhone& StartPhone(const sim::PhoneOptions& options = {})
    {
        session.Link().Disconnect();
        m_phone.reset();
        m_phone = std::make_unique<sim::VirtualPhone>(m_folder, options);
        EXPECT_TRUE(session.Link().Connect(std::make_unique<CSerialPort>(m_phone->OpenInProcess())));
        return *m_phone;
    }

    std::string Text(int group, int item)
    {
        Variant v;
        m_page->GetValue(group, item, v);
        // Non-text values yield a marker string, so a test can tell an empty text apart from a
        // value of another type.
        return v.type() == Variant::Type::Text ? v.AsText() : std::string("<not text>");
    }
    Variant Value(int group, int item)
    {
        Variant v;
        m_page->GetValue(group, item, v);
        return v;
    }

    void Open()
    {
        // A new page replaces any earlier one. Tests call Open again after changing settings to
        // see what a fresh page starts with.
        m_page = std::make_unique<CInfoPage>(session);
        m_page->ResetData();
    }

    ScopedTestHost t;
    CPhoneSession session;
    std::string m_folder;
    std::unique_ptr<sim::VirtualPhone> m_phone;
    std::unique_ptr<CInfoPage> m_page;
};

TEST_F(InfoPageTest, FirstStartOpensOnTheConnectionDevice)
{
    // With an empty profile there is no stored device, so the page opens with -15/0 at 346 and
    // device -1. The sub-page test for index=3 reads the same 346.
    t.host.profile.clear();
    Open();
    EXPECT_EQ(Value(-15, 0).AsInt(), 346);
    EXPECT_EQ(Value(3, 0).AsInt(), -1);
    // The form gives device 1 and COM5. ParseDeviceSetting turns that into 5, which is the value
    // stored.
    EXPECT_EQ(m_page->HandleLink("settings", "device=1&COM=COM5"), 1);
    EXPECT_EQ(t.host.GetProfileInt("Settings", "Device", -1), 5);
    Open();
    // Once a device is stored, a reopened page gives 343 instead of 346.
    EXPECT_EQ(Value(-15, 0).AsInt(), 343);
    EXPECT_EQ(Text(-10, 0), "手机信息\n基本信息\n电池信息\n时间同步\n连接设备");
    EXPECT_EQ(Text(-11, 0), "刷新");
    EXPECT_EQ(Text(-3, 0), "<not text>"); // the document answers the key
    EXPECT_EQ(Text(0, 6), "");
    EXPECT_EQ(Text(1, 0), "");
    EXPECT_TRUE(Value(2, 1).IsEmpty());
}

TEST_F(InfoPageTest, BasicInformationFromThePhone)
{
    sim::VirtualPhone& phone = StartPhone();
    // Status 1 with level 75 should show the charging text and the 70–89 battery image. RSSI 15
    // gives −113 + 2·15 = −83 dBm.
    phone.WithState([](sim::PhoneState& s) {
        s.Settings().batteryStatus = 1;
        s.Settings().batteryLevel = 75;
        s.Settings().signalRssi = 15;
    });
    // The phonebook count is taken from the phone's own state, so the "used/512" check does not
    // depend on how many records the virtual phone starts with.
    const int pbUsed = phone.WithState([](sim::PhoneState& s) { return static_cast<int>(s.Phonebook().Records().size()); });
    Open();
    EXPECT_EQ(m_page->HandleLink("menu=0", ""), 1);
    EXPECT_EQ(Text(0, 0), "SONY ERICSSON"); // text: the page escapes it
    EXPECT_FALSE(Value(0, 0).IsMarkup());
    EXPECT_FALSE(Text(0, 1).empty());
    EXPECT_FALSE(Text(0, 5).empty());
    EXPECT_EQ(Text(0, 6), "75%&nbsp;(充电中)&nbsp;&nbsp;<img src=387>");
    EXPECT_EQ(Text(0, 7), "-83 dBm&nbsp;&nbsp;<img src=391>");
    EXPECT_TRUE(Value(0, 6).IsMarkup()); // the bars are the page's own markup
    EXPECT_TRUE(Value(0, 7).IsMarkup());
    EXPECT_EQ(Text(0, 8), std::to_string(pbUsed) + "/512");
    EXPECT_EQ(Text(0, 9).substr(Text(0, 9).find('/')), "/380");
    EXPECT_NE(Text(0, 10), "");
    EXPECT_NE(Text(0, 102), "");
    EXPECT_EQ(Text(0, 100), "460001234567890");
    EXPECT_EQ(Text(0, 101), "+8613800100500");
    // The first status text is the progress message shown while the phone is being read.
    EXPECT_EQ(t.host.statusTexts.front(), "读取手机信息...");
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST_F(InfoPageTest, BasicInformationOverInfrared)
{
    // the emulated infrared layer: the phone in range, OBEX on a service of its own
    const std::string irda = t.host.tempFolder + "/irda";
    fs::create_directories(irda);
    // The page's infrared layer is emulated through files in this folder. The phone is placed in
    // range there instead of being connected in-process.
    setenv("CALYXA_IRDA_DIR", irda.c_str(), 1);
    {
        sim::VirtualPhone phone(m_folder);
        ASSERT_TRUE(phone.PlaceInRange(0x61));
        Open();
        // Device 0 selects infrared. The COM field is ignored, as the stored 0 shows.
        EXPECT_EQ(m_page->HandleLink("settings", "device=0&COM=COM5"), 1);
        EXPECT_EQ(t.host.GetProfileInt("Settings", "Device", -1), 0);
        EXPECT_EQ(m_page->HandleLink("connect", ""), 1);
        EXPECT_TRUE(t.host.boxes.empty());
        EXPECT_EQ(Text(0, 0), "SONY ERICSSON");
        EXPECT_EQ(Text(0, 8).substr(Text(0, 8).find('/')), "/512");
        EXPECT_EQ(Text(0, 100), "460001234567890");
        // Disconnected inside the block so the link lets go before the phone goes out of scope.
        session.Link().Disconnect();
    }
    unsetenv("CALYXA_IRDA_DIR");
}

TEST_F(InfoPageTest, PhoneAbsentShowsTheConnectMessageAndEmptyValues)
{
    Open();
    // No phone has been started and COM3 leads nowhere, so the connect attempt fails with exactly
    // one message box.
    EXPECT_EQ(m_page->HandleLink("connect", ""), 1);
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].text, "无法连接手机，请确认手机是否已连接。");
    for (int item : {0, 6, 7, 8, 9, 10, 100, 101, 102}) EXPECT_EQ(Text(0, item), "") << item;
}

TEST_F(InfoPageTest, ObexRefusedKeepsTheIdentityAndCountsZero)
{
    StartPhone();
    Open();
    m_page->HandleLink("menu=0", "");
    const std::string model = Text(0, 1);
    ASSERT_FALSE(model.empty());
    // The same page object is kept, while the phone is replaced by one that answers the OBEX
    // switch command with an error.
    sim::PhoneOptions refusing;
    refusing.errorCommands = {"*EOBEX"};
    StartPhone(refusing);
    m_page->HandleLink("menu=0", "");
    EXPECT_EQ(Text(0, 1), model);
    // Without OBEX the two store counts stay empty rather than showing 0.
    EXPECT_EQ(Text(0, 8), "");
    EXPECT_EQ(Text(0, 9), "");
    EXPECT_NE(Text(0, 7), ""); // the AT part still came
}

TEST_F(InfoPageTest, SlowLaggyLineReadsEveryValue)
{
    // 960 bytes a second and a second's turnaround: infrared at 9,600 baud behind a pausing link.
    sim::PhoneOptions slow;
    // 960 bytes a second plus one second of latency per request, so every timeout on the read path
    // must allow for a slow answer.
    slow.bytesPerSecond = 960;
    slow.latencyMs = 1000;
    StartPhone(slow);
    Open();
    EXPECT_EQ(m_page->HandleLink("menu=0", ""), 1);
    EXPECT_TRUE(t.host.boxes.empty());
    EXPECT_EQ(Text(0, 0), "SONY ERICSSON");
    EXPECT_EQ(Text(0, 1), "T610");
    EXPECT_EQ(Text(0, 8).substr(Text(0, 8).find('/')), "/512");
    EXPECT_EQ(Text(0, 9).substr(Text(0, 9).find('/')), "/380");
    for (int item : {5, 6, 7, 10, 102}) EXPECT_NE(Text(0, item), "") << item;
    EXPECT_EQ(Text(0, 100), "460001234567890");
    EXPECT_EQ(Text(0, 101), "+8613800100500");
}

TEST_F(InfoPageTest, LineFallingSilentShowsTheFailure)
{
    // Where the line goes quiet: at the switch to OBEX (the first request after the connect
    // check), and at the battery command after the OBEX part came.
    sim::VirtualPhone& probe = StartPhone();
    Open();
    m_page->HandleLink("menu=0", "");
    long batteryAt = 0;
    // A normal run is recorded first to find the position of the battery command among the
    // requests, so the silent case below can cut the line exactly there.
    const auto received = probe.Received();
    for (size_t i = 0; i < received.size(); ++i)
        if (received[i].bytes == "AT+CBC\r") batteryAt = static_cast<long>(i);
    // At least four requests must come before the battery command; otherwise the two cases below
    // would cut the line at the same place.
    ASSERT_GT(batteryAt, 3);

    struct Case {
        const char* name;
        // The number of requests the phone answers before it stops replying.
        long silentAfter;
        // Whether the identity item is expected to be filled, which holds only when the OBEX part
        // was read before the silence.
        bool identity;
    // The OBEX switch comes after the probe, ATE0, AT+CMEE=1 and the liveness probe.
    } cases[] = {{"at the OBEX switch", 4, false}, {"at the battery", batteryAt, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::PhoneOptions silent;
        silent.silentAfterRequests = c.silentAfter;
        StartPhone(silent);
        Open();
        // Boxes left from an earlier case are cleared so the count below belongs to this case
        // alone.
        t.host.boxes.clear();
        EXPECT_EQ(m_page->HandleLink("menu=0", ""), 1);
        ASSERT_EQ(t.host.boxes.size(), 1u);
        // the failure names its cause: the phone fell silent
        EXPECT_EQ(t.host.boxes[0].text, "读取手机信息失败。\n原因：手机没有应答。");
        EXPECT_EQ(t.host.boxes[0].icon, BoxIcon::Warning);
        EXPECT_EQ(Text(0, 0).empty(), !c.identity);
        EXPECT_EQ(Text(0, 6), ""); // not read: no value is made up
        // A silent line leaves the link disconnected, so the next command reconnects instead of
        // writing into a dead stream.
        EXPECT_FALSE(session.Link().IsConnected()); // the next command connects afresh
    }
}

TEST_F(InfoPageTest, BatteryDetails)
{
    sim::VirtualPhone& phone = StartPhone();
    phone.WithState([](sim::PhoneState& s) {
        auto& d = s.Settings().batteryDetails;
        d.fill(0);
        // The voltage is ten times the sum of the first four values: 100+101+99+100 = 400 gives
        // 4000mV. d[4] = 1 means lithium and d[15] is the charge percentage. With d[14] = 1
        // (charging), d[5] = 410 reads as 4100mV and d[6] = 2500 as 250.0mA.
        d[0] = 100, d[1] = 101, d[2] = 99, d[3] = 100, d[4] = 1, d[14] = 1, d[15] = 64, d[5] = 410, d[6] = 2500;
    });
    Open();
    m_page->HandleLink("index=1", "");
    EXPECT_EQ(Value(-15, 0).AsInt(), 344);
    EXPECT_EQ(Text(1, 0), "4000mV");
    EXPECT_EQ(Text(1, 1), "锂电");
    EXPECT_EQ(Text(1, 2), "64%");
    EXPECT_EQ(Text(1, 100), "充电");
    EXPECT_EQ(Text(1, 101), "4100mV");
    EXPECT_EQ(Text(1, 102), "250.0mA");
    // present data are not read again on selecting the sub-page
    phone.ClearReceived();
    m_page->HandleLink("index=1", "");
    // The battery data already held by the page are reused, so selecting the sub-page again sends
    // no command.
    EXPECT_TRUE(phone.Received().empty());
}

TEST_F(InfoPageTest, ShortBatteryReportLeavesTheMissingItemsEmpty)
{
    // 14 values, as later phones send them: no charge state (15th) and no capacity (16th).
    std::string report = "\r\n*EBCA: ";
    // Builds "100,101,102,103,1,105,…,113": the value at position 4 is 1 for lithium, and the
    // first four sum to 406, giving 4060mV.
    for (int i = 0; i < 14; ++i) report += (i ? "," : "") + std::to_string(i == 4 ? 1 : 100 + i);
    StreamPair pair;
    // The scripted phone answers only the battery-report command from its table, over a stream
    // pair connected directly to the session.
    ScriptedPhone phone(pair.phone, AtTable({{"AT*EBCA=1", report + "\r\n\r\nOK\r\n"}}));
    ASSERT_TRUE(session.Link().Connect(std::make_unique<CSerialPort>(pair.pc)));
    Open();
    m_page->HandleLink("index=1", "");
    EXPECT_EQ(Text(1, 0), "4060mV");
    EXPECT_EQ(Text(1, 1), "锂电");
    for (int item : {2, 100, 101, 102}) EXPECT_EQ(Text(1, item), "") << item;
    EXPECT_TRUE(t.host.boxes.empty());
    // Disconnected before the scripted phone and the stream pair are destroyed at the end of the
    // scope.
    session.Link().Disconnect();
}

TEST_F(InfoPageTest, TheModelIsNamedFromItsCode)
{
    for (const char* model : {"T610", "T618", "T628"}) {
        sim::PhoneOptions options;
        options.model = model;
        StartPhone(options);
        Open();
        m_page->HandleLink("menu=0", "");
        EXPECT_EQ(Text(0, 1), model);
    }
}

TEST_F(InfoPageTest, PhoneLeftInObexModeShowsItsInformation)
{
    sim::PhoneOptions options;
    // The phone starts in OBEX mode, so the page must first get it back to AT commands before it
    // can read anything.
    options.startInObex = true;
    StartPhone(options);
    Open();
    m_page->HandleLink("menu=0", "");
    EXPECT_EQ(Text(0, 1), "T610");
    EXPECT_NE(Text(0, 7), "");
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST_F(InfoPageTest, PhoneClockRunsOnWithoutAskingAgain)
{
    sim::VirtualPhone& phone = StartPhone();
    Open();
    // The host's millisecond tick is fixed. Moving it from 10000 to 12500 is 2500 ms, which the
    // shown phone clock turns into 2 whole seconds (2·10⁷ units of 100 ns) without asking the
    // phone again.
    t.host.fixedTick = 10000;
    m_page->HandleLink("index=2", "");
    const Variant first = Value(2, 1);
    ASSERT_EQ(first.type(), Variant::Type::Date);
    phone.ClearReceived();
    t.host.fixedTick = 12500;
    const SystemTime later = Value(2, 1).AsDate();
    EXPECT_EQ(SystemTimeToFileTime(later) - SystemTimeToFileTime(first.AsDate()), 2 * 10000000ull);
    EXPECT_TRUE(phone.Received().empty());
    EXPECT_TRUE(Value(2, 2).IsEmpty()); // no internet time yet
    EXPECT_EQ(Value(2, 0).type(), Variant::Type::Date);
}

TEST_F(InfoPageTest, SyncPhoneFromInternetTime)
{
    // The loopback server answers with a daytime reply for 12:00:00 UTC on 20 May 2004.
    LoopbackDaytimeServer server(LoopbackDaytimeServer::Mode::Answer, NistDaytimeText(2004, 5, 20, 12, 0, 0));
    // Later firmware: a date format of AT+CSDF with four-digit years, and a clock with a zone.
    sim::PhoneOptions options;
    // This phone answers AT+CSDF, keeps a zone with its clock, and uses a four-digit-year date
    // format with zone −8.
    options.answersCsdf = true;
    options.clockZone = true;
    sim::VirtualPhone& phone = StartPhone(options);
    phone.WithState([](sim::PhoneState& s) { s.Settings().dateFormatYear = 2; s.Settings().timeZone = -8; });
    Open();
    DaytimeServer s{"127.0.0.1", server.Port(), 2000, 2000, 2000};
    m_page->SetDaytimeServer(s);
    phone.ClearReceived();
    EXPECT_EQ(m_page->HandleLink("sync", "mode=1"), 1);
    EXPECT_TRUE(t.host.boxes.empty());
    bool sawSet = false;
    for (const auto& r : phone.Received())
        if (r.bytes.rfind("AT+CCLK=\"2004/05/20,20:00:", 0) == 0 && r.bytes.find("-08\"") != std::string::npos) sawSet = true;
    EXPECT_TRUE(sawSet);
    const SystemTime clock = phone.WithState([](sim::PhoneState& st) { return st.Clock(); });
    EXPECT_EQ(clock.wYear, 2004);
    EXPECT_EQ(clock.wHour, 20);
    const SystemTime shown = Value(2, 1).AsDate();
    EXPECT_EQ(shown.wYear, 2004);
    EXPECT_EQ(Value(2, 2).AsDate().wDay, 20);
}

TEST_F(InfoPageTest, SyncPhoneFromPcClock)
{
    sim::VirtualPhone& phone = StartPhone();
    // The phone clock is put five hours off so the synchronisation has something to correct.
    // Within two seconds of zero after the sync shows it took effect.
    phone.WithState([](sim::PhoneState& s) { s.Settings().clockOffset = 5 * 3600; });
    Open();
    // If mode 3 checked the internet connection, this would make it fail.
    t.host.internetConnected = false; // mode 3 never asks
    EXPECT_EQ(m_page->HandleLink("sync", "mode=3&x=1"), 1);
    const int64_t offset = phone.WithState([](sim::PhoneState& s) { return s.Settings().clockOffset; });
    EXPECT_LE(std::llabs(offset), 2);
    EXPECT_TRUE(t.host.boxes.empty());
    // A T610: the date format from its own command, and the time without a zone it does not keep.
    bool ownFormat = false, zoneless = false;
    for (const auto& r : phone.Received()) {
        ownFormat |= r.bytes == "AT*ESDF?\r";
        // Searching from position 8 skips the '+' in "AT+CCLK=", so only a sign inside the time
        // value counts. The last set command decides the flag.
        if (r.bytes.rfind("AT+CCLK=\"", 0) == 0) zoneless = r.bytes.find_first_of("+-", 8) == std::string::npos;
    }
    EXPECT_TRUE(ownFormat);
    EXPECT_TRUE(zoneless);
}

TEST_F(InfoPageTest, SyncPcClockNeverTouchesThePhone)
{
    LoopbackDaytimeServer server(LoopbackDaytimeServer::Mode::Answer, NistDaytimeText(2004, 5, 20, 12, 0, 0));
    Open();
    // No phone is running, so mode 2 succeeds only if it never tries to connect one.
    m_page->SetDaytimeServer({"127.0.0.1", server.Port(), 2000, 2000, 2000});
    EXPECT_EQ(m_page->HandleLink("sync", "mode=2"), 1);
    EXPECT_TRUE(t.host.boxes.empty()); // no connect attempt, so no connect message
    ASSERT_EQ(t.host.systemTimesSet.size(), 1u);
    // The PC clock is set in universal time: 12:00, not the 20:00 local time of the fixture's
    // zone.
    EXPECT_EQ(t.host.systemTimesSet[0].wHour, 12); // universal time again
    EXPECT_EQ(t.host.systemTimesSet[0].wDay, 20);
    // When the host reports that setting the time failed, a second run produces exactly one box.
    t.host.setSystemTimeResult = false;
    EXPECT_EQ(m_page->HandleLink("sync", "mode=2"), 1);
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].text, "设置系统时间失败。");
}

TEST_F(InfoPageTest, SyncFailures)
{
    Open();
    // An unknown mode, a mode key without a value and an empty form are all rejected with 0 and no
    // message.
    EXPECT_EQ(m_page->HandleLink("sync", "mode=4"), 0);
    EXPECT_EQ(m_page->HandleLink("sync", "mode"), 0);
    EXPECT_EQ(m_page->HandleLink("sync", ""), 0);
    EXPECT_TRUE(t.host.boxes.empty());
    // phone absent: the connect step's message, no internet access
    LoopbackDaytimeServer server(LoopbackDaytimeServer::Mode::Answer, NistDaytimeText(2004, 5, 20, 12, 0, 0));
    m_page->SetDaytimeServer({"127.0.0.1", server.Port(), 2000, 2000, 300});
    EXPECT_EQ(m_page->HandleLink("sync", "mode=1"), 0);
    // With the phone absent the server sees no connection, so the phone is connected before the
    // time is fetched.
    EXPECT_EQ(server.Connections(), 0);
    ASSERT_EQ(t.host.boxes.size(), 1u);
    // a silent server: its own message, the phone clock untouched
    sim::VirtualPhone& phone = StartPhone();
    LoopbackDaytimeServer silent(LoopbackDaytimeServer::Mode::Silent);
    m_page->SetDaytimeServer({"127.0.0.1", silent.Port(), 2000, 2000, 300});
    phone.ClearReceived();
    EXPECT_EQ(m_page->HandleLink("sync", "mode=1"), 0);
    EXPECT_EQ(t.host.boxes.back().text, "连接Internet时间服务器失败。");
    // The fetch failed, so no clock-set command may reach the phone.
    for (const auto& r : phone.Received()) EXPECT_EQ(r.bytes.find("AT+CCLK="), std::string::npos);
    // the phone refuses the write
    sim::PhoneOptions refusing;
    refusing.errorCommands = {"+CCLK"};
    StartPhone(refusing);
    // This returns 1 even though the write was refused; the failure shows only as the box text.
    EXPECT_EQ(m_page->HandleLink("sync", "mode=3"), 1);
    EXPECT_EQ(t.host.boxes.back().text, "同步手机时间失败。");
}

TEST_F(InfoPageTest, ConnectionDeviceSubPage)
{
    Open();
    m_page->HandleLink("index=3", "");
    EXPECT_EQ(Value(-15, 0).AsInt(), 346);
    // Items 3 and 4 report the state of COM3 and COM4, and items 103–106 the stored paths of
    // COM3–COM6. −1 is the state of a port whose path cannot be opened.
    EXPECT_EQ(Value(3, 3).AsInt(), -1); // COM3 leads nowhere
    EXPECT_EQ(Text(3, 103), t.host.tempFolder + "/no-such-port");
    EXPECT_EQ(Text(3, 105), "/dev/ttyUSB0");
    // a pseudo-terminal of the virtual phone is a port that opens
    sim::VirtualPhone phone(m_folder);
    const std::string pty = phone.OpenPty();
    ASSERT_FALSE(pty.empty());
    // Stores the pseudo-terminal as COM4's path and selects COM4, which ParseDeviceSetting turns
    // into device 4.
    m_page->HandleLink("settings", "device=1&COM=COM4&port4=" + pty);
    EXPECT_EQ(Text(3, 104), pty);
    EXPECT_EQ(Value(3, 0).AsInt(), 4);
    EXPECT_EQ(Value(3, 4).AsInt(), 0);
    // held by the link: in use
    ASSERT_TRUE(session.EnsureConnected());
    // While the session holds the port, its state changes from 0 to 1.
    EXPECT_EQ(Value(3, 4).AsInt(), 1);
    session.Link().Disconnect();
    EXPECT_EQ(Text(3, 204), "虚拟手机");
    EXPECT_EQ(Text(3, 205), "");
    // relative paths and ".." are not stored; an empty path brings the default back
    m_page->HandleLink("settings", "device=1&COM=COM4&port4=dev%2Fx&port5=&port6=%2Fdev%2F..%2Fetc");
    EXPECT_EQ(Text(3, 104), pty);
    EXPECT_EQ(Text(3, 105), "/dev/ttyUSB0");
    EXPECT_EQ(Text(3, 106), "/dev/rfcomm1");
}
} // namespace
