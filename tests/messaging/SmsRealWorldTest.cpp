// Messages as networks and other phones send them (tests/data/messaging/real-world.tsv, which the
// gammu agreement check reads too): alphanumeric senders, the whole GSM alphabet, characters beyond
// the basic plane, every coding group and status reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "host/CodePage.h"
#include "messaging/SmsPdu.h"
#include "messaging/SmsSeptets.h"

namespace {
struct Row {
    std::string name, pdu, sender, text, time, kind;
    uint32_t reference = 0, total = 0, part = 0;
};

std::string Unhex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::vector<Row> ReadRows()
{
    std::ifstream in(std::string(CALYXA_SOURCE_DIR) + "/tests/data/messaging/real-world.tsv");
    std::vector<Row> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f;
        std::stringstream s(line);
        for (std::string field; std::getline(s, field, '\t');) f.push_back(field);
        if (f.size() != 9) continue;
        Row r{f[0], f[1], f[2], Unhex(f[3]), f[4], f[8]};
        r.reference = static_cast<uint32_t>(std::stoul(f[5]));
        r.total = static_cast<uint32_t>(std::stoul(f[6]));
        r.part = static_cast<uint32_t>(std::stoul(f[7]));
        rows.push_back(r);
    }
    return rows;
}

std::string Format(const SystemTime& t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return text;
}

class SmsRealWorld : public ::testing::TestWithParam<Row> {};

TEST_P(SmsRealWorld, Decodes)
{
    const Row& row = GetParam();
    CSmsPdu pdu;
    ASSERT_TRUE(pdu.LoadHex(row.pdu, 1, 1));
    EXPECT_EQ(GbkToUtf8(pdu.GetAddress()), row.sender);
    EXPECT_EQ(GbkToUtf8(pdu.GetText()), row.text);
    EXPECT_EQ(Format(pdu.GetTime()), row.time);
    EXPECT_EQ(pdu.IsTextReadable(), row.kind != "unreadable");

    uint32_t reference = 0, total = 0, part = 0;
    std::vector<SmsHeaderElement> elements;
    pdu.ListHeaderElements(elements);
    for (const auto& e : elements)
        if (e.id == 0x00 || e.id == 0x08) reference = e.value, total = e.second, part = e.third;
    EXPECT_EQ(reference, row.reference);
    EXPECT_EQ(total, row.total);
    EXPECT_EQ(part, row.part);

    const bool report = row.kind.rfind("delivered", 0) == 0 || row.kind.rfind("failed", 0) == 0;
    EXPECT_EQ(pdu.IsStatusReport(), report);
    if (report) {
        EXPECT_EQ(pdu.IsDelivered(), row.kind.rfind("delivered", 0) == 0);
        EXPECT_EQ(GbkToUtf8(pdu.GetRecipient()), row.sender);
        EXPECT_EQ(Format(pdu.GetDeliveryTime()), row.kind.substr(row.kind.find(' ') + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, SmsRealWorld, ::testing::ValuesIn(ReadRows()), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(SmsRealWorld, TableIsThere) { EXPECT_GE(ReadRows().size(), 20u); }

// Every septet of the default alphabet and every extension character: decoded from a PDU, encoded
// back to the same septets.
TEST(SmsAlphabet, EverySeptetBothWays)
{
    for (unsigned s = 0; s < 128; ++s) {
        if (s == kGsmEscape) continue;
        const char32_t code = GsmSeptetToUnicode(static_cast<uint8_t>(s));
        uint8_t back[2] = {0xFF, 0xFF};
        ASSERT_EQ(UnicodeToGsm(code, back), 1u) << s;
        EXPECT_EQ(back[0], s);
    }
    for (uint8_t e : {0x0A, 0x14, 0x28, 0x29, 0x2F, 0x3C, 0x3D, 0x3E, 0x40, 0x65}) {
        const char32_t code = GsmExtensionToUnicode(e);
        ASSERT_NE(code, 0u) << int(e);
        uint8_t back[2] = {};
        ASSERT_EQ(UnicodeToGsm(code, back), 2u);
        EXPECT_EQ(back[0], kGsmEscape);
        EXPECT_EQ(back[1], e);
    }
    uint8_t none[2];
    EXPECT_EQ(UnicodeToGsm(U'`', none), 0u);
    EXPECT_EQ(UnicodeToGsm(U'\u4E2D', none), 0u);
    EXPECT_EQ(UnicodeToGsm(U'\u00E7', none), 1u); // the small c with cedilla goes as 0x09
}

TEST(SmsAlphabet, EscapeEdgeCases)
{
    struct Case {
        std::vector<uint8_t> septets;
        const char* text;
    } cases[] = {
        {{0x1B, 0x65}, "€"},
        {{0x41, 0x1B, 0x41}, "AA"},   // no extension at 0x41: the default character
        {{0x41, 0x1B, 0x1B, 0x42}, "A B"}, // escape to a further table: a space
        {{0x41, 0x1B}, "A"},          // a lone final escape
        {{0x01, 0x24, 0x10, 0x7F}, "£¤Δà"},
    };
    for (const Case& c : cases) EXPECT_EQ(GsmSeptetsToAnsi(c.septets.data(), c.septets.size()), c.text);
}

TEST(SmsAlphabet, AlphanumericSenderPaddingIsNoCharacter)
{
    // "BANK": 4 septets in 7 semi-octets (28 bits); the 4 padding bits are no "@".
    CSmsPdu pdu;
    ASSERT_TRUE(pdu.LoadHex("000407D0C2A07309000062213141057000" "02" "E834", -1, -1));
    EXPECT_EQ(pdu.GetAddress(), "BANK");
    EXPECT_EQ(pdu.GetText(), "hi");
    // A sender cut short keeps what arrived and fails.
    EXPECT_FALSE(pdu.LoadHex("000414D0C2A0", -1, -1));
}
} // namespace
