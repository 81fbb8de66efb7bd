// The rules halves of the recipients picker and the note dialog.
#include "PhonebookFixture.h"

#include "contacts/NoteDlg.h"
#include "contacts/RecipientsDlg.h"

// Four contacts, one with only a home number, are seeded before the page is opened over them.
class RecipientsTest : public PhonebookTest {
protected:
    void SetUp() override
    {
        SeedStore("pb.dat", {{"wang", "13911112222", "", ""}, {"Li", "13800001111", "", ""},
                             {"NoCell", "", "", "62345678"}, {"alice", "13700000000", "", ""}});
        OpenPage();
    }
};

TEST_F(RecipientsTest, TreeHoldsMobileNumbersSortedByNameWithoutCase)
{
    // Only contacts with a mobile number are listed, so NoCell is missing; "alice" comes before
    // "Li" because case is ignored.
    CRecipientsDlg dialog(phonebook, "");
    std::vector<std::string> texts;
    for (const auto& item : dialog.Tree()) texts.push_back(item.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"13700000000 <alice>", "13800001111 <Li>", "13911112222 <wang>"}));
    // With nothing selected and no rows, add, remove and confirm are all disabled.
    EXPECT_FALSE(dialog.CanAdd());
    EXPECT_FALSE(dialog.CanRemove());
    EXPECT_FALSE(dialog.CanConfirm());
}

TEST_F(RecipientsTest, IncomingTextKnownAndUnknownEntries)
{
    // Pieces are split on ";" and empty ones dropped, giving three rows; the "+86" number is
    // matched to wang, and the row takes the stored name and number instead of the text it came
    // with.
    CRecipientsDlg dialog(phonebook, "+8613911112222 <old name>; 1234567 ;; 62345678");
    ASSERT_EQ(dialog.Rows().size(), 3u);
    EXPECT_EQ(dialog.Rows()[0].name, "wang");
    EXPECT_EQ(dialog.Rows()[0].number, "13911112222");
    EXPECT_EQ(dialog.Rows()[1].name, "?"); // seven digits are never looked up
    EXPECT_EQ(dialog.Rows()[1].number, "1234567");
    // NoCell has no TelCell, so its row has an empty number even though the incoming entry held
    // one.
    EXPECT_EQ(dialog.Rows()[2].name, "NoCell"); // found by its home number: the row takes TelCell
    EXPECT_EQ(dialog.Rows()[2].number, "");
}

TEST_F(RecipientsTest, AddTwiceRemoveAndConfirm)
{
    CRecipientsDlg dialog(phonebook, "");
    // Index 1 is Li in the sorted tree above.
    dialog.SelectTreeItem(1);
    EXPECT_TRUE(dialog.CanAdd());
    dialog.AddSelected();
    dialog.AddSelected(); // the same contact twice: one row
    dialog.SelectTreeItem(0);
    dialog.AddSelected();
    ASSERT_EQ(dialog.Rows().size(), 2u);
    EXPECT_TRUE(dialog.CanConfirm());
    dialog.OnOk();
    // Rows are joined in the order they were added, each as "number <name>" with "; " between
    // them.
    EXPECT_EQ(dialog.Recipients(), "13800001111 <Li>; 13700000000 <alice>");

    dialog.SelectRows({0, 1});
    EXPECT_TRUE(dialog.CanRemove());
    dialog.RemoveSelected();
    EXPECT_TRUE(dialog.Rows().empty());
    EXPECT_FALSE(dialog.CanConfirm());
    // After the rows are removed, OnOk gives an empty result rather than keeping the earlier one.
    dialog.OnOk();
    EXPECT_EQ(dialog.Recipients(), "");
}

TEST(NoteDialog, LimitAndEmptyText)
{
    ScopedTestHost t;
    CNoteDlg dialog;
    // Confirming an empty note is refused with one beep.
    EXPECT_FALSE(dialog.OnOk());
    EXPECT_EQ(t.host.beeps, 1);
    dialog.SetText(std::string(200, 'a'));
    // 200 ASCII characters are cut to 152.
    EXPECT_EQ(dialog.Text().size(), 152u);
    EXPECT_TRUE(dialog.OnOk());
    std::string chinese;
    for (int i = 0; i < 160; ++i) chinese += "便";
    dialog.SetText(chinese);
    // 160 copies stop at 152 characters, which take two bytes each in the returned text, so the
    // limit counts characters and not bytes.
    EXPECT_EQ(dialog.Text().size(), 2 * 152u); // a double-byte character counts once
    EXPECT_EQ(dialog.Note().ToText().find("BEGIN:VNOTE\r\n"), 0u);
}
