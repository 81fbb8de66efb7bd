// The whole phone over its transports: the in-process stream pair, a pseudo-terminal and the
// emulated infrared layer, with the faults that concern the line.
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <termios.h>
#include <unistd.h>

#include "SimTestSupport.h"
#include "host/EmulatedIrda.h"
#include "sim/IrdaTransport.h"
#include "sim/VirtualPhone.h"

using namespace simtest;

namespace {

// An exchange of a PC session: AT set-up, the switch to OBEX, a folder listing, back to AT.
const std::string kObexListing = Packet(0x83, BytesHeader(0x42, std::string("x-obex/folder-listing", 22)));

struct Step {
    std::string send;
    std::string expect; // read until this has come
    bool continued = false; // a GET answered in several packets: ask on while the phone says "continue"
    int pauseMs = 0;        // waited after the answer
};

// A phone just switched to OBEX takes nothing for half a second.
constexpr int kAfterObexSwitch = 600;

std::vector<Step> SessionSteps()
{
    return {
        {"AT\r", "AT\r\r\nOK\r\n"},
        {"ATE0\r", "ATE0\r\r\nOK\r\n"},
        {"AT+CBC\r", "\r\n+CBC: 1,80\r\n\r\nOK\r\n"},
        {"AT*EOBEX\r", "\r\nCONNECT\r\n", false, kAfterObexSwitch},
        {ConnectPacket(BrowseTarget()), std::string("\xA0\x00\x1F", 3)},
        {kObexListing, "</folder-listing>\r\n", true},
        // back in AT mode by itself, with an "OK" nobody asked for
        {Packet(0x81, ""), std::string("\xA0\x00\x03\r\nOK\r\n", 9)},
        {"AT+CSQ\r", "\r\n+CSQ: 19,99\r\n\r\nOK\r\n"},
    };
}

// Runs the session over fd, each request written at once or one byte a write.
void RunSession(int fd, bool byteByByte)
{
    for (const auto& step : SessionSteps()) {
        if (byteByByte) {
            for (char c : step.send) ASSERT_TRUE(WriteAll(fd, std::string(1, c)));
        } else {
            ASSERT_TRUE(WriteAll(fd, step.send));
        }
        std::string got = ReadUntil(fd, step.continued ? std::string() : step.expect, 5000, 300);
        for (int more = 0; step.continued && more < 10 && got.find(step.expect) == std::string::npos; ++more) {
            WriteAll(fd, Packet(0x83, ""));
            got += ReadUntil(fd, "", 5000, 300);
        }
        EXPECT_NE(got.find(step.expect), std::string::npos) << "after " << Hex(step.send.substr(0, 12)) << " got "
                                                            << Hex(got.substr(0, 40));
        if (step.pauseMs) std::this_thread::sleep_for(std::chrono::milliseconds(step.pauseMs));
    }
}

class VirtualPhoneTest : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(VirtualPhoneTest, InProcessLineCarriesAtThenObexThenAtAgain)
{
    sim::VirtualPhone phone(folder.Path());
    for (bool byteByByte : {false, true}) {
        const int fd = phone.OpenInProcess();
        ASSERT_GE(fd, 0);
        RunSession(fd, byteByByte);
        close(fd);
    }
    const auto received = phone.Received();
    ASSERT_GE(received.size(), 9u);
    EXPECT_EQ(received[3].bytes, "AT*EOBEX\r");
    EXPECT_EQ(received[4].kind, sim::ReceivedRequest::Kind::Obex);
    EXPECT_EQ(received[4].bytes, ConnectPacket(BrowseTarget()));
    EXPECT_EQ(received[5].summary, "OBEX GET-FINAL type=x-obex/folder-listing");
}

TEST_F(VirtualPhoneTest, PseudoTerminalServesTheSameAndNamesItsSlave)
{
    sim::VirtualPhone phone(folder.Path());
    const std::string link = folder.Path() + "/phone-link";
    const std::string slave = phone.OpenPty(link);
    ASSERT_FALSE(slave.empty());
    char target[256] = {};
    ASSERT_GT(readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_EQ(slave, target);
    const int fd = open(link.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    RunSession(fd, false);
    close(fd);
}

TEST_F(VirtualPhoneTest, InfraredDeviceOffersIrcommAndObex)
{
    TempFolder irda;
    setenv("CALYXA_IRDA_DIR", irda.Path().c_str(), 1);
    sim::VirtualPhone phone(folder.Path());
    ASSERT_TRUE(phone.PlaceInRange(0x1234ABCD));

    std::vector<IrdaDeviceInfo> devices;
    ASSERT_TRUE(IrdaEnumDevices(devices, 5));
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].id, 0x1234ABCDu);
    EXPECT_EQ(devices[0].name, "T610");
    int type = 0;
    std::string value;
    ASSERT_TRUE(IrdaIasQuery(0x1234ABCD, "IrDA:IrCOMM", "Parameters", type, value));
    EXPECT_EQ(type, 2);
    EXPECT_EQ(value, sim::IrdaTransport::IrcommParameters());
    EXPECT_FALSE(IrdaIasQuery(0x1234ABCD, "IrDA:IrCOMM", "../name", type, value));

    const int at = IrdaSocket();
    ASSERT_GE(at, 0);
    ASSERT_TRUE(IrdaSetNineWire(at));
    ASSERT_TRUE(IrdaConnect(at, 0x1234ABCD, "IrDA:IrCOMM"));
    WriteAll(at, "ATE0\rAT+CIMI\r");
    EXPECT_NE(ReadUntil(at, "\r\n460001234567890\r\n\r\nOK\r\n").find("460001234567890"), std::string::npos);

    // The OBEX service needs no switch.
    const int ob = IrdaSocket();
    ASSERT_TRUE(IrdaConnect(ob, 0x1234ABCD, "OBEX"));
    WriteAll(ob, ConnectPacket(""));
    EXPECT_EQ(Hex(ReadUntil(ob, std::string("\xA0\x00\x07\x10\x00\x04\x00", 7))), "A0 00 07 10 00 04 00 ");
    WriteAll(ob, Packet(0x81, ""));
    EXPECT_EQ(ReadUntil(ob, std::string("\xA0\x00\x03", 3)), std::string("\xA0\x00\x03", 3));
    close(at);
    close(ob);

    phone.Stop();
    EXPECT_FALSE(IrdaEnumDevices(devices, 5));
    unsetenv("CALYXA_IRDA_DIR");
}

TEST_F(VirtualPhoneTest, SilenceAfterRequestsLastsForTheRestOfItsLife)
{
    sim::PhoneOptions options;
    options.silentAfterRequests = 2;
    sim::VirtualPhone phone(folder.Path(), options);
    const int fd = phone.OpenInProcess();
    WriteAll(fd, "AT\r");
    EXPECT_EQ(ReadUntil(fd, "OK\r\n"), "AT\r\r\nOK\r\n");
    WriteAll(fd, "ATE0\r");
    EXPECT_EQ(ReadUntil(fd, "OK\r\n"), "ATE0\r\r\nOK\r\n");
    WriteAll(fd, "AT\r");
    EXPECT_EQ(ReadUntil(fd, "", 1000, 300), "");
    close(fd);
    const int again = phone.OpenInProcess();
    WriteAll(again, "AT\r");
    EXPECT_EQ(ReadUntil(again, "", 1000, 300), "");
    close(again);
}

TEST_F(VirtualPhoneTest, SilenceAfterBytesCutsAnAnswerOff)
{
    sim::PhoneOptions options;
    options.silentAfterBytes = 5;
    sim::VirtualPhone phone(folder.Path(), options);
    const int fd = phone.OpenInProcess();
    WriteAll(fd, "ATE0\rAT\r");
    EXPECT_EQ(ReadUntil(fd, "", 1000, 300), "ATE0\r\r\nOK\r\n");
    close(fd);
}

TEST_F(VirtualPhoneTest, DroppedLineClosesTheStream)
{
    sim::PhoneOptions options;
    options.dropLineAfterRequests = 1;
    sim::VirtualPhone phone(folder.Path(), options);
    const int fd = phone.OpenInProcess();
    WriteAll(fd, "ATE0\r");
    EXPECT_EQ(ReadUntil(fd, "OK\r\n"), "ATE0\r\r\nOK\r\n");
    char c;
    EXPECT_EQ(ReadUntil(fd, "", 2000, 1500), ""); // then the end of the stream
    EXPECT_LE(read(fd, &c, 1), 0);
    close(fd);
}

// A GET whose name is no proper UTF-16 (an odd byte, a lone surrogate) or that names a file the
// phone does not hold (GBK bytes taken for UTF-16) is answered with an error at once, and the
// phone goes on serving.
TEST_F(VirtualPhoneTest, GetOfANameThatIsNoProperUtf16IsAnsweredWithAnError)
{
    const struct {
        const char* what;
        std::string name; // the Name header's value
    } cases[] = {
        {"odd byte count", std::string("\x00\x61\x00", 3)},
        {"odd byte count closed by zero", std::string("\x00\x61\x00\x00\x00", 5)},
        {"lone high surrogate", std::string("\xD8\x00\x00\x61\x00\x00", 6)},
        {"lone low surrogate", std::string("\xDC\x00\x00\x00", 4)},
        {"high surrogate at the end", std::string("\x00\x61\xD8\x3D", 4)},
        {"GBK bytes as code units", std::string("\xC4\xE3\xBA\xC3\x2E\x74\x00\x00", 8)},
        {"GBK bytes one a code unit", std::string("\x00\xC4\x00\xE3\x00\xBA\x00\xC3\x00\x00", 10)},
        {"zero in the middle", std::string("\x00\x00\x00\x61\x00\x00", 6)},
    };
    sim::VirtualPhone phone(folder.Path());
    const int fd = phone.OpenInProcess();
    WriteAll(fd, "ATE0\rAT*EOBEX\r");
    ReadUntil(fd, "CONNECT\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(kAfterObexSwitch));
    WriteAll(fd, ConnectPacket(BrowseTarget()));
    ASSERT_EQ(Hex(ReadUntil(fd, std::string("\xA0\x00\x1F", 3)).substr(0, 3)), "A0 00 1F ");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteAll(fd, Packet(0x83, BytesHeader(0x01, c.name)));
        const std::string reply = ReadUntil(fd, "", 3000, 300);
        ASSERT_EQ(reply.size(), 3u) << Hex(reply);
        EXPECT_TRUE(reply[0] == '\xC0' || reply[0] == '\xC4') << Hex(reply);
    }
    WriteAll(fd, kObexListing);
    const std::string listing = ReadUntil(fd, "", 3000, 300);
    ASSERT_FALSE(listing.empty());
    const auto code = static_cast<uint8_t>(listing[0]);
    EXPECT_TRUE(code == 0x90 || code == 0xA0) << Hex(listing); // continue or success
    close(fd);
}

TEST_F(VirtualPhoneTest, HalfAnObexPacketIsForgottenWhenTheLineFallsQuiet)
{
    sim::VirtualPhone phone(folder.Path());
    const int fd = phone.OpenInProcess();
    WriteAll(fd, "ATE0\rAT*EOBEX\r");
    ReadUntil(fd, "CONNECT\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(kAfterObexSwitch));
    WriteAll(fd, std::string("\x80\x00\x30\x01", 4)); // a CONNECT that never completes
    EXPECT_EQ(ReadUntil(fd, "", 4000, 3500), "");
    WriteAll(fd, ConnectPacket(""));
    EXPECT_EQ(Hex(ReadUntil(fd, std::string("\xA0\x00\x07", 3))), "A0 00 07 10 00 04 00 ");
    close(fd);
}

TEST_F(VirtualPhoneTest, StateSurvivesTheProgramAndSeedsAreChosen)
{
    {
        sim::VirtualPhone phone(folder.Path());
        phone.WithState([](sim::PhoneState& s) {
            EXPECT_EQ(s.Phonebook().Records().size(), 32u);
            EXPECT_EQ(s.PhoneMemory().Used(), 10);
            s.Settings().batteryLevel = 7;
            s.SaveSettings();
            s.Phonebook().Remove("1");
        });
    }
    {
        sim::VirtualPhone phone(folder.Path());
        phone.WithState([](sim::PhoneState& s) {
            EXPECT_EQ(s.Settings().batteryLevel, 7);
            EXPECT_EQ(s.Phonebook().Records().size(), 31u);
            EXPECT_EQ(s.Phonebook().ChangeCounter(), 33u);
            EXPECT_EQ(s.Phonebook().ChangeLog().back().kind, 'D');
        });
    }
    sim::PhoneOptions reset;
    reset.resetChangeCounter = true;
    {
        sim::VirtualPhone phone(folder.Path(), reset);
        phone.WithState([](sim::PhoneState& s) {
            EXPECT_EQ(s.Phonebook().ChangeCounter(), 0u);
            EXPECT_TRUE(s.Phonebook().ChangeLog().empty());
        });
    }
    sim::VirtualPhone empty(folder.Path(), {}, sim::Seed::Empty);
    empty.WithState([](sim::PhoneState& s) {
        EXPECT_TRUE(s.Phonebook().Records().empty());
        EXPECT_EQ(s.PhoneMemory().Used(), 0);
        EXPECT_EQ(s.Settings().batteryLevel, 80);
    });
}

TEST_F(VirtualPhoneTest, ThrottledLineIsAtLeastAsSlowAsConfigured)
{
    // 1,200 bytes per second: the 200-odd bytes of a battery report take well over 100 ms.
    sim::PhoneOptions options;
    options.bytesPerSecond = 1200;
    sim::VirtualPhone phone(folder.Path(), options);
    const int fd = phone.OpenInProcess();
    WriteAll(fd, "ATE0\r");
    ReadUntil(fd, "OK\r\n");
    const auto start = std::chrono::steady_clock::now();
    WriteAll(fd, "AT*EBCA=1\r");
    const std::string got = ReadUntil(fd, "OK\r\n", 10000);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    ASSERT_TRUE(got.ends_with("OK\r\n"));
    // Only a lower bound: a busy machine may be slower, never faster.
    EXPECT_GE(ms.count(), static_cast<long>(got.size() * 1000 / 1200) - 20);
    close(fd);
}

TEST_F(VirtualPhoneTest, ThrottledLineNeverRunsAheadOfItsRate)
{
    // 11,520 bytes a second lets out 115-byte slices, 9.98 ms apiece: pauses rounded to whole
    // milliseconds would run 10% fast. Twenty battery reports asked at once: all of them, after the
    // first slice, take at least their time on the line.
    sim::PhoneOptions options;
    options.bytesPerSecond = 11520;
    sim::VirtualPhone phone(folder.Path(), options);
    const int fd = phone.OpenInProcess();
    WriteAll(fd, "ATE0\r");
    ReadUntil(fd, "OK\r\n");
    std::string ask;
    for (int i = 0; i < 20; ++i) ask += "AT*EBCA=1\r";
    const auto start = std::chrono::steady_clock::now();
    WriteAll(fd, ask);
    std::string got;
    size_t oks = 0;
    while (oks < 20) {
        const std::string more = ReadUntil(fd, "OK\r\n", 10000);
        ASSERT_FALSE(more.empty());
        got += more;
        oks = 0;
        for (size_t at = got.find("OK\r\n"); at != std::string::npos; at = got.find("OK\r\n", at + 1)) ++oks;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    // Only a lower bound: a busy machine may be slower, never faster.
    EXPECT_GE(ms.count(), static_cast<long>((got.size() - 115) * 1000 / 11520));
    close(fd);
}

} // namespace
