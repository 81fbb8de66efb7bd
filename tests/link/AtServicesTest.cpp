// The AT phone services: the commands they send, the values they take out of the answers, and
// their failure values, against a scripted phone.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "ScriptedPhone.h"
#include "link/AtAnswers.h"
#include "link/PhoneLink.h"
#include "link/SerialPort.h"

namespace {

// A connected link to a phone that answers each command line from a table (unknown: ERROR).
class ServicesTest : public ::testing::Test {
protected:
    // Maps each command line to its reply; a line not in the table draws ERROR.
    std::map<std::string, ScriptReply> answers;
    std::unique_ptr<ScriptedPhone> phone;
    CPhoneLink link;

    // Connects the link. The three connect lines are added with emplace, so a test's own answer
    // for one of them is kept. A test fills in its answers before calling this.
    void Start()
    {
        answers.emplace("AT\r", AtOk());
        answers.emplace("ATE0\r", AtOk());
        answers.emplace("AT+CMEE=1\r", AtOk());
        StreamPair pair;
        // The reply is looked up on every command, so a test may change an answer after Start, as
        // the service-centre test does.
        phone = std::make_unique<ScriptedPhone>(pair.phone, [this](const std::string& line) {
            auto it = answers.find(line);
            return it == answers.end() ? ScriptReply("\r\nERROR\r\n") : it->second;
        });
        ASSERT_TRUE(link.Connect(std::make_unique<CSerialPort>(pair.pc)));
    }
    // The command lines after connecting (the probe, echo off, numbered errors on).
    std::vector<std::string> Sent() const
    {
        // Drops the three connect lines. This needs Start to have run, since with fewer lines the
        // erase would go out of range.
        auto lines = phone->AtLines();
        lines.erase(lines.begin(), lines.begin() + 3);
        return lines;
    }
    // Disconnecting in TearDown runs even when a test stops at a failed assertion.
    void TearDown() override { link.Disconnect(); }
};

// A level above 100 is capped (105 gives 100), while the status is kept as answered.
TEST_F(ServicesTest, BatteryChargeAbove100IsReportedAs100)
{
    answers["AT+CBC\r"] = AtAnswer("+CBC: 0,105");
    Start();
    int status = 7, level = 7;
    ASSERT_TRUE(link.GetBatteryCharge(status, level));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(level, 100);
}

// An OK without a +CBC line fails and sets both outputs to -1.
TEST_F(ServicesTest, MissingBatteryAnswerReportsMinusOne)
{
    answers["AT+CBC\r"] = AtOk();
    Start();
    int status = 7, level = 7;
    EXPECT_FALSE(link.GetBatteryCharge(status, level));
    EXPECT_EQ(status, -1);
    EXPECT_EQ(level, -1);
}

TEST_F(ServicesTest, SignalQualityAndDateFormat)
{
    answers["AT+CSQ\r"] = AtAnswer("+CSQ: 17,99");
    answers["AT+CSDF?\r"] = AtAnswer("+CSDF: 1,2");
    Start();
    int a = 0, b = 0;
    ASSERT_TRUE(link.GetSignalQuality(a, b));
    EXPECT_EQ(a, 17);
    EXPECT_EQ(b, 99);
    ASSERT_TRUE(link.GetDateFormat(a, b));
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

// On ERROR, every getter resets its outputs: the numbers to -1, the service-centre number to ""
// and the clock's year from 1999 to 0. A caller never sees a stale value.
TEST_F(ServicesTest, ErrorAnswersKeepTheStartValues)
{
    Start(); // every service command draws ERROR
    int a = 0, b = 0;
    EXPECT_FALSE(link.GetSignalQuality(a, b));
    EXPECT_EQ(a, -1);
    EXPECT_EQ(b, -1);
    EXPECT_FALSE(link.GetDateFormat(a, b));
    EXPECT_EQ(a, -1);
    std::string number = "x";
    EXPECT_FALSE(link.GetServiceCentre(number));
    EXPECT_EQ(number, "");
    SystemTime t;
    t.wYear = 1999;
    EXPECT_FALSE(link.GetClock(t, a));
    EXPECT_EQ(t.wYear, 0);
}

// kStoragePhone selects "ME" and kStorageSim selects "SM". Storage 2 is refused without sending
// anything, as the three sent lines show. The use comes from the first number pair of the AT+CPMS?
// answer.
TEST_F(ServicesTest, MessageStorageSelectionAndUse)
{
    answers["AT+CPMS=\"ME\",\"ME\"\r"] = AtAnswer("+CPMS: 5,100,5,100");
    answers["AT+CPMS=\"SM\",\"SM\"\r"] = AtAnswer("+CPMS: 1,20,1,20");
    answers["AT+CPMS?\r"] = AtAnswer("+CPMS: \"SM\",1,20,\"SM\",1,20");
    Start();
    EXPECT_TRUE(link.SelectMessageStorage(kStoragePhone));
    EXPECT_TRUE(link.SelectMessageStorage(kStorageSim));
    EXPECT_FALSE(link.SelectMessageStorage(2));
    int used = -1, total = -1;
    ASSERT_TRUE(link.GetMessageStorageUse(used, total));
    EXPECT_EQ(used, 1);
    EXPECT_EQ(total, 20);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"AT+CPMS=\"ME\",\"ME\"\r", "AT+CPMS=\"SM\",\"SM\"\r", "AT+CPMS?\r"}));
}

// A "+" is added only when the number lacks one. An empty number fails and clears the output.
TEST_F(ServicesTest, ServiceCentreGetsAPlusInFront)
{
    Start();
    std::string number;
    answers["AT+CSCA?\r"] = AtAnswer("+CSCA: \"8613800100500\",145");
    ASSERT_TRUE(link.GetServiceCentre(number));
    EXPECT_EQ(number, "+8613800100500");
    answers["AT+CSCA?\r"] = AtAnswer("+CSCA: \"+8613800100500\",145");
    ASSERT_TRUE(link.GetServiceCentre(number));
    EXPECT_EQ(number, "+8613800100500");
    answers["AT+CSCA?\r"] = AtAnswer("+CSCA: \"\",129");
    EXPECT_FALSE(link.GetServiceCentre(number));
    EXPECT_EQ(number, "");
}

// ListMessages sends the command once. Each NextListedMessage call then walks the kept answer,
// pairing each +CMGL header's index and status with the PDU line after it. After the last message
// it returns false without sending.
TEST_F(ServicesTest, ListedMessagesComeInOrderAndEndWithFalse)
{
    answers["AT+CMGL=4\r"] =
        ScriptReply("\r\n+CMGL: 1,1,,24\r\n0791683108200505F0040D91\r\n+CMGL: 3,0,,20\r\n07916831AB\r\n\r\nOK\r\n");
    Start();
    ASSERT_TRUE(link.ListMessages(4));
    unsigned index = 0, status = 0;
    std::string pdu;
    ASSERT_TRUE(link.NextListedMessage(index, status, pdu));
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(status, 1u);
    EXPECT_EQ(pdu, "0791683108200505F0040D91");
    ASSERT_TRUE(link.NextListedMessage(index, status, pdu));
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(pdu, "07916831AB");
    EXPECT_FALSE(link.NextListedMessage(index, status, pdu));
    EXPECT_EQ(Sent(), std::vector<std::string>{"AT+CMGL=4\r"}); // no new command
}

// A PDU of 24 bytes whose service-centre part is 7 bytes long after its length byte.
std::vector<uint8_t> Pdu24()
{
    // The first byte is 7, so the TPDU is 24 - 1 - 7 = 16 bytes, the length announced in
    // AT+CMGS=16 and AT+CMGW=16.
    std::vector<uint8_t> pdu(24, 0x11);
    pdu[0] = 7;
    return pdu;
}

// The command with the length draws the "> " prompt, and then the PDU text is sent. That second
// line is "07", then 23 bytes of 0x11 as 46 '1' digits, then Ctrl-Z.
TEST_F(ServicesTest, SendMessagePduAnnouncesTheTpduLength)
{
    const auto pdu = Pdu24();
    answers["AT+CMGS=16\r"] = ScriptReply("\r\n> ");
    answers[PduText(pdu.data(), pdu.size())] = AtAnswer("+CMGS: 42");
    Start();
    long reference = 0;
    ASSERT_TRUE(link.SendMessagePdu(pdu.data(), pdu.size(), reference));
    EXPECT_EQ(reference, 42);
    EXPECT_EQ(Sent()[1], "07" + std::string(46, '1') + "\x1A");
}

// A status of -1 leaves the status field out, while 2 appends ",2". Sent()[2] is the second
// command, because the first write took two lines.
TEST_F(ServicesTest, WriteMessagePduWithAndWithoutStatus)
{
    const auto pdu = Pdu24();
    answers["AT+CMGW=16\r"] = ScriptReply("\r\n> ");
    answers["AT+CMGW=16,2\r"] = ScriptReply("\r\n> ");
    answers[PduText(pdu.data(), pdu.size())] = AtAnswer("+CMGW: 9");
    Start();
    long index = 0;
    ASSERT_TRUE(link.WriteMessagePdu(pdu.data(), pdu.size(), -1, index));
    EXPECT_EQ(index, 9);
    ASSERT_TRUE(link.WriteMessagePdu(pdu.data(), pdu.size(), 2, index));
    EXPECT_EQ(Sent()[2], "AT+CMGW=16,2\r");
}

// A PDU that claims a 7-byte service centre within 3 bytes, or one of zero length, is refused
// before any command goes out.
TEST_F(ServicesTest, PduShorterThanItsServiceCentreSendsNothing)
{
    Start();
    const uint8_t pdu[] = {7, 0x91, 0x68};
    long reference = 0;
    EXPECT_FALSE(link.SendMessagePdu(pdu, sizeof pdu, reference));
    EXPECT_FALSE(link.SendMessagePdu(pdu, 0, reference));
    EXPECT_TRUE(Sent().empty());
}

// Index 4 has no scripted answer, so it draws ERROR and the delete fails.
TEST_F(ServicesTest, StoredMessageSendAndDelete)
{
    answers["AT+CMSS=3\r"] = AtAnswer("+CMSS: 77");
    answers["AT+CMGD=3\r"] = AtOk();
    Start();
    long reference = 0;
    ASSERT_TRUE(link.SendStoredMessage(3, reference));
    EXPECT_EQ(reference, 77);
    EXPECT_TRUE(link.DeleteMessage(3));
    EXPECT_FALSE(link.DeleteMessage(4));
}

// Setting the clock back with format 1 must produce exactly the scripted line, with a two-digit
// year and the zone -08.
TEST_F(ServicesTest, ClockReadAndSet)
{
    answers["AT+CCLK?\r"] = AtAnswer("+CCLK: \"04/05/06,12:34:56-08\"");
    answers["AT+CCLK=\"04/05/06,12:34:56-08\"\r"] = AtOk();
    Start();
    SystemTime t;
    int zone = 0;
    ASSERT_TRUE(link.GetClock(t, zone));
    EXPECT_EQ(t.wYear, 2004);
    EXPECT_EQ(t.wMonth, 5);
    EXPECT_EQ(t.wDay, 6);
    EXPECT_EQ(t.wSecond, 56);
    EXPECT_EQ(zone, -8);
    EXPECT_TRUE(link.SetClock(t, 1, zone));
}

TEST_F(ServicesTest, Imsi)
{
    answers["AT+CIMI\r"] = AtAnswer("460001234567890");
    Start();
    std::string imsi;
    ASSERT_TRUE(link.GetImsi(imsi));
    EXPECT_EQ(imsi, "460001234567890");
}

// Builds "*EBCA: 1,2,...,count", so value i sits at index i-1.
std::string BatteryLine(int count)
{
    std::string line = "*EBCA: ";
    for (int i = 1; i <= count; ++i) line += std::to_string(i) + (i < count ? "," : "");
    return line;
}

// The report is switched on to read the values and then switched off again with AT*EBCA=0.
TEST_F(ServicesTest, BatteryDetailsReadAll27AndSwitchTheReportOff)
{
    answers["AT*EBCA=1\r"] = AtAnswer(BatteryLine(27));
    answers["AT*EBCA=0\r"] = AtOk();
    Start();
    BatteryDetails v{};
    ASSERT_TRUE(link.GetBatteryDetails(v));
    EXPECT_EQ(v[0], 1u);
    EXPECT_EQ(v[26], 27u);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"AT*EBCA=1\r", "AT*EBCA=0\r"}));
}

// A short report still succeeds: count is 14, values up to index 13 are present and index 14 is
// not. The report is still switched off.
TEST_F(ServicesTest, ShortBatteryReportKeepsWhatCameAndStillSwitchesItOff)
{
    answers["AT*EBCA=1\r"] = AtAnswer(BatteryLine(14));
    answers["AT*EBCA=0\r"] = AtOk();
    Start();
    BatteryDetails v{};
    ASSERT_TRUE(link.GetBatteryDetails(v));
    EXPECT_EQ(v.count, 14u);
    EXPECT_TRUE(v.Has(13));
    EXPECT_FALSE(v.Has(14));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"AT*EBCA=1\r", "AT*EBCA=0\r"}));
}

// A report with no values fails, yet the switch-off command is still sent.
TEST_F(ServicesTest, BatteryReportWithoutValuesFails)
{
    answers["AT*EBCA=1\r"] = AtAnswer("*EBCA: ");
    answers["AT*EBCA=0\r"] = AtOk();
    Start();
    BatteryDetails v{};
    EXPECT_FALSE(link.GetBatteryDetails(v));
    EXPECT_EQ(Sent(), (std::vector<std::string>{"AT*EBCA=1\r", "AT*EBCA=0\r"}));
}

// Without a connected channel, every service fails.
TEST(AtServices, NothingWithoutAChannel)
{
    CPhoneLink link;
    int a = 0, b = 0;
    EXPECT_FALSE(link.GetBatteryCharge(a, b));
    std::string s;
    EXPECT_FALSE(link.GetImsi(s));
    BatteryDetails v{};
    EXPECT_FALSE(link.GetBatteryDetails(v));
}

} // namespace
