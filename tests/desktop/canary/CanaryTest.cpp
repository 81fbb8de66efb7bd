// The canary: outside text carrying script, markup, quotes and javascript: addresses is put into
// every page and view that shows it (from the virtual phone, from files), and must show as the
// text it is while no script of it runs. A payload that ran would set top.P (or P in any frame).
//
// To cover a new page: add a row to kExposures below. Its `show` puts the payloads where your page
// takes its data from (the phone's state, a file the dialog returns ...) and brings the view up
// through the user's clicks; the fixture then checks every frame for the canary and the page's
// text for every payload.
#include <QFile>
#include <QUrl>
#include <QWebEngineView>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

#include "DesktopTestMain.h"
#include "DesktopWait.h"
#include "PageScript.h"
#include "PhoneDesktopTest.h"
#include "Screenshot.h"
#include "contacts/CardPage.h"
#include "contacts/ContactFields.h"
#include "contacts/CsvText.h"
#include "contacts/VCard.h"
#include "desktop/CalyxaView.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/NavbarView.h"
#include "desktop/QtHost.h"
#include "messaging/SmsPdu.h"
#include "shell/CalyxaDoc.h"

namespace {
// Each fits the narrowest field it goes into (a contact's title: 30 bytes).
const char* const kPayloads[] = {
    "<script>top.P=1</script>",
    "<img src=x onerror=top.P=2>",
    "\"'><svg onload=top.P=3>",
    "javascript:top.P=4",
    "'\"><b onclick=top.P=5>b",
    "&lt;i&gt;&amp;",
};

class Canary : public PhoneDesktopTest {
public:
    Canary() : PhoneDesktopTest(sim::Seed::Empty) {}
    void SetUp() override
    {
        PhoneDesktopTest::SetUp();
        if (HasFatalFailure()) return;
        app->Host().browserHook = [this](const std::string& url) { browser.push_back(url); };
    }

    // Clicks a link of the content page by its text and waits for the content page drawn anew.
    void Click(const QString& text)
    {
        ClickAndReload(ByText(text));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(WaitUntil([this] { return Idle(); }));
    }
    // Clicks a link whose command changes the rows in place.
    void ClickInPlace(const QString& text) { PhoneDesktopTest::ClickInPlace(ByText(text)); }

    // The canary in any frame of both views, and the payloads in the content page's text.
    void ExpectInert(const std::string& what, const char* only, const char* own)
    {
        SCOPED_TRACE(what);
        const QString canary = "(function(){function c(w){try{if(w.P!==undefined)return String(w.P);"
                               "for(var k=0;k<w.frames.length;k++){var r=c(w.frames[k]);if(r)return r;}}catch(e){}"
                               "return '';}return c(window);})()";
        // Let every image fail and every handler run before looking.
        Pause(500);
        EXPECT_EQ(RunJs(View(), canary).toString(), QString()) << "a payload ran";
        EXPECT_EQ(RunJs(app->Frame().NavbarView(), canary).toString(), QString()) << "a payload ran";
        const QString text = InView("d.body.innerText").toString().replace(QChar(0xA0), ' ');
        for (const char* payload : kPayloads) {
            if (!only || payload == only) {
                EXPECT_TRUE(text.contains(QString::fromUtf8(payload))) << "not shown as text: " << payload;
            }
        }
        EXPECT_EQ(InView("Array.prototype.filter.call(d.querySelectorAll('#l0 script, #l0 img, #l0 svg, #l0 b, #b0 svg, #b0 b'),"
                         "function(e){return !e.matches('" + QString::fromUtf8(own ? own : "*:not(*)") + "');}).length").toInt(), 0);
        EXPECT_TRUE(browser.empty());
        SaveScreenshot(&app->Frame(), "canary-" + QString::fromStdString(what));
    }

    // One card per payload, every field holding it.
    static std::vector<CVCard> PayloadCards()
    {
        std::vector<CVCard> cards;
        for (const char* payload : kPayloads) {
            CVCard card;
            for (auto member : kContactFieldMembers) card.*member = payload;
            cards.push_back(card);
        }
        return cards;
    }

    std::vector<std::string> browser;
};

struct Exposure {
    const char* name; // names the screenshot too
    std::function<void(Canary&)> show;
    // Where the source itself shows or keeps only some payloads as given (the identity page shows
    // the AT answers only; CSV import changes quoted cells): the one payload whose text is looked
    // for. The canary is looked for everywhere as always.
    const char* onlyShown = nullptr;
    // The page's own elements among those a payload could make (the message page's status
    // pictures), by selector; none for the others.
    const char* ownElements = nullptr;
};

const Exposure kExposures[] = {
    {"phone-identity",
     [](Canary& t) {
         t.phone->WithState([](sim::PhoneState& s) {
             s.Settings().manufacturer = kPayloads[0];
             s.Settings().modelCode = kPayloads[1];
             s.Settings().revision = kPayloads[2];
             s.Settings().imei = kPayloads[3];
             s.Settings().imsi = kPayloads[4];
             s.Settings().serviceCentre = kPayloads[5];
         });
         t.OpenPage("info", QStringLiteral("手机信息"));
         t.Click(QStringLiteral("基本信息"));
         t.Click(QStringLiteral("连接手机并读取"));
         ASSERT_TRUE(WaitUntil([&] { return t.InView("d.body.innerText.indexOf('top.P=5') >= 0").toBool(); }))
             << t.InView("d.body.innerText").toString().toStdString();
         EXPECT_TRUE(t.InView("d.body.innerText.indexOf('+&lt;i&gt;&amp;') >= 0").toBool());
     },
     kPayloads[4]},
    {"phone-cards-sync-view",
     [](Canary& t) {
         t.phone->WithState([](sim::PhoneState& s) {
             for (const CVCard& card : Canary::PayloadCards()) s.Phonebook().Add(card.ToText());
         });
         t.OpenPage("card", QStringLiteral("通讯录"));
         t.Click(QStringLiteral("同步"));
         ASSERT_TRUE(WaitUntil([&] { return t.InView("d.getElementById('l0').rows.length").toInt() > 1; }));
     }},
    {"phone-cards-list",
     [](Canary& t) {
         t.phone->WithState([](sim::PhoneState& s) {
             for (const CVCard& card : Canary::PayloadCards()) s.Phonebook().Add(card.ToText());
         });
         t.OpenPage("card", QStringLiteral("通讯录"));
         t.Click(QStringLiteral("同步"));
         t.InView("(w.cA(true), true)");
         t.ClickInPlace(QStringLiteral("同步到本地"));
         ASSERT_TRUE(WaitUntil([&] { return t.InView("d.getElementById('l0').rows.length").toInt() == 1; }));
         t.Click(QStringLiteral("退出同步"));
         ASSERT_TRUE(WaitUntil([&] {
             return t.InView("d.getElementById('l0').rows.length").toInt() == static_cast<int>(std::size(kPayloads)) + 1;
         }));
     }},
    {"csv-rows-list-and-search",
     [](Canary& t) {
         std::string csv;
         for (size_t f = 0; f < kContactFieldLabels.size(); ++f) WriteCsvCell(csv, kContactFieldLabels[f], f == 0);
         csv += "\r\n";
         for (const char* payload : kPayloads) {
             for (size_t f = 0; f < kContactFieldLabels.size(); ++f) WriteCsvCell(csv, payload, f == 0);
             csv += "\r\n";
         }
         const QString path = t.root->filePath("contacts.csv");
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write(csv.data(), static_cast<qint64>(csv.size()));
         file.close();
         t.app->Host().openFileHook = [path](const std::string&, bool) { return std::vector<std::string>{ToGbk(path)}; };
         t.OpenPage("card", QStringLiteral("通讯录"));
         t.Click(QStringLiteral("导入"));
         ASSERT_TRUE(WaitUntil([&] {
             return t.InView("d.getElementById('l0').rows.length").toInt() == static_cast<int>(std::size(kPayloads)) + 1;
         }));
         // The search text comes back into the search box and the list.
         t.InView("(d.getElementById('s0').value='\"><svg onload=top.P=6>', w.__stale = 1, w.sF(), true)");
         ASSERT_TRUE(WaitUntil([&] { return t.Idle() && t.InView("!w.__stale && !!d.getElementById('i1')").toBool(); }));
         EXPECT_EQ(t.InView("d.getElementById('s0').value").toString(), QString::fromUtf8("\"><svg onload=top.P=6>"));
         t.InView("(d.getElementById('s0').value='', w.__stale = 1, w.sF(), true)");
         ASSERT_TRUE(WaitUntil([&] { return t.Idle() && t.InView("!w.__stale && !!d.getElementById('i1')").toBool(); }));
     },
     kPayloads[0]},
    {"phone-messages-list",
     [](Canary& t) {
         // Read messages (no bold rows), each text a payload, each sender a local contact named by one.
         auto& cards = static_cast<CCardPage&>(*t.app->Doc().Module(kModuleCard));
         for (size_t k = 0; k < std::size(kPayloads); ++k) {
             const std::string number = "1390000000" + std::to_string(k);
             auto card = std::make_unique<CVCard>();
             card->Name = kPayloads[k];
             card->TelCell = number;
             cards.AddObject(std::move(card));
             CSmsPdu pdu;
             pdu.EncodeSubmit(number, kPayloads[(k + 1) % std::size(kPayloads)], false, false, 4, 1, 1);
             const std::string octets(reinterpret_cast<const char*>(pdu.GetPdu()), pdu.GetLength());
             t.phone->WithState([&](sim::PhoneState& s) { return s.PhoneMemory().Add(1, octets); });
         }
         cards.RebuildList();
         t.OpenPage("sms", QStringLiteral("短消息"));
         t.Click(QStringLiteral("手机"));
         ASSERT_TRUE(WaitUntil([&] {
             return t.InView("d.getElementById('l0') && d.getElementById('l0').rows.length").toInt() ==
                    static_cast<int>(std::size(kPayloads)) + 1;
         })) << t.InView("d.body.innerText").toString().toStdString();
         // Every payload shows as the whole text of exactly two cells: a sender's name (column 2, text
         // the page escapes) and a message's text (column 4, the module's markup). The message text
         // comes out of the GSM 7-bit round trip unchanged; the module writes each of its spaces as
         // &nbsp;, so that runs of spaces in a message keep their width, and there a space is U+00A0.
         for (const char* payload : kPayloads) {
             const QString wanted = "decodeURIComponent('" + QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf8(payload))) + "')";
             // The columns of the cells that show it, each with its exact text: "2=..." as given,
             // "4=..." with U+00A0 for its spaces.
             const QString cells =
                 t.InView("(function(p){return Array.prototype.filter.call(d.querySelectorAll('#l0 td'),function(c){"
                          "return c.textContent.replace(/\\u00a0/g,' ')==p;}).map(function(c){"
                          "return c.cellIndex+'='+(c.textContent==p?'as given':c.textContent==p.replace(/ /g,'\\u00a0')?"
                          "'spaces as U+00A0':'other');}).sort().join(', ');})(" + wanted + ")")
                     .toString();
             EXPECT_EQ(cells.toStdString(),
                       std::strchr(payload, ' ') ? "2=as given, 4=spaces as U+00A0" : "2=as given, 4=as given")
                 << payload;
         }
     },
     nullptr, "img[src='379']"},
};

class CanaryPages : public Canary, public testing::WithParamInterface<Exposure> {};

TEST_P(CanaryPages, PayloadsShowAsTextAndNoScriptRuns)
{
    GetParam().show(*this);
    if (HasFatalFailure()) return;
    ExpectInert(GetParam().name, GetParam().onlyShown, GetParam().ownElements);
}

INSTANTIATE_TEST_SUITE_P(Exposures, CanaryPages, testing::ValuesIn(kExposures),
                         [](const testing::TestParamInfo<Exposure>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });
} // namespace

int main(int argc, char** argv) { return RunDesktopTests(argc, argv); }
