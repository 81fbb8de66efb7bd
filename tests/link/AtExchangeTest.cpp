// The AT exchange of the channel against a scripted phone on a socket pair.
#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>

#include "ScriptedPhone.h"
#include "WaitFor.h"
#include "host/LastError.h"
#include "host/Log.h"
#include "link/LinkErrors.h"
#include "link/PhoneError.h"
#include "link/PhoneLink.h"
#include "link/SerialPort.h"
#include "host/Traffic.h"

namespace {

struct SendAtCase {
    const char* name;
    const char* expected;     // token, null for "OK"
    ScriptReply reply;
    bool result;
    uint32_t lastError;       // checked when result is false and this is not 0
    const char* responseHas;  // a text the collected response must hold, or null
};

class SendAtTest : public ::testing::TestWithParam<SendAtCase> {};

TEST_P(SendAtTest, EndsAsTheTokensSay)
{
    const SendAtCase& c = GetParam();
    StreamPair pair;
    ScriptedPhone phone(pair.phone, [&](const std::string&) { return c.reply; });
    CSerialPort port(pair.pc);
    SetLastError(0);
    // A generous time-out: the cases that end at once must not wait for it; the silent one uses less.
    const int timeout = c.reply.chunks.empty() ? 100 : 20000;
    EXPECT_EQ(port.SendAt("AT+TEST\r", c.expected, timeout), c.result);
    if (!c.result && c.lastError) {
        EXPECT_EQ(GetLastError(), c.lastError);
    }
    if (c.responseHas) {
        EXPECT_NE(port.ResponseText().find(c.responseHas), std::string::npos);
    }
}

const SendAtCase kSendAtCases[] = {
    {"Ok", nullptr, AtOk(), true, 0, "OK"},
    {"TokenSplitOverTwoReads", nullptr, ScriptReply::Split({"\r\nO", "K\r\n"}, 30), true, 0, "OK"},
    {"OneByteAtATime", nullptr, ScriptReply::Split({"\r", "\n", "+", "X", "\r", "\n", "O", "K"}, 5), true, 0, "+X"},
    {"Error", nullptr, ScriptReply("\r\nERROR\r\n"), false, 0, nullptr},
    {"ExtendedErrorEndsAtOnce", nullptr, ScriptReply("\r\n+CME ERROR: 10\r\n"), false, 0, "+CME ERROR: 10"},
    {"PromptWithoutOk", ">", ScriptReply("\r\n> "), true, 0, ">"},
    {"ConnectWithoutOk", "CONNECT", ScriptReply("\r\nCONNECT\r\n"), true, 0, nullptr},
    {"TokenWinsOverError", "CONNECT", ScriptReply("\r\nERROR CONNECT\r\n"), true, 0, nullptr},
    {"KeepsWaitingAfterALine", nullptr, ScriptReply::Split({"\r\n+CBC: 0,80\r\n", "\r\nOK\r\n"}, 30), true, 0,
     "+CBC: 0,80"},
    {"SilentPhoneTimesOut", nullptr, ScriptReply::Silent(), false, kErrorTimeout, nullptr},
    {"ResponseBeyondTheBuffer", nullptr, ScriptReply(std::string(60000, 'x') + "\r\nOK\r\n"), false,
     kErrorInsufficientBuffer, nullptr},
    {"ResponseFillingTheBufferExactly", nullptr, ScriptReply(std::string(kResponseBufferSize - 3, 'x') + "OK"), true,
     0, nullptr},
    {"ResponseOneByteTooLong", nullptr, ScriptReply(std::string(kResponseBufferSize - 2, 'x') + "OK"), false,
     kErrorInsufficientBuffer, nullptr},
};

INSTANTIATE_TEST_SUITE_P(AtExchange, SendAtTest, ::testing::ValuesIn(kSendAtCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An answer given more room than the common buffer (the message listing) grows the buffer up to
// its bound and no further; the next common answer is held to the common buffer again.
struct LongAnswerCase {
    const char* name;
    size_t length; // bytes of filler before "OK"
    bool closed;   // the answer ends in "OK"; else the phone sends the filler and never stops
    bool result;
};

class LongAnswerTest : public ::testing::TestWithParam<LongAnswerCase> {};

TEST_P(LongAnswerTest, GrowsToTheBoundAndNoFurther)
{
    const LongAnswerCase& c = GetParam();
    StreamPair pair;
    std::string answer(c.length, 'x');
    if (c.closed) answer += "OK";
    ScriptedPhone phone(pair.phone, [&](const std::string& line) {
        if (line == "AT+CMGL=4\r") return ScriptReply(answer);
        return line == "AT+BIG\r" ? ScriptReply(std::string(kResponseBufferSize, 'x') + "OK") : AtOk();
    });
    CSerialPort port(pair.pc);
    SetLastError(0);
    EXPECT_EQ(port.SendAt("AT+CMGL=4\r", "OK", 20000, kListingBufferLimit), c.result);
    if (c.result) {
        EXPECT_EQ(port.ResponseText().size(), answer.size());
    } else {
        EXPECT_EQ(GetLastError(), kErrorInsufficientBuffer);
        EXPECT_EQ(port.ResponseText().size(), kListingBufferLimit - 1);
    }
    if (!c.result) return; // the line may still carry the rest of the answer
    ASSERT_TRUE(port.SendAt("AT\r", "OK", 20000));
    EXPECT_EQ(port.ResponseText(), "\r\nOK\r\n");
    EXPECT_FALSE(port.SendAt("AT+BIG\r", "OK", 20000));
    EXPECT_EQ(GetLastError(), kErrorInsufficientBuffer);
}

const LongAnswerCase kLongAnswerCases[] = {
    {"TwiceTheCommonBuffer", 2 * kResponseBufferSize, true, true},
    {"FillingTheBoundExactly", kListingBufferLimit - 3, true, true},
    {"OneByteTooLong", kListingBufferLimit - 2, true, false},
    {"PhoneThatNeverStops", kListingBufferLimit + 100000, false, false},
};

INSTANTIATE_TEST_SUITE_P(AtExchange, LongAnswerTest, ::testing::ValuesIn(kLongAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A channel whose last response is a given text (the phone answers whatever it is asked with it).
class ResponseFixture : public ::testing::Test {
protected:
    std::unique_ptr<ScriptedPhone> phone;
    std::unique_ptr<CSerialPort> port;
    void Answer(const std::string& text)
    {
        StreamPair pair;
        phone = std::make_unique<ScriptedPhone>(pair.phone, [text](const std::string&) { return ScriptReply(text); });
        port = std::make_unique<CSerialPort>(pair.pc);
        ASSERT_TRUE(port->SendAt("AT\r", "OK", 5000));
    }
};

TEST_F(ResponseFixture, NextResponseLineTakesTheValueAfterThePrefix)
{
    Answer("\r\n+CBC: 0,80\r\n\r\nOK\r\n");
    std::string line;
    ASSERT_TRUE(port->NextResponseLine("+CBC:", line));
    EXPECT_EQ(line, "0,80");
    ASSERT_TRUE(port->NextResponseLine(nullptr, line));
    EXPECT_EQ(line, ""); // the cursor stood on the empty line before OK
    ASSERT_TRUE(port->NextResponseLine(nullptr, line));
    EXPECT_EQ(line, "OK");
}

TEST_F(ResponseFixture, NextResponseLineWalksRepeatedLinesAndFailsAfterTheLast)
{
    Answer("\r\n+CMGL: 1,1\r\nAA\r\n+CMGL: 2,0\r\nBB\r\n\r\nOK\r\n");
    std::string line;
    ASSERT_TRUE(port->NextResponseLine("+CMGL:", line));
    EXPECT_EQ(line, "1,1");
    ASSERT_TRUE(port->NextResponseLine("+CMGL:", line));
    EXPECT_EQ(line, "2,0");
    EXPECT_FALSE(port->NextResponseLine("+CMGL:", line));
    EXPECT_EQ(line, "");
    EXPECT_FALSE(port->NextResponseLine("+CMGL:", line));
}

TEST_F(ResponseFixture, LastLineWithoutSeparatorIsReturnedAndTheCursorEnds)
{
    Answer("\r\nA\r\n  tail OK ");
    std::string line;
    ASSERT_TRUE(port->NextResponseLine("A", line));
    EXPECT_EQ(line, "");
    ASSERT_TRUE(port->NextResponseLine(nullptr, line));
    EXPECT_EQ(line, "tail OK");
    ASSERT_TRUE(port->NextResponseLine(nullptr, line)); // at the end: an empty line
    EXPECT_EQ(line, "");
}

TEST(QueryAtLine, TakesTheSecondLine)
{
    StreamPair pair;
    ScriptedPhone phone(pair.phone, [](const std::string&) { return AtAnswer("12345"); });
    CSerialPort port(pair.pc);
    std::string value;
    ASSERT_TRUE(port.QueryAtLine("AT+CIMI\r", value));
    EXPECT_EQ(value, "12345");
    EXPECT_EQ(phone.AtLines(), std::vector<std::string>{"AT+CIMI\r"});
}

TEST(SendAtFormat, FormatsTheCommand)
{
    StreamPair pair;
    ScriptedPhone phone(pair.phone, [](const std::string&) { return AtOk(); });
    CSerialPort port(pair.pc);
    ASSERT_TRUE(port.SendAtFormat("AT+CPMS=\"%s\",\"%s\"\r", nullptr, "SM", "SM"));
    EXPECT_EQ(phone.AtLines(), std::vector<std::string>{"AT+CPMS=\"SM\",\"SM\"\r"});
}

TEST(ReadStream, PartOfAWaitAllReadThenSilenceTimesOut)
{
    StreamPair pair;
    ScriptedPhone phone(pair.phone, [](const std::string&) { return ScriptReply("abc"); });
    CSerialPort port(pair.pc);
    ASSERT_TRUE(port.WriteObex("x\r", 2));
    // The three bytes are there before the read starts: a busy machine must not turn this into a
    // read that gets nothing.
    ASSERT_TRUE(WaitFor([&] {
        int waiting = 0;
        return ioctl(pair.pc, FIONREAD, &waiting) == 0 && waiting >= 3;
    }));
    char buffer[8];
    size_t count = 0;
    SetLastError(0);
    EXPECT_FALSE(port.ReadObex(buffer, sizeof buffer, 100, true, count));
    EXPECT_EQ(GetLastError(), kErrorTimeout);
    EXPECT_EQ(count, 3u);
}

TEST(ReadStream, ClosedLineFails)
{
    StreamPair pair;
    CSerialPort port(pair.pc);
    close(pair.phone);
    char buffer[8];
    size_t count = 0;
    EXPECT_FALSE(port.ReadObex(buffer, sizeof buffer, 1000, false, count));
    EXPECT_EQ(GetLastError(), kErrorBrokenPipe);
}

} // namespace

namespace {

// Sums what the traffic counter holds: (received, sent).
std::pair<uint32_t, uint32_t> TakeTraffic(CTrafficCounter& counter)
{
    uint32_t received = 0, sent = 0;
    for (;;) {
        const TrafficFlash f = counter.Take();
        if (f.bytes == 0) return {received, sent};
        if (f.icon != kTrafficIconSending) received += f.bytes;
        if (f.icon != kTrafficIconReceiving) sent += f.bytes;
    }
}

TEST(Traffic, EveryByteIsCounted)
{
    StreamPair pair;
    ScriptedPhone phone(pair.phone, [](const std::string&) { return ScriptReply::Split({"\r\nO", "K\r\n"}, 20); });
    CSerialPort port(pair.pc);
    CTrafficCounter counter;
    port.SetTrafficCounter(&counter);
    ASSERT_TRUE(port.SendAt("AT+CBC\r", nullptr, 5000));
    EXPECT_EQ(TakeTraffic(counter), std::make_pair(6u, 7u));
}

// The link hands its own counter to the channel it connects over: what the indicator of that
// link shows is that link's traffic.
TEST(Traffic, TheLinksChannelCountsIntoTheLink)
{
    StreamPair pair;
    ScriptedPhone phone(pair.phone, [](const std::string&) { return ScriptReply::Split({"\r\nOK\r\n"}, 0); });
    CPhoneLink link;
    ASSERT_TRUE(link.Connect(std::make_unique<CSerialPort>(pair.pc)));
    const auto [received, sent] = TakeTraffic(link.Traffic());
    EXPECT_GT(received, 0u);
    EXPECT_GE(sent, 3u); // at least the probe's "AT\r"
    link.Disconnect();
}

} // namespace

namespace {
// The phone's error report kept from a refused request, and named in the log.
struct RefusalCase {
    const char* answer;
    PhoneError::Kind kind;
    int code;
    const char* logged; // the log line, after "phone refused AT+TEST: "
};

const RefusalCase kRefusals[] = {
    {"\r\nERROR\r\n", PhoneError::kPlain, -1, "ERROR"},
    {"\r\n+CME ERROR: 14\r\n", PhoneError::kEquipment, 14, "+CME ERROR: 14 (SIM busy)"},
    {"\r\n+CME ERROR: 20\r\n", PhoneError::kEquipment, 20, "+CME ERROR: 20 (memory full)"},
    {"\r\n+CME ERROR:21\r\n", PhoneError::kEquipment, 21, "+CME ERROR: 21 (invalid index)"},
    {"\r\n+CMS ERROR: 322\r\n", PhoneError::kMessaging, 322, "+CMS ERROR: 322 (memory full)"},
    {"\r\n+CMS ERROR: 332\r\n", PhoneError::kMessaging, 332, "+CMS ERROR: 332 (network timeout)"},
    {"\r\n+CMS ERROR: 42\r\n", PhoneError::kMessaging, 42, "+CMS ERROR: 42 (no common name)"},
    {"\r\n+CME ERROR: SIM busy\r\n", PhoneError::kEquipment, -1, "+CME ERROR"}, // verbose mode: no number
    {"\r\n+CME ERROR: 123456789\r\n", PhoneError::kEquipment, 1234, "+CME ERROR: 1234 (no common name)"},
};

TEST(PhoneRefusal, KeepsTheCodeSetsTheLastErrorAndLogsTheReason)
{
    std::vector<std::string> log;
    auto previous = SetLogSink([&](const std::string& line) { log.push_back(line); });
    for (const RefusalCase& c : kRefusals) {
        SCOPED_TRACE(c.answer);
        log.clear();
        StreamPair pair;
        ScriptedPhone phone(pair.phone, [&](const std::string&) { return ScriptReply(c.answer); });
        CSerialPort port(pair.pc);
        SetLastError(0);
        EXPECT_FALSE(port.SendAt("AT+TEST\r", "OK", 20000));
        EXPECT_EQ(GetLastError(), kErrorPhoneRefused);
        EXPECT_EQ(port.LastPhoneError().kind, c.kind);
        EXPECT_EQ(port.LastPhoneError().code, c.code);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], std::string("phone refused AT+TEST: ") + c.logged);
    }
    SetLogSink(previous);
}

TEST(PhoneRefusal, ASuccessLeavesNoRefusal)
{
    StreamPair pair;
    ScriptedPhone phone(pair.phone, [](const std::string&) { return AtOk(); });
    CSerialPort port(pair.pc);
    EXPECT_TRUE(port.SendAt("AT\r", "OK", 20000));
    EXPECT_EQ(port.LastPhoneError().kind, PhoneError::kNone);
    EXPECT_EQ(PhoneError::Find("\r\nOK\r\n").kind, PhoneError::kNone);
    EXPECT_EQ(PhoneError::Find("+CME ERROR: 3").Reason(), std::string("operation not allowed"));
    EXPECT_EQ(PhoneError::Find("ERROR").Reason(), nullptr);
}
} // namespace
