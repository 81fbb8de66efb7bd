// Synchronisation scenarios against the virtual phone.
#include "SyncFixture.h"

#include "link/IrmcAccess.h"

namespace {
// The names differ, so the matching never pairs these two with each other; only the name and
// mobile number are set, and the third field is the email, as CopyToLocal shows.
const Contact kA{"Anna", "13900000001", "", ""};
const Contact kB{"Bo", "13900000002", "", ""};
} // namespace

TEST_F(SyncTest, FirstCheckReadsTheWholeStore)
{
    StartPhone();
    PhoneAdd(kA);
    PhoneAdd(kB);
    OpenPage();
    // With neither a local store nor a mirror, the check reads every phone record, lists each one
    // as a phone-only pair and keeps both in the mirror pb.cache.
    EXPECT_EQ(Check(), 1);
    EXPECT_TRUE(BoxShown(kFirstTime));
    EXPECT_TRUE(SawFullRead());
    // Stays 1 while the differences are shown; leaving them at the end puts it back to 0.
    EXPECT_EQ(page->m_syncing, 1);
    EXPECT_EQ(Pairs(), (std::vector<std::string>{"-|Anna", "-|Bo"}));
    EXPECT_EQ(ReadStore("pb.cache").size(), 2u);
    EXPECT_EQ(Text(kGroupStatusText), "共有2个通讯录需要同步");
    // In these tests menu=0 leaves, menu=1 deletes, menu=2 copies to the local store and menu=3
    // copies to the phone.
    EXPECT_EQ(Text(kGroupCommands), "退出同步\n\n删除\n\n同步到本地\n同步到手机");
    // Columns in the order GetCellText numbers them: 0 the tick box, 1 the local side, 2 the phone
    // side.
    EXPECT_EQ(Text(kGroupHeadings), "checkbox\n本地\n手机");
    EXPECT_EQ(Int(kGroupSortColumn), -1);
    EXPECT_EQ(Int(kGroupListedCount), 2);
    EXPECT_EQ(Int(kGroupColumnWidth, 1), 200);
    EXPECT_EQ(page->HandleLink("sort=2", ""), 0); // no sorting while the differences show
    std::string cell;
    // Row 0, column 2: the phone side of the first pair.
    page->GetCellText(0, 2, cell);
    EXPECT_EQ(cell, "姓名: Anna<br>移动电话: 13900000001"); // no other side: nothing to colour
    // Leaving returns 1 because the page is rendered again; the other links here return 0.
    EXPECT_EQ(page->HandleLink("menu=0", ""), 1); // 退出同步
    EXPECT_EQ(page->m_syncing, 0);
    EXPECT_TRUE(page->Pairs().empty());
}

TEST_F(SyncTest, NothingToSyncThenAnUnchangedCounterFetchesOnlyCounterAndLog)
{
    StartPhone();
    PhoneAdd(kA);
    SeedStore("pb.dat", {kA});
    OpenPage();
    // Both sides hold the same contact, so there is no pair and the sync mode is not entered.
    EXPECT_EQ(Check(), 0);
    EXPECT_TRUE(BoxShown(kNothing));
    EXPECT_EQ(t.host.boxes.back().icon, BoxIcon::Information);
    EXPECT_EQ(page->m_syncing, 0);

    // This time the mirror is current, so the check fetches only the change counter cc.log and the
    // log for the counter it read, with no full read in between.
    EXPECT_EQ(Check(), 0);
    EXPECT_TRUE(BoxShown(kNothing));
    const std::string log = "OBEX GET-FINAL telecom/pb/luid/" + std::to_string(PhoneCounter()) + ".log";
    EXPECT_EQ(ObexRequests(), (std::vector<std::string>{"OBEX CONNECT", "OBEX GET-FINAL telecom/pb/luid/cc.log", log,
                                                        "OBEX DISCONNECT"}));
}

TEST_F(SyncTest, NameChangedOnThePhoneGivesTwoPairs)
{
    StartPhone();
    const std::string luid = PhoneAdd(kA);
    SeedStore("pb.dat", {kA});
    OpenPage();
    ASSERT_EQ(Check(), 0);
    // Only the name changes, and the matching never pairs different names, so the old and the new
    // contact stay apart.
    PhoneUpdate(luid, {"Annie", kA.cell, "", ""});
    EXPECT_EQ(Check(), 1);
    EXPECT_FALSE(BoxShown(kFirstTime)); // read from the change log
    EXPECT_FALSE(SawFullRead());
    EXPECT_EQ(Pairs(), (std::vector<std::string>{"Anna|-", "-|Annie"}));
}

TEST_F(SyncTest, TwoLocalContactsOfOneNameAgainstOnePhoneContact)
{
    StartPhone();
    PhoneAdd({"Anna", "999", "", ""});
    SeedStore("pb.dat", {{"Anna", "1", "", ""}, {"Anna", "2", "", ""}});
    OpenPage();
    EXPECT_EQ(Check(), 1);
    EXPECT_EQ(Pairs(), (std::vector<std::string>{"Anna|Anna", "Anna|-"}));
    // Of the two local Annas, the later one (number 2) takes the phone contact.
    EXPECT_EQ(static_cast<CVCard*>(page->Pairs()[0]->local)->TelCell, "2"); // searched from the end
    std::string cell;
    page->GetCellText(0, 1, cell);
    // Grey for what agrees with the other side, red for the local number 2 that differs from the
    // phone's 999.
    EXPECT_EQ(cell, "<font color=#E0E0E0>姓名: Anna</font><br><font color=#E0E0E0>移动电话: </font>"
                    "<font color=#FF2020>2</font>");
}

TEST_F(SyncTest, WhenTheWholeStoreIsReadAgain)
{
    // Each case makes the check throw its mirror away and read the whole phonebook again.
    struct Case {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"change log overflow",
         [this] {
             sim::PhoneOptions o;
             o.changeLogOverflow = true;
             // The overflow is a phone option, so this case restarts the phone with it instead of
             // changing its state.
             StartPhone(o, sim::Seed::DefaultWhenEmpty);
         }},
        {"counter reset", [this] { phone->WithState([](sim::PhoneState& st) { st.Phonebook().ResetCounter(); }); }},
        {"serial number changed",
         [this] { phone->WithState([](sim::PhoneState& st) { st.Settings().imei = "351189009999999"; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts a fresh phone and removes the mirror and the local store, so no case
        // inherits the one before.
        StartPhone();
        const std::string luid = PhoneAdd(kA);
        PhoneAdd(kB);
        std::filesystem::remove(*t.host.documentsFolder + "/Calyxa for T610/pb.cache");
        std::filesystem::remove(*t.host.documentsFolder + "/Calyxa for T610/pb.dat");
        SeedStore("pb.dat", {kA, kB});
        OpenPage();
        // A first check with nothing to do leaves a mirror that matches the phone.
        ASSERT_EQ(Check(), 0);
        // Only the number changes, so after the full read there is just the one same-name pair.
        PhoneUpdate(luid, {"Anna", "1", "", ""});
        c.change();
        EXPECT_EQ(Check(), 1);
        EXPECT_TRUE(BoxShown(kFirstTime));
        EXPECT_TRUE(SawFullRead());
        EXPECT_EQ(Pairs(), std::vector<std::string>{"Anna|Anna"});
    }
}

TEST_F(SyncTest, CardWithoutLuidDeletesTheMirror)
{
    sim::PhoneOptions options;
    // One card is served without its LUID, so the records read do not add up.
    options.cardsWithoutLuid = 1;
    StartPhone(options);
    PhoneAdd(kA);
    PhoneAdd(kB);
    OpenPage();
    EXPECT_EQ(Check(), 0);
    EXPECT_TRUE(BoxShown("警告：读出的记录数和实际的不符，请重新尝试同步操作。"));
    EXPECT_EQ(t.host.boxes.back().icon, BoxIcon::Warning);
    // The mirror is deleted rather than kept incomplete, and the sync mode is not entered.
    EXPECT_FALSE(MirrorExists());
    EXPECT_EQ(page->m_syncing, 0);
}

TEST_F(SyncTest, CopyToLocal)
{
    StartPhone();
    PhoneAdd(kA);
    PhoneAdd({"Bo", "777", "bo@x.cn", ""});
    SeedStore("pb.dat", {kB});
    OpenPage();
    ASSERT_EQ(Check(), 1);
    ASSERT_EQ(Pairs(), (std::vector<std::string>{"Bo|Bo", "-|Anna"}));
    // The confirmation is declined, so nothing is copied; only the question naming the 2 ticked
    // items is shown.
    t.host.boxAnswers = {IDNO};
    EXPECT_EQ(page->HandleLink("menu=2", TickAll()), 0);
    EXPECT_EQ(t.host.boxes.back().text, "请确认开始同步选中的2个项目？");
    t.host.scriptCalls.clear();
    EXPECT_EQ(page->HandleLink("menu=2", TickAll()), 0);
    EXPECT_TRUE(page->Pairs().empty());
    EXPECT_EQ(t.host.scriptCalls.size(), 3u); // two rows removed, then the status
    // The phone's Bo replaced the local one at its own index 0, bringing its email and LUID, and
    // Anna was appended.
    const auto local = ReadStore("pb.dat");
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(local[0].Email, "bo@x.cn");
    EXPECT_EQ(local[0].TelCell, "777");
    EXPECT_FALSE(local[0].Luid.empty()); // taken from the phone
    EXPECT_EQ(local[1].Name, "Anna");
    EXPECT_EQ(page->HandleLink("menu=0", ""), 1);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Anna", "Bo"}));
    // After the copy both sides agree.
    EXPECT_EQ(Check(), 0);
    EXPECT_TRUE(BoxShown(kNothing));
}

TEST_F(SyncTest, CopyToPhoneNewAndUpdated)
{
    StartPhone();
    const std::string luid = PhoneAdd(kA);
    SeedStore("pb.dat", {{"Anna", "555", "", ""}, kB});
    OpenPage();
    ASSERT_EQ(Check(), 1);
    ASSERT_EQ(Pairs(), (std::vector<std::string>{"Anna|Anna", "Bo|-"}));
    // This is the counter as the check read it; the write below must expect the next value.
    const uint32_t before = PhoneCounter();
    phone->ClearReceived();
    EXPECT_EQ(page->HandleLink("menu=3", TickAll()), 0);
    EXPECT_TRUE(page->Pairs().empty());
    // The update names its record and expects the counter one above the one read first.
    bool sawUpdate = false;
    for (const sim::ReceivedRequest& r : phone->Received())
        if (r.summary.find("telecom/pb/luid/" + luid + ".vcf") != std::string::npos) {
            // The counter one above the one read first, with false here against true for the
            // deletes in DeleteOnBothSides.
            const auto params = IrmcAppParameters(before + 1, false);
            EXPECT_NE(r.bytes.find(std::string(params.begin(), params.end())), std::string::npos);
            sawUpdate = true;
        }
    EXPECT_TRUE(sawUpdate);
    const auto cards = PhoneCards();
    ASSERT_EQ(cards.size(), 2u);
    // Anna kept her place and took the local number 555; Bo was added after her.
    EXPECT_EQ(cards[0].TelCell, "555");
    EXPECT_EQ(cards[1].Name, "Bo");
    page->HandleLink("menu=0", "");
    EXPECT_EQ(Check(), 0); // the change log brings both into the mirror: no pair for them
    EXPECT_TRUE(BoxShown(kNothing));
    EXPECT_FALSE(SawFullRead());
    EXPECT_EQ(ReadStore("pb.cache").size(), 2u);
}

TEST_F(SyncTest, DeleteOnBothSides)
{
    StartPhone();
    const std::string luidA = PhoneAdd({"Anna", "1", "", ""});
    const std::string luidB = PhoneAdd({"Bo", "1", "", ""});
    PhoneAdd({"Cai", "1", "", ""});
    SeedStore("pb.dat", {{"Anna", "2", "", ""}, {"Bo", "2", "", ""}, {"Cai", "1", "", ""}});
    OpenPage();
    ASSERT_EQ(Check(), 1);
    // Cai agrees on both sides and is left out; the two differing contacts come in reverse list
    // order.
    ASSERT_EQ(Pairs(), (std::vector<std::string>{"Bo|Bo", "Anna|Anna"}));
    const uint32_t counter = PhoneCounter();
    phone->ClearReceived();
    // Deleting removes each ticked pair from both the local store and the phone.
    EXPECT_EQ(page->HandleLink("menu=1", TickAll()), 0);
    EXPECT_TRUE(page->Pairs().empty());
    EXPECT_EQ(Names(ReadStore("pb.dat")), std::vector<std::string>{"Cai"});
    ASSERT_EQ(PhoneCards().size(), 1u);
    EXPECT_EQ(PhoneCards()[0].Name, "Cai");
    // Hard deletes, each expecting one more than the counter read at the start.
    std::vector<std::string> deletes;
    for (const sim::ReceivedRequest& r : phone->Received())
        if (r.summary.find("luid/" + luidA + ".vcf") != std::string::npos ||
            r.summary.find("luid/" + luidB + ".vcf") != std::string::npos)
            deletes.push_back(r.bytes);
    ASSERT_EQ(deletes.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Each write raises the counter by one, so the i-th delete expects counter + 1 + i, and
        // the second one expects counter + 2.
        const auto params = IrmcAppParameters(counter + 1 + static_cast<uint32_t>(i), true);
        EXPECT_NE(deletes[i].find(std::string(params.begin(), params.end())), std::string::npos) << i;
    }
    page->HandleLink("menu=0", "");
    EXPECT_EQ(Check(), 0);
    EXPECT_TRUE(BoxShown(kNothing));
}

TEST_F(SyncTest, SyncWithNothingTicked)
{
    StartPhone();
    PhoneAdd(kA);
    OpenPage();
    ASSERT_EQ(Check(), 1);
    // The form carries only a search text and no ticked rows.
    EXPECT_EQ(page->HandleLink("menu=3", "search=x"), 0);
    EXPECT_EQ(t.host.boxes.back().text, "请选中需要同步的项目。");
}

TEST_F(SyncTest, CheckFailsWhenObexDoesNotOpen)
{
    StartPhone();
    PhoneAdd(kA);
    OpenPage();
    ASSERT_EQ(Check(), 1);
    page->HandleLink("menu=0", "");
    sim::PhoneOptions options;
    // The phone answers this command with an error, so the OBEX session cannot be opened.
    options.errorCommands = {"*EOBEX"};
    StartPhone(options, sim::Seed::DefaultWhenEmpty);
    // The check fails after the restart, says so in a box and leaves the sync mode.
    EXPECT_EQ(Check(), 0);
    EXPECT_TRUE(BoxShown("检查同步状态失败。"));
    EXPECT_EQ(page->m_syncing, 0);
    EXPECT_EQ(ReadStore("pb.cache").size(), 1u); // the mirror is kept
}

TEST_F(SyncTest, RecordsChangedSeveralTimesBetweenChecks)
{
    // The change log lists a record once per change; each must reach the mirror once.
    StartPhone();
    const std::string luid = PhoneAdd(kA);
    SeedStore("pb.dat", {kA});
    OpenPage();
    ASSERT_EQ(Check(), 0);
    PhoneUpdate(luid, {"Anna", "2", "", ""});
    PhoneUpdate(luid, {"Anna", "3", "", ""});
    const std::string added = PhoneAdd({"Bo", "1", "", ""});
    PhoneUpdate(added, {"Bo", "2", "", ""});
    // A contact added and then removed between the checks must leave nothing behind.
    PhoneRemove(PhoneAdd({"Gone", "1", "", ""}));
    EXPECT_EQ(Check(), 1);
    EXPECT_FALSE(BoxShown("警告：读出的记录数和实际的不符，请重新尝试同步操作。"));
    EXPECT_FALSE(SawFullRead());
    EXPECT_EQ(Pairs(), (std::vector<std::string>{"Anna|Anna", "-|Bo"}));
    // The phone side holds the last of Anna's two updates.
    EXPECT_EQ(static_cast<CVCard*>(page->Pairs()[0]->phone.get())->TelCell, "3");
    EXPECT_EQ(ReadStore("pb.cache").size(), 2u);
}

TEST_F(SyncTest, CopyAndDeleteFailWhenThePhoneRefusesObex)
{
    struct Case {
        const char* link;
        const char* message;
    } cases[] = {
        {"menu=3", "同步记录失败。"},
        {"menu=1", "删除记录失败。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        StartPhone();
        PhoneAdd(kA);
        // An empty local store leaves one phone-only pair, the one ticked below.
        SeedStore("pb.dat", {});
        OpenPage();
        ASSERT_EQ(Check(), 1);
        sim::PhoneOptions options;
        options.errorCommands = {"*EOBEX"};
        // The phone is restarted so the copy or delete finds OBEX refused while the page still
        // holds the pair from the check.
        StartPhone(options, sim::Seed::DefaultWhenEmpty);
        t.host.boxes.clear();
        EXPECT_EQ(page->HandleLink(c.link, TickAll()), 1); // the page is rendered again from its state
        EXPECT_EQ(t.host.boxes.back().text, c.message);
        EXPECT_EQ(t.host.boxes.back().icon, BoxIcon::Warning);
        EXPECT_EQ(page->Pairs().size(), 1u); // nothing was done
        EXPECT_EQ(PhoneCards().size(), 1u);
    }
}

TEST_F(SyncTest, ProgressAndStatusTexts)
{
    StartPhone();
    // 120 contacts make the read long enough for the progress text to gain at least one dot.
    for (int i = 0; i < 120; ++i) PhoneAdd({"N" + std::to_string(i), "1390000" + std::to_string(i), "", ""});
    OpenPage();
    t.host.statusTexts.clear();
    ASSERT_EQ(Check(), 1);
    const auto& texts = t.host.statusTexts;
    EXPECT_EQ(texts.front(), "检查同步状态...");
    EXPECT_NE(std::find(texts.begin(), texts.end(), "读取通讯录中"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "读取通讯录中."), texts.end()); // a dot per 500 bytes
    // The status is cleared when the check ends.
    EXPECT_EQ(texts.back(), "");
}

namespace {
// Where a pair stands in the list, by its "local|phone" names.
size_t PairAt(const std::vector<std::string>& pairs, const std::string& pair)
{
    // Returns pairs.size() when the pair is absent, which the callers catch with ASSERT_LT against
    // the size.
    return static_cast<size_t>(std::find(pairs.begin(), pairs.end(), pair) - pairs.begin());
}
} // namespace

// A whole synchronisation: the check, a contact copied to the phone, one copied to the computer,
// and a check that finds nothing left to do.
class DifficultLineSync : public SyncTest {
protected:
    // Runs the whole round on a phone started with these line options: Bo goes to the phone, Anna
    // goes to the local store, and a final check finds two contacts in each store.
    void SyncBothWays(const sim::PhoneOptions& options)
    {
        StartPhone(options);
        PhoneAdd(kA);
        SeedStore("pb.dat", {kB});
        OpenPage();
        ASSERT_EQ(Check(), 1);
        auto pairs = Pairs();
        ASSERT_EQ(pairs.size(), 2u);
        // Where Bo|- stands depends on the matching, so its row is looked up before it is ticked.
        ASSERT_LT(PairAt(pairs, "Bo|-"), 2u);
        EXPECT_EQ(page->HandleLink("menu=3", Tick({PairAt(pairs, "Bo|-")})), 0);
        pairs = Pairs();
        ASSERT_EQ(pairs, std::vector<std::string>{"-|Anna"});
        EXPECT_EQ(page->HandleLink("menu=2", Tick({0})), 0);
        EXPECT_TRUE(page->Pairs().empty());
        EXPECT_EQ(page->HandleLink("menu=0", ""), 1);
        // None of the steps may have shown a warning or an error.
        for (const RecordedBox& b : t.host.boxes)
            EXPECT_TRUE(b.icon != BoxIcon::Warning && b.icon != BoxIcon::Error) << b.text;
        EXPECT_EQ(Check(), 0);
        EXPECT_TRUE(BoxShown(kNothing));
        EXPECT_EQ(PhoneCards().size(), 2u);
        EXPECT_EQ(ReadStore("pb.dat").size(), 2u);
    }
};

TEST_F(DifficultLineSync, SlowLaggyLine)
{
    // 960 bytes a second and a second's turnaround: infrared at 9,600 baud behind a pausing link.
    sim::PhoneOptions slow;
    slow.bytesPerSecond = 960;
    slow.latencyMs = 1000;
    SyncBothWays(slow);
}

TEST_F(DifficultLineSync, SmallestObexPackets)
{
    sim::PhoneOptions small;
    // 255 bytes is the smallest packet size OBEX allows, so each object spans many packets.
    small.obexMaxPacket = 255;
    SyncBothWays(small);
}

TEST_F(SyncTest, CheckShowsItsFailureWhenTheLineFallsSilent)
{
    // The connect's probe, ATE0 and AT+CMEE=1, the check's liveness probe: then silence at the
    // switch to OBEX.
    sim::PhoneOptions silent;
    silent.silentAfterRequests = 4;
    StartPhone(silent);
    PhoneAdd(kA);
    OpenPage();
    EXPECT_EQ(Check(), 0);
    // the failure with its cause: the phone fell silent
    ASSERT_FALSE(t.host.boxes.empty());
    // The step's message comes first, then the cause of the failure.
    EXPECT_TRUE(t.host.boxes.back().text.starts_with("检查同步状态失败。\n原因：")) << t.host.boxes.back().text;
    EXPECT_EQ(page->m_syncing, 0);
}
