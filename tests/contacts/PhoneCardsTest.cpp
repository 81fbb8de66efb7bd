#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "contacts/VCard.h"

namespace {

std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(CALYXA_SOURCE_DIR) + "/tests/data/contacts/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct PhoneCard {
    const char* file;
    bool parsed; // carries a LUID
    const char* luid;
    const char* name;
    const char* email;
    const char* title;
    const char* org;
    const char* telHome;
    const char* telWork;
    const char* telCell;
    const char* telFax;
    const char* telOther;
};

// Cards as the phone writes them: UTF-7 names with quoted-printable, soft line breaks, PREF and
// other parameters, a plain TEL.
const PhoneCard kPhoneCards[] = {
    {"t610-chinese-name-cell-pref.vcf", true, "000200000012", "三 张", "", "", "", "010-62345678", "",
     "+8613912345678", "", ""},
    {"t610-latin-all-fields.vcf", true, "00020000001A", "John Smith", "john.smith@example.com", "Sales Manager",
     "Orvelle", "+44 20 7946 0018", "+44 20 7946 0999", "+447700900123", "+44 20 7946 0001", "112"},
    {"t610-soft-line-breaks.vcf", true, "000200000031", "晓红 李", "li.xiaohong.engineering.team@example.com.cn",
     "Senior Software Engineer, Mobile Platforms Group", "北京 奥维乐 有限公司 Beijing Branch", "", "",
     "13800138000", "", ""},
    {"t610-no-luid.vcf", false, "", "Wu Wang", "", "", "", "", "", "13911112222", "", ""},
    // Sony Ericsson shapes: quoted-printable UTF-8 without CHARSET (the title is GBK, not UTF-8, and
    // stays the code page's), a soft line break inside a UTF-8 sequence, empty EMAIL lines before
    // the real one, 12-hex-digit LUIDs, a card cut off and one closed by a damaged END line.
    {"se-qp-utf8-no-charset.vcf", true, "00A1000000F3", "三 张", "", "你好", "Café Müller", "", "",
     "+8613912345678", "", ""},
    {"se-soft-break-in-utf8.vcf", true, "00A100000104", "娜娜 欧阳", "", "", "北京奥维乐有限公司", "",
     "+861065551234", "", "", ""},
    {"se-empty-email.vcf", true, "00A100000105", "Anna Berg", "anna.berg@example.se", "", "", "", "",
     "+46701234567", "", ""},
    {"se-cut-off.vcf", false, "", "Peter Novak", "", "", "", "+420221234567", "", "+42060", "", ""},
    {"se-damaged-end.vcf", true, "00A10000010A", "Marco Rossi", "", "", "", "", "", "+393471234567", "", ""},
    {"se-rich-card.vcf", true, "00A100000107", "小明 王", "xiaoming@example.cn", "", "", "+861062001111",
     "+861065553333", "+8613800001111", "", ""},
};

void ExpectCard(const CVCard& card, const PhoneCard& e)
{
    EXPECT_EQ(card.Luid, e.luid);
    EXPECT_EQ(card.Name, e.name);
    EXPECT_EQ(card.Email, e.email);
    EXPECT_EQ(card.Title, e.title);
    EXPECT_EQ(card.Org, e.org);
    EXPECT_EQ(card.TelHome, e.telHome);
    EXPECT_EQ(card.TelWork, e.telWork);
    EXPECT_EQ(card.TelCell, e.telCell);
    EXPECT_EQ(card.TelFax, e.telFax);
    EXPECT_EQ(card.TelOther, e.telOther);
}

class PhoneCards : public ::testing::TestWithParam<PhoneCard> {};

TEST_P(PhoneCards, ParseIntoFields)
{
    CVCard card;
    EXPECT_EQ(card.ParseText(ReadFixture(GetParam().file)), GetParam().parsed);
    ExpectCard(card, GetParam());
}

INSTANTIATE_TEST_SUITE_P(T610, PhoneCards, ::testing::ValuesIn(kPhoneCards), [](const auto& info) {
    std::string name = info.param.file;
    name = name.substr(0, name.find('.'));
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
});

// The whole-store object holds the cards back to back; each piece from one "BEGIN:" to the next
// is one card (the card without a LUID is dropped, as the phone's readers do).
TEST(PhoneCardsWholeStore, EachPieceParses)
{
    const std::string store = ReadFixture("t610-whole-store.vcf");
    std::vector<std::string> pieces;
    for (size_t at = store.find("BEGIN:"); at != std::string::npos;) {
        const size_t next = store.find("BEGIN:", at + 1);
        pieces.push_back(store.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    ASSERT_EQ(pieces.size(), 4u);
    const PhoneCard* expected[] = {&kPhoneCards[0], &kPhoneCards[1], &kPhoneCards[3], &kPhoneCards[2]};
    for (size_t i = 0; i < pieces.size(); ++i) {
        CVCard card;
        EXPECT_EQ(card.ParseText(pieces[i]), expected[i]->parsed) << i;
        ExpectCard(card, *expected[i]);
    }
}

// What the phone sent survives our own text: parse, write, parse again.
TEST(PhoneCardsWholeStore, RewrittenCardsKeepTheirFields)
{
    for (const PhoneCard& e : kPhoneCards) {
        CVCard card;
        card.ParseText(ReadFixture(e.file));
        CVCard again;
        again.ParseText(card.ToText() + "X-IRMC-LUID:" + card.Luid + "\r\n");
        again.Luid = card.Luid;
        EXPECT_EQ(again.Compare(card), 0) << e.file;
        ExpectCard(again, e);
    }
}

} // namespace
