// The phonebook page in the running application: synchronised with the virtual phone, listed,
// searched, sorted, a contact added and edited in the dialog; screenshots of each step.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>

#include "DesktopTestMain.h"
#include "DesktopWait.h"
#include "PageScript.h"
#include "PhoneDesktopTest.h"
#include "Screenshot.h"
#include "contacts/CardPage.h"
#include "contacts/RecordFile.h"
#include "desktop/CalyxaView.h"
#include "desktop/ContactDialogQt.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/NavbarView.h"
#include "shell/CalyxaDoc.h"

namespace {
class PhonebookDesktop : public PhoneDesktopTest {
protected:
    CCardPage& Page() { return static_cast<CCardPage&>(*app->Doc().Module(kModuleCard)); }

    // Answers the next contact dialog with these texts, then OK.
    void AnswerContactDialog(std::vector<std::pair<int, QString>> texts, const QString& shot)
    {
        QTimer::singleShot(300, [texts, shot] {
            auto* dialog = qobject_cast<CContactDialogQt*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            for (const auto& [id, text] : texts) dialog->Edit(id)->setText(text);
            QApplication::processEvents();
            SaveScreenshot(dialog, shot);
            dialog->findChild<QPushButton*>("button1")->click();
        });
    }
};
} // namespace

TEST_F(PhonebookDesktop, ListSearchSortEditAndSynchronise)
{
    OpenPage("card", QStringLiteral("通讯录"));
    EXPECT_EQ(Status(), QStringLiteral("无通讯录"));

    // The first check reads the whole phonebook of the phone and shows every contact as a pair.
    const size_t onPhone = phone->WithState([](sim::PhoneState& s) { return s.Phonebook().Records().size(); });
    ASSERT_GT(onPhone, 0u);
    ClickAndReload(ByText(QStringLiteral("同步")));
    ASSERT_TRUE(WaitUntil([this] { return Status().contains(QStringLiteral("需要同步")); }));
    EXPECT_TRUE(std::find(boxes.begin(), boxes.end(), QStringLiteral("这可能是第一次进行通讯录同步，需要比较长的时间。")) !=
                boxes.end());
    EXPECT_EQ(Rows(), static_cast<int>(onPhone));
    SaveScreenshot(&app->Frame(), "phonebook-1-differences");

    // All ticked, copied to the PC: the rows go; leaving the differences lists the contacts.
    InView("(w.cA(true), true)");
    InView("(function(){" + ByText(QStringLiteral("同步到本地")) + ".click();return true;})()");
    ASSERT_TRUE(WaitUntil([this] { return Rows() == 0; }, 30000))
        << Rows() << " rows, " << Page().Pairs().size() << " pairs, last box "
        << (boxes.empty() ? std::string() : boxes.back().toStdString());
    ClickAndReload(ByText(QStringLiteral("退出同步")));
    ASSERT_TRUE(WaitUntil([this, onPhone] { return Rows() == static_cast<int>(onPhone); }));
    EXPECT_EQ(Status(), QStringLiteral("共%1个通讯录").arg(onPhone));
    SaveScreenshot(&app->Frame(), "phonebook-2-list");

    // Search for part of the first contact's mobile number.
    const std::string cell = static_cast<CVCard*>(Page().Listed(0))->TelCell;
    ASSERT_GE(cell.size(), 4u);
    const QString part = FromGbk(cell.substr(cell.size() - 4));
    Search(part);
    EXPECT_TRUE(Status().startsWith(QStringLiteral("查找结果: "))) << Status().toStdString();
    EXPECT_GE(Rows(), 1);
    SaveScreenshot(&app->Frame(), "phonebook-3-search");
    InView("(d.getElementById('s0').value='', w.__stale = 1, w.sF(), true)");
    ASSERT_TRUE(WaitUntil([this, onPhone] { return Rows() == static_cast<int>(onPhone); }));

    // Sorting by name again reverses the list.
    const QString first = InView("d.getElementById('l0').rows[1].cells[1].innerText").toString();
    ClickAndReload("d.querySelector(\"a[href$='sort=1']\")");
    EXPECT_EQ(InView("d.getElementById('l0').rows[" + QString::number(onPhone) + "].cells[1].innerText").toString(), first);
    ClickAndReload("d.querySelector(\"a[href$='sort=1']\")");

    // A contact added in the dialog is listed where the sort by name puts it (the page tests place
    // it exactly), with the stripes intact.
    AnswerContactDialog({{1019, QStringLiteral("测试 联系人")}, {1022, "13955556666"}, {1029, "test@example.com"}},
                        "phonebook-4-contact-dialog");
    InView("(function(){" + ByText(QStringLiteral("添加")) + ".click();return true;})()");
    ASSERT_TRUE(WaitUntil([this, onPhone] { return Rows() == static_cast<int>(onPhone) + 1; }));
    // names are shown escaped: the space is a non-breaking one
    const QString names = InView("Array.prototype.map.call(d.getElementById('l0').rows, function(r){"
                                 "return r.cells.length > 1 ? r.cells[1].innerText : '';}).join('|')")
                              .toString()
                              .replace(QChar(0xA0), ' ');
    EXPECT_TRUE(names.split(QLatin1Char('|')).contains(QStringLiteral("测试 联系人"))) << names.toStdString();
    EXPECT_EQ(InView("(function(){var r=d.querySelectorAll('#l0 div.block tr');for(var k=0;k<r.length;k++)"
                     "if(r[k].className!==(k%2?'c':'n'))return k;return -1;})()")
                  .toInt(),
              -1);

    // A Chinese search text reaches the page as GBK.
    Search(QStringLiteral("测试"));
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Status(), QStringLiteral("查找结果: 1/%1").arg(onPhone + 1));
    InView("(d.getElementById('s0').value='', w.__stale = 1, w.sF(), true)");
    ASSERT_TRUE(WaitUntil([this, onPhone] { return Rows() == static_cast<int>(onPhone) + 1; }));

    // Edited through its link: the row shows the new number.
    AnswerContactDialog({{1022, "13977778888"}}, "phonebook-5-edit-dialog");
    InView("(Array.prototype.find.call(d.getElementById('l0').getElementsByTagName('a'),"
           "function(a){return a.textContent.indexOf('测试')==0;}).click(), true)");
    ASSERT_TRUE(WaitUntil([this] { return InView("d.getElementById('l0').innerText.indexOf('13977778888') >= 0").toBool(); }));
    SaveScreenshot(&app->Frame(), "phonebook-6-edited");

    // A number changed on the phone meanwhile. The next check finds that contact (both sides, the
    // differing value in red) and the new one; copied to the phone, the phone holds both.
    phone->WithState([](sim::PhoneState& s) {
        const sim::IrmcRecord record = s.Phonebook().Records().front();
        CVCard card;
        card.ParseText(record.text);
        card.TelCell = "+8613000000000";
        s.Phonebook().Update(record.luid, card.ToText());
    });
    ClickAndReload(ByText(QStringLiteral("同步")));
    ASSERT_TRUE(WaitUntil([this] { return Status().contains(QStringLiteral("需要同步")); }));
    EXPECT_EQ(Rows(), 2);
    EXPECT_TRUE(InView("d.getElementById('l0').innerText.indexOf('13977778888') >= 0").toBool());
    EXPECT_TRUE(InView("d.getElementById('l0').innerHTML.toUpperCase().indexOf('#FF2020') >= 0").toBool());
    SaveScreenshot(&app->Frame(), "phonebook-7-new-contact-difference");
    InView("(w.cA(true), true)");
    InView("(function(){" + ByText(QStringLiteral("同步到手机")) + ".click();return true;})()");
    ASSERT_TRUE(WaitUntil([this] { return Rows() == 0; }, 30000));
    EXPECT_EQ(phone->WithState([](sim::PhoneState& s) { return s.Phonebook().Records().size(); }), onPhone + 1);
    ClickAndReload(ByText(QStringLiteral("退出同步")));
    boxes.clear();
    InView("(function(){" + ByText(QStringLiteral("同步")) + ".click();return true;})()");
    ASSERT_TRUE(WaitUntil([this] { return !boxes.empty(); }, 30000));
    EXPECT_EQ(boxes.back(), QStringLiteral("没有需要同步的通讯录。"));
}

// Not a timing assertion: prints how long the content page takes to render 1,000 contacts.
TEST_F(PhonebookDesktop, ListOfAThousandContacts)
{
    CCardPage& page = Page();
    {
        CRecordFile store;
        ASSERT_TRUE(page.OpenStore(store, false, false));
        for (int i = 0; i < 1000; ++i) {
            auto card = std::make_unique<CVCard>();
            card->Name = "Contact " + std::to_string((i * 7919) % 1000);
            card->TelCell = "139" + std::to_string(10000000 + i);
            card->Email = "p" + std::to_string(i) + "@example.com";
            ASSERT_TRUE(page.AppendObject(store, *card));
            page.AddObject(std::move(card));
        }
    }
    page.RebuildList();
    RunJs(app->Frame().NavbarView(), "document.getElementById('ecard').click()");
    ASSERT_TRUE(WaitUntil([this] { return Rows() == 1000; }, 30000));
    const int ms = InView("w.performance.timing.loadEventEnd - w.performance.timing.navigationStart").toInt();
    std::printf("content page with 1000 contacts: loaded in %d ms\n", ms);
    InView("(w.__stale = 1)");
    const auto start = std::chrono::steady_clock::now();
    RunJs(app->Frame().NavbarView(), "document.getElementById('ecard').click()");
    ASSERT_TRUE(WaitUntil([this] { return InView("!w.__stale && d.getElementById('l0') && "
                                                 "d.getElementById('l0').rows.length == 1001").toBool(); }, 30000));
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::printf("again from the click: %lld ms (page load %d ms)\n", static_cast<long long>(elapsed.count()),
                InView("w.performance.timing.loadEventEnd - w.performance.timing.navigationStart").toInt());
    std::printf("of which the value query of all rows: %d ms\n",
                InView("(function(){var t=w.performance.now();w.qR(0,999,-2,10);return w.performance.now()-t;})()").toInt());
    SaveScreenshot(&app->Frame(), "phonebook-8-thousand-contacts");
}

int main(int argc, char** argv) { return RunDesktopTests(argc, argv); }
