// The phone's encoder and the client's decoder are written apart; each must read the other's
// alphabet: every default and extension character, alphanumeric senders, surrogate pairs and
// status reports.
#include <gtest/gtest.h>

#include "SimTestSupport.h"
#include "host/CodePage.h"
#include "messaging/SmsPdu.h"
#include "sim/SmsPduWriter.h"

using namespace simtest;

namespace {

// One fixed time stamp serves every case; only its minute (50) is checked after decoding, so the
// time fields need only survive the round trip.
const sim::PduTime kTime{2026, 12, 13, 14, 50, 7, 32};

// One round-trip case: the sender and text are UTF-8 literals, and `coding` is both the coding
// used to encode and what IsGsmText must report for the text.
struct Case {
    const char* name;
    const char8_t* sender;
    const char8_t* text;
    sim::SmsCoding coding;
};

class SimAlphabet : public ::testing::TestWithParam<Case> {};

// Encodes a deliver PDU on the phone's side, loads it with the client's decoder and compares
// sender and text after GbkToUtf8, because the client returns its strings in GBK.
TEST_P(SimAlphabet, ClientReadsThePhone)
{
    const Case& c = GetParam();
    const std::string text = U8(c.text);
    EXPECT_EQ(sim::IsGsmText(text), c.coding == sim::SmsCoding::Gsm7);
    const std::string pdu = sim::EncodeDeliver("+8613800100500", U8(c.sender), kTime, text, c.coding);
    CSmsPdu decoded;
    ASSERT_TRUE(decoded.LoadOctets(reinterpret_cast<const uint8_t*>(pdu.data()), pdu.size(), 1, 1));
    EXPECT_EQ(GbkToUtf8(decoded.GetAddress()), U8(c.sender));
    EXPECT_EQ(GbkToUtf8(decoded.GetText()), text);
    EXPECT_EQ(decoded.GetTime().wMinute, 50);
}

// The name lambda turns each case's `name` into the suffix of its generated test name, so a
// failure names the alphabet case.
INSTANTIATE_TEST_SUITE_P(
    Texts, SimAlphabet,
    ::testing::Values(
        Case{"defaultAlphabet", u8"+4917612345678",
             u8"@£$¥èéùìòÇ\nØø\rÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ !\"#¤%&'()*+,-./09:;<=>?¡AZÄÖÑÜ§¿azäöñüà", sim::SmsCoding::Gsm7},
        Case{"extensionTable", u8"10086", u8"\f^{}\\[~]|€", sim::SmsCoding::Gsm7},
        Case{"alphanumericSender", u8"BANK", u8"Code {4711}", sim::SmsCoding::Gsm7},
        Case{"elevenLetterSender", u8"Vodafone DE", u8"Grüße", sim::SmsCoding::Gsm7},
        Case{"emojiAndRareCjk", u8"+8613912345678", u8"生日快乐😀 𠀀 ~ £", sim::SmsCoding::Ucs2}),
    [](const auto& info) { return std::string(info.param.name); });

// A status report with status 0x00 must read as delivered, keeping its reference, recipient and
// delivery time; the client then reports the text as plain GBK literals.
TEST(SimAlphabet, StatusReports)
{
    const std::string delivered = sim::EncodeStatusReport("", "+8613912345678", 0x2A, kTime,
                                                          {2026, 12, 13, 14, 51, 30, 32}, 0x00);
    CSmsPdu pdu;
    ASSERT_TRUE(pdu.LoadOctets(reinterpret_cast<const uint8_t*>(delivered.data()), delivered.size(), 1, 1));
    EXPECT_TRUE(pdu.IsStatusReport());
    EXPECT_TRUE(pdu.IsDelivered());
    EXPECT_EQ(pdu.GetReference(), 0x2A);
    EXPECT_EQ(pdu.GetRecipient(), "+8613912345678");
    EXPECT_EQ(pdu.GetDeliveryTime().wSecond, 30);
    EXPECT_EQ(pdu.GetText(), "已送达");

    // A second report, with status 0x41 and a recipient without a leading plus, must read as not
    // delivered.
    const std::string failed = sim::EncodeStatusReport("", "13912345678", 1, kTime, kTime, 0x41);
    ASSERT_TRUE(pdu.LoadOctets(reinterpret_cast<const uint8_t*>(failed.data()), failed.size(), 1, 1));
    EXPECT_FALSE(pdu.IsDelivered());
    EXPECT_EQ(pdu.GetText(), "未送达");
}

TEST(SimAlphabet, UnknownCharactersBecomeQuestionMarks)
{
    // Characters outside the default and extension tables, here a backtick and a CJK character,
    // each become one '?', while 'a' stays as it is.
    EXPECT_EQ(sim::GsmSeptets(U8(u8"a`中")), "a??");
    // A character above U+FFFF comes out as a big-endian surrogate pair, high unit first: four
    // bytes for one emoji.
    EXPECT_EQ(sim::Utf8ToUcs2(U8(u8"😀")), std::string("\xD8\x3D\xDE\x00", 4));
}
} // namespace
