/*
 * Tests CVCard in its two forms: vCard 2.1 text through ToText and ParseText, and the fixed
 * 612-byte contact record through Store and Load, along with Compare, Contains and CopyFrom.
 * FullCard fills every field, so text order and record offsets can be checked at once, and Card
 * wraps a body in the header and the LUID line that ParseText needs before it returns true.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "contacts/ContactRecord.h"
#include "contacts/VCard.h"

namespace {

std::string Card(const std::string& body)
{
    // The LUID line makes ParseText return true; without it, parsing still fills fields but
    // returns false.
    return "BEGIN:VCARD\r\nVERSION:2.1\r\n" + body + "X-IRMC-LUID:000200000012\r\nEND:VCARD\r\n";
}

CVCard FullCard()
{
    CVCard c;
    c.Luid = "12";
    c.Name = "San Zhang";
    c.Email = "zhang.san@example.com";
    c.Title = "Engineer";
    c.Org = "Orvelle";
    c.TelHome = "010-62345678";
    c.TelWork = "010-87654321";
    c.TelCell = "+8613912345678";
    c.TelFax = "010-62345679";
    c.TelOther = "10086";
    return c;
}

// Compares the nine fields that text carries; Luid and Slot are left out because ToText writes no
// LUID.
void ExpectSameFields(const CVCard& a, const CVCard& b)
{
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.Email, b.Email);
    EXPECT_EQ(a.Title, b.Title);
    EXPECT_EQ(a.Org, b.Org);
    EXPECT_EQ(a.TelHome, b.TelHome);
    EXPECT_EQ(a.TelWork, b.TelWork);
    EXPECT_EQ(a.TelCell, b.TelCell);
    EXPECT_EQ(a.TelFax, b.TelFax);
    EXPECT_EQ(a.TelOther, b.TelOther);
}

TEST(VCardText, NameIsGivenThenFamily)
{
    const struct {
        const char* nLine;
        const char* name;
    } cases[] = {
        {"N:Zhang;San\r\n", "San Zhang"},
        {"N:;San\r\n", "San"},
        {"N:Zhang\r\n", " Zhang"},
        {"N:\r\n", ""},
        {"N;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+XyA-;+Tgk-\r\n", "三 张"},
    };
    // Name is the given part, a space, then the family part: "Zhang;San" gives "San Zhang", a
    // family name alone gives " Zhang", a given name alone gives "San" with no space, and an empty
    // N gives "".
    for (const auto& c : cases) {
        CVCard card;
        EXPECT_TRUE(card.ParseText(Card(c.nLine))) << c.nLine;
        EXPECT_EQ(card.Name, c.name) << c.nLine;
    }
}

TEST(VCardText, WritesEveryFieldInOrder)
{
    // Fields come out in a fixed order, N first with family before given and the plain TEL last;
    // no LUID line is written.
    EXPECT_EQ(FullCard().ToText(), "BEGIN:VCARD\r\n"
                                   "VERSION:2.1\r\n"
                                   "N:Zhang;San\r\n"
                                   "EMAIL;INTERNET:zhang.san@example.com\r\n"
                                   "TITLE:Engineer\r\n"
                                   "ORG:Orvelle\r\n"
                                   "TEL;HOME:010-62345678\r\n"
                                   "TEL;WORK:010-87654321\r\n"
                                   "TEL;CELL:+8613912345678\r\n"
                                   "TEL;FAX:010-62345679\r\n"
                                   "TEL:10086\r\n"
                                   "END:VCARD\r\n");
}

TEST(VCardText, EmptyCardHasBareName)
{
    // Empty fields are left out, except N, which is always written.
    EXPECT_EQ(CVCard().ToText(), "BEGIN:VCARD\r\nVERSION:2.1\r\nN:\r\nEND:VCARD\r\n");
}

TEST(VCardText, PlainTelIsOtherNumber)
{
    CVCard card;
    ASSERT_TRUE(card.ParseText(Card("N:A\r\nTEL:10086\r\nTEL;CELL:139\r\n")));
    EXPECT_EQ(card.TelOther, "10086");
    EXPECT_EQ(card.TelCell, "139");
    // TelOther is written back as a plain TEL line.
    EXPECT_NE(card.ToText().find("\r\nTEL:10086\r\n"), std::string::npos);

    // An encoded plain number is the other number too.
    ASSERT_TRUE(card.ParseText(Card("TEL;ENCODING=QUOTED-PRINTABLE:010=206234\r\n"
                                    "TEL;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+UXY-1\r\n")));
    // Of two plain TEL lines, the first is kept, decoded from quoted-printable with =20 as a
    // space.
    EXPECT_EQ(card.TelOther, "010 6234");
}

TEST(VCardText, ParseResultAndFailures)
{
    CVCard card = FullCard();
    // Without a BEGIN:VCARD line, the text is refused and no field is touched.
    EXPECT_FALSE(card.ParseText("VERSION:2.1\r\nN:Li;Si\r\nEND:VCARD\r\n"));
    ExpectSameFields(card, FullCard()); // not a card: nothing changed
    // A card cut off before its END line keeps the fields read so far (no LUID: still false).
    EXPECT_FALSE(card.ParseText("BEGIN:VCARD\r\nN:Li;Si\r\n"));
    EXPECT_EQ(card.Name, "Si Li");

    EXPECT_FALSE(card.ParseText("BEGIN:VCARD\r\nN:Li;Si\r\nEND:VCARD\r\n"));
    EXPECT_EQ(card.Name, "Si Li"); // no LUID: false, but the fields are read
    // Fields missing from a parsed card are cleared, so FullCard's email is gone.
    EXPECT_EQ(card.Email, "");
    EXPECT_EQ(card.Luid, "");

    EXPECT_TRUE(card.ParseText(Card("N:Li;Si\r\n")));
    // The LUID is kept as written, leading zeros included.
    EXPECT_EQ(card.Luid, "000200000012");
}

// A card written by ToText and parsed back keeps all nine fields.
TEST(VCardText, RoundTrip)
{
    std::vector<CVCard> cards;
    cards.push_back(FullCard());
    CVCard chinese;
    chinese.Name = "三 张";
    chinese.Org = "北京 奥维乐 有限公司";
    chinese.Title = "经理;主管";
    chinese.TelOther = "+86 (10) 6234=5678";
    cards.push_back(chinese);
    CVCard awkward;
    awkward.Name = "Mary Ann Smith-Jones";
    awkward.Email = "a;b@example.com;";
    awkward.Title = "=Boss=";
    awkward.Org = "Tom & Jerry; Ltd.";
    awkward.TelCell = "  139 ";
    cards.push_back(awkward);
    CVCard full; // every field filled to its record width
    full.Name = std::string(29, 'N') + " " + std::string(30, 'M');
    full.Email = std::string(50, 'e');
    for (int i = 0; i < 15; ++i) full.Title += "职";
    full.Org = std::string(60, 'o');
    full.TelHome = std::string(80, '1');
    full.TelWork = std::string(80, '2');
    full.TelCell = std::string(80, '3');
    full.TelFax = std::string(80, '4');
    full.TelOther = std::string(80, '5');
    cards.push_back(full);

    for (const CVCard& c : cards) {
        const std::string text = c.ToText();
        CVCard back;
        // ToText writes no LUID, so ParseText returns false but must still restore every field.
        EXPECT_FALSE(back.ParseText(text)) << "no LUID is written";
        ExpectSameFields(back, c);
    }
}

TEST(VCardRecord, SizeQueryAndShortBuffer)
{
    size_t size = 0;
    // A null buffer asks only for the size, which is reported as kContactRecordSize.
    EXPECT_TRUE(FullCard().Store(nullptr, size));
    EXPECT_EQ(size, kContactRecordSize);

    std::array<uint8_t, kContactRecordSize> record;
    record.fill(0xAA);
    size = kContactRecordSize - 1;
    // A buffer one byte short is refused and left untouched, with 0xAA still in place.
    EXPECT_FALSE(FullCard().Store(record.data(), size));
    EXPECT_EQ(record[0], 0xAA);
    CVCard card;
    // Load refuses a short record too and leaves the card empty.
    EXPECT_FALSE(card.Load(record.data(), kContactRecordSize - 1));
    EXPECT_EQ(card.Name, "");
}

TEST(VCardRecord, LayoutOfFields)
{
    std::array<uint8_t, kContactRecordSize> record{};
    size_t size = record.size();
    ASSERT_TRUE(FullCard().Store(record.data(), size));
    // Reads the zero-terminated string at an offset, with the zeroed record supplying terminators.
    // The layout is Luid 12 bytes, Name 60, Email 50, Title 30, Org 60, then five numbers of 80
    // bytes each, ending at 612.
    const auto at = [&](size_t offset) { return std::string(reinterpret_cast<const char*>(&record[offset])); };
    EXPECT_EQ(at(0), "12");
    EXPECT_EQ(at(12), "San Zhang");
    EXPECT_EQ(at(72), "zhang.san@example.com");
    EXPECT_EQ(at(122), "Engineer");
    EXPECT_EQ(at(152), "Orvelle");
    EXPECT_EQ(at(212), "010-62345678");
    EXPECT_EQ(at(292), "010-87654321");
    EXPECT_EQ(at(372), "+8613912345678");
    EXPECT_EQ(at(452), "010-62345679");
    EXPECT_EQ(at(532), "10086");
}

// Every field full (no terminators): Load then Store gives the same 612 bytes.
TEST(VCardRecord, FullRecordIsByteIdentical)
{
    std::array<uint8_t, kContactRecordSize> record;
    // Filled with letters, so no field has a terminator and each is read at its full width.
    for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>('A' + i % 26);
    CVCard card;
    ASSERT_TRUE(card.Load(record.data(), record.size()));
    EXPECT_EQ(card.Luid.size(), 12u);
    EXPECT_EQ(card.Name.size(), 60u);
    EXPECT_EQ(card.TelOther.size(), 80u);

    std::array<uint8_t, kContactRecordSize> again;
    // Prefilled with 0x55, so any byte that Store left unwritten would show.
    again.fill(0x55);
    size_t size = again.size();
    ASSERT_TRUE(card.Store(again.data(), size));
    EXPECT_EQ(again, record);
}

TEST(VCardRecord, SixtyByteNameHasNoTerminator)
{
    CVCard card;
    card.Name = std::string(29, 'a') + " " + std::string(30, 'b');
    card.Email = "e@x";
    std::array<uint8_t, kContactRecordSize> record{};
    size_t size = record.size();
    ASSERT_TRUE(card.Store(record.data(), size));
    // 29 + 1 + 30 = 60 bytes fill the name field, so no zero lies between offsets 12 and 72 and
    // Email starts right at 72.
    EXPECT_EQ(std::count(record.begin() + 12, record.begin() + 72, 0), 0);
    EXPECT_EQ(record[72], 'e');
    CVCard back;
    ASSERT_TRUE(back.Load(record.data(), record.size()));
    EXPECT_EQ(back.Name, card.Name);
    EXPECT_EQ(back.Email, "e@x");
}

TEST(VCardRecord, LongFieldsAreCutAtCharacterBoundary)
{
    CVCard card;
    card.Name = "A";
    for (int i = 0; i < 30; ++i) card.Name += "张"; // 61 bytes: the last character does not fit
    card.TelOther = std::string(90, '9');
    std::array<uint8_t, kContactRecordSize> record{};
    size_t size = record.size();
    ASSERT_TRUE(card.Store(record.data(), size));
    CVCard back;
    ASSERT_TRUE(back.Load(record.data(), record.size()));
    // The name is cut after 59 bytes, the A and 29 whole characters, and the freed byte 71 is
    // zeroed; plain digits are cut at the field's 80 bytes.
    EXPECT_EQ(back.Name, card.Name.substr(0, 59));
    EXPECT_EQ(back.TelOther, std::string(80, '9'));
    EXPECT_EQ(record[12 + 59], 0);
}

TEST(VCardCompare, NameFirstThenOtherFields)
{
    const CVCard base = FullCard();
    CVCard other = FullCard();
    other.Luid = "99";
    other.Slot = 7;
    // Luid and Slot do not count in Compare.
    EXPECT_EQ(base.Compare(other), 0);
    other.TelFax = "1";
    EXPECT_EQ(base.Compare(other), 1);
    // Name is compared first and with case, so its difference decides the sign over the TelFax
    // difference.
    other.Name = "san zhang";
    EXPECT_EQ(base.Compare(other), -1);
}

TEST(VCardCompare, ContainsSearchesFieldsNotLuid)
{
    CVCard card = FullCard();
    card.Luid = "LUID7";
    // Contains matches substrings, with case, in the text fields only; the LUID is not searched.
    EXPECT_TRUE(card.Contains("Zhang"));
    EXPECT_TRUE(card.Contains("8765"));
    EXPECT_TRUE(card.Contains("example"));
    EXPECT_FALSE(card.Contains("zhang san"));
    EXPECT_FALSE(card.Contains("LUID"));
}

TEST(VCardCompare, CopyFromKeepsSlot)
{
    CVCard copy;
    copy.Slot = 4;
    copy.CopyFrom(FullCard());
    // CopyFrom takes the fields and the LUID but keeps the target's slot.
    EXPECT_EQ(copy.Slot, 4);
    EXPECT_EQ(copy.Luid, "12");
    EXPECT_EQ(copy.Compare(FullCard()), 0);
}

} // namespace
