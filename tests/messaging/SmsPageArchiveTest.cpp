// The archive and message files: copying both ways, saving, opening, deleting, sending stored.
#include <filesystem>
#include <fstream>

#include "SmsPageFixture.h"
#include "messaging/ComposerDlg.h"
#include "shell/DataFolder.h"

namespace {
bool SameTime(const SystemTime& a, const SystemTime& b)
{
    // Only year through second are compared, so any other SystemTime fields may differ.
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}
} // namespace

TEST_F(SmsPageTest, CopyPhoneMessagesToTheArchiveAndReadThemBack)
{
    StartPhone();
    ASSERT_EQ(Link("index=0"), 1);
    std::vector<CSmsPdu> originals;
    // The PDUs are copied out now, because loading the archive with "index=2" replaces the page's
    // list.
    for (size_t r = 0; r < page->ListedItems().size(); ++r) originals.push_back(*page->Listed(r));

    EXPECT_EQ(Link("menu=1", SelectAll()), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"确认复制选中的10个短消息？", "复制短消息成功。"}));

    ASSERT_EQ(Link("index=2"), 1);
    ASSERT_EQ(page->Items().size(), originals.size());
    for (const CSmsPdu& original : originals) {
        const CSmsPdu* copy = nullptr;
        for (size_t i = 0; i < page->Items().size(); ++i)
            if (page->Item(i)->GetText() == original.GetText() && page->Item(i)->GetAddress() == original.GetAddress())
                copy = page->Item(i);
        ASSERT_NE(copy, nullptr) << original.GetText();
        // Statuses are archived as 0 to 1 and 2 to 3, with other values kept. Under the AT+CMGW
        // stat values, an unread message becomes read and a stored unsent one becomes sent.
        const int32_t expected = original.GetStatus() == 0 ? 1 : original.GetStatus() == 2 ? 3 : original.GetStatus();
        EXPECT_EQ(copy->GetStatus(), expected) << original.GetText();
        EXPECT_TRUE(SameTime(copy->GetTime(), original.GetTime())) << original.GetText();
    }
    // An unread message reads "已读" once archived.
    EXPECT_EQ(Cell(RowWith("生日快乐"), 1), "<img src=379>&nbsp;已读");
}

TEST_F(SmsPageTest, CopyAsksForASelectionAndCanBeDeclined)
{
    StartPhone();
    ASSERT_EQ(Link("index=0"), 1);
    // "search=x" selects nothing, so the copy only asks for a selection.
    EXPECT_EQ(Link("menu=1", "search=x"), 0);
    t.host.boxAnswers = {IDNO};
    // IDNO declines the confirmation, so the archive stays empty.
    EXPECT_EQ(Link("menu=1", Select({0})), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"请选中需要复制的短消息。", "确认复制选中的1个短消息？"}));
    EXPECT_TRUE(ReadArchive().empty());
}

TEST_F(SmsPageTest, SaveToAMessageFileAndOpenItAsFolderThree)
{
    StartPhone();
    ASSERT_EQ(Link("index=0"), 1);
    const std::string path = t.host.tempFolder + "/saved.sml";
    // saveFileAnswers supplies the path that the save dialog would return.
    t.host.saveFileAnswers = {path};
    const size_t chinese = RowWith("明天下午"), unread = RowWith("生日快乐");
    EXPECT_EQ(Link("menu=2", Select({chinese, unread})), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"保存短消息成功。"});

    t.host.openFileAnswers = {{path}};
    // Opening a message file through "index=3" makes it the current folder and records its path.
    ASSERT_EQ(Link("index=3"), 1);
    EXPECT_EQ(page->m_index, 3u);
    EXPECT_EQ(page->m_currentFile, path);
    ASSERT_EQ(page->Items().size(), 2u);
    EXPECT_EQ(page->Listed(0)->GetText(), "生日快乐！晚上一起吃饭吧？");
    // The unread message is saved as read (status 1), as in the archive copy.
    EXPECT_EQ(page->Listed(0)->GetStatus(), 1);
    EXPECT_EQ(page->Listed(1)->GetText(), "明天下午三点开会，别迟到。");

    // Saving again replaces the file's messages.
    t.host.saveFileAnswers = {path};
    EXPECT_EQ(Link("menu=2", Select({0})), 0);
    // Reading the saved file back finds one message, not three, so saving rewrites the file
    // instead of appending to it.
    EXPECT_EQ(ReadArchive(path, true).size(), 1u);
}

TEST_F(SmsPageTest, FilesThatAreNoMessageFilesAreRefusedQuietly)
{
    StartPhone();
    ASSERT_EQ(Link("index=0"), 1);
    const std::string other = t.host.tempFolder + "/notes.sml";
    std::ofstream(other) << "not a message file at all, but longer than a record file header is......";
    // There are two dialog answers: first the foreign file, then an empty answer standing for a
    // cancelled dialog.
    t.host.openFileAnswers = {{other}, {}};
    EXPECT_EQ(Link("index=3"), 0); // neither the program ends nor the folder changes
    EXPECT_EQ(Link("index=3"), 0); // cancelled
    // The page stays on the phone folder with its ten messages.
    EXPECT_EQ(page->m_index, 0u);
    EXPECT_EQ(page->Items().size(), 10u);

    // Saving over it replaces it with a message file.
    t.host.saveFileAnswers = {other};
    EXPECT_EQ(Link("menu=2", Select({0})), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"保存短消息成功。"});
    EXPECT_EQ(ReadArchive(other, true).size(), 1u);
}

TEST_F(SmsPageTest, CopyArchivedMessagesToThePhoneWithTheirStatus)
{
    StartPhone();
    ASSERT_EQ(Link("index=1"), 1); // the SIM card's three: two read, one sent
    ASSERT_EQ(Link("menu=1", SelectAll()), 0);
    ASSERT_EQ(Link("index=2"), 1);
    // The phone memory and the received log are cleared after archiving, so everything counted
    // next comes from the copy back alone.
    phone->WithState([](sim::PhoneState& s) { s.PhoneMemory().Clear(); });
    phone->ClearReceived();

    t.host.boxes.clear();
    EXPECT_EQ(Link("menu=1", SelectAll()), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"确认复制选中的3个短消息？", "复制短消息成功。"}));
    // Received messages go to phone memory, the sent one to the SIM: a T610 keeps messages to send
    // nowhere else.
    const std::vector<sim::StoredMessage> stored = PhoneMessages("ME");
    ASSERT_EQ(stored.size(), 2u);
    std::vector<int> statuses;
    for (const auto& m : stored) statuses.push_back(m.status);
    EXPECT_EQ(statuses, (std::vector<int>{1, 1}));
    const std::vector<sim::StoredMessage> sim = PhoneMessages("SM");
    // The SIM started with three messages, so the copied sent message is the fourth and keeps
    // status 3.
    ASSERT_EQ(sim.size(), 4u);
    EXPECT_EQ(sim.back().status, 3);
    for (const std::string& command : AtRequests("AT+CMGW="))
        EXPECT_TRUE(command.ends_with(",1") || command.ends_with(",3")) << command;
}

TEST_F(SmsPageTest, CopyToAFullPhoneFails)
{
    sim::PhoneOptions options;
    options.fullStorages = {"ME"};
    StartPhone(options);
    ASSERT_EQ(Link("index=1"), 1);
    ASSERT_EQ(Link("menu=1", SelectAll()), 0);
    ASSERT_EQ(Link("index=2"), 1);
    t.host.boxes.clear();
    EXPECT_EQ(Link("menu=1", SelectAll()), 0);
    // the failure names the phone's cause (+CMS ERROR: 322)
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"确认复制选中的3个短消息？", "复制短消息失败。\n原因：存储器已满。"}));
    // Phone memory still holds only its original ten, so no partial copy is left.
    EXPECT_EQ(PhoneMessages("ME").size(), 10u);
}

TEST_F(SmsPageTest, DeletingInTheArchiveFreesTheSlotAndTrimsTheTail)
{
    StartPhone();
    ASSERT_EQ(Link("index=0"), 1);
    // Folder order makes the selected row numbers fixed, so rows 0, 1, 5, 6 and 7 fill archive
    // slots in turn.
    ASSERT_EQ(Link("sort=0"), 1); // folder order
    ASSERT_EQ(Link("menu=1", Select({0, 1, 5, 6, 7})), 0);
    ASSERT_EQ(Link("index=2"), 1);
    ASSERT_EQ(page->Items().size(), 5u);
    // Delete the second and the last two slots.
    const std::string doomed = Select({1, 3, 4});
    std::vector<std::pair<std::string, int32_t>> kept;
    // The survivors' text and slot are recorded before deleting, because the listed rows change
    // afterwards.
    for (size_t r : {0u, 2u}) kept.emplace_back(page->Listed(r)->GetText(), page->Listed(r)->GetIndex());
    t.host.boxes.clear();
    EXPECT_EQ(Link("menu=3", doomed), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"是否删除选中的3个项目？"});
    EXPECT_EQ(page->Items().size(), 2u);

    const std::vector<ArchivedMessage> archive = ReadArchive();
    ASSERT_EQ(archive.size(), 2u);
    EXPECT_EQ(archive[0].text, kept[0].first);
    EXPECT_EQ(archive[0].slot, kept[0].second);
    EXPECT_EQ(archive[1].text, kept[1].first);
    EXPECT_EQ(archive[1].slot, kept[1].second);
    CRecordFile store;
    ASSERT_TRUE(store.Open("sms.dat", true, kSmsRecordSize, false));
    EXPECT_EQ(store.SlotCount(), 3); // slot 1 stays free inside, slots 3 and 4 are cut off

    // A new copy takes the free place inside.
    ASSERT_EQ(Link("index=0"), 1);
    ASSERT_EQ(Link("menu=1", Select({RowWith("Draft: call me")})), 0);
    const std::vector<ArchivedMessage> after = ReadArchive();
    ASSERT_EQ(after.size(), 3u);
    // The freed slot 1 is reused and reads back between the records in slots 0 and 2.
    EXPECT_EQ(after[1].slot, 1);
    EXPECT_EQ(after[1].text, "Draft: call me when you land");
}

TEST_F(SmsPageTest, DeleteOnThePhoneFromTheMenu)
{
    StartPhone();
    ASSERT_EQ(Link("index=0"), 1);
    const size_t row = RowWith("Your balance");
    const int32_t id = page->ItemId(page->ListedAt(row));
    // The menu positions count the separator, so entry 4 is the fourth item.
    t.host.menuAnswers = {4}; // "答复", "转发", separator, "删除"
    EXPECT_EQ(Link("edit=" + std::to_string(id)), 0);
    // The confirmation shows the number and the text, separated by CRLF.
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"是否删除短消息:\r\n10086\r\nYour balance is 52.30 yuan."});
    EXPECT_EQ(PhoneMessages("ME").size(), 9u);
    EXPECT_EQ(page->Items().size(), 9u);
    ASSERT_FALSE(t.host.scriptCalls.empty());
    // The first script call the page makes after the delete is named "dR".
    EXPECT_EQ(t.host.scriptCalls.front().function, "dR");
}

TEST_F(SmsPageTest, SendAStoredMessageFromThePhone)
{
    StartPhone();
    ASSERT_EQ(Link("index=0"), 1);
    const int32_t id = page->ItemId(page->ListedAt(RowWith("Draft: call me")));
    t.host.menuAnswers = {2}; // "编辑并发送", "发送"
    // Link returns 1 here because the folder is read again after a successful stored send.
    EXPECT_EQ(Link("edit=" + std::to_string(id)), 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"是否发送短消息:\r\n+447700900123\r\nDraft: call me when you land"});
    // The message is sent from storage with AT+CMSS, and exactly one message reaches the network.
    EXPECT_EQ(AtRequests("AT+CMSS=").size(), 1u);
    ASSERT_EQ(Sent().size(), 1u);
    // Read again: the phone marks it sent.
    EXPECT_EQ(page->Listed(RowWith("Draft: call me"))->GetStatus(), 3);
}

TEST_F(SmsPageTest, RefusedStoredSendChangesNothing)
{
    sim::PhoneOptions options;
    // With refuseSendNumber set to 1, the phone refuses the send.
    options.refuseSendNumber = 1;
    StartPhone(options);
    ASSERT_EQ(Link("index=0"), 1);
    const int32_t id = page->ItemId(page->ListedAt(RowWith("Draft: call me")));
    t.host.menuAnswers = {2};
    EXPECT_EQ(Link("edit=" + std::to_string(id)), 0);
    EXPECT_EQ(BoxTexts().back(), "发送失败。");
    EXPECT_TRUE(Sent().empty());
    // The draft keeps status 2, because the refused send changes nothing.
    EXPECT_EQ(page->Listed(RowWith("Draft: call me"))->GetStatus(), 2);
}

TEST_F(SmsPageTest, MenuCommandsPresetTheComposer)
{
    StartPhone();
    ASSERT_EQ(Link("index=0"), 1);
    // (row text, menu entry chosen, recipients and text the composer opens with)
    struct Case {
        const char* row;
        int entry;
        const char* recipients;
        std::string text;
    };
    // Entry 1 on a received message replies, giving the sender and a "Re: " text. The forward
    // entries give no recipients and a "Fw: " text. Entry 1 on a sent or unsent message reopens it
    // with its own recipient and text.
    const Case cases[] = {
        {"Your balance", 1, "10086", "Re: Your balance is 52.30 yuan."},          // received: reply
        {"Your balance", 2, "", "Fw: Your balance is 52.30 yuan."},               // received: forward
        {"Yes, see you", 1, "+8613901234567", "Yes, see you at 7 @ the cafe."},   // sent: send again
        {"Draft: call me", 1, "+447700900123", "Draft: call me when you land"},    // unsent: edit and send
        {"Draft: call me", 4, "", "Fw: Draft: call me when you land"},            // unsent: forward
    };
    for (const Case& c : cases) {
        // The values are reset to "?" for each case, so a handler that never ran shows up as a
        // mismatch.
        std::string recipients = "?", text = "?";
        t.host.dialogHandler = [&](DialogModel& model) {
            auto& composer = dynamic_cast<CComposerDlg&>(model);
            recipients = composer.RecipientsText();
            text = composer.Text();
            return false; // cancelled
        };
        t.host.menuAnswers = {c.entry};
        const int32_t id = page->ItemId(page->ListedAt(RowWith(c.row)));
        EXPECT_EQ(Link("edit=" + std::to_string(id)), 0);
        EXPECT_EQ(recipients, c.recipients) << c.row << " " << c.entry;
        EXPECT_EQ(text, c.text) << c.row << " " << c.entry;
    }
    // Every composer was cancelled, so nothing reached the network.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SmsPageTest, MoveToTheArchiveDeletesWhatTheArchiveHolds)
{
    StartPhone();
    ASSERT_EQ(Link("index=1"), 1); // the SIM card's three
    const size_t first = RowWith(page->Listed(0)->GetText());
    // A move copies the selection to the archive and then deletes from the SIM only what the
    // archive now holds.
    EXPECT_EQ(Link("menu=4", Select({first})), 0);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "确认把选中的1个短消息移到档案？\r\n复制到档案后，只从手机删除档案中已有的短消息。",
                              "1个短消息已移到档案。"}));
    // One of the SIM's three messages is gone, from both the phone and the page.
    EXPECT_EQ(PhoneMessages("SM").size(), 2u);
    EXPECT_EQ(page->Items().size(), 2u);
    EXPECT_EQ(ReadArchive().size(), 1u);

    t.host.boxes.clear();
    EXPECT_EQ(Link("menu=4", SelectAll()), 0);
    EXPECT_EQ(BoxTexts().back(), "2个短消息已移到档案。");
    EXPECT_TRUE(PhoneMessages("SM").empty());
    // The second move takes the remaining two, so the archive holds all three.
    EXPECT_EQ(ReadArchive().size(), 3u);
    EXPECT_EQ(Link("menu=4", SelectAll()), 0); // nothing chosen is said, nothing happens
}

TEST_F(SmsPageTest, MoveKeepsEverythingWhenTheArchiveCannotBeWritten)
{
    StartPhone();
    ASSERT_EQ(Link("index=0"), 1);
    // a folder where the archive file would be
    std::filesystem::create_directories(std::filesystem::path(*GetDataFolder()) / "sms.dat");
    // A directory at the archive's path keeps the archive file from opening, so the copy fails
    // with the file cause. Nothing is then deleted from the phone or from the page.
    EXPECT_EQ(Link("menu=4", SelectAll()), 0);
    EXPECT_EQ(BoxTexts().back(), "复制短消息失败。\n原因：无法读写电脑上的文件。");
    EXPECT_EQ(PhoneMessages("ME").size(), 10u);
    EXPECT_EQ(page->Items().size(), 10u);
}
