// The answer parsers and command texts of the AT services, and the IrCOMM parameter walk.
#include <gtest/gtest.h>

#include "link/AtAnswers.h"
#include "link/IrdaSocket.h"

namespace {

// A quoted clock answer, whether it must parse, and the year and zone it must give.
struct ClockCase {
    const char* line;
    bool ok;
    uint16_t year;
    int zone;
};

TEST(ParseClock, Cases)
{
    // A two-digit year is read as 20xx, so "99" gives 2099. The zone is the signed decimal after
    // the seconds, kept as given, so 32 stays 32, and a missing zone gives 0. Both date separators
    // must be the same, either "/" or "-".
    const ClockCase cases[] = {
        {"\"04/05/06,12:34:56+00\"", true, 2004, 0},
        {"\"04/05/06,12:34:56-08\"", true, 2004, -8},
        {"\"04/05/06,12:34:56+32\"", true, 2004, 32}, // quarter hours, decimal
        {"\"99/12/31,23:59:59+08\"", true, 2099, 8},
        {"\"2004/05/06,12:34:56+04\"", true, 2004, 4},
        // phones without time zones, "-" for "/", four-digit years
        {"\"04/05/06,12:34:56\"", true, 2004, 0},
        {"\"04-05-06,12:34:56\"", true, 2004, 0},
        {"\"2004-05-06,12:34:56+32\"", true, 2004, 32},
        {"\"04/05-06,12:34:56\"", false, 0, 0}, // separators that differ
        {"\"04/05/06,12:34\"", false, 0, 0},
        {"04/05/06,12:34:56+00", false, 0, 0}, // no opening quote
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        SystemTime t;
        // Starting at 99 shows that a parse without a zone writes 0 itself rather than leaving the
        // value alone.
        int zone = 99;
        EXPECT_EQ(ParseClock(c.line, t, zone), c.ok) << c.line;
        if (!c.ok) continue;
        EXPECT_EQ(t.wYear, c.year) << c.line;
        EXPECT_EQ(zone, c.zone) << c.line;
        // The weekday and milliseconds are not in the answer and must come back as 0.
        EXPECT_EQ(t.wDayOfWeek, 0);
        EXPECT_EQ(t.wMilliseconds, 0);
    }
}

TEST(ClockCommand, YearFormatAndZoneSign)
{
    SystemTime t;
    t.wYear = 2004;
    t.wMonth = 5;
    t.wDay = 6;
    t.wHour = 7;
    t.wMinute = 8;
    t.wSecond = 9;
    // The second argument picks the year form: 1 writes two digits, while 2 and 0 write four. The
    // zone is written as a sign and two digits, and a final false leaves it out.
    EXPECT_EQ(ClockCommand(t, 1, -8), "AT+CCLK=\"04/05/06,07:08:09-08\"\r");
    EXPECT_EQ(ClockCommand(t, 2, 0), "AT+CCLK=\"2004/05/06,07:08:09+00\"\r");
    EXPECT_EQ(ClockCommand(t, 0, 32), "AT+CCLK=\"2004/05/06,07:08:09+32\"\r");
    EXPECT_EQ(ClockCommand(t, 1, 32, false), "AT+CCLK=\"04/05/06,07:08:09\"\r");
}

// A space may follow the comma but not precede it. The storage parse needs a quoted name of at
// most 39 characters before the numbers. The service centre gets a "+" in front, needs its type
// after the comma, and is refused at 128 digits.
TEST(ParseAnswers, PairsStorageAndServiceCentre)
{
    uint32_t a = 0, b = 0;
    EXPECT_TRUE(ParseUnsignedPair("0, 80", a, b));
    EXPECT_EQ(b, 80u);
    EXPECT_FALSE(ParseUnsignedPair("0 ,80", a, b));
    EXPECT_FALSE(ParseUnsignedPair("5", a, b));
    EXPECT_FALSE(ParseUnsignedPair("x,1", a, b));
    EXPECT_TRUE(ParseStorageUse("\"ME\",5,100,\"ME\",5,100", a, b));
    EXPECT_EQ(a, 5u);
    EXPECT_EQ(b, 100u);
    EXPECT_FALSE(ParseStorageUse(",5,100", a, b)); // no storage name
    EXPECT_FALSE(ParseStorageUse(std::string(40, 'M') + ",5,100", a, b)); // name over 39 characters
    std::string n;
    EXPECT_TRUE(ParseServiceCentre("\"13800\",129", n));
    EXPECT_EQ(n, "+13800");
    EXPECT_FALSE(ParseServiceCentre("\"13800\"", n));
    EXPECT_FALSE(ParseServiceCentre("\"" + std::string(128, '1') + "\",145", n));
}

// The first byte is the service-centre length, and the TPDU is what follows it: 24 - 1 - 7 = 16,
// and 24 - 1 - 0 = 23. A length of 23 leaves 24 - 1 - 23 = 0 bytes and is refused.
TEST(TpduLength, ServiceCentrePartIsLeftOut)
{
    std::vector<uint8_t> pdu(24, 0);
    pdu[0] = 7;
    unsigned length = 0;
    ASSERT_TRUE(TpduLength(pdu.data(), pdu.size(), length));
    EXPECT_EQ(length, 16u);
    pdu[0] = 23;
    EXPECT_FALSE(TpduLength(pdu.data(), pdu.size(), length));
    pdu[0] = 0; // an empty service centre
    ASSERT_TRUE(TpduLength(pdu.data(), pdu.size(), length));
    EXPECT_EQ(length, 23u);
}

// Each byte becomes two upper-case hex digits, and Ctrl-Z (0x1A) ends the text.
TEST(PduText, UpperCaseHexThenCtrlZ)
{
    const uint8_t pdu[] = {0x07, 0xAB, 0x0f};
    EXPECT_EQ(PduText(pdu, sizeof pdu), "07AB0F\x1A");
}

struct NineWireCase {
    const char* name;
    std::string parameters;
    bool nineWire;
};

// Each parameter is read as a type byte, a length byte and that many value bytes. A triple cut
// short, or a length running past the end, makes the result false.
TEST(OffersNineWire, WalksTheTriples)
{
    const NineWireCase cases[] = {
        {"service type first", std::string("\x00\x01\x04\x01\x01\x01", 6), true},
        {"service type second", std::string("\x01\x01\x01\x00\x01\x06", 6), true},
        {"three-wire only", std::string("\x00\x01\x02\x01\x01\x01", 6), false},
        {"nine-wire bit in another triple", std::string("\x01\x01\x04", 3), false},
        {"triple cut after its length", std::string("\x01\x01\x01\x00\x01", 5), false},
        {"length past the end", std::string("\x01\xFF\x00\x00\x01\x04", 6), false},
        {"empty service type", std::string("\x00\x00\x04\x01", 4), false},
        {"empty", std::string(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(OffersNineWire(c.parameters), c.nineWire) << c.name;
}

} // namespace
