// Connecting, probing and keeping the link; the connect-on-demand step with its messages.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <memory>

#include "PtyPair.h"
#include "ScriptedPhone.h"
#include "TestHost.h"
#include "host/LastError.h"
#include "LinkTestAccess.h"
#include "host/Settings.h"
#include "link/PhoneSession.h"
#include "link/SerialDeviceKind.h"
#include "link/SerialPort.h"

namespace {

// A phone in AT mode reads the release after an unanswered first probe (an OBEX DISCONNECT) as
// the start of the next line.
const std::string kReleasedProbe = std::string("\x81\x00\x03", 3) + "AT\r";

// Answers the probe "AT\r" only from the given try on, everything else with OK.
ScriptedPhone::AtHandler AnswersProbeFrom(int firstAnswered)
{
    // The try counter lives in a shared_ptr, so every copy of the returned handler counts the same
    // tries. Only probe lines reach the increment; any other line short-circuits to OK without
    // counting.
    auto tries = std::make_shared<std::atomic<int>>(0);
    return [=](const std::string& line) {
        // With firstAnswered 4, tries 1, 2 and 3 are left silent and the fourth probe gets its OK.
        if ((line == "AT\r" || line == kReleasedProbe) && ++*tries < firstAnswered) return ScriptReply::Silent();
        return AtOk();
    };
}

TEST(PhoneLink, PhoneAnsweringTheFourthProbeConnectsAndEchoGoesOff)
{
    StreamPair pair;
    // Three silent probes come before an answered one, so the second probe arrives behind the
    // release that follows the first.
    ScriptedPhone phone(pair.phone, AnswersProbeFrom(4));
    CPhoneLink link;
    ASSERT_TRUE(link.Connect(std::make_unique<CSerialPort>(pair.pc)));
    EXPECT_TRUE(link.IsConnected());
    // After the fourth probe is answered, the link turns echo off and then switches on numbered
    // errors, each once.
    EXPECT_EQ(phone.AtLines(),
              (std::vector<std::string>{"AT\r", kReleasedProbe, "AT\r", "AT\r", "ATE0\r", "AT+CMEE=1\r"}));
}

TEST(PhoneLink, SilentPhoneIsProbedExactlyFourTimes)
{
    StreamPair pair;
    ScriptedPhone phone(pair.phone, [](const std::string&) { return ScriptReply::Silent(); });
    CPhoneLink link;
    // A phone that never answers makes Connect give up after four probes with the time-out error.
    EXPECT_FALSE(link.Connect(std::make_unique<CSerialPort>(pair.pc)));
    EXPECT_EQ(GetLastError(), kErrorTimeout);
    EXPECT_FALSE(link.IsConnected());
    EXPECT_EQ(phone.AtLines(), (std::vector<std::string>{"AT\r", kReleasedProbe, "AT\r", "AT\r"}));
}

TEST(PhoneLink, UnknownTransportTypeFails)
{
    CPhoneLink link;
    // This overload takes a transport type first, and the link refuses type 2 without opening
    // anything.
    EXPECT_FALSE(link.Connect(2, 3, 1200));
}

TEST(PhoneLink, IsAliveDisconnectsAPhoneThatDroppedTheLine)
{
    StreamPair pair;
    ScriptedPhone phone(pair.phone, [](const std::string& line) {
        ScriptReply r = AtOk();
        // Only AT+CBC makes the phone hang up after its OK, so the connect itself and the first
        // IsAlive still work.
        r.hangUp = line == "AT+CBC\r";
        return r;
    });
    CPhoneLink link;
    ASSERT_TRUE(link.Connect(std::make_unique<CSerialPort>(pair.pc)));
    EXPECT_TRUE(link.IsAlive());
    // Sent straight through the channel so the link does not learn of the hang-up until IsAlive
    // asks.
    LinkTestAccess::Channel(link)->SendAt("AT+CBC\r", "OK", 1000);
    EXPECT_FALSE(link.IsAlive());
    EXPECT_FALSE(link.IsConnected());
    EXPECT_FALSE(link.IsAlive()); // no channel: no request
}

TEST(PhoneLink, IsAliveTriesTwiceBeforeGivingUp)
{
    StreamPair pair;
    auto silent = std::make_shared<std::atomic<bool>>(false);
    // The phone answers normally until the flag is set after the connect, then goes silent.
    ScriptedPhone phone(pair.phone, [silent](const std::string&) { return *silent ? ScriptReply::Silent() : AtOk(); });
    CPhoneLink link;
    ASSERT_TRUE(link.Connect(std::make_unique<CSerialPort>(pair.pc)));
    *silent = true;
    const int before = phone.Count("AT\r");
    EXPECT_FALSE(link.IsAlive());
    // IsAlive sends exactly two probes to the silent phone before it disconnects.
    EXPECT_EQ(phone.Count("AT\r") - before, 2);
    EXPECT_FALSE(link.IsConnected());
}

TEST(SerialDevicePath, DefaultsAndProfileEntries)
{
    ScopedTestHost t;
    // Device numbers 3, 4, 5 and 10 have built-in paths, and device 2 has none.
    EXPECT_EQ(Settings::PortPath(3), "/dev/rfcomm0");
    EXPECT_EQ(Settings::PortPath(4), "/dev/ttyACM0");
    EXPECT_EQ(Settings::PortPath(5), "/dev/ttyUSB0");
    EXPECT_EQ(Settings::PortPath(10), "/dev/ttyS1");
    EXPECT_EQ(Settings::PortPath(2), "");
    // A Ports entry named COM plus the device number overrides the built-in path.
    t.host.profile["Ports"]["COM7"] = "/dev/pts/9";
    EXPECT_EQ(Settings::PortPath(7), "/dev/pts/9");
}

// The status bar names a port by what its entry leads to, not every port "Bluetooth".
TEST(SerialDevicePath, KindByTheEntry)
{
    // A "bluetooth:" entry counts as Bluetooth only with a well-formed address; the malformed one
    // falls back to Serial.
    const std::pair<const char*, SerialDeviceKind> cases[] = {
        {"bluetooth:00:1E:3A:12:34:56", SerialDeviceKind::Bluetooth},
        {"/dev/rfcomm0", SerialDeviceKind::Bluetooth},
        {"/dev/ttyUSB1", SerialDeviceKind::Usb},
        {"/dev/ttyACM0", SerialDeviceKind::Usb},
        {"/dev/ircomm0", SerialDeviceKind::Infrared},
        {"/dev/ttyS0", SerialDeviceKind::Serial},
        {"/dev/pts/9", SerialDeviceKind::Serial},
        {"bluetooth:nonsense", SerialDeviceKind::Serial},
    };
    for (const auto& [path, kind] : cases) EXPECT_EQ(SerialDeviceKindOf(path), kind) << path;
}

TEST(SerialPort, PlainFileIsNoPort)
{
    // mkstemp replaces the trailing X's and creates a regular file, which the port must refuse to
    // open.
    char path[] = "/tmp/calyxa-link-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    CSerialPort port(std::string(path), 1200);
    EXPECT_FALSE(port.IsOpen());
    unlink(path);
}

TEST(SerialPort, SecondOpenerGetsInUse)
{
    PtyPair pty;
    CSerialPort first(pty.slavePath, 1200);
    ASSERT_TRUE(first.IsOpen());
    // The second open of the same slave fails while the first is held, and it reports the in-use
    // error.
    CSerialPort second(pty.slavePath, 1200);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(GetLastError(), kErrorInUse);
}

// ScopedTestHost supplies the profile and records message boxes and status texts, which the tests
// read back; TearDown disconnects so no link outlives a test.
class PhoneSessionTest : public ::testing::Test {
protected:
    ScopedTestHost t;
    CPhoneSession session;
    void TearDown() override { session.Disconnect(); }
    // Selects the device number and points its COM entry at the given path, as a user's profile
    // would.
    void UseSerial(int device, const std::string& path)
    {
        t.host.profile["Settings"]["Device"] = std::to_string(device);
        t.host.profile["Ports"]["COM" + std::to_string(device)] = path;
    }
};

TEST_F(PhoneSessionTest, ConnectsOverTheMappedPortAndKeepsTheLink)
{
    PtyPair pty;
    ScriptedPhone phone(pty.master, [](const std::string&) { return AtOk(); });
    // PtyPair closes the master only while it is not negative, so this keeps it from closing the
    // descriptor the phone reads.
    pty.master = -1; // the phone owns it now
    UseSerial(3, pty.slavePath);
    // The frame's indicators hear of the attempt as it starts and as it ends.
    std::vector<std::pair<bool, bool>> heard; // connecting, connected
    // Each notification records connecting and connected as they stand, so the order of state
    // changes can be compared.
    session.SetStateListener([&] { heard.emplace_back(session.IsConnecting(), session.IsConnected()); });
    ASSERT_TRUE(session.EnsureConnected());
    EXPECT_TRUE(t.host.boxes.empty());
    EXPECT_EQ(t.host.LastStatus(), "连接手机...");
    EXPECT_FALSE(session.IsConnecting());
    EXPECT_TRUE(session.IsConnected());
    EXPECT_EQ(session.ConnectedDevice(), 3);
    // One notification as the attempt starts (connecting only) and one as it ends (connected
    // only).
    EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
    const size_t statuses = t.host.statusTexts.size();
    ASSERT_TRUE(session.EnsureConnected()); // alive: no new connection
    EXPECT_EQ(t.host.statusTexts.size(), statuses);
    // A single ATE0 shows that the second EnsureConnected did no new connect.
    EXPECT_EQ(phone.Count("ATE0\r"), 1);
    heard.clear();
    session.Disconnect();
    EXPECT_FALSE(session.IsConnected());
    EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{false, false}}));
    // The lambda refers to locals of this test, and TearDown's Disconnect would otherwise call it
    // after they are gone.
    session.SetStateListener(nullptr);
}

// Two sessions are two links: nothing is shared between them.
TEST_F(PhoneSessionTest, SessionsDoNotShareTheirLink)
{
    PtyPair pty;
    ScriptedPhone phone(pty.master, [](const std::string&) { return AtOk(); });
    pty.master = -1;
    UseSerial(3, pty.slavePath);
    ASSERT_TRUE(session.EnsureConnected());
    CPhoneSession other;
    EXPECT_FALSE(other.IsConnected());
    // A session that never connected reports device 0.
    EXPECT_EQ(other.ConnectedDevice(), 0);
    EXPECT_FALSE(other.IsBusy());
}

TEST_F(PhoneSessionTest, PortHeldByAnotherProgramNamesTheCause)
{
    PtyPair pty;
    const int holder = open(pty.slavePath.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(holder, 0);
    // An exclusive non-blocking flock on the slave holds the port against the session's open.
    ASSERT_EQ(flock(holder, LOCK_EX | LOCK_NB), 0);
    UseSerial(5, pty.slavePath);
    EXPECT_FALSE(session.EnsureConnected());
    EXPECT_EQ(GetLastError(), kErrorInUse); // kept through the indicators' report
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].text, "设备被占用无法打开，请关闭其它正在连接手机的应用程序再试。");
    EXPECT_EQ(t.host.boxes[0].icon, BoxIcon::Information);
    EXPECT_FALSE(session.IsConnecting());
    // The attempted device is reported even though the connect failed.
    EXPECT_EQ(session.ConnectedDevice(), 5);
    close(holder);
}

TEST_F(PhoneSessionTest, MissingPortAsksToCheckThePhone)
{
    // A path with nothing behind it gives the general "check the phone" message rather than the
    // in-use one.
    UseSerial(4, "/dev/calyxa-no-such-port");
    EXPECT_FALSE(session.EnsureConnected());
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].text, "无法连接手机，请确认手机是否已连接。");
}

TEST_F(PhoneSessionTest, DeviceOutsideThreeToTenChoosesInfrared)
{
    // Devices 0, 2 and 11 all lie outside 3 to 10, and the environment points infrared at a folder
    // that does not exist, so each attempt fails for lack of a socket.
    for (int device : {0, 2, 11}) {
        t.host.boxes.clear();
        t.host.profile["Settings"]["Device"] = std::to_string(device);
        setenv("CALYXA_IRDA_DIR", "/tmp/calyxa-no-infrared-here", 1);
        EXPECT_FALSE(session.EnsureConnected());
        EXPECT_EQ(GetLastError(), kErrorNoSocket) << device;
        ASSERT_EQ(t.host.boxes.size(), 1u);
        EXPECT_EQ(t.host.boxes[0].text, "无法连接手机，请确认手机是否已连接。");
        // Unset on each pass so the variable does not leak into later tests.
        unsetenv("CALYXA_IRDA_DIR");
    }
}

} // namespace
