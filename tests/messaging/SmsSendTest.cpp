// The composer's sending loop against the virtual phone: parts, recipients, references, the
// archive, refusals with abort/retry/ignore, cancel and a dropped line.
#include "SmsPageFixture.h"
#include "messaging/ComposerDlg.h"
#include "shell/ProgressDlg.h"

namespace {
// A text of 200 letters: two 7-bit parts of 153 and 47.
std::string TwoPartText()
{
    std::string text;
    for (int i = 0; i < 200; ++i) text += static_cast<char>('a' + i % 26);
    return text;
}

struct DecodedPart {
    std::string address;
    std::string text;
    uint32_t reference = 0, total = 0, number = 0;
};

DecodedPart Decode(const std::string& octets)
{
    CSmsPdu pdu;
    EXPECT_TRUE(pdu.LoadOctets(reinterpret_cast<const uint8_t*>(octets.data()), octets.size(), -1, -1));
    DecodedPart part{pdu.GetAddress(), pdu.GetText()};
    std::vector<SmsHeaderElement> elements;
    pdu.ListHeaderElements(elements);
    for (const SmsHeaderElement& e : elements)
        if (e.id == 0x00) {
            part.reference = e.value;
            part.total = e.second;
            part.number = e.third;
        }
    return part;
}
} // namespace

class SmsSendTest : public SmsPageTest {
protected:
    // Stands for the user: writes the recipients and the text, sets the options, presses "发送(&S)"
    // until the composer closes (or gives up after the first refusal).
    void Compose(const std::string& recipients, const std::string& text,
                 std::function<void(CComposerDlg&)> options = {})
    {
        t.host.dialogHandler = [=](DialogModel& model) {
            auto& composer = dynamic_cast<CComposerDlg&>(model);
            composer.SetRecipientsText(recipients);
            composer.SetText(text);
            if (options) options(composer);
            return composer.OnSend() == CComposerDlg::Confirm::Accepted;
        };
    }
    std::vector<DecodedPart> SentParts()
    {
        std::vector<DecodedPart> parts;
        for (const sim::SentMessage& m : Sent()) parts.push_back(Decode(m.pdu));
        return parts;
    }
    std::vector<int32_t> ArchiveStatuses()
    {
        std::vector<int32_t> statuses;
        for (const ArchivedMessage& m : ReadArchive()) statuses.push_back(m.status);
        return statuses;
    }
    int FailureQuestions()
    {
        int n = 0;
        for (const RecordedBox& b : t.host.boxes) n += b.buttons == BoxButtons::AbortRetryIgnore;
        return n;
    }
};

TEST_F(SmsSendTest, ThreeRecipientsAndTwoPartsSendSixLinkedParts)
{
    StartPhone();
    const std::string text = TwoPartText();
    const std::vector<std::string> numbers = {"13800138000", "+8613912345678", "10086"};
    Compose("13800138000 <Zhang San>; ;+8613912345678;10086", text);
    EXPECT_EQ(Link("menu=0"), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"该短信将分成2条发送，是否继续？\r\n\r\n如果接收者的手机不支持EMS，将可能收到乱码。"});

    const std::vector<DecodedPart> parts = SentParts();
    ASSERT_EQ(parts.size(), 6u);
    for (size_t r = 0; r < 3; ++r) {
        const DecodedPart& first = parts[2 * r];
        const DecodedPart& second = parts[2 * r + 1];
        EXPECT_EQ(first.address, numbers[r]);
        EXPECT_EQ(second.address, numbers[r]);
        EXPECT_EQ(first.text + second.text, text);
        EXPECT_EQ(first.number, 1u);
        EXPECT_EQ(second.number, 2u);
        EXPECT_EQ(first.total, 2u);
        // One reference for the whole message, the same for every recipient, not 0.
        EXPECT_NE(first.reference, 0u);
        EXPECT_EQ(first.reference, parts[0].reference);
        EXPECT_EQ(second.reference, parts[0].reference);
    }
    EXPECT_EQ(ArchiveStatuses(), std::vector<int32_t>(6, 3));

    // The progress dialog: its lines, bar 0 restarting for each recipient, bar 1 over recipients.
    ASSERT_EQ(t.host.progressWindows.size(), 1u);
    TestProgressWindow& w = *t.host.progressWindows[0];
    EXPECT_EQ(w.caption, "发送短消息");
    EXPECT_EQ(w.lines[0], "发送短消息 (2/2)...");
    EXPECT_EQ(w.lines[1], "收件人: 10086");
    EXPECT_EQ(w.lines[2], "号码: 10086");
    EXPECT_EQ(w.lines[4], "共 3 个收件人，已发送 3 个");
    std::vector<uint32_t> bar0;
    for (const auto& step : w.barHistory)
        if (step.index == 0) bar0.push_back(step.done);
    EXPECT_EQ(bar0, (std::vector<uint32_t>{0, 1, 1, 2, 0, 1, 1, 2, 0, 1, 1, 2}));
    EXPECT_EQ(w.bars[1], (std::pair<uint32_t, uint32_t>{3, 3}));
}

TEST_F(SmsSendTest, EveryLongMessageTakesANewReference)
{
    StartPhone();
    Compose("10086", TwoPartText());
    Link("menu=0");
    Link("menu=0");
    const std::vector<DecodedPart> parts = SentParts();
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].reference, parts[1].reference);
    EXPECT_EQ(parts[2].reference, parts[3].reference);
    EXPECT_NE(parts[0].reference, parts[2].reference);
}

TEST_F(SmsSendTest, AnEmptyTextSendsOneEmptySevenBitPart)
{
    StartPhone();
    Compose("10086", "");
    Link("menu=0");
    ASSERT_EQ(Sent().size(), 1u);
    const std::string pdu = Sent()[0].pdu;
    // 00 11 00 05 81 0180F6 00 00 FF 00: no centre, SUBMIT, "10086", 7-bit, maximum validity, no text.
    EXPECT_EQ(static_cast<uint8_t>(pdu[pdu.size() - 1]), 0x00); // user-data length 0
    EXPECT_EQ(static_cast<uint8_t>(pdu[pdu.size() - 3]), 0x00); // 7-bit coding
    EXPECT_EQ(Decode(pdu).text, "");
}

TEST_F(SmsSendTest, NoRecipientsBeepsAndTheDeclinedLongMessageKeepsTheDialogOpen)
{
    StartPhone();
    CComposerDlg composer(phonebook, "", TwoPartText());
    composer.SetRecipientsText(" ; <Zhang San>");
    EXPECT_EQ(composer.OnSend(), CComposerDlg::Confirm::NoRecipients);
    EXPECT_EQ(t.host.beeps, 1);
    composer.SetRecipientsText("10086");
    t.host.boxAnswers = {IDNO};
    EXPECT_EQ(composer.OnSend(), CComposerDlg::Confirm::Declined);
    EXPECT_EQ(composer.Text(), TwoPartText());
    EXPECT_EQ(composer.OnSend(), CComposerDlg::Confirm::Accepted);
    EXPECT_EQ(composer.m_recipients, std::vector<std::string>{"10086"});
}

// A refusal of the second part, answered in turn by each of the three buttons.
TEST_F(SmsSendTest, RetryAfterARefusalSendsThePartOnce)
{
    sim::PhoneOptions options;
    options.refuseSendNumber = 2;
    StartPhone(options);
    Compose("10086", TwoPartText());
    t.host.boxAnswers = {IDYES, IDRETRY};
    Link("menu=0");
    EXPECT_EQ(FailureQuestions(), 1);
    EXPECT_EQ(t.host.boxes.back().text, "发送短消息到失败:\r\n\r\n号码:10086\r\n收件人:\r\n内容:" + TwoPartText());
    const std::vector<DecodedPart> parts = SentParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].text + parts[1].text, TwoPartText());
    EXPECT_EQ(ArchiveStatuses(), (std::vector<int32_t>{3, 3}));
}

TEST_F(SmsSendTest, IgnoreGoesOnAndArchivesThePartAsUnsent)
{
    sim::PhoneOptions options;
    options.refuseSendNumber = 2;
    StartPhone(options);
    Compose("10086;13800138000", TwoPartText(), [](CComposerDlg& c) { c.m_saveToArchive = false; });
    t.host.boxAnswers = {IDYES, IDIGNORE};
    Link("menu=0");
    // The first recipient lacks part 2; the second gets both.
    const std::vector<DecodedPart> parts = SentParts();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].address, "10086");
    EXPECT_EQ(parts[1].address, "13800138000");
    EXPECT_EQ(parts[2].address, "13800138000");
    // Only the ignored part is archived (the box was unticked), and as unsent, not as sent.
    const std::vector<ArchivedMessage> archive = ReadArchive();
    ASSERT_EQ(archive.size(), 1u);
    EXPECT_EQ(archive[0].status, 2);
    EXPECT_EQ(archive[0].address, "10086");
    EXPECT_EQ(archive[0].text, TwoPartText().substr(153));
}

TEST_F(SmsSendTest, AbortStopsAfterThePart)
{
    sim::PhoneOptions options;
    options.refuseSendNumber = 1;
    StartPhone(options);
    Compose("10086;13800138000", TwoPartText());
    t.host.boxAnswers = {IDYES, IDABORT};
    Link("menu=0");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(ArchiveStatuses(), std::vector<int32_t>{2});
    EXPECT_EQ(FailureQuestions(), 1);
}

// The question after a failed part names the phone's cause where it gave one.
TEST_F(SmsSendTest, TheFailureQuestionNamesThePhonesCause)
{
    sim::PhoneOptions options;
    options.refusedCommands = {"+CMGS=CMS:331"};
    StartPhone(options);
    Compose("10086", "hi");
    t.host.boxAnswers = {IDABORT};
    Link("menu=0");
    EXPECT_EQ(FailureQuestions(), 1);
    EXPECT_EQ(t.host.boxes.back().text, "发送短消息到失败:\r\n\r\n号码:10086\r\n收件人:\r\n内容:hi\n原因：网络错误或没有网络服务。");
    EXPECT_EQ(ArchiveStatuses(), std::vector<int32_t>{2});
}

TEST_F(SmsSendTest, RetryOfAStoredPartDoesNotWriteItAgain)
{
    sim::PhoneOptions options;
    options.refuseSendNumber = 1; // the first AT+CMSS
    StartPhone(options);
    phone->WithState([](sim::PhoneState& s) { s.SimCard().Clear(); });
    Compose("10086", "status report, please", [](CComposerDlg& c) { c.m_statusReport = true; });
    t.host.boxAnswers = {IDRETRY};
    Link("menu=0");
    EXPECT_EQ(AtRequests("AT+CMGW=").size(), 1u);
    EXPECT_EQ(AtRequests("AT+CMSS=").size(), 2u);
    ASSERT_EQ(Sent().size(), 1u);
    // A message to send is kept in the SIM, the only place a T610 takes one.
    EXPECT_EQ(PhoneMessages("SM").size(), 1u);
    EXPECT_EQ(ArchiveStatuses(), std::vector<int32_t>{3});
}

TEST_F(SmsSendTest, AFullSimLeavesAPlainSendThatSaysSo)
{
    sim::PhoneOptions options;
    options.fullStorages = {"SM"};
    StartPhone(options);
    Compose("10086", "status report, please", [](CComposerDlg& c) { c.m_statusReport = true; });
    Link("menu=0");
    EXPECT_EQ(AtRequests("AT+CMGW=").size(), 1u);
    EXPECT_EQ(AtRequests("AT+CMSS=").size(), 0u);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(ArchiveStatuses(), std::vector<int32_t>{3});
    EXPECT_EQ(FailureQuestions(), 0);
    bool told = false;
    for (const auto& window : t.host.progressWindows)
        for (const auto& [index, text] : window->lines) told |= text.find("已直接发送") != std::string::npos;
    EXPECT_TRUE(told);
}

TEST_F(SmsSendTest, APlainSendThatIsRefusedTooIsNoSuccess)
{
    sim::PhoneOptions options;
    options.fullStorages = {"SM"};
    options.refuseSendNumber = 1;
    StartPhone(options);
    Compose("10086", "status report, please", [](CComposerDlg& c) { c.m_statusReport = true; });
    t.host.boxAnswers = {IDIGNORE};
    Link("menu=0");
    EXPECT_EQ(Sent().size(), 0u);
    EXPECT_EQ(ArchiveStatuses(), std::vector<int32_t>{2});
    EXPECT_EQ(FailureQuestions(), 1);
}

TEST_F(SmsSendTest, CancelStopsBeforeTheNextPart)
{
    StartPhone();
    Compose("10086;13800138000;13900139000", TwoPartText());
    // The user presses Cancel while the second recipient's first part is on its way.
    t.host.progressLineHook = [](TestProgressWindow& w, int index, const std::string& text) {
        if (index == 2 && text == "号码: 13800138000") w.PressCancel();
    };
    Link("menu=0");
    // The part in hand when Cancel came is not sent; nothing after it either.
    const std::vector<DecodedPart> parts = SentParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].address, "10086");
    EXPECT_EQ(ArchiveStatuses(), (std::vector<int32_t>{3, 3}));
}

TEST_F(SmsSendTest, ALineDroppedInTheMiddleLosesNothingAndReportsNothingFalse)
{
    sim::PhoneOptions options;
    options.dropLineAtSend = 2;
    StartPhone(options);
    Compose("10086", TwoPartText());
    t.host.boxAnswers = {IDYES, IDIGNORE};
    Link("menu=0");
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Decode(Sent().front().pdu).number, 1u);
    const std::vector<ArchivedMessage> archive = ReadArchive();
    ASSERT_EQ(archive.size(), 2u);
    EXPECT_EQ(archive[0].status, 3);
    EXPECT_EQ(archive[1].status, 2); // the part the phone never confirmed stays unsent
    EXPECT_EQ(archive[0].text + archive[1].text, TwoPartText());
}

TEST_F(SmsSendTest, SentMessagesShowInTheArchiveAndCanBeSentAgain)
{
    sim::PhoneOptions options;
    options.refuseSendNumber = 1;
    StartPhone(options);
    ASSERT_EQ(Link("index=2"), 1);
    Compose("10086", "hello from the archive");
    t.host.boxAnswers = {IDIGNORE};
    EXPECT_EQ(Link("menu=0"), 1); // the archive shown is read again
    ASSERT_EQ(page->Items().size(), 1u);
    EXPECT_EQ(Cell(0, 1), "<img src=378>&nbsp;未发");
    // "发送" of an unsent archived message opens the composer with it; this time it goes.
    const int32_t id = page->ItemId(page->ListedAt(0));
    t.host.menuAnswers = {2};
    t.host.boxes.clear();
    EXPECT_EQ(Link("edit=" + std::to_string(id)), 1);
    EXPECT_EQ(FailureQuestions(), 0);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Decode(Sent()[0].pdu).text, "hello from the archive");
    EXPECT_EQ(page->Items().size(), 2u);
}
