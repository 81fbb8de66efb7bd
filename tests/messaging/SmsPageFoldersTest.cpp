// The message page's folders against the virtual phone: listing, markers, search, sort, failures.
#include "SmsPageFixture.h"

namespace {
constexpr size_t kSeededPhoneMessages = 10;
constexpr size_t kSeededSimMessages = 3;
} // namespace

TEST_F(SmsPageTest, PhoneFolderListsTheSeededMessages)
{
    StartPhone();
    ASSERT_EQ(Link("index=0"), 1);
    EXPECT_EQ(page->m_index, 0u);
    ASSERT_EQ(page->Items().size(), kSeededPhoneMessages);
    EXPECT_EQ(Text(kGroupStatusText), "共10条短消息");

    // 7-bit and UCS2 Chinese texts, with the phonebook-less address as the number column.
    const size_t latin = RowWith("Are we still meeting");
    EXPECT_EQ(Cell(latin, 2), "+8613901234567");
    EXPECT_EQ(Cell(latin, 3), "2026-12-10 09:15:02");
    const size_t chinese = RowWith("明天下午三点开会");
    EXPECT_NE(Cell(chinese, 4).find("明天下午三点开会，别迟到。"), std::string::npos);

    // The three parts of the long message: three rows, marked 1/3, 2/3, 3/3 in folder order.
    std::vector<std::string> marks;
    for (size_t r = 0; r < page->ListedItems().size(); ++r)
        if (page->Listed(r)->GetAddress() == "+46701234567") marks.push_back(Cell(r, 4));
    ASSERT_EQ(marks.size(), 3u);
    for (int part = 1; part <= 3; ++part)
        EXPECT_NE(marks[static_cast<size_t>(part - 1)].find("<sup>" + std::to_string(part) + "/3</sup>"),
                  std::string::npos)
            << marks[static_cast<size_t>(part - 1)];

    // Unread rows: picture 378 and a bold content; read rows picture 379 and plain.
    const size_t unread = RowWith("生日快乐");
    EXPECT_EQ(Cell(unread, 1), "<img src=378>&nbsp;未读");
    EXPECT_EQ(Cell(unread, 4).rfind("<b></nobr><a href='app://sms/edit=", 0), 0u) << Cell(unread, 4);
    EXPECT_EQ(Cell(latin, 1), "<img src=379>&nbsp;已读");
    EXPECT_EQ(Cell(latin, 4).find("<b>"), std::string::npos);
    EXPECT_EQ(Cell(RowWith("Draft: call me"), 1), "<img src=378>&nbsp;未发");
    EXPECT_EQ(Cell(RowWith("Yes, see you"), 1), "<img src=379>&nbsp;已发");
}

TEST_F(SmsPageTest, NewestFirstThenBySortColumn)
{
    StartPhone();
    ASSERT_EQ(Link("index=0"), 1);
    EXPECT_EQ(page->Listed(0)->GetText(), "Your balance is 52.30 yuan.");
    // Messages without a time (stored ones) come last.
    EXPECT_EQ(page->Listed(kSeededPhoneMessages - 1)->GetTime().wMonth, 0);

    ASSERT_EQ(Link("sort=2"), 1); // by the stored address, descending first
    ASSERT_EQ(Link("sort=2"), 1); // ascending
    std::vector<std::string> addresses;
    for (size_t r = 0; r < page->ListedItems().size(); ++r) addresses.push_back(page->Listed(r)->GetAddress());
    EXPECT_TRUE(std::is_sorted(addresses.begin(), addresses.end()));
    EXPECT_EQ(addresses.front(), "+447700900123");
    EXPECT_EQ(addresses.back(), "10086");
}

TEST_F(SmsPageTest, SimFolderListsItsMessages)
{
    StartPhone();
    ASSERT_EQ(Link("index=1"), 1);
    EXPECT_EQ(page->m_index, 1u);
    EXPECT_EQ(page->Items().size(), kSeededSimMessages);
    EXPECT_NE(Cell(RowWith("快递"), 4).find("快递已放在门卫室。"), std::string::npos);
}

TEST_F(SmsPageTest, StorageReportingNothingIsNotSupportedAndKeepsTheFolder)
{
    sim::PhoneOptions options;
    options.unsupportedStorages = {"SM"};
    StartPhone(options);
    ASSERT_EQ(Link("index=0"), 1);
    EXPECT_EQ(Link("index=1"), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"您的手机不支持该功能。"});
    EXPECT_EQ(page->m_index, 0u);
    EXPECT_EQ(page->Items().size(), kSeededPhoneMessages);
}

TEST_F(SmsPageTest, RefusedListingKeepsTheFolder)
{
    sim::PhoneOptions options;
    options.errorCommands = {"+CMGL"};
    StartPhone(options);
    EXPECT_EQ(Link("index=1"), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"读取短消息失败。"});
    EXPECT_EQ(page->m_index, 0u);
    EXPECT_TRUE(page->Items().empty());
    EXPECT_EQ(Text(kGroupStatusText), "无短消息");
}

TEST_F(SmsPageTest, SearchMatchesChineseTextAndAddresses)
{
    StartPhone();
    ASSERT_EQ(Link("index=0"), 1);
    // "明天" as the page posts it in GBK.
    ASSERT_EQ(Link("search", "s=%C3%F7%CC%EC"), 1);
    EXPECT_EQ(page->m_search, "明天");
    ASSERT_EQ(page->ListedItems().size(), 1u);
    EXPECT_EQ(Text(kGroupStatusText), "查找结果: 1/10");
    EXPECT_EQ(Text(-18), "明天");

    ASSERT_EQ(Link("search", "s=%2B4670"), 1); // a plus sign, searched as a plus sign
    EXPECT_EQ(page->ListedItems().size(), 3u);
    EXPECT_EQ(Link("search", "nothing"), 0);
    ASSERT_EQ(Link("search", "s="), 1);
    EXPECT_EQ(page->ListedItems().size(), kSeededPhoneMessages);
}

TEST_F(SmsPageTest, PageTextsAndCommandsFollowTheFolder)
{
    StartPhone();
    EXPECT_EQ(Text(kGroupTitle), "短消息\n手机\nSIM卡\n档案\n文件");
    EXPECT_EQ(Text(kGroupHeadings), "checkbox\n状态\n号码\n时间\n内容\n标识");
    EXPECT_EQ(Text(kGroupCommands), "新短消息\n\n复制到档案\n保存\n删除\n移到档案\n\nsearch");
    ASSERT_EQ(Link("index=2"), 1); // nothing archived yet: an empty archive
    EXPECT_EQ(Text(kGroupCommands), "新短消息\n\n复制到手机\n保存\n删除\n\nsearch");
    EXPECT_EQ(Text(kGroupStatusText), "无短消息");
    EXPECT_EQ(Link("index=4"), 0);
    EXPECT_EQ(page->m_index, 2u);
}

TEST_F(SmsPageTest, TextFromThePhoneIsEscaped)
{
    StartPhone();
    phone->WithState([](sim::PhoneState& s) { s.PhoneMemory().Clear(); });
    CSmsPdu pdu;
    pdu.EncodeSubmit("10086", "<script>alert(1)</script> & \"x\"", false, false, 4, 1, 1);
    const std::string octets(reinterpret_cast<const char*>(pdu.GetPdu()), pdu.GetLength());
    phone->WithState([&](sim::PhoneState& s) { return s.PhoneMemory().Add(2, octets); });
    ASSERT_EQ(Link("index=0"), 1);
    const std::string cell = Cell(0, 4);
    EXPECT_EQ(cell.find("<script>"), std::string::npos) << cell;
    EXPECT_NE(cell.find("&lt;script&gt;"), std::string::npos) << cell;
    // The content is the page's markup with the text escaped inside; the number is text, escaped
    // once by the page's script.
    Variant content, number;
    page->GetValue(0, 4, content);
    page->GetValue(0, 2, number);
    EXPECT_TRUE(content.IsMarkup());
    EXPECT_FALSE(number.IsMarkup());
    EXPECT_EQ(number.AsText(), "10086");
}

TEST_F(SmsPageTest, StatusReportsShowWhetherTheMessageArrived)
{
    StartPhone();
    phone->WithState([](sim::PhoneState& s) { s.PhoneMemory().Clear(); });
    // Delivered (TP-ST 00) and failed (TP-ST 41: the recipient is not reachable).
    for (const char* hex : {"00062A0B913119325476F8622131410570006221314105700000",
                            "00062B0B913119325476F8622131410570006221314105700041"}) {
        std::string octets;
        for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
            octets.push_back(static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
        phone->WithState([&](sim::PhoneState& s) { return s.PhoneMemory().Add(1, octets); });
    }
    ASSERT_EQ(Link("index=0"), 1);
    ASSERT_EQ(Link("sort=0"), 1);
    ASSERT_EQ(page->ListedItems().size(), 2u);
    EXPECT_NE(Cell(0, 4).find(">已送达</a>"), std::string::npos) << Cell(0, 4);
    EXPECT_NE(Cell(1, 4).find(">未送达</a>"), std::string::npos) << Cell(1, 4);
}

// A message's text comes back from the phone as it was written and its content cell shows all of
// it, escaped once: markup as text, each space as &nbsp; (runs of spaces keep their width), line
// breaks as <br>. Texts in the GSM alphabet go as 7-bit (extension characters as escape pairs),
// the others (a backquote) as UCS2.
TEST_F(SmsPageTest, ContentCellIsTheWholeTextEscapedOnce)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"<script>top.P=1</script>", "&lt;script&gt;top.P=1&lt;/script&gt;"},
        {"'\"><b onclick=top.P=5>b", "'&quot;&gt;&lt;b&nbsp;onclick=top.P=5&gt;b"},
        {"&lt;i&gt;&amp;", "&amp;lt;i&amp;gt;&amp;amp;"},
        {"two  spaces", "two&nbsp;&nbsp;spaces"},
        {"{x}[y]\\|~^", "{x}[y]\\|~^"},
        {"@$_ 5€", "@$_&nbsp;5€"},
        {"back`quote", "back`quote"},
        {"line\r\nnext\nlast", "line<br>next<br>last"},
    };
    StartPhone();
    phone->WithState([&](sim::PhoneState& s) {
        for (size_t k = 0; k < std::size(cases); ++k) {
            CSmsPdu pdu;
            pdu.EncodeSubmit("1380000000" + std::to_string(k), cases[k].text, false, false, 4, 1, 1);
            s.PhoneMemory().Add(1, std::string(reinterpret_cast<const char*>(pdu.GetPdu()), pdu.GetLength()));
        }
    });
    ASSERT_EQ(Link("index=0"), 1);
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].text);
        const std::string number = "1380000000" + std::to_string(k);
        size_t row = page->ListedItems().size();
        for (size_t r = 0; r < page->ListedItems().size(); ++r)
            if (page->Listed(r)->GetAddress() == number) row = r;
        ASSERT_LT(row, page->ListedItems().size());
        EXPECT_EQ(page->Listed(row)->GetText(), cases[k].text);
        EXPECT_EQ(Cell(row, 4), "</nobr><a href='app://sms/edit=" + Cell(row, -2) + "'>" + cases[k].shown + "</a><nobr>");
    }
}
