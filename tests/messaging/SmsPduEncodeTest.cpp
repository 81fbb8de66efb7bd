/*
 * Checks how CSmsPdu splits and encodes outgoing SUBMIT messages. CountParts decides the number of
 * parts, the capacity of each part and the length in septets or UTF-16 units. EncodeSubmit builds
 * one part from the start of the text it is given and answers how many bytes of that text it
 * carried, so a caller advances by that count and passes the rest to the next part. The tests read
 * results back through ToHex at octet offsets fixed by the SUBMIT layout, and by round-tripping
 * through GetText.
 */
#include <gtest/gtest.h>

#include "messaging/SmsPdu.h"

namespace {
std::string Repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Octets of the PDU from the user-data length on; the number decides where it starts.
std::string UserDataHex(const CSmsPdu& pdu, size_t numberDigits)
{
    // The user-data length follows five fixed octets (centre length, first octet, reference, digit
    // count, address type), the semi-octets of the number and three octets (protocol, coding
    // scheme, validity). With "10086", 5 + 3 + 3 = 11, so the hex starts at character 22.
    const size_t at = 5 + (numberDigits + 1) / 2 + 3;
    return pdu.ToHex().substr(2 * at);
}

struct PartCase {
    const char* name;
    std::string text;
    // The expected answer of CountParts, the capacity of each part, and the total length in
    // septets (7-bit) or UTF-16 units (UCS2).
    unsigned parts, partSize, length;
};

class SmsPartCount : public ::testing::TestWithParam<PartCase> {};

TEST_P(SmsPartCount, Counts)
{
    unsigned size = 0, length = 0;
    EXPECT_EQ(CSmsPdu::CountParts(GetParam().text, &size, &length), GetParam().parts);
    EXPECT_EQ(size, GetParam().partSize);
    EXPECT_EQ(length, GetParam().length);
}

// One 7-bit part holds 160 septets and each concatenated part holds 153; UCS2 gives 70 and 67. For
// example, 307 letters need 3 parts of 153. A single character outside the GSM alphabet makes the
// whole text count in UCS2 units: "中" plus 69 letters is 70 units.
INSTANTIATE_TEST_SUITE_P(
    Texts, SmsPartCount,
    ::testing::Values(PartCase{"empty", "", 1, 160, 0},
                      PartCase{"ascii160", std::string(160, 'a'), 1, 160, 160},
                      PartCase{"ascii161", std::string(161, 'a'), 2, 153, 161},
                      PartCase{"ascii306", std::string(306, 'a'), 2, 153, 306},
                      PartCase{"ascii307", std::string(307, 'a'), 3, 153, 307},
                      PartCase{"chinese70", Repeat("中", 70), 1, 70, 70},
                      PartCase{"chinese71", Repeat("中", 71), 2, 67, 71},
                      PartCase{"mixedCountsCharacters", "中" + std::string(69, 'a'), 1, 70, 70},
                      PartCase{"chinese67Letters100", Repeat("中", 67) + std::string(100, 'x'), 3, 67, 167},
                      // Extension characters cost two septets and never split from their escape.
                      PartCase{"extension80", Repeat("[", 80), 1, 160, 160},
                      PartCase{"euro81", Repeat("€", 81), 2, 153, 162},
                      PartCase{"escapeAtBoundary", std::string(152, 'a') + "{" + std::string(10, 'a'), 2, 153, 164},
                      PartCase{"everyExtension", "^{}\\[~]|€\f", 1, 160, 20},
                      PartCase{"latinGsm", "£¥èéùìòÇØøÅåΔ_ΦΓΛΩΠΨΣΘΞÆæßÉ¤¡ÄÖÑÜ§¿äöñüà", 1, 160, 40},
                      PartCase{"pound160", Repeat("£", 160), 1, 160, 160},
                      PartCase{"backtickIsNoGsm", "a`b", 1, 70, 3},
                      // Characters beyond the basic plane are two UTF-16 units, never split.
                      PartCase{"emoji35", Repeat("\x94\x39\xFC\x36", 35), 1, 70, 70},
                      PartCase{"emoji36", Repeat("\x94\x39\xFC\x36", 36), 2, 67, 72},
                      PartCase{"emojiAtBoundary", Repeat("中", 66) + Repeat("\x94\x39\xFC\x36", 3), 2, 67, 72}),
    [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
    const char* name;
    const char* number;
    const char* field; // digit count, type of address, semi-octets; empty when refused
};

class SmsSubmitNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SmsSubmitNumber, AddressField)
{
    CSmsPdu pdu;
    // The arguments are number, text, status report, class 0, validity, total parts and this
    // part's number. The answer is the count of text bytes carried, and it is 0 when the number is
    // refused.
    const size_t carried = pdu.EncodeSubmit(GetParam().number, "hi", false, false, 2, 1, 1);
    const std::string field = GetParam().field;
    if (field.empty()) {
        EXPECT_EQ(carried, 0u);
        EXPECT_EQ(pdu.GetLength(), 0u);
        return;
    }
    EXPECT_EQ(carried, 2u);
    // The address field starts at octet 3, after the centre length, first octet and reference.
    EXPECT_EQ(pdu.ToHex().substr(6, field.size()), field);
    EXPECT_EQ(pdu.GetText(), "hi");
}

// A leading "+" or "00" gives the same international field and separators are dropped. Twenty
// digits are accepted, but 21 digits, letters, "*" or "#", a second or lone plus, and the empty
// number are all refused.
INSTANTIATE_TEST_SUITE_P(
    Numbers, SmsSubmitNumber,
    ::testing::Values(NumberCase{"plus", "+8613800138000", "0D91683108108300F0"},
                      NumberCase{"doubleZero", "008613800138000", "0D91683108108300F0"},
                      NumberCase{"nationalOdd", "13800138000", "0B813108108300F0"},
                      NumberCase{"evenDigits", "10086", "0581" "0180F6"},
                      NumberCase{"separatorsDropped", "(+86) 138-0013 8000", "0D91683108108300F0"},
                      NumberCase{"twentyDigits", "12345678901234567890", "1481214365870921436587" "09"},
                      NumberCase{"letter", "1380013800O", ""},
                      NumberCase{"serviceCode", "*123#", ""},
                      NumberCase{"secondPlus", "+86+13800138000", ""},
                      NumberCase{"prefixOnly", "+", ""},
                      NumberCase{"empty", "", ""},
                      NumberCase{"tooLong", "123456789012345678901", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SmsSubmit, SingleSevenBitPdu)
{
    CSmsPdu pdu;
    EXPECT_EQ(pdu.EncodeSubmit("+8613800138000", "hello", false, false, 2, 1, 1), 5u);
    EXPECT_EQ(pdu.ToHex(), "0011000D91683108108300F00000A705E8329BFD06");
    EXPECT_EQ(pdu.GetAddress(), "+8613800138000");
}

TEST(SmsSubmit, SeptetMapping)
{
    CSmsPdu pdu;
    // a @ b $ _ are the septets 61 00 62 02 11; "[" is the escape and 3C of the extension table
    // (sent as 5B it would read "Ä").
    ASSERT_EQ(pdu.EncodeSubmit("10086", "a@b$_", false, false, 2, 1, 1), 5u);
    // Five is the digit count of "10086", which places the user data.
    EXPECT_EQ(UserDataHex(pdu, 5), "05" "6180581001");
    EXPECT_EQ(pdu.GetText(), "a@b$_");
    // One byte of text is carried, but the length octet counts two septets.
    ASSERT_EQ(pdu.EncodeSubmit("10086", "[", false, false, 2, 1, 1), 1u);
    EXPECT_EQ(UserDataHex(pdu, 5), "02" "1B1E");
}

TEST(SmsSubmit, PartsNeverCutAnEscapeOrASurrogatePair)
{
    CSmsPdu pdu;
    // 152 letters fill part 1; "{" (escape + 28) would be septets 153 and 154, so it opens part 2.
    const std::string gsm = std::string(152, 'a') + "{" + std::string(10, 'b');
    ASSERT_EQ(CSmsPdu::CountParts(gsm), 2u);
    // Part 1 of 2 carries 152 bytes. The next call starts at the "{", so it carries that byte and
    // the ten letters, 11 in all.
    EXPECT_EQ(pdu.EncodeSubmit("10086", gsm, false, false, 2, 2, 1), 152u);
    EXPECT_EQ(UserDataHex(pdu, 5).substr(0, 2), "9F"); // 7 header septets + 152
    EXPECT_EQ(pdu.EncodeSubmit("10086", gsm.substr(152), false, false, 2, 2, 2), 11u);
    EXPECT_EQ(UserDataHex(pdu, 5).substr(0, 20), "13" "050003000202" "3628B1"); // 7 + 12 septets
    EXPECT_EQ(pdu.GetText(), gsm.substr(152));

    // 66 Chinese characters and three emoji: the first emoji would need units 67 and 68.
    const std::string ucs2 = Repeat("中", 66) + Repeat("\x94\x39\xFC\x36", 3);
    ASSERT_EQ(CSmsPdu::CountParts(ucs2), 2u);
    // Each Chinese character is two bytes in the text's code page, so 66 of them carry 132 bytes.
    // The remaining three emoji are four bytes each, so part 2 carries 12.
    EXPECT_EQ(pdu.EncodeSubmit("10086", ucs2, false, false, 2, 2, 1), 132u);
    EXPECT_EQ(UserDataHex(pdu, 5).substr(0, 2), "8A"); // 6 + 132
    EXPECT_EQ(pdu.EncodeSubmit("10086", ucs2.substr(132), false, false, 2, 2, 2), 12u);
    EXPECT_EQ(UserDataHex(pdu, 5), "12" "050003000202" "D83DDE00D83DDE00D83DDE00");
    EXPECT_EQ(pdu.GetText(), ucs2.substr(132));
}

TEST(SmsSubmit, FlagsAndValidity)
{
    const struct {
        bool report, class0;
        int validity;
        const char* first;
        const char* dcsVp; // coding scheme and validity octets
    } cases[] = {
        {false, false, 0, "11", "000B"}, {false, false, 1, "11", "008F"}, {false, false, 2, "11", "00A7"},
        {false, false, 3, "11", "00AD"}, {false, false, 4, "11", "00FF"}, {false, false, 5, "11", "00A7"},
        {false, false, -1, "11", "00A7"}, {true, false, 4, "31", "00FF"}, {false, true, 4, "11", "10FF"},
    };
    for (const auto& c : cases) {
        CSmsPdu pdu;
        pdu.EncodeSubmit("10086", "x", c.report, c.class0, c.validity, 1, 1);
        const std::string hex = pdu.ToHex();
        EXPECT_EQ(hex.substr(2, 2), c.first) << c.validity;
        // For a five-digit number, octet 9 (hex offset 18) is the coding scheme, followed by the
        // validity.
        EXPECT_EQ(hex.substr(18, 4), c.dcsVp) << c.validity;
    }
    CSmsPdu ucs2;
    ucs2.EncodeSubmit("10086", "中", false, true, 4, 1, 1);
    // With UCS2 and class 0 the coding octet is 18, and the two-octet character follows a length
    // of 02.
    EXPECT_EQ(ucs2.ToHex().substr(18), "18FF" "02" "4E2D");
}

// Encodes every part as the sending loop does; answers the PDUs.
std::vector<CSmsPdu> EncodeAll(const std::string& text, std::vector<size_t>& carried)
{
    const unsigned parts = CSmsPdu::CountParts(text);
    std::vector<CSmsPdu> pdus(parts);
    size_t pos = 0;
    for (unsigned j = 1; j <= parts; ++j) {
        // Each part is given the rest of the text from `pos`, together with the total from
        // CountParts, and `pos` moves on by the bytes carried.
        const size_t n = pdus[j - 1].EncodeSubmit("13800138000", text.substr(pos), false, false, 4, parts, j);
        carried.push_back(n);
        pos += n;
    }
    return pdus;
}

TEST(SmsSubmit, LongAsciiSplitsIn153And8)
{
    std::string text;
    for (int i = 0; i < 161; ++i) text.push_back(static_cast<char>('A' + i % 26));
    std::vector<size_t> carried;
    const auto pdus = EncodeAll(text, carried);
    EXPECT_EQ(carried, (std::vector<size_t>{153, 8}));
    // first octet with the header indicator; 153 + 7 septets; the concatenation header.
    EXPECT_EQ(pdus[0].ToHex().substr(2, 2), "51");
    // 0xA0 is 160, the 153 letters plus 7 header septets. The second part's 0x0F is 15, the 8
    // letters plus 7.
    EXPECT_EQ(UserDataHex(pdus[0], 11).substr(0, 14), "A0" "050003000201");
    EXPECT_EQ(UserDataHex(pdus[1], 11).substr(0, 14), "0F" "050003000202");
    EXPECT_EQ(pdus[0].GetText() + pdus[1].GetText(), text);
    EXPECT_LE(pdus[0].GetLength(), CSmsPdu::kMaxPdu);
}

TEST(SmsSubmit, LongChineseSplitsIn67And4)
{
    const std::string text = Repeat("中", 71);
    std::vector<size_t> carried;
    const auto pdus = EncodeAll(text, carried);
    // 67 characters are 134 bytes and the last 4 are 8. The length octets are 0x8C = 6 + 134 and
    // 0x0E = 6 + 8.
    EXPECT_EQ(carried, (std::vector<size_t>{134, 8}));
    EXPECT_EQ(UserDataHex(pdus[0], 11).substr(0, 18), "8C" "050003000201" "4E2D");
    EXPECT_EQ(UserDataHex(pdus[1], 11), "0E" "050003000202" + Repeat("4E2D", 4));
    EXPECT_EQ(pdus[1].GetText(), Repeat("中", 4));
}

TEST(SmsSubmit, CodingIsChosenPerPart)
{
    // 67 Chinese characters and 100 letters count 3 parts of 67: the letters all go in the second,
    // in 7-bit, and the third carries no text.
    const std::string letters = std::string(100, 'x');
    const std::string text = Repeat("中", 67) + letters;
    std::vector<size_t> carried;
    const auto pdus = EncodeAll(text, carried);
    ASSERT_EQ(pdus.size(), 3u);
    EXPECT_EQ(carried, (std::vector<size_t>{134, 100, 0}));
    // For an 11-digit number, octet 12 (hex offset 24) is the coding scheme: 08 is UCS2 and 00 is
    // 7-bit.
    EXPECT_EQ(pdus[0].ToHex().substr(24, 2), "08");
    EXPECT_EQ(pdus[0].GetText(), Repeat("中", 67));
    EXPECT_EQ(pdus[1].ToHex().substr(24, 2), "00");
    EXPECT_EQ(pdus[1].GetText(), letters);
    // Seven septets (the header and its fill bit) need seven octets.
    EXPECT_EQ(UserDataHex(pdus[2], 11), "07" "050003000303" "00");
    EXPECT_EQ(pdus[2].GetText(), "");
}

TEST(SmsSubmit, NeverPassesTheBuffer)
{
    // A single part given more than fits keeps to 160 septets or 70 characters.
    CSmsPdu pdu;
    // With a total of 1, the part stops at 160 letters or at 140 bytes (70 characters). With a
    // total of 9, it stops at 153 letters or 134 bytes, making a 159-octet PDU.
    EXPECT_EQ(pdu.EncodeSubmit("+12345678901234567890", std::string(400, 'a'), true, true, 4, 1, 1), 160u);
    EXPECT_LE(pdu.GetLength(), CSmsPdu::kMaxPdu);
    EXPECT_EQ(pdu.GetText(), std::string(160, 'a'));
    EXPECT_EQ(pdu.EncodeSubmit("+12345678901234567890", Repeat("中", 200), true, true, 4, 1, 1), 140u);
    EXPECT_LE(pdu.GetLength(), CSmsPdu::kMaxPdu);
    EXPECT_EQ(pdu.EncodeSubmit("+12345678901234567890", std::string(400, 'a'), true, true, 4, 9, 1), 153u);
    EXPECT_EQ(pdu.GetLength(), 159u);
    EXPECT_EQ(pdu.EncodeSubmit("+12345678901234567890", Repeat("中", 200), true, true, 4, 9, 1), 134u);
    EXPECT_EQ(pdu.GetLength(), 159u);
}

TEST(SmsSubmit, UnreadableBytesStillAdvance)
{
    // A byte the code page does not know goes out as "?" and still counts as carried, so the
    // caller always moves on through its text.
    CSmsPdu pdu;
    EXPECT_EQ(pdu.EncodeSubmit("10086", "中\xFF" "a\xD6", false, false, 4, 1, 1), 5u);
    EXPECT_EQ(pdu.GetText(), "中?a?");
    // The unreadable bytes still count toward a single part.
    EXPECT_EQ(CSmsPdu::CountParts("中\xFF" "a\xD6"), 1u);
}

TEST(SmsSubmit, EmptyTextIsOneSevenBitPart)
{
    CSmsPdu pdu;
    // An empty text carries nothing but still yields a complete PDU with user-data length 00.
    EXPECT_EQ(pdu.EncodeSubmit("10086", "", false, false, 4, CSmsPdu::CountParts(""), 1), 0u);
    EXPECT_EQ(pdu.ToHex(), "001100058101" "80F6" "0000FF00");
}
} // namespace
