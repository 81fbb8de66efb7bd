/*
 * Each test gets a fresh temporary folder holding a virtual phone and an application whose profile
 * and documents live there. SetUp connects the application's session to that phone in process and
 * waits until the content page has a title. The helpers read the content frame through
 * InContentFrame and drive it by clicking anchors. Before a click that replaces the document, they
 * mark the old window with w.__stale, so a wait can tell a new document from the one still shown.
 */
#include "PhoneDesktopTest.h"

#include <QDir>
#include <QWebEngineView>

#include "AppStart.h"
#include "DesktopWait.h"
#include "PageScript.h"
#include "desktop/CalyxaView.h"
#include "desktop/MainFrame.h"
#include "desktop/NavbarView.h"
#include "desktop/QtHost.h"
#include "link/PhoneSession.h"
#include "link/SerialPort.h"
#include "shell/CalyxaDoc.h"

void PhoneDesktopTest::SetUp()
{
    root = std::make_unique<QTemporaryDir>();
    phone = std::make_unique<sim::VirtualPhone>(root->filePath("phone").toStdString(), sim::PhoneOptions{}, m_seed);
    CCalyxaApp::Options options;
    options.profileFile = root->filePath("profile.ini");
    options.documentsFolder = root->filePath("Documents");
    documents = options.documentsFolder;
    QDir().mkpath(options.documentsFolder);
    app = std::make_unique<CCalyxaApp>();
    ASSERT_TRUE(app->InitInstance(options));
    app->Host().WriteProfileInt("Settings", "Device", 3);
    app->Host().WriteProfileString("Ports", "COM3", root->filePath("no-such-port").toStdString());
    ASSERT_TRUE(app->Session().Link().Connect(std::make_unique<CSerialPort>(phone->OpenInProcess())));
    RecordBoxes(*app, boxes);
    // A first title shows that the content page has loaded; 30 seconds leaves room for the engine
    // to start.
    ASSERT_TRUE(WaitUntil([this] { return !Title().isEmpty(); }, 30000));
}

void PhoneDesktopTest::TearDown()
{
    app.reset(); // its session lets go of the line
    phone.reset();
}

QWebEngineView* PhoneDesktopTest::View() { return app->Frame().MainView(); }
QVariant PhoneDesktopTest::InView(const QString& expression) { return InContentFrame(View(), expression); }
QString PhoneDesktopTest::Title() { return InView("d.title").toString(); }

QString PhoneDesktopTest::Status()
{
    return InView("d.getElementById('i1') ? d.getElementById('i1').innerText : ''").toString();
}

int PhoneDesktopTest::Rows()
{
    // One row is taken off the table's count, so a table of 3 rows gives 2. Without a table l0 the
    // result is -1.
    return InView("d.getElementById('l0') ? d.getElementById('l0').rows.length - 1 : -1").toInt();
}

bool PhoneDesktopTest::Idle() { return !app->Session().IsBusy(); }

QString PhoneDesktopTest::ByText(const QString& text)
{
    // The text goes between single quotes unescaped, so it must hold no quote of its own.
    return "Array.prototype.find.call(d.getElementsByTagName('a'),function(a){return a.textContent=='" + text + "';})";
}

void PhoneDesktopTest::OpenPage(const QString& key, const QString& title)
{
    // A new document comes with a fresh window that lacks the mark. Only after the click has
    // replaced the page does !w.__stale hold.
    InView("(w.__stale = 1)");
    RunJs(app->Frame().NavbarView(), "document.getElementById('e" + key + "').click()");
    ASSERT_TRUE(WaitUntil([&] { return Idle() && InView("!w.__stale").toBool() && Title() == title; }))
        << title.toStdString();
}

void PhoneDesktopTest::ClickAndReload(const QString& findAnchor)
{
    InView("(w.__stale = 1)");
    ClickInPlace(findAnchor);
    // A failed ASSERT in ClickInPlace only leaves that function, so the failure is checked here
    // before waiting.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitUntil([this] { return InView("!w.__stale && !!d.getElementById('i1')").toBool(); }));
}

void PhoneDesktopTest::ClickInPlace(const QString& findAnchor)
{
    ASSERT_TRUE(InView("(function(){var a=" + findAnchor + ";if(!a)return false;a.click();return true;})()").toBool())
        << findAnchor.toStdString();
}

void PhoneDesktopTest::Search(const QString& text)
{
    // All in one script, so the mark is set before the page's own search function sF can replace
    // the document.
    InView("(d.getElementById('s0').value='" + text + "', w.__stale = 1, w.sF(), true)");
    ASSERT_TRUE(WaitUntil([this] { return InView("!w.__stale && !!d.getElementById('i1')").toBool(); }));
}
