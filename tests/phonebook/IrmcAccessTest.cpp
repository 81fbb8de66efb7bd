// The IrMC object access against the virtual phone, and command 515 (a new note).
#include "SyncFixture.h"

#include "link/IrmcAccess.h"
#include "link/IrmcPutAnswer.h"
#include "contacts/NoteDlg.h"

// An unknown store number such as 7 gives an empty name, and record names are only built from
// LUIDs that are non-empty, not dot paths, and free of backslashes and line characters.
TEST(IrmcNames, ObjectNamesAndUnusableLuids)
{
    EXPECT_EQ(IrmcInfoName(kIrmcPhonebook), "telecom/pb/info.log");
    EXPECT_EQ(IrmcCounterName(kIrmcCalendar), "telecom/cal/luid/cc.log");
    // The change log name carries the counter as a decimal number.
    EXPECT_EQ(IrmcChangeLogName(kIrmcPhonebook, 57), "telecom/pb/luid/57.log");
    EXPECT_EQ(IrmcRecordName(kIrmcPhonebook, "12"), "telecom/pb/luid/12.vcf");
    // A new record has no LUID yet, so nothing stands before the extension.
    EXPECT_EQ(IrmcNewRecordName(kIrmcNotes), "telecom/nt/luid/.vnt");
    EXPECT_EQ(IrmcWholeStoreName(kIrmcPhonebook), "telecom/pb.vcf");
    EXPECT_EQ(IrmcInfoName(7), "");
    for (const char* luid : {"", "..", ".", "../../devinfo", "a\\b", "1\r2"})
        EXPECT_EQ(IrmcRecordName(kIrmcPhonebook, luid), "") << luid;
    const std::vector<uint8_t> update{0x11, 0x02, '5', '8'};
    // The bool selects the delete form; both forms must equal these byte sequences exactly.
    EXPECT_EQ(IrmcAppParameters(58, false), update);
    const std::vector<uint8_t> remove{0x11, 0x01, '7', 0x12, 0x00};
    EXPECT_EQ(IrmcAppParameters(7, true), remove);
}

TEST(IrmcPutAnswers, LuidAndCounterFromTheResponse)
{
    // Each case is a whole PUT response; the parser has to step over headers it does not use and
    // report a LUID or a counter only when that parameter is complete and well formed, otherwise
    // the empty and zero defaults.
    struct Case {
        const char* name;
        std::string packet;
        const char* luid;
        bool hasCounter;
        uint32_t counter;
    } cases[] = {
        {"both", std::string("\xA0\x00\x0E\x4C\x00\x0B\x01\x02\x34\x37\x02\x02\x35\x38", 14), "47", true, 58},
        {"after a connection id", std::string("\xA0\x00\x13\xCB\x00\x00\x00\x01\x4C\x00\x0B\x01\x02\x34\x37\x02\x02\x35\x38", 19),
         "47", true, 58},
        {"after an unknown text header", std::string("\xA0\x00\x0F\x30\x00\x05\x00\x41\x4C\x00\x07\x02\x02\x39\x39", 15), "", true,
         99},
        {"nothing", std::string("\xA0\x00\x03", 3), "", false, 0},
        {"counter not digits", std::string("\xA0\x00\x0A\x4C\x00\x07\x02\x02\x39\x41", 10), "", false, 0},
        {"parameter cut short", std::string("\xA0\x00\x0A\x4C\x00\x07\x01\x09\x39\x41", 10), "", false, 0},
        {"header longer than the packet", std::string("\xA0\x00\x0A\x4C\x00\x30\x02\x02\x39\x39", 10), "", false, 0},
    };
    for (const Case& c : cases) {
        // The packets are kept in std::string so they can hold zero bytes, and are handed over as
        // raw bytes.
        const IrmcPutAnswer a =
            ParseIrmcPutAnswer(reinterpret_cast<const uint8_t*>(c.packet.data()), c.packet.size());
        EXPECT_EQ(a.luid, c.luid) << c.name;
        EXPECT_EQ(a.hasCounter, c.hasCounter) << c.name;
        EXPECT_EQ(a.counter, c.counter) << c.name;
    }
}

// Creates, updates and deletes in one batch, against the phone that refuses a stale counter: the
// counter of each PUT is the one the phone answered to the PUT before.
TEST_F(SyncTest, BatchOfWritesKeepsTheCounterInStep)
{
    StartPhone();
    const std::string a = PhoneAdd({"Anna", "1", "", ""});
    const std::string b = PhoneAdd({"Bo", "2", "", ""});
    CPhoneLink& link = session.Link();
    ASSERT_TRUE(link.OpenObex(kObexIrmcSync));
    uint32_t counter = 0;
    // The same counter variable is passed by reference to every write below; each call leaves the
    // phone's answer in it for the next.
    ASSERT_TRUE(ReadChangeCounter(link, kIrmcPhonebook, counter));
    const std::string card = "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Lee;David\r\nEND:VCARD\r\n";
    const auto* data = reinterpret_cast<const uint8_t*>(card.data());
    const auto size = static_cast<uint32_t>(card.size());
    std::string created;
    // created receives the LUID the phone assigned; the later create passes no pointer for it.
    EXPECT_TRUE(CreateRecord(link, kIrmcPhonebook, data, size, counter, &created));
    EXPECT_FALSE(created.empty());
    EXPECT_TRUE(UpdateRecord(link, kIrmcPhonebook, a, data, size, counter));
    EXPECT_TRUE(DeleteRecord(link, kIrmcPhonebook, b, counter));
    EXPECT_TRUE(CreateRecord(link, kIrmcPhonebook, data, size, counter));
    EXPECT_EQ(counter, PhoneCounter());
    // A counter the phone has gone past is refused, and changes nothing.
    uint32_t stale = counter - 2;
    EXPECT_FALSE(UpdateRecord(link, kIrmcPhonebook, created, data, size, stale));
    EXPECT_EQ(PhoneCounter(), counter);
    link.CloseObex();
    // Anna is updated and Bo deleted, so the two created cards and Anna remain.
    EXPECT_EQ(PhoneCards().size(), 3u);
}

TEST_F(SyncTest, StoreInformationAndCounter)
{
    StartPhone();
    PhoneAdd({"Anna", "1", "", ""});
    PhoneAdd({"Bo", "2", "", ""});
    CPhoneLink& link = session.Link();
    ASSERT_TRUE(link.OpenObex(kObexIrmcSync));
    // Starting at -1 makes a call that writes nothing fail the checks.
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
    // Reading the change log from counter 0 lists both additions.
    EXPECT_TRUE(ReadChangeLog(link, kIrmcPhonebook, 0, info, &entries));
    EXPECT_EQ(info.total, 2);
    EXPECT_EQ(entries.size(), 2u);
    std::string text;
    // Asking for a LUID the phone does not hold makes the read return false.
    EXPECT_FALSE(ReadRecords(link, kIrmcPhonebook, "9999", text)); // no such record
    link.CloseObex();
}

TEST_F(SyncTest, AddNoteStoresANewNote)
{
    StartPhone();
    // The handler plays the user: it fills in the note and answers with what OnOk returns, as if
    // OK were pressed.
    t.host.dialogHandler = [](DialogModel& model) {
        auto& dialog = dynamic_cast<CNoteDlg&>(model);
        dialog.SetText("买牛奶\r\nmilk");
        return dialog.OnOk();
    };
    AddNoteCommand(session);
    // No message box means the command reported no error.
    EXPECT_TRUE(t.host.boxes.empty());
    // The note went to IRMC-SYNC (the default server refuses the notes store's objects).
    bool syncTarget = false;
    for (const sim::ReceivedRequest& r : phone->Received())
        if (r.summary == "OBEX CONNECT") syncTarget = r.bytes.find("IRMC-SYNC") != std::string::npos;
    EXPECT_TRUE(syncTarget);
    const auto notes = phone->WithState([](sim::PhoneState& s) { return s.Notes().Records(); });
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].text.find("BEGIN:VNOTE"), std::string::npos);
    // The non-ASCII body is stored with the charset and encoding named in this property line.
    EXPECT_NE(notes[0].text.find("BODY;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:"), std::string::npos);

    t.host.dialogHandler = [](DialogModel&) { return false; }; // cancelled: nothing sent
    // Clearing first means ObexRequests sees only what the cancelled command sent.
    phone->ClearReceived();
    AddNoteCommand(session);
    EXPECT_TRUE(ObexRequests().empty());
}
