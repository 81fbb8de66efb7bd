// A contact written over the phone's own card: only what the program holds changes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "contacts/CardMerge.h"
#include "contacts/VCard.h"

namespace {

std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(CALYXA_SOURCE_DIR) + "/tests/data/contacts/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text with one line (and its CR LF) taken out, or replaced.
std::string Replace(std::string text, const std::string& line, const std::string& with)
{
    const size_t at = text.find(line + "\r\n");
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos) text.replace(at, line.size() + 2, with);
    return text;
}

CVCard Parsed(const std::string& text)
{
    CVCard card;
    card.ParseText(text);
    return card;
}

const char kRich[] = "se-rich-card.vcf";
const char kLuidLine[] = "X-IRMC-LUID:00A100000107";

struct MergeCase {
    const char* name;
    void (*change)(CVCard&);
    const char* oldLine; // the phone's line that goes ("" none)
    const char* newLine; // what stands in its place ("" nothing), with CR LF
};

const MergeCase kCases[] = {
    {"unchanged", [](CVCard&) {}, "", ""},
    {"cell", [](CVCard& c) { c.TelCell = "+8613900002222"; }, "TEL;CELL;PREF:+8613800001111",
     "TEL;CELL;PREF:+8613900002222\r\n"},
    // the first TEL;HOME is the home number; the second stays as it was
    {"home", [](CVCard& c) { c.TelHome = "+861062009999"; }, "TEL;HOME:+861062001111", "TEL;HOME:+861062009999\r\n"},
    // the first EMAIL with a value is the address; the empty line before it and the second stay
    {"email", [](CVCard& c) { c.Email = "xm@example.org"; }, "EMAIL;INTERNET:xiaoming@example.cn",
     "EMAIL;INTERNET:xm@example.org\r\n"},
    {"emptied", [](CVCard& c) { c.TelWork.clear(); }, "TEL;WORK:+861065553333", ""},
    // written as the phone takes cards from us: UTF-7 with quoted-printable
    {"name", [](CVCard& c) { c.Name = "小红 王"; }, "N;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B;=E5=B0=8F=E6=98=8E;;;",
     "N;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+c4s-;+XA8-+fqI-\r\n"},
};

class CardMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(CardMerge, ReplacesOnlyWhatTheProgramHolds)
{
    const MergeCase& m = GetParam();
    const std::string phone = ReadFixture(kRich);
    CVCard card = Parsed(phone);
    m.change(card);
    std::string expected = Replace(phone, kLuidLine, "");
    if (*m.oldLine) expected = Replace(expected, m.oldLine, m.newLine);
    const std::string merged = MergeCardText(phone, card);
    EXPECT_EQ(merged, expected);
    CVCard back = Parsed(merged + "");
    back.Luid = card.Luid;
    EXPECT_EQ(back.Compare(card), 0);
}

INSTANTIATE_TEST_SUITE_P(RichCard, CardMerge, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CardMergeMore, NewFieldsGoBeforeTheEnd)
{
    const std::string phone = ReadFixture(kRich);
    CVCard card = Parsed(phone);
    card.Title = "Engineer";
    card.TelFax = "+861062003333";
    EXPECT_EQ(MergeCardText(phone, card),
              Replace(Replace(phone, kLuidLine, ""), "END:VCARD",
                      "TITLE:Engineer\r\nTEL;FAX:+861062003333\r\nEND:VCARD\r\n"));
}

TEST(CardMergeMore, OrgKeepsItsUnitsAndFnFollowsTheName)
{
    const std::string phone = "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:Anna Berg\r\nN:Berg;Anna\r\n"
                              "ORG:Orvelle;Sales;Nordic\r\nX-IRMC-LUID:000000000002\r\nEND:VCARD\r\n";
    CVCard card = Parsed(phone);
    card.Name = "Anna Lind";
    card.Org = "Lindqvist AB";
    EXPECT_EQ(MergeCardText(phone, card), "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=QUOTED-PRINTABLE:Anna=20Lind\r\n"
                                          "N:Lind;Anna\r\n"
                                          "ORG;ENCODING=QUOTED-PRINTABLE:Lindqvist=20AB;Sales;Nordic\r\nEND:VCARD\r\n");
}

// A quoted-printable value cut by a soft break is one line: its continuation goes with it.
TEST(CardMergeMore, SoftBrokenLineIsReplacedWhole)
{
    const std::string phone = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Berg;Anna\r\n"
                              "ORG;ENCODING=QUOTED-PRINTABLE:Caf=C3=A9=20M=C3=\r\n=BCller\r\nEND:VCARD\r\n";
    CVCard card = Parsed(phone);
    card.Org = "Lindqvist AB";
    EXPECT_EQ(MergeCardText(phone, card), "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Berg;Anna\r\n"
                                          "ORG;ENCODING=QUOTED-PRINTABLE:Lindqvist=20AB\r\nEND:VCARD\r\n");
}

TEST(CardMergeMore, CutOffCardIsClosed)
{
    const std::string phone = ReadFixture("se-cut-off.vcf");
    CVCard card = Parsed(phone);
    card.TelCell = "+420601234567";
    EXPECT_EQ(MergeCardText(phone, card), "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Novak;Peter\r\nTEL;HOME:+420221234567\r\n"
                                          "TEL;CELL:+420601234567\r\nEND:VCARD\r\n");
}

TEST(CardMergeMore, TextThatIsNoCardGivesTheContactsOwnText)
{
    CVCard card;
    card.Name = "Bo";
    EXPECT_EQ(card.ToTextOver(""), card.ToText());
    EXPECT_EQ(card.ToTextOver("<html>Not found</html>"), card.ToText());
}

} // namespace
