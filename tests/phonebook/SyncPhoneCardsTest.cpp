// Cards as the phone writes them, through a synchronisation: what the program does not hold goes
// back to the phone as it came.
#include "SyncFixture.h"

#include <fstream>
#include <iterator>

#include "contacts/RecordFile.h"

namespace {

std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(CALYXA_SOURCE_DIR) + "/tests/data/contacts/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Replace(std::string text, const std::string& line, const std::string& with)
{
    const size_t at = text.find(line + "\r\n");
    EXPECT_NE(at, std::string::npos) << line;
    if (at != std::string::npos) text.replace(at, line.size() + 2, with);
    return text;
}

// The card as the phone keeps it (the LUID is the phone's to add when it serves the record).
std::string RichCard() { return Replace(ReadFixture("se-rich-card.vcf"), "X-IRMC-LUID:00A100000107", ""); }

} // namespace

class SyncPhoneCardsTest : public SyncTest {
protected:
    void SeedLocal(const std::vector<CVCard>& cards)
    {
        CRecordFile store;
        ASSERT_TRUE(store.Open("pb.dat", false, kContactRecordSize, false));
        for (const CVCard& card : cards) {
            uint8_t record[kContactRecordSize];
            size_t size = sizeof record;
            ASSERT_TRUE(card.Store(record, size));
            int32_t slot = -1;
            ASSERT_TRUE(store.Append(std::span<const uint8_t>(record, size), slot));
        }
    }
    std::string PhoneText(const std::string& luid)
    {
        return phone->WithState([&](sim::PhoneState& s) {
            const sim::IrmcRecord* r = s.Phonebook().Find(luid);
            return r ? r->text : std::string();
        });
    }
    static CVCard Card(const std::string& text)
    {
        CVCard card;
        card.ParseText(text);
        return card;
    }
};

// ADR, BDAY, URL, NOTE, two TEL;HOME, three EMAIL (one empty) and an X- field: a changed number
// goes back, and every other line of the phone's card goes back byte for byte.
TEST_F(SyncPhoneCardsTest, ChangedContactKeepsEveryOtherPropertyByteForByte)
{
    StartPhone();
    const std::string phoneCard = RichCard();
    const std::string luid = phone->WithState([&](sim::PhoneState& s) { return s.Phonebook().Add(phoneCard); });
    CVCard local = Card(ReadFixture("se-rich-card.vcf"));
    local.TelCell = "+8613900002222";
    local.Email = "xm@example.org";
    SeedLocal({local});
    OpenPage();
    ASSERT_EQ(Check(), 1);
    ASSERT_EQ(page->Pairs().size(), 1u);
    ASSERT_TRUE(page->Pairs()[0]->local && page->Pairs()[0]->phone);
    EXPECT_EQ(page->HandleLink("menu=3", TickAll()), 0);
    for (const RecordedBox& box : t.host.boxes) EXPECT_EQ(box.text.find("失败"), std::string::npos) << box.text;
    const std::string expected =
        Replace(Replace(phoneCard, "TEL;CELL;PREF:+8613800001111", "TEL;CELL;PREF:+8613900002222\r\n"),
                "EMAIL;INTERNET:xiaoming@example.cn", "EMAIL;INTERNET:xm@example.org\r\n");
    EXPECT_EQ(PhoneText(luid), expected);

    // The next check reads the change and finds nothing left to do.
    page->HandleLink("menu=0", ""); // 退出同步
    EXPECT_EQ(Check(), 0);
    EXPECT_TRUE(BoxShown(kNothing));
    EXPECT_FALSE(SawFullRead());
}

// A mirror kept before the phone's cards were kept beside it is read again whole once.
TEST_F(SyncPhoneCardsTest, MirrorWithoutTheCardsIsReadAgain)
{
    StartPhone();
    phone->WithState([&](sim::PhoneState& s) { return s.Phonebook().Add(RichCard()); });
    OpenPage();
    ASSERT_EQ(Check(), 1);
    ASSERT_TRUE(std::filesystem::exists(*t.host.documentsFolder + "/Calyxa for T610/pb.cards"));
    page->HandleLink("menu=0", ""); // 退出同步
    std::filesystem::remove(*t.host.documentsFolder + "/Calyxa for T610/pb.cards");
    EXPECT_EQ(Check(), 1);
    EXPECT_TRUE(SawFullRead());
    page->HandleLink("menu=0", "");
    EXPECT_EQ(Check(), 1);
    EXPECT_FALSE(SawFullRead()); // kept now: the counter alone says nothing changed
}

// Creates between updates, then deletes: each write expects the counter the one before it left,
// so the strict phone takes them all.
TEST_F(SyncPhoneCardsTest, BatchOfCreatesChangesAndDeletesPassesTheStrictCounter)
{
    StartPhone();
    const std::string a = PhoneAdd({"Anna", "1", "", ""});
    const std::string b = PhoneAdd({"Bo", "2", "", ""});
    PhoneAdd({"Cai", "3", "", ""});
    PhoneAdd({"Du", "4", "", ""});
    SeedStore("pb.dat", {{"Anna", "11", "", ""}, {"Eva", "5", "", ""}, {"Bo", "22", "", ""}, {"Fan", "6", "", ""}});
    OpenPage();
    ASSERT_EQ(Check(), 1);
    EXPECT_EQ(Pairs(), (std::vector<std::string>{"Bo|Bo", "Anna|Anna", "Eva|-", "Fan|-", "-|Cai", "-|Du"}));
    EXPECT_EQ(page->HandleLink("menu=3", Tick({0, 2, 1, 3})), 0);
    page->HandleLink("menu=1", Tick({0, 1})); // deletes both phone-only contacts
    for (const RecordedBox& box : t.host.boxes) EXPECT_EQ(box.text.find("失败"), std::string::npos) << box.text;
    std::vector<std::string> names;
    for (const CVCard& c : PhoneCards()) names.push_back(c.Name + ":" + c.TelCell);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Anna:11", "Bo:22", "Eva:5", "Fan:6"}));
    (void)a;
    (void)b;
}
