// The IrMC object access against the virtual phone, and command 515 (a new note).
#include "SyncFixture.h"

#include "link/IrmcAccess.h"
#include "contacts/NoteDlg.h"

TEST(IrmcNames, ObjectNamesAndUnusableLuids)
{
    EXPECT_EQ(IrmcInfoName(kIrmcPhonebook), "telecom/pb/info.log");
    EXPECT_EQ(IrmcCounterName(kIrmcCalendar), "telecom/cal/luid/cc.log");
    EXPECT_EQ(IrmcChangeLogName(kIrmcPhonebook, 57), "telecom/pb/luid/57.log");
    EXPECT_EQ(IrmcRecordName(kIrmcPhonebook, "12"), "telecom/pb/luid/12.vcf");
    EXPECT_EQ(IrmcNewRecordName(kIrmcNotes), "telecom/nt/luid/.vnt");
    EXPECT_EQ(IrmcWholeStoreName(kIrmcPhonebook), "telecom/pb.vcf");
    EXPECT_EQ(IrmcInfoName(7), "");
    for (const char* luid : {"", "..", ".", "../../devinfo", "a\\b", "1\r2"})
        EXPECT_EQ(IrmcRecordName(kIrmcPhonebook, luid), "") << luid;
    const std::vector<uint8_t> update{0x11, 0x02, '5', '8'};
    EXPECT_EQ(IrmcAppParameters(58, false), update);
    const std::vector<uint8_t> remove{0x11, 0x01, '7', 0x12, 0x00};
    EXPECT_EQ(IrmcAppParameters(7, true), remove);
}

TEST_F(SyncTest, StoreInformationAndCounter)
{
    StartPhone();
    PhoneAdd({"Anna", "1", "", ""});
    PhoneAdd({"Bo", "2", "", ""});
    CPhoneLink& link = TheLink();
    ASSERT_TRUE(link.OpenObex(kObexIrmcSync));
    int used = -1, capacity = -1, free = -1;
    EXPECT_TRUE(ReadStoreInfo(link, kIrmcPhonebook, used, capacity, free));
    EXPECT_EQ(used, 2);
    EXPECT_EQ(capacity, 512);
    EXPECT_GT(free, 0);
    uint32_t counter = 0;
    EXPECT_TRUE(ReadChangeCounter(link, kIrmcPhonebook, counter));
    EXPECT_EQ(counter, PhoneCounter());
    ChangeLogInfo info;
    std::vector<ChangeEntry> entries;
    EXPECT_TRUE(ReadChangeLog(link, kIrmcPhonebook, 0, info, &entries));
    EXPECT_EQ(info.total, 2);
    EXPECT_EQ(entries.size(), 2u);
    std::string text;
    EXPECT_FALSE(ReadRecords(link, kIrmcPhonebook, "9999", text)); // no such record
    link.CloseObex();
}

TEST_F(SyncTest, AddNoteStoresANewNote)
{
    StartPhone();
    t.host.dialogHandler = [](DialogModel& model) {
        auto& dialog = dynamic_cast<CNoteDlg&>(model);
        dialog.SetText("买牛奶\r\nmilk");
        return dialog.OnOk();
    };
    AddNoteCommand();
    EXPECT_TRUE(t.host.boxes.empty());
    const auto notes = phone->WithState([](sim::PhoneState& s) { return s.Notes().Records(); });
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].text.find("BEGIN:VNOTE"), std::string::npos);
    EXPECT_NE(notes[0].text.find("BODY;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:"), std::string::npos);

    t.host.dialogHandler = [](DialogModel&) { return false; }; // cancelled: nothing sent
    phone->ClearReceived();
    AddNoteCommand();
    EXPECT_TRUE(ObexRequests().empty());
}
