#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "messaging/SmsPdu.h"

namespace {
std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(CALYXA_SOURCE_DIR) + "/tests/data/messaging/" + name);
    std::stringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::vector<uint8_t> FromHex(const std::string& hex)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

struct Golden {
    const char* file;
    const char* address;
    const char* text;
    SystemTime time; // year, month, weekday, day, hour, minute, second
    uint8_t reference;
    uint32_t parts; // total parts of the concatenation element, 0 when none
    uint32_t part;
};

// The DELIVER fixtures were written by gammu's encoder; the SUBMIT ones and the 8-bit one by hand.
const Golden kGolden[] = {
    {"deliver-7bit-international.hex", "+8613800138000", "Hello @ $ _ world", {2026, 12, 0, 13, 14, 50, 7, 0}, 0, 0, 0},
    {"deliver-ucs2-chinese.hex", "10086", "中文短信测试", {2026, 1, 0, 2, 3, 4, 5, 0}, 0, 0, 0},
    {"deliver-ucs2-concat-part2.hex", "+8613912345678", "信短信短信短信短信短信短信", {2026, 6, 0, 30, 23, 59, 58, 0}, 0, 2, 2},
    {"deliver-8bit-data.hex", "10086", "ABC\x01\xFF", {2026, 12, 0, 13, 14, 50, 7, 0}, 0, 0, 0},
    {"deliver-7bit-1999-timestamp.hex", "+8613800138000", "Hello @ $ _ world", {1999, 12, 0, 31, 23, 59, 59, 0}, 0, 0, 0},
    {"deliver-ucs2-2089-timestamp.hex", "10086", "中文短信测试", {2089, 1, 0, 2, 3, 4, 5, 0}, 0, 0, 0},
    {"deliver-address-30-digits.hex", "123456789012345678901234...", "hi", {2026, 12, 0, 13, 14, 50, 7, 0}, 0, 0, 0},
    {"submit-7bit-absolute-validity.hex", "13912345678", "hello", {}, 0x2A, 0, 0},
    {"submit-ucs2-centre-relative-validity.hex", "+8613912345678", "中文", {}, 0x05, 0, 0},
};

class SmsPduGolden : public ::testing::TestWithParam<Golden> {};

TEST_P(SmsPduGolden, DecodesFields)
{
    const Golden& g = GetParam();
    CSmsPdu pdu;
    ASSERT_TRUE(pdu.LoadHex(ReadFixture(g.file), 7, 1));
    EXPECT_EQ(pdu.GetIndex(), 7);
    EXPECT_EQ(pdu.GetStatus(), 1);
    EXPECT_EQ(pdu.GetAddress(), g.address);
    EXPECT_EQ(pdu.GetText(), g.text);
    EXPECT_EQ(pdu.GetReference(), g.reference);
    const SystemTime& t = pdu.GetTime();
    EXPECT_EQ(std::vector<int>({t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds}),
              std::vector<int>({g.time.wYear, g.time.wMonth, 0, g.time.wDay, g.time.wHour, g.time.wMinute, g.time.wSecond, 0}));
    std::vector<SmsHeaderElement> elements;
    pdu.ListHeaderElements(elements);
    if (g.parts == 0) {
        EXPECT_TRUE(elements.empty());
    } else {
        ASSERT_EQ(elements.size(), 1u);
        EXPECT_EQ(elements[0].id, 0u);
        EXPECT_EQ(elements[0].second, g.parts);
        EXPECT_EQ(elements[0].third, g.part);
    }
    // The octet load of the same PDU decodes the same.
    const std::vector<uint8_t> octets = FromHex(ReadFixture(g.file));
    CSmsPdu again;
    ASSERT_TRUE(again.LoadOctets(octets.data(), octets.size(), -1, 3));
    EXPECT_EQ(again.GetText(), pdu.GetText());
    EXPECT_EQ(again.ToHex(), ReadFixture(g.file));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SmsPduGolden, ::testing::ValuesIn(kGolden), [](const auto& info) {
    std::string name = std::filesystem::path(info.param.file).stem().string();
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

TEST(SmsPduDecode, SevenBitHeaderOfFiveLosesSevenCharacters)
{
    // 48 header bits and one fill bit are the first seven septets; 153 letters follow.
    CSmsPdu pdu;
    ASSERT_TRUE(pdu.LoadHex(ReadFixture("deliver-7bit-concat-part1.hex"), -1, 0));
    std::string expected;
    for (int i = 0; i < 153; ++i) expected.push_back(static_cast<char>('a' + i % 26));
    EXPECT_EQ(pdu.GetText(), expected);
    EXPECT_EQ(pdu.GetAddress(), "13912345678");
}

TEST(SmsPduDecode, InvalidSetFails)
{
    const std::filesystem::path dir = std::filesystem::path(CALYXA_SOURCE_DIR) / "tests/data/messaging/invalid";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        CSmsPdu pdu;
        EXPECT_FALSE(pdu.LoadHex(ReadFixture("invalid/" + entry.path().filename().string()), 1, 0))
            << entry.path().filename();
        ++count;
    }
    EXPECT_GE(count, 8);
}

TEST(SmsPduDecode, FailureKeepsWhatWasDecoded)
{
    CSmsPdu pdu;
    // A status report cut inside its discharge time keeps its recipient, but no status text.
    EXPECT_FALSE(pdu.LoadHex(ReadFixture("invalid/status-report-cut.hex"), 1, 0));
    EXPECT_EQ(pdu.GetAddress(), "+13912345678");
    EXPECT_EQ(pdu.GetText(), "");

    EXPECT_FALSE(pdu.LoadHex(ReadFixture("invalid/address-past-end.hex"), 1, 0));
    EXPECT_EQ(pdu.GetAddress(), "+8613");

    // A UCS2 text cut short shows the characters that arrived.
    EXPECT_FALSE(pdu.LoadHex(ReadFixture("invalid/ucs2-user-data-past-end.hex"), 1, 0));
    EXPECT_EQ(pdu.GetAddress(), "10086");
    EXPECT_EQ(pdu.GetText(), "中文");
    EXPECT_EQ(pdu.GetTime().wMinute, 50);

    // A header that does not fit is neither listed nor skipped into.
    EXPECT_FALSE(pdu.LoadHex(ReadFixture("invalid/header-past-end.hex"), 1, 0));
    EXPECT_FALSE(pdu.HasHeader());
    std::vector<SmsHeaderElement> elements{{}};
    pdu.ListHeaderElements(elements);
    EXPECT_TRUE(elements.empty());
}

TEST(SmsPduLoad, HexAndOctetLimits)
{
    const std::string body = "000405810180F6000062213141057000" "05E8329BFD06"; // DELIVER "hello"
    CSmsPdu pdu;
    EXPECT_TRUE(pdu.LoadHex(body, 3, 2));
    EXPECT_EQ(pdu.GetText(), "hello");
    EXPECT_EQ(pdu.GetLength(), 22u);

    // Lower case, a trailing odd digit and anything after the last pair are ignored.
    std::string lower = body;
    for (char& c : lower) c = static_cast<char>(tolower(c));
    EXPECT_TRUE(pdu.LoadHex(lower + "7", 3, 2));
    EXPECT_EQ(pdu.GetLength(), 22u);
    EXPECT_TRUE(pdu.LoadHex(body + "\r\nOK", 3, 2));
    EXPECT_EQ(pdu.GetLength(), 22u);

    // Status outside 0..3 is none.
    EXPECT_TRUE(pdu.LoadHex(body, 3, 4));
    EXPECT_EQ(pdu.GetStatus(), -1);

    // No pairs, or more than 180 octets: nothing is kept, the index and status are.
    EXPECT_FALSE(pdu.LoadHex("", 9, 0));
    EXPECT_FALSE(pdu.LoadHex("x0", 9, 0));
    EXPECT_EQ(pdu.GetLength(), 0u);
    EXPECT_EQ(pdu.GetText(), "");
    EXPECT_EQ(pdu.GetIndex(), 9);
    const std::string padded = body + std::string(2 * (180 - 22), '0');
    EXPECT_TRUE(pdu.LoadHex(padded, 1, 1));
    EXPECT_EQ(pdu.GetLength(), 180u);
    EXPECT_FALSE(pdu.LoadHex(padded + "00", 1, 1));
    EXPECT_EQ(pdu.GetLength(), 0u);

    const std::vector<uint8_t> octets = FromHex(padded + "00");
    EXPECT_FALSE(pdu.LoadOctets(octets.data(), 181, 1, 1));
    EXPECT_FALSE(pdu.LoadOctets(octets.data(), 0, 1, 1));
    EXPECT_TRUE(pdu.LoadOctets(octets.data(), 180, 1, 1));
}

TEST(SmsPduDecode, AddressForms)
{
    struct Case {
        const char* field; // digit count, type, semi-octets
        const char* address;
    } cases[] = {
        {"0B813119325476F8", "13912345678"},          // odd count, F filler
        {"0BA13119325476F8", "13912345678"},          // national type: no "+"
        {"04913119", "+1391"},                        // international, even count
        {"0581F1FFFF", "1"},                          // the first nibble above 9 ends the number
        {"0081", ""},
        {"1881214365870921436587092143", "123456789012345678901234"},        // 24 digits: all shown
        {"1981214365870921436587092143F5", "123456789012345678901234..."}, // 25: cut after 24
    };
    for (const Case& c : cases) {
        CSmsPdu pdu;
        EXPECT_TRUE(pdu.LoadHex(std::string("0004") + c.field + "00006221314105700005E8329BFD06", -1, -1)) << c.field;
        EXPECT_EQ(pdu.GetAddress(), c.address) << c.field;
        EXPECT_EQ(pdu.GetText(), "hello") << c.field;
    }
}

TEST(SmsPduDecode, Ucs2CharactersOutsideTheCodePage)
{
    // 中, a pair of surrogates (U+1F600), 文, a Thai letter, a lone low surrogate, then U+0000 and B.
    // GB18030 holds every character: only the lone surrogate is lost; the text ends at U+0000.
    const std::string body = "000405810180F6000862213141057000" "10" "4E2D" "D83DDE00" "6587" "0E01" "DC00" "0000" "0042";
    CSmsPdu pdu;
    ASSERT_TRUE(pdu.LoadHex(body, -1, -1));
    EXPECT_EQ(pdu.GetText(), "中\x94\x39\xFC\x36文\x81\x32\xCE\x39?");
}

struct HeaderCase {
    const char* name;
    const char* header; // the user-data header, length octet first
    std::vector<SmsHeaderElement> elements;
};

class SmsPduHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(SmsPduHeader, ListsElements)
{
    // An 8-bit DELIVER carrying the header and two data octets.
    const std::string header = GetParam().header;
    const size_t length = header.size() / 2 + 2;
    char udl[3];
    snprintf(udl, sizeof udl, "%02X", static_cast<unsigned>(length));
    CSmsPdu pdu;
    ASSERT_TRUE(pdu.LoadHex("004405810180F6000462213141057000" + std::string(udl) + header + "4142", -1, -1));
    EXPECT_EQ(pdu.GetText(), "AB");
    std::vector<SmsHeaderElement> got;
    pdu.ListHeaderElements(got);
    const auto& want = GetParam().elements;
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(std::vector<uint32_t>({got[i].id, got[i].value, got[i].second, got[i].third, got[i].fourth}),
                  std::vector<uint32_t>({want[i].id, want[i].value, want[i].second, want[i].third, want[i].fourth}))
            << "element " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Elements, SmsPduHeader,
    ::testing::Values(
        HeaderCase{"concat8", "050003C20302", {{0x00, 0xC2, 3, 2, 0}}},
        HeaderCase{"concat16", "0608041234050A", {{0x08, 0x1234, 5, 10, 0}}},
        HeaderCase{"concatWrongLength", "0400020102", {{0x00, 0, 0, 0, 0}}},
        HeaderCase{"formattingShort", "040A02030A", {{0x0A, 3, 10, 0, 0}}},
        HeaderCase{"soundAndPicture", "0A0B0205031004071200EE", {{0x0B, 5, 0, 0, 0}, {0x10, 7, 0, 0, 0}}},
        HeaderCase{"animationWrongLengthAndUnknown", "070D0105700201FF", {{0x0D, 0, 0, 0, 0}, {0x70, 0, 0, 0, 0}}},
        HeaderCase{"userSoundEmpty", "020C00", {{0x0C, 0, 0, 0, 0}}},
        HeaderCase{"elementPastHeaderEnd", "070003C203021805", {{0x00, 0xC2, 3, 2, 0}}},
        HeaderCase{"elementCutByHeaderEnd", "040003C203", {}}),
    [](const auto& info) { return std::string(info.param.name); });
} // namespace
