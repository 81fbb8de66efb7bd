// The link against the virtual phone speaking as a real T610 does (its default), and as the other
// firmware of the family does (its options): the switch to OBEX and back, the Connection-ID, a
// phone left in OBEX mode, battery reports, clocks, date formats and folder listings.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "TestHost.h"
#include "LinkTestAccess.h"
#include "host/LastError.h"
#include "link/LinkErrors.h"
#include "link/ObexPacket.h"
#include "link/PhoneLink.h"
#include "link/SerialPort.h"
#include "sim/VirtualPhone.h"

namespace {

// mkdtemp creates a fresh folder for the virtual phone's state, and the destructor removes it with
// everything in it.
struct TempFolder {
    std::string path;
    TempFolder()
    {
        char name[] = "/tmp/calyxa-real-line-XXXXXX";
        path = mkdtemp(name);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
};

// Tests set options before the first Connect; the phone is created from them only then, so a test
// that changes options resets the phone before connecting again.
class RealLine : public testing::Test {
protected:
    ScopedTestHost t;
    TempFolder state;
    sim::PhoneOptions options;
    std::unique_ptr<sim::VirtualPhone> phone;
    CPhoneLink link;

    // The link is disconnected while its phone still exists, and only then is the phone destroyed.
    void TearDown() override
    {
        link.Disconnect();
        phone.reset();
    }
    void MakePhone()
    {
        // The phone is created only when there is none, so options changed after it exists have no
        // effect until phone is reset.
        if (!phone) phone = std::make_unique<sim::VirtualPhone>(state.path, options, sim::Seed::Default);
    }
    bool Connect()
    {
        MakePhone();
        // Each connect opens a new in-process line to the same phone, so the phone's record of
        // requests spans every connection.
        return link.Connect(std::make_unique<CSerialPort>(phone->OpenInProcess()));
    }
    // Keeps only the OBEX requests from the phone's record, in the order received.
    std::vector<sim::ReceivedRequest> Obex() const
    {
        std::vector<sim::ReceivedRequest> out;
        for (const auto& r : phone->Received())
            if (r.kind == sim::ReceivedRequest::Kind::Obex) out.push_back(r);
        return out;
    }
    // Counts requests of every kind whose summary matches exactly.
    int Count(const std::string& summary) const
    {
        int n = 0;
        for (const auto& r : phone->Received()) n += r.summary == summary;
        return n;
    }
    // The folder is the part before the last slash, so "Other/a.txt" makes "Other" before writing
    // the file.
    void PlaceFile(const std::string& path, const std::string& bytes)
    {
        phone->WithState([&](sim::PhoneState& s) {
            s.Files().MakeFolder(path.substr(0, path.rfind('/')));
            return s.Files().WriteFile(path, bytes);
        });
    }
    // Every service a user starts with: AT answers in step, OBEX works and leaves AT working.
    void ExpectEverythingWorks()
    {
        std::string imsi;
        ASSERT_TRUE(link.GetImsi(imsi));
        EXPECT_EQ(imsi, "460001234567890");
        // The OBEX session sits between two AT commands, so the service-centre answer afterwards
        // shows that AT still answers in step once OBEX is closed.
        ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
        std::vector<CPhoneFileEntry> entries;
        ASSERT_TRUE(link.ListFolder(entries));
        EXPECT_FALSE(entries.empty());
        ASSERT_TRUE(link.CloseObex());
        std::string centre;
        ASSERT_TRUE(link.GetServiceCentre(centre));
        EXPECT_EQ(centre, "+8613800100500");
        EXPECT_TRUE(link.IsAlive());
    }
};

TEST_F(RealLine, ConnectGoesThroughThePauseAfterTheSwitch)
{
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
    // The first CONNECT fell into the phone's deaf moment and went again; only one was answered.
    const auto obex = Obex();
    ASSERT_FALSE(obex.empty());
    EXPECT_EQ(obex.front().summary, "OBEX CONNECT");
    // Byte 3 of a CONNECT request is the version field, which follows the opcode and the two-byte
    // length.
    EXPECT_EQ(static_cast<uint8_t>(obex.front().bytes[3]), 0x10); // OBEX 1.0
    ASSERT_TRUE(link.CloseObex());
}

TEST_F(RealLine, ConnectGoesThroughALongerPause)
{
    // A pause of 1500 ms is longer than the default, so the link must keep retrying the CONNECT
    // longer.
    options.obexPauseMs = 1500;
    ASSERT_TRUE(Connect());
    ExpectEverythingWorks();
}

TEST_F(RealLine, LeavingObexTakesNoStrayOkForAnAnswer)
{
    // Both with and without the phone's stray OK after OBEX; the phone is reset and the link
    // dropped so each pass connects to a phone built with the new option.
    for (bool stray : {true, false}) {
        options.strayOkAfterObex = stray;
        phone.reset();
        link.Disconnect();
        ASSERT_TRUE(Connect()) << stray;
        // Three rounds show that a stray OK is never taken as the answer to a later command.
        for (int i = 0; i < 3; ++i) ExpectEverythingWorks();
        // No bare carriage return is sent: it would get no answer.
        for (const auto& r : phone->Received()) EXPECT_NE(r.bytes, "\r");
    }
}

// The check of the line that starts a job, right after another job's OBEX session: one question
// that also settles the line, and the commands after it read their own answers.
TEST_F(RealLine, TheProbeAfterObexIsOneQuestionThatSettlesTheLine)
{
    for (bool stray : {true, false}) {
        options.strayOkAfterObex = stray;
        phone.reset();
        link.Disconnect();
        ASSERT_TRUE(Connect()) << stray;
        ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
        ASSERT_TRUE(link.CloseObex());
        // The count before IsAlive lets the check see exactly what the probe sent.
        const size_t before = phone->Received().size();
        EXPECT_TRUE(link.IsAlive()) << stray;
        const auto received = phone->Received();
        // Exactly one request went out, whatever stray OK the phone may have left behind.
        ASSERT_EQ(received.size(), before + 1) << stray;
        EXPECT_EQ(received.back().summary, "AT+CSQ") << stray;
        std::string centre;
        ASSERT_TRUE(link.GetServiceCentre(centre));
        EXPECT_EQ(centre, "+8613800100500") << stray;
    }
}

TEST_F(RealLine, ConnectionIdGoesWithEveryRequestToAStrictPhone)
{
    // A strict phone refuses any request after CONNECT that lacks the Connection ID.
    options.strictConnectionId = true;
    ASSERT_TRUE(Connect());
    PlaceFile("Other/a.txt", "hello");
    ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
    ASSERT_TRUE(LinkTestAccess::Channel(link)->HasConnectionId());
    ASSERT_TRUE(link.SetFolder("/Other", false));
    std::string text;
    ASSERT_TRUE(link.GetText("a.txt", text));
    EXPECT_EQ(text, "hello");
    const std::string data = "uploaded";
    ASSERT_TRUE(link.PutData("b.txt", reinterpret_cast<const uint8_t*>(data.data()), static_cast<uint32_t>(data.size())));
    ASSERT_TRUE(link.DeletePhoneFile("a.txt"));
    ASSERT_TRUE(link.CloseObex());
    for (const auto& r : Obex()) {
        if (r.summary == "OBEX CONNECT") continue;
        // Every request but CONNECT must contain this byte run, the ID header that the strict
        // phone demands.
        EXPECT_NE(r.bytes.find(std::string("\xCB\x00\x00\x00", 4)), std::string::npos) << r.summary;
    }
}

TEST_F(RealLine, StrictPhoneRefusesARequestWithoutTheId)
{
    options.strictConnectionId = true;
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
    // A request that leaves the ID out, written past the channel's own requests.
    const CObexPacket bare = CObexPacket::SetPath(0x02);
    // Written past the channel's own request code, so the ID the channel would add is left out.
    ASSERT_TRUE(LinkTestAccess::Channel(link)->WriteObex(bare.Data(), bare.Size()));
    uint8_t reply[3] = {};
    size_t got = 0;
    ASSERT_TRUE(LinkTestAccess::Channel(link)->ReadObex(reply, sizeof reply, 2000, true, got));
    // The first byte of the reply is its response code, and the strict phone answers the bare
    // request with a refusal.
    EXPECT_EQ(reply[0], 0xC3);
}

// A client that vanished in OBEX mode leaves the phone there: the next connection releases it
// and works, whatever the phone was doing.
TEST_F(RealLine, PhoneLeftInObexModeIsReleased)
{
    MakePhone();
    {
        // This port is a separate client that switches the phone to OBEX and is destroyed at the
        // end of the block.
        CSerialPort killed(phone->OpenInProcess());
        ASSERT_TRUE(killed.IsOpen());
        ASSERT_TRUE(killed.SendAt("AT*EOBEX\r", "CONNECT", kAtTimeout));
    } // closed without a DISCONNECT
    ASSERT_TRUE(Connect());
    // Exactly one OBEX DISCONNECT went out, the one that releases the phone left in OBEX mode by
    // the closed port.
    EXPECT_EQ(Count("OBEX DISCONNECT"), 1);
    ExpectEverythingWorks();
}

TEST_F(RealLine, PhoneStartedInObexModeIsReleasedForEveryService)
{
    // The phone starts in OBEX mode with no client having switched it there.
    options.startInObex = true;
    ASSERT_TRUE(Connect());
    ExpectEverythingWorks();
    BatteryDetails details;
    EXPECT_TRUE(link.GetBatteryDetails(details));
}

// A battery report of the given number of fields, sent either after the OK or before it.
struct BatteryCase {
    int fields;
    bool afterOk;
};

TEST_F(RealLine, BatteryReportOfEveryGeneration)
{
    // Three report lengths, each with the report both before and after the OK: six phones in all.
    for (const BatteryCase c : {BatteryCase{27, true}, BatteryCase{27, false}, BatteryCase{16, true},
                                BatteryCase{16, false}, BatteryCase{14, true}, BatteryCase{14, false}}) {
        options.batteryDetailFields = c.fields;
        options.batteryReportAfterOk = c.afterOk;
        link.Disconnect();
        phone.reset();
        ASSERT_TRUE(Connect());
        BatteryDetails details;
        ASSERT_TRUE(link.GetBatteryDetails(details)) << c.fields << c.afterOk;
        EXPECT_EQ(details.count, static_cast<size_t>(c.fields));
        EXPECT_EQ(details[0], 97u);
        // Index 13 is the last field of the shortest, 14-field report, so every generation must
        // fill it.
        EXPECT_EQ(details[13], 31u);
        // The report is off again and the next answer is the next command's own.
        std::string imsi;
        ASSERT_TRUE(link.GetImsi(imsi));
        EXPECT_EQ(imsi, "460001234567890");
    }
}

struct ClockVariant {
    const char* name;
    std::function<void(sim::PhoneOptions&)> set;
    bool zone;
};

TEST_F(RealLine, ClockOfEveryFirmwareIsReadAndSet)
{
    // Each variant starts from default options and changes one thing; only the zone variant
    // expects a zone back.
    const ClockVariant variants[] = {
        {"T610", [](sim::PhoneOptions&) {}, false},
        {"zone", [](sim::PhoneOptions& o) { o.clockZone = true; }, true},
        {"dash", [](sim::PhoneOptions& o) { o.clockDateSeparator = '-'; }, false},
        {"year", [](sim::PhoneOptions& o) { o.clockFourDigitYear = true; }, false},
        {"csdf", [](sim::PhoneOptions& o) { o.answersCsdf = true; }, false},
    };
    for (const auto& v : variants) {
        options = sim::PhoneOptions{};
        v.set(options);
        link.Disconnect();
        phone.reset();
        ASSERT_TRUE(Connect()) << v.name;
        int mode = -1, year = -1, zone = 0;
        ASSERT_TRUE(link.GetDateFormat(mode, year)) << v.name;
        EXPECT_EQ(year, 1) << v.name;
        SystemTime time;
        // Starting from the opposite of the expected answer proves that GetClock wrote the flag.
        bool hasZone = !v.zone;
        ASSERT_TRUE(link.GetClock(time, zone, &hasZone)) << v.name;
        EXPECT_EQ(hasZone, v.zone) << v.name;
        EXPECT_GE(time.wYear, 2000) << v.name;
        time.wYear = 2005;
        // The date-format year and the zone read above go back to SetClock, so it writes in the
        // phone's own form.
        ASSERT_TRUE(link.SetClock(time, year, zone, hasZone)) << v.name;
        SystemTime again;
        ASSERT_TRUE(link.GetClock(again, zone));
        EXPECT_EQ(again.wYear, 2005) << v.name;
    }
}

TEST_F(RealLine, TimeWithAZoneIsSetAgainWithoutOneWhenRefused)
{
    // The phone refuses a time with a zone using either code, and SetClock must then set it again
    // without the zone.
    for (int code : {24, 21}) {
        options.clockZoneRefusal = code;
        link.Disconnect();
        phone.reset();
        ASSERT_TRUE(Connect()); // numbered errors are switched on by the connect
        SystemTime time;
        int zone = 0;
        ASSERT_TRUE(link.GetClock(time, zone));
        time.wYear = 2007;
        ASSERT_TRUE(link.SetClock(time, 1, 32)) << code;
        ASSERT_TRUE(link.GetClock(time, zone));
        EXPECT_EQ(time.wYear, 2007);
    }
    // Without numbered errors the refusal stays a refusal.
    link.Disconnect();
    phone.reset();
    ASSERT_TRUE(Connect());
    // Numbered errors are turned off, so the phone's refusal carries no code for SetClock to
    // recognise.
    ASSERT_TRUE(LinkTestAccess::Channel(link)->SendAt("AT+CMEE=0\r", "OK", kAtTimeout));
    SystemTime time;
    time.wYear = 2007, time.wMonth = 1, time.wDay = 1;
    EXPECT_FALSE(link.SetClock(time, 1, 32));
    EXPECT_EQ(GetLastError(), kErrorPhoneRefused);
}

TEST_F(RealLine, FolderListingsOfEveryShape)
{
    // Each shape is a different way the phone lays out the same listing, and each gets a fresh
    // phone.
    for (const char* shape : {"crlf", "lf", "spread", "reordered", "entities"}) {
        options.listingShape = shape;
        link.Disconnect();
        phone.reset();
        ASSERT_TRUE(Connect());
        phone->WithState([](sim::PhoneState& s) {
            s.Files().MakeFolder("Shapes");
            s.Files().MakeFolder("Shapes/Sub folder");
            s.Files().WriteFile("Shapes/size.txt", "12345");
            s.Files().WriteFile("Shapes/folder name.txt", "abc");
            // The name holds an ampersand and a non-ASCII character, which must come back as
            // written in every shape.
            s.Files().WriteFile("Shapes/R&B \xE6\xB5\xB7.mid", "m");
        });
        ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
        ASSERT_TRUE(link.SetFolder("/Shapes", false));
        std::vector<CPhoneFileEntry> entries;
        ASSERT_TRUE(link.ListFolder(entries));
        ASSERT_TRUE(link.CloseObex());
        std::vector<std::string> seen;
        // Each entry becomes "d" or "f", its name and its size; sorting makes the check
        // independent of listing order, and a folder reports size 0.
        for (const auto& e : entries) seen.push_back((e.folder ? "d " : "f ") + e.name + " " + std::to_string(e.size));
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(seen, (std::vector<std::string>{"d Sub folder 0", "f R&B 海.mid 1", "f folder name.txt 3",
                                                  "f size.txt 5"}))
            << shape;
    }
}

TEST_F(RealLine, UnknownResponseHeadersLeaveTheBodyWhole)
{
    // The phone adds response headers the link does not know, which must not cut into the body.
    options.unknownResponseHeaders = true;
    ASSERT_TRUE(Connect());
    PlaceFile("Other/u.txt", "the whole body");
    ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
    ASSERT_TRUE(link.SetFolder("/Other", false));
    std::string text;
    ASSERT_TRUE(link.GetText("u.txt", text));
    EXPECT_EQ(text, "the whole body");
    ASSERT_TRUE(link.CloseObex());
}

TEST_F(RealLine, ModelCodesOfTheFamily)
{
    // Each model gets its own phone, whose model code the link must read as that phone reports it.
    for (const auto& [model, code] : {std::pair{"T610", "AAB-1021011-BV"}, std::pair{"T618", "AAB-1021011-CN"},
                                      std::pair{"T628", "AAB-1021012-CN"}}) {
        options.model = model;
        link.Disconnect();
        phone.reset();
        ASSERT_TRUE(Connect());
        std::string text;
        ASSERT_TRUE(link.GetModelCode(text));
        EXPECT_EQ(text, code);
    }
}

} // namespace
