// The AT side of the virtual phone, byte for byte.
#include <gtest/gtest.h>

#include "SimTestSupport.h"
#include "sim/AtInterpreter.h"

using namespace simtest;

namespace {

class AtInterpreterTest : public ::testing::Test {
protected:
    // Each test gets its own folder for the phone's state, seeded with the default content that
    // the pinned answers depend on.
    AtInterpreterTest() : state(folder.Path())
    {
        sim::SeedDefault(state);
    }

    // Feeds the input at once or one byte at a time and answers everything written back.
    std::string Run(sim::AtInterpreter& at, const std::string& input)
    {
        // Input always goes in one byte at a time, even a whole line, and the pieces written back
        // are joined into one answer.
        std::vector<std::string> out;
        for (char c : input) at.Feed(c, out);
        std::string all;
        for (const auto& w : out) all += w;
        return all;
    }

    std::unique_ptr<sim::AtInterpreter> Make()
    {
        // Every line the interpreter receives reaches this callback, which keeps it in log with
        // its kind, raw bytes and summary.
        return std::make_unique<sim::AtInterpreter>(
            state, options, [this](sim::ReceivedRequest::Kind kind, const std::string& bytes, const std::string& summary) {
                log.Add(kind, bytes, summary);
            });
    }

    TempFolder folder;
    sim::PhoneState state;
    sim::PhoneOptions options;
    sim::RequestLog log;
};

// One exchange: setup puts the interpreter in the right mode, mostly echo off and sometimes
// extended errors, and then input must produce expected exactly.
struct PinnedCase {
    const char* name;
    const char* setup; // run first, its answer not checked
    std::string input;
    std::string expected;
};

// With echo on, the command line comes back first. Each result line sits between CR LF pairs, and
// a final OK or ERROR closes the answer, while the send command answers with its prompt and waits.
// Lower case, a trailing line feed and backspace editing give the same answer as the plain
// command.
const PinnedCase kPinned[] = {
    {"ProbeWithEcho", "", "AT\r", "AT\r\r\nOK\r\n"},
    {"EchoOff", "", "ATE0\r", "ATE0\r\r\nOK\r\n"},
    {"AfterEchoOff", "ATE0\r", "AT\r", "\r\nOK\r\n"},
    {"BareCarriageReturn", "ATE0\r", "\r", ""}, // no command, no answer
    {"Battery", "ATE0\r", "AT+CBC\r", "\r\n+CBC: 1,80\r\n\r\nOK\r\n"},
    {"Signal", "ATE0\r", "AT+CSQ\r", "\r\n+CSQ: 19,99\r\n\r\nOK\r\n"},
    {"StorageUse", "ATE0\r", "AT+CPMS?\r", "\r\n+CPMS: \"ME\",10,150,\"ME\",10,150,\"ME\",10,150\r\n\r\nOK\r\n"},
    {"StorageTest", "ATE0\r", "AT+CPMS=?\r",
     "\r\n+CPMS: (\"ME\",\"SM\"),(\"ME\",\"SM\"),(\"ME\",\"SM\")\r\n\r\nOK\r\n"},
    {"SelectSim", "ATE0\r", "AT+CPMS=\"SM\",\"SM\"\r", "\r\n+CPMS: 3,30,3,30,3,30\r\n\r\nOK\r\n"},
    {"ServiceCentre", "ATE0\r", "AT+CSCA?\r", "\r\n+CSCA: \"+8613800100500\",145\r\n\r\nOK\r\n"},
    {"Imsi", "ATE0\r", "AT+CIMI\r", "\r\n460001234567890\r\n\r\nOK\r\n"},
    {"Manufacturer", "ATE0\r", "AT+CGMI\r", "\r\nSONY ERICSSON\r\n\r\nOK\r\n"},
    {"ManufacturerShort", "ATE0\r", "AT+GMI\r", "\r\nSONY ERICSSON\r\n\r\nOK\r\n"},
    {"Model", "ATE0\r", "AT+CGMM\r", "\r\nAAB-1021011-BV\r\n\r\nOK\r\n"},
    {"DateFormat", "ATE0\r", "AT+CSDF?\r", "\r\nERROR\r\n"}, // the T610 knows only its own
    {"DateFormatOwn", "ATE0\r", "AT*ESDF?\r", "\r\n*ESDF: 1\r\n\r\nOK\r\n"},
    {"TimeFormatOwn", "ATE0\r", "AT*ESTF?\r", "\r\n*ESTF: 1\r\n\r\nOK\r\n"},
    {"BatteryReport", "ATE0\r", "AT*EBCA=1\r", // the report follows the OK, unasked
     "\r\nOK\r\n\r\n*EBCA: 97,98,97,98,1,421,3500,1200,0,0,0,0,28,31,1,80,0,0,0,0,0,0,0,0,0,0,0\r\n"},
    {"ClockWithoutZone", "ATE0\r", "AT+CCLK=\"04/01/02,03:04:05\"\r", "\r\nOK\r\n"},
    {"ClockZoneRefused", "ATE0\rAT+CMEE=1\r", "AT+CCLK=\"04/01/02,03:04:05+32\"\r", "\r\n+CME ERROR: 24\r\n"},
    {"BatteryReportOff", "ATE0\r", "AT*EBCA=0\r", "\r\nOK\r\n"},
    {"ObexSwitch", "ATE0\r", "AT*EOBEX\r", "\r\nCONNECT\r\n"},
    {"ObexSwitchTest", "ATE0\r", "AT*EOBEX=?\r", "\r\nOK\r\n"},
    {"UnknownCommand", "ATE0\r", "AT+XYZZY\r", "\r\nERROR\r\n"},
    {"NotACommand", "ATE0\r", "hello\r", "\r\nERROR\r\n"},
    {"ExtendedErrorOff", "ATE0\r", "AT+CMGR=99\r", "\r\nERROR\r\n"},
    {"ExtendedError", "ATE0\rAT+CMEE=1\r", "AT+CMGR=99\r", "\r\n+CMS ERROR: 321\r\n"},
    {"TextModeRefused", "ATE0\rAT+CMEE=1\r", "AT+CMGF=1\r", "\r\n+CMS ERROR: 303\r\n"},
    {"Concatenated", "ATE0\r", "AT+CMGF=0;+CSCS=\"GSM\"\r", "\r\nOK\r\n"},
    {"SendPrompt", "ATE0\r", "AT+CMGS=20\r", "\r\n> "},
    {"ReadOne", "ATE0\r", "AT+CMGR=7\r",
     "\r\n+CMGR: 0,,40\r\n0891683108100005F00405810180F60000622121900000231BD9775D0E1287D961F7B80C4ACF4135996B0603E5EB"
     "61B70B\r\n\r\nOK\r\n"},
    {"DeleteMissing", "ATE0\rAT+CMEE=1\r", "AT+CMGD=42\r", "\r\n+CMS ERROR: 321\r\n"},
    {"WriteLengthTooLarge", "ATE0\r", "AT+CMGW=200\r", "\r\nERROR\r\n"},
    // obexftp's probe: an OBEX ABORT with "ATZ" inside. The whole line is echoed, so the answer is
    // not the 10 bytes that would make the client believe the phone already speaks OBEX.
    {"ObexftpProbe", "", std::string("\xFF\x00\x08\xCB" "ATZ\r", 8), std::string("\xFF\x00\x08\xCB" "ATZ\r", 8) + "\r\nOK\r\n"},
    {"LowerCase", "ATE0\r", "at+cbc\r", "\r\n+CBC: 1,80\r\n\r\nOK\r\n"},
    {"LineFeedAfterReturn", "ATE0\r", "AT\r\n", "\r\nOK\r\n"},
    {"Backspace", "ATE0\r", "AT+CBX\bC\r", "\r\n+CBC: 1,80\r\n\r\nOK\r\n"},
};

class PinnedAnswer : public AtInterpreterTest, public ::testing::WithParamInterface<PinnedCase> {};

TEST_P(PinnedAnswer, MatchesByteForByte)
{
    const PinnedCase& c = GetParam();
    auto at = Make();
    Run(*at, c.setup);
    std::vector<std::string> out;
    // Only the bytes written for input are checked; comparing them as hex makes control bytes
    // visible when a case fails.
    for (char ch : c.input) at->Feed(ch, out);
    std::string joined;
    for (const auto& w : out) joined += w;
    EXPECT_EQ(Hex(joined), Hex(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Sim, PinnedAnswer, ::testing::ValuesIn(kPinned),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AtInterpreterTest, ListingPinsFirstMessageAndMarksUnreadAsRead)
{
    auto at = Make();
    Run(*at, "ATE0\r");
    // Listing with status 4 returns every message in the current storage; the first entry is
    // pinned in full, and the rest are checked by count and status.
    const std::string listing = Run(*at, "AT+CMGL=4\r");
    EXPECT_PRED2([](const std::string& a, const std::string& b) { return a.starts_with(b); }, listing,
              "\r\n+CMGL: 1,1,,50\r\n"
              "0891683108100005F0040D91683109214365F700006221019051202322417919742F83E6F4349B0D6A97CBF4B4FB0C0AD"
              "3413710FDED4E9FD1F41F\r\n+CMGL: 2,1,,46\r\n");
    EXPECT_TRUE(listing.ends_with("\r\n\r\nOK\r\n"));
    size_t count = 0;
    for (size_t p = listing.find("+CMGL:"); p != std::string::npos; p = listing.find("+CMGL:", p + 1)) ++count;
    EXPECT_EQ(count, 10u);
    // Listing changes the stored status: message 6 shows status 0 the first time and 1 afterwards,
    // and a later listing with status 0 finds nothing.
    EXPECT_NE(listing.find("+CMGL: 6,0,,46"), std::string::npos); // unread when listed
    EXPECT_NE(Run(*at, "AT+CMGL=4\r").find("+CMGL: 6,1,,46"), std::string::npos);
    EXPECT_EQ(Run(*at, "AT+CMGL=0\r"), "\r\nOK\r\n"); // nothing unread any more
}

TEST_F(AtInterpreterTest, SendAndWriteTakeThePduAfterThePrompt)
{
    auto at = Make();
    Run(*at, "ATE0\r");
    // 24 PDU bytes whose centre part is 7 + 1 bytes: a TPDU of 16.
    const std::string pdu = "079168310810000511000B818110325476F80000AA024121";
    ASSERT_EQ(Run(*at, "AT+CMGS=16\r"), "\r\n> ");
    // The PDU is taken at Ctrl-Z, stored in the sent list and answered with its reference.
    EXPECT_EQ(Run(*at, pdu + "\x1A"), "\r\n+CMGS: 1\r\n\r\nOK\r\n");
    ASSERT_EQ(state.Sent().size(), 1u);
    EXPECT_EQ(state.Sent()[0].pdu.size(), 24u);

    // A message to send goes into the SIM only; phone memory refuses it.
    Run(*at, "AT+CMEE=1\r");
    ASSERT_EQ(Run(*at, "AT+CMGW=16,2\r"), "\r\n> ");
    EXPECT_EQ(Run(*at, pdu + "\x1A"), "\r\n+CMS ERROR: 302\r\n");
    // The refused write leaves phone memory at its 10 seeded messages.
    EXPECT_EQ(state.PhoneMemory().Used(), 10);
    Run(*at, "AT+CPMS=\"SM\",\"SM\"\r");
    ASSERT_EQ(Run(*at, "AT+CMGW=16,2\r"), "\r\n> ");
    EXPECT_EQ(Run(*at, pdu + "\x1A"), "\r\n+CMGW: 4\r\n\r\nOK\r\n");
    // SIM storage held 3 seeded messages, so the write lands at index 4.
    EXPECT_EQ(state.SimCard().Used(), 4);
    EXPECT_EQ(Run(*at, "AT+CMSS=4\r"), "\r\n+CMSS: 2\r\n\r\nOK\r\n");
    // Sending a stored message answers a new reference and sets that message's status to 3.
    EXPECT_EQ(state.SimCard().Find(4)->status, 3);
    EXPECT_EQ(Run(*at, "AT+CMGD=4\r"), "\r\nOK\r\n");
    EXPECT_EQ(state.SimCard().Used(), 3);
}

TEST_F(AtInterpreterTest, PhoneMemoryTakesMessagesToSendOnFirmwareThatAllowsIt)
{
    options.submitInPhoneMemory = true;
    auto at = Make();
    Run(*at, "ATE0\r");
    const std::string pdu = "079168310810000511000B818110325476F80000AA024121";
    ASSERT_EQ(Run(*at, "AT+CMGW=16,2\r"), "\r\n> ");
    // With the option set, the write lands in phone memory after its 10 messages, at index 11.
    EXPECT_EQ(Run(*at, pdu + "\x1A"), "\r\n+CMGW: 11\r\n\r\nOK\r\n");
}

struct FirmwareCase {
    const char* name;
    void (*set)(sim::PhoneOptions&);
    const char* input;
    const char* expectedStart;
};

TEST_F(AtInterpreterTest, FirmwareVariantsAnswerInTheirOwnWay)
{
    // Each case changes some options on a fresh interpreter with echo off and extended errors on,
    // then checks only the start of the answer.
    const FirmwareCase cases[] = {
        {"Battery16BeforeOk", [](sim::PhoneOptions& o) { o.batteryDetailFields = 16; o.batteryReportAfterOk = false; },
         "AT*EBCA=1\r", "\r\n*EBCA: 97,98,97,98,1,421,3500,1200,0,0,0,0,28,31,1,80\r\n\r\nOK\r\n"},
        {"Battery14", [](sim::PhoneOptions& o) { o.batteryDetailFields = 14; },
         "AT*EBCA=1\r", "\r\nOK\r\n\r\n*EBCA: 97,98,97,98,1,421,3500,1200,0,0,0,0,28,31\r\n"},
        {"ClockZone", [](sim::PhoneOptions& o) { o.clockZone = true; }, "AT+CCLK?\r", "\r\n+CCLK: \"26/12/12,10:00:"},
        {"ClockDash", [](sim::PhoneOptions& o) { o.clockDateSeparator = '-'; }, "AT+CCLK?\r", "\r\n+CCLK: \"26-12-12,10:00:"},
        {"ClockYear", [](sim::PhoneOptions& o) { o.clockFourDigitYear = true; }, "AT+CCLK?\r", "\r\n+CCLK: \"2026/12/12,10:00:"},
        {"ClockRefusal21", [](sim::PhoneOptions& o) { o.clockZoneRefusal = 21; }, "AT+CCLK=\"26/12/12,10:00:00+32\"\r",
         "\r\n+CME ERROR: 21\r\n"},
        {"Csdf", [](sim::PhoneOptions& o) { o.answersCsdf = true; }, "AT+CSDF?\r", "\r\n+CSDF: 1,1\r\n\r\nOK"},
    };
    for (const auto& c : cases) {
        // Options are reset so that one case's change does not carry into the next.
        options = sim::PhoneOptions{};
        c.set(options);
        auto at = Make();
        Run(*at, "ATE0\rAT+CMEE=1\r");
        if (std::string(c.input).starts_with("AT+CCLK?")) {
            // The clock cases set the date format and a known clock first, so the date and hour of
            // the answer are fixed; only the part up to the minutes is compared.
            Run(*at, "AT+CSDF=1,1\r");
            SystemTime t;
            t.wYear = 2026, t.wMonth = 12, t.wDay = 12, t.wHour = 10;
            state.SetClock(t);
        }
        // On failure the message feeds the input once more to show the answer.
        EXPECT_TRUE(Run(*at, c.input).starts_with(c.expectedStart)) << c.name << ": " << Run(*at, c.input);
    }
}

TEST_F(AtInterpreterTest, BadMessageBodiesAreRefused)
{
    auto at = Make();
    Run(*at, "ATE0\rAT+CMEE=1\r");
    // Each body fails against a length given to AT+CMGS: 15 for a 16-byte TPDU, an odd number of
    // hex digits, letters that are not hex, and 5000 digits. All four answer the same error.
    struct Case {
        const char* name;
        std::string command;
        std::string body;
    } cases[] = {
        {"wrong length", "AT+CMGS=15\r", "079168310810000511000B818110325476F80000AA024121\x1A"},
        {"odd digits", "AT+CMGS=16\r", "079168310810000511000B818110325476F80000AA02412\x1A"},
        {"not hex", "AT+CMGS=16\r", "079168310810000511000B818110325476F80000AA0241ZZ\x1A"},
        {"too long", "AT+CMGS=16\r", std::string(5000, '0') + "\x1A"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Run(*at, c.command), "\r\n> ") << c.name;
        EXPECT_EQ(Run(*at, c.body), "\r\n+CMS ERROR: 304\r\n") << c.name;
    }
    ASSERT_EQ(Run(*at, "AT+CMGS=16\r"), "\r\n> ");
    EXPECT_EQ(Run(*at, "0791\x1B"), "\r\nOK\r\n"); // escape abandons the message
    // Nothing was stored as sent, and the next command is read normally.
    EXPECT_TRUE(state.Sent().empty());
    EXPECT_EQ(Run(*at, "AT\r"), "\r\nOK\r\n");
}

TEST_F(AtInterpreterTest, ClockIsSetAndReadInTheYearFormat)
{
    options.clockZone = true;
    options.answersCsdf = true;
    auto at = Make();
    Run(*at, "ATE0\r");
    // With the zone option the clock takes a -08 suffix, and the settings record a time zone of
    // -8.
    EXPECT_EQ(Run(*at, "AT+CCLK=\"04/01/02,03:04:05-08\"\r"), "\r\nOK\r\n");
    EXPECT_TRUE(Run(*at, "AT+CCLK?\r").starts_with("\r\n+CCLK: \"04/01/02,03:04:0"));
    EXPECT_EQ(state.Settings().timeZone, -8);
    // A second date format argument of 2 switches the clock to four-digit years for both setting
    // and reading.
    EXPECT_EQ(Run(*at, "AT+CSDF=1,2\r"), "\r\nOK\r\n");
    EXPECT_EQ(Run(*at, "AT+CCLK=\"2026/12/12,22:10:00+32\"\r"), "\r\nOK\r\n");
    EXPECT_TRUE(Run(*at, "AT+CCLK?\r").starts_with("\r\n+CCLK: \"2026/12/12,22:10:"));
    // With extended errors off, a month of 13 is refused with a plain ERROR.
    EXPECT_EQ(Run(*at, "AT+CCLK=\"26/13/12,22:10:00+32\"\r"), "\r\nERROR\r\n");
}

TEST_F(AtInterpreterTest, OptionsNameCommandsThatFailAndStoragesThatAreMissing)
{
    // Command names match regardless of case, so *eobex refuses AT*EOBEX, and no switch to OBEX is
    // left pending.
    options.errorCommands = {"+CBC", "*eobex"};
    options.unsupportedStorages = {"SM"};
    auto at = Make();
    Run(*at, "ATE0\r");
    EXPECT_EQ(Run(*at, "AT+CBC\r"), "\r\nERROR\r\n");
    EXPECT_EQ(Run(*at, "AT*EOBEX\r"), "\r\nERROR\r\n");
    EXPECT_FALSE(at->TakeObexSwitch());
    // A missing storage can still be selected, but it reports 0 used and 0 total, and listing it
    // finds nothing.
    EXPECT_EQ(Run(*at, "AT+CPMS=\"SM\",\"SM\"\r"), "\r\n+CPMS: 0,0,0,0,0,0\r\n\r\nOK\r\n");
    EXPECT_EQ(Run(*at, "AT+CPMS?\r"), "\r\n+CPMS: \"SM\",0,0,\"SM\",0,0,\"SM\",0,0\r\n\r\nOK\r\n");
    EXPECT_EQ(Run(*at, "AT+CMGL=4\r"), "\r\nOK\r\n");
}

TEST_F(AtInterpreterTest, RequestLogKeepsTheBytesOfEachLine)
{
    auto at = Make();
    Run(*at, "ATE0\rAT+CPMS=\"ME\",\"ME\"\r");
    // There is one entry for each line fed: the ATE0 line and the storage command.
    ASSERT_EQ(log.Entries().size(), 2u);
    EXPECT_EQ(log.Entries()[1].bytes, "AT+CPMS=\"ME\",\"ME\"\r");
    // The summary is the line without its carriage return.
    EXPECT_EQ(log.Entries()[1].summary, "AT+CPMS=\"ME\",\"ME\"");
}

TEST(AtCommandParser, SplitsBasicAndExtendedCommands)
{
    std::vector<sim::AtCommand> cmds;
    // E, V and S take a one-letter name with the rest as args. Extended names run to the next
    // semicolon, and a suffix of =, ? or =? gives the Set, Read or Test form.
    ASSERT_TRUE(sim::ParseAtCommands("E0V1+CMGF=0;+CPMS?;*EOBEX=?;S0=0", cmds));
    ASSERT_EQ(cmds.size(), 6u);
    EXPECT_EQ(cmds[0].name, "E");
    EXPECT_EQ(cmds[0].args, "0");
    EXPECT_EQ(cmds[2].name, "+CMGF");
    EXPECT_EQ(cmds[2].form, sim::AtCommand::Form::Set);
    EXPECT_EQ(cmds[3].form, sim::AtCommand::Form::Read);
    EXPECT_EQ(cmds[4].form, sim::AtCommand::Form::Test);
    EXPECT_EQ(cmds[5].name, "S");
    EXPECT_FALSE(sim::ParseAtCommands("+CSCA=\"+86", cmds)); // an open quote
    // A command that starts with an unknown character also fails.
    EXPECT_FALSE(sim::ParseAtCommands("#X", cmds));
}

} // namespace
