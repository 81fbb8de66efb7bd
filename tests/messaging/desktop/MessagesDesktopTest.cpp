// The message page in the running application against the virtual phone: the phone folder, a
// Chinese search, sorting, copying to the archive, composing a two-part message to two recipients
// picked from the phonebook, sending it, and the archive that shows it; screenshots of each step.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <cstdio>
#include <memory>
#include <gtest/gtest.h>

#include "DesktopTestMain.h"
#include "DesktopWait.h"
#include "PageScript.h"
#include "PhoneDesktopTest.h"
#include "Screenshot.h"
#include "contacts/CardPage.h"
#include "contacts/VCard.h"
#include "desktop/CalyxaView.h"
#include "desktop/ComposerDialogQt.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/NavbarView.h"
#include "desktop/QtHost.h"
#include "desktop/RecipientsDialogQt.h"
#include "messaging/SmsPage.h"
#include "messaging/SmsPdu.h"
#include "shell/CalyxaDoc.h"

namespace {
// Fixture for the message page; Page() and RowText() below are helpers on top of the phone
// fixture's view and wait helpers.
class MessagesDesktop : public PhoneDesktopTest {
protected:
    // Uses static_cast with no check, so the document's module at kModuleSms must be a CSmsPage.
    CSmsPage& Page() { return static_cast<CSmsPage&>(*app->Doc().Module(kModuleSms)); }
    // A row's text; the page writes spaces of outside text as non-breaking ones.
    QString RowText(int row)
    {
        // Row 0 of table l0 is a header, so the first message is row 1; a list of 1000 messages
        // has 1001 rows. Non-breaking spaces are turned back into plain ones so that contains()
        // matches ordinary text.
        return InView("d.getElementById('l0').rows[" + QString::number(row) + "].innerText")
            .toString()
            .replace(QChar(0xA0), QLatin1Char(' '));
    }
};
} // namespace

TEST_F(MessagesDesktop, ListSearchSortCopyComposeAndSend)
{
    // Two contacts with mobile numbers for the recipients picker.
    auto& cards = static_cast<CCardPage&>(*app->Doc().Module(kModuleCard));
    // Each pair is a display name and the mobile number that the picker later offers as a
    // recipient.
    const std::pair<QString, std::string> contacts[] = {{QStringLiteral("张三"), "13912345678"},
                                                        {QStringLiteral("李四"), "13887654321"}};
    for (const auto& [name, number] : contacts) {
        auto card = std::make_unique<CVCard>();
        // Names are stored as GBK, so the Qt string is converted first.
        card->Name = ToGbk(name);
        card->TelCell = number;
        cards.AddObject(std::move(card));
    }
    // The list is rebuilt once after all cards are added, so the recipients picker sees both.
    cards.RebuildList();

    OpenPage("sms", QStringLiteral("短消息"));
    // The page opens on a folder with no messages, before the phone folder is chosen.
    EXPECT_EQ(Status(), QStringLiteral("无短消息"));

    // The phone folder: ten messages, the newest first, the unread ones bold.
    ClickAndReload(ByText(QStringLiteral("手机")));
    // Reading from the virtual phone is asynchronous, so the test waits up to 30 s for all ten
    // rows.
    ASSERT_TRUE(WaitUntil([this] { return Rows() == 10; }, 30000)) << Rows();
    EXPECT_EQ(Status(), QStringLiteral("共10条短消息"));
    EXPECT_TRUE(RowText(1).contains(QStringLiteral("Your balance"))) << RowText(1).toStdString();
    EXPECT_EQ(InView("d.getElementById('l0').getElementsByTagName('b').length").toInt(), 3); // 2 unread, 1 unsent
    // split('/3').length - 1 counts how often the substring '/3' occurs in the list text; three
    // occurrences are expected.
    EXPECT_EQ(InView("d.getElementById('l0').innerText.split('/3').length - 1").toInt(), 3);
    // naturalWidth is above 0 only once the first icon has actually loaded.
    EXPECT_TRUE(InView("d.getElementById('l0').getElementsByTagName('img')[0].naturalWidth > 0").toBool());
    SaveScreenshot(&app->Frame(), "messages-1-phone-folder");

    // A Chinese search text.
    Search(QStringLiteral("明天"));
    EXPECT_EQ(Rows(), 1);
    // The status gives the matches over the folder's total, here 1 of 10.
    EXPECT_EQ(Status(), QStringLiteral("查找结果: 1/10"));
    EXPECT_TRUE(RowText(1).contains(QStringLiteral("明天下午三点开会，别迟到。")));
    SaveScreenshot(&app->Frame(), "messages-2-search");
    // An empty search text brings all ten rows back before sorting.
    Search(QString());
    ASSERT_EQ(Rows(), 10);

    // Sorted by number: descending first, then ascending.
    ClickAndReload("d.querySelector(\"a[href$='sort=2']\")");
    EXPECT_TRUE(RowText(1).contains("10086")) << RowText(1).toStdString();
    // A second click on the same sort link reverses the order, so a different number leads.
    ClickAndReload("d.querySelector(\"a[href$='sort=2']\")");
    EXPECT_TRUE(RowText(1).contains("+447700900123")) << RowText(1).toStdString();
    SaveScreenshot(&app->Frame(), "messages-3-sorted-by-number");

    // All ticked and copied to the archive.
    InView("(w.cA(true), true)");
    // Cleared so that only this copy's boxes are counted: the confirmation, then the success
    // message.
    boxes.clear();
    ClickInPlace(ByText(QStringLiteral("复制到档案")));
    ASSERT_TRUE(WaitUntil([this] { return boxes.size() == 2; }, 30000));
    EXPECT_EQ(boxes[0], QStringLiteral("确认复制选中的10个短消息？"));
    EXPECT_EQ(boxes[1], QStringLiteral("复制短消息成功。"));

    // The composer: two recipients from the picker, a text of two parts, sent.
    QString text;
    for (int i = 0; i < 20; ++i) text += QStringLiteral("Line %1 of the test message. ").arg(i, 2, 10, QChar('0'));
    text = text.left(200);
    // The flags and the counter are set inside the timer callbacks and checked once the modal
    // dialogs have returned.
    bool composerSeen = false, pickerSeen = false;
    QString counter;
    // The composer opens modally from the click at 602, so this timer fires inside the composer's
    // event loop. A failed ASSERT here only leaves the lambda.
    QTimer::singleShot(500, [&] {
        auto* composer = qobject_cast<CComposerDialogQt*>(QApplication::activeModalWidget());
        ASSERT_NE(composer, nullptr);
        composerSeen = true;
        // This inner timer is armed before the click at 594, which opens the picker modally and
        // blocks, so it fires inside the picker's loop.
        QTimer::singleShot(500, [&] {
            auto* picker = qobject_cast<CRecipientsDialogQt*>(QApplication::activeModalWidget());
            ASSERT_NE(picker, nullptr);
            pickerSeen = true;
            auto* tree = picker->findChild<QTreeWidget*>("tree1039");
            // Every listed contact is made current in turn and button1041 is pressed once for
            // each.
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                tree->setCurrentItem(tree->topLevelItem(i));
                picker->findChild<QPushButton*>("button1041")->click();
            }
            Pause(300); // repainted
            SaveScreenshot(picker, "messages-4-recipients-picker");
            // Closing the picker returns control to the click at 594 in the composer's callback.
            picker->findChild<QPushButton*>("button1")->click();
        });
        composer->findChild<QPushButton*>("button1034")->click();
        composer->Edit()->setPlainText(text);
        // The counter is read after the text is set; it is expected to read "200 字，共 2 条".
        counter = composer->Counter()->text();
        QApplication::processEvents();
        SaveScreenshot(composer, "messages-5-composer");
        // Pressing button1 in the composer leads to the two-part question, answered through the
        // fixture's boxes.
        composer->findChild<QPushButton*>("button1")->click();
    });
    boxes.clear();
    ClickInPlace(ByText(QStringLiteral("新短消息")));
    // Two recipients with two parts each make four sent PDUs. The wait is longer because each part
    // goes through the phone in turn.
    ASSERT_TRUE(WaitUntil([this] { return phone->WithState([](sim::PhoneState& s) { return s.Sent().size(); }) == 4; },
                          60000));
    EXPECT_TRUE(composerSeen);
    EXPECT_TRUE(pickerSeen);
    EXPECT_EQ(counter, QStringLiteral("200 字，共 2 条"));
    ASSERT_FALSE(boxes.empty());
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("该短信将分成2条发送，是否继续？")));
    const std::vector<sim::SentMessage> sent = phone->WithState([](sim::PhoneState& s) { return s.Sent(); });
    std::vector<std::string> numbers;
    for (const auto& m : sent) {
        CSmsPdu pdu;
        // Only the address is needed here, so the load result is not checked.
        pdu.LoadOctets(reinterpret_cast<const uint8_t*>(m.pdu.data()), m.pdu.size(), -1, -1);
        numbers.push_back(pdu.GetAddress());
    }
    // Each recipient's two parts go out one after the other.
    EXPECT_EQ(numbers, (std::vector<std::string>{"13887654321", "13887654321", "13912345678", "13912345678"}));

    // The archive: the ten copies and the four parts sent.
    ASSERT_TRUE(WaitUntil([this] { return Idle(); }));
    ClickAndReload(ByText(QStringLiteral("档案")));
    // 14 is the ten copies plus the four parts that were sent.
    ASSERT_TRUE(WaitUntil([this] { return Rows() == 14; }, 30000)) << Rows();
    EXPECT_EQ(InView("d.getElementById('l0').innerText.replace(/\\u00a0/g, ' ').split('Line 00').length - 1").toInt(), 2);
    Search(QStringLiteral("Line"));
    EXPECT_EQ(Rows(), 4);
    SaveScreenshot(&app->Frame(), "messages-6-archive-with-sent-message");
}

// The toolbar's "新短消息" from another page: the composer opens, the recent list fills the combo box.
TEST_F(MessagesDesktop, ToolbarComposesFromAnyPage)
{
    // Seeds the recent-recipients list with one number, which the combo box must show.
    app->Host().WriteProfileString("Recipients", "num1", "10010");
    bool seen = false;
    QTimer::singleShot(500, [&] {
        auto* composer = qobject_cast<CComposerDialogQt*>(QApplication::activeModalWidget());
        ASSERT_NE(composer, nullptr);
        seen = true;
        EXPECT_EQ(composer->Recipients()->count(), 1);
        EXPECT_EQ(composer->Recipients()->itemText(0), "10010");
        // With no text the counter uses the 160-character 7-bit limit; five Chinese characters
        // switch it to the 70-character limit.
        EXPECT_EQ(composer->Counter()->text(), QStringLiteral("0/160 (英文)"));
        composer->Recipients()->setEditText("10086");
        composer->Edit()->setPlainText(QStringLiteral("工具栏发送"));
        EXPECT_EQ(composer->Counter()->text(), QStringLiteral("5/70 字"));
        composer->findChild<QPushButton*>("button1")->click();
    });
    // Makes sure the command starts from a page other than the message page.
    ASSERT_NE(app->Doc().CurrentIndex(), kModuleSms);
    // The composer is modal, so seen is already set when this returns. The send itself is awaited
    // separately.
    app->Frame().RunCommand(CMainFrame::kNewMessage);
    EXPECT_TRUE(seen);
    ASSERT_TRUE(WaitUntil([this] { return phone->WithState([](sim::PhoneState& s) { return s.Sent().size(); }) == 1; }));
    // The number just used becomes num1 and the earlier one moves down to num2.
    EXPECT_EQ(app->Host().GetProfileString("Recipients", "num1", ""), "10086");
    EXPECT_EQ(app->Host().GetProfileString("Recipients", "num2", ""), "10010");
}

// Not a timing assertion: prints how long the content page takes to render 1,000 messages.
TEST_F(MessagesDesktop, ListOfAThousandMessages)
{
    CSmsPage& page = Page();
    for (int i = 0; i < 1000; ++i) {
        CSmsPdu pdu;
        pdu.EncodeSubmit("139" + std::to_string(10000000 + i), "Message number " + std::to_string(i), false, false, 4, 1, 1);
        CSmsPdu item;
        // Each item gets id i and i % 4 as its last argument, so the four values alternate across
        // the rows.
        item.LoadOctets(pdu.GetPdu(), pdu.GetLength(), i, i % 4);
        page.AddItem(std::make_unique<CSmsItem>(std::move(item)));
    }
    page.m_index = kFolderArchive;
    page.RebuildList();
    // Clicking the navbar entry loads the content page for the archive folder.
    RunJs(app->Frame().NavbarView(), "document.getElementById('esms').click()");
    ASSERT_TRUE(WaitUntil([this] { return Rows() == 1000; }, 30000));
    // The marker lives on the current window; a freshly loaded page lacks it, so the later wait
    // sees the new page and not the old one.
    InView("(w.__stale = 1)");
    const auto start = std::chrono::steady_clock::now();
    RunJs(app->Frame().NavbarView(), "document.getElementById('esms').click()");
    ASSERT_TRUE(WaitUntil([this] { return InView("!w.__stale && d.getElementById('l0') && "
                                                 "d.getElementById('l0').rows.length == 1001").toBool(); }, 30000));
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("content page with 1000 messages, from the click: %lld ms (page load %d ms)\n",
                static_cast<long long>(elapsed.count()),
                InView("w.performance.timing.loadEventEnd - w.performance.timing.navigationStart").toInt());
    std::printf("of which the value query of all rows: %d ms\n",
                InView("(function(){var t=w.performance.now();w.qR(0,999,-2,5);return w.performance.now()-t;})()").toInt());
    SaveScreenshot(&app->Frame(), "messages-7-thousand-messages");

    // The phonebook's list of 1,000 contacts in the same run, as the yardstick under this machine's load.
    auto& cards = static_cast<CCardPage&>(*app->Doc().Module(kModuleCard));
    for (int i = 0; i < 1000; ++i) {
        auto card = std::make_unique<CVCard>();
        // 7919 shares no factor with 1000, so (i * 7919) % 1000 runs through every number from 0
        // to 999 exactly once, out of order. For example i=1 gives 919 and i=2 gives 838.
        card->Name = "Contact " + std::to_string((i * 7919) % 1000);
        card->TelCell = "139" + std::to_string(10000000 + i);
        card->Email = "p" + std::to_string(i) + "@example.com";
        cards.AddObject(std::move(card));
    }
    cards.RebuildList();
    // Same stale marker as before, so the wait below detects the phonebook page's reload.
    InView("(w.__stale = 1)");
    const auto cardStart = std::chrono::steady_clock::now();
    RunJs(app->Frame().NavbarView(), "document.getElementById('ecard').click()");
    ASSERT_TRUE(WaitUntil([this] { return InView("!w.__stale && d.getElementById('l0') && "
                                                 "d.getElementById('l0').rows.length == 1001").toBool(); }, 30000));
    const auto cardElapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - cardStart);
    std::printf("the phonebook's 1000 contacts, from the click: %lld ms; messages / contacts = %.2f\n",
                static_cast<long long>(cardElapsed.count()),
                static_cast<double>(elapsed.count()) / static_cast<double>(std::max<long long>(1, cardElapsed.count())));
}

// The desktop runner sets up the application before running the tests.
int main(int argc, char** argv) { return RunDesktopTests(argc, argv); }
