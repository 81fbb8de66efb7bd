// "calyxa --demo" end to end: the real pages, the virtual phone on its pseudo-terminal, and the
// toolbar's connect command reading the phone into the information page.
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QThread>
#include <QWebEnginePage>
#include <chrono>
#include <gtest/gtest.h>

#include "desktop/CalyxaApp.h"
#include "desktop/CalyxaView.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/QtHost.h"
#include "desktop/ResourceScheme.h"
#include "link/EnsureConnected.h"
#include "shell/CalyxaDoc.h"

namespace {
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

QString ViewText(CCalyxaView* view)
{
    QString text;
    bool done = false;
    view->page()->runJavaScript(
        QStringLiteral("(function(){var f=window.frames['view'];return f&&f.document&&f.document.readyState=='complete'&&"
                       "f.document.body?f.document.body.innerText:'';})()"),
        [&](const QVariant& v) {
            text = v.toString();
            done = true;
        });
    WaitUntil([&] { return done; }, 5000);
    return text;
}
} // namespace

TEST(Demo, ConnectsToTheVirtualPhoneAndShowsItsIdentity)
{
    CCalyxaApp calyxa;
    CCalyxaApp::Options options;
    options.demo = true;
    ASSERT_TRUE(calyxa.InitInstance(options));
    std::vector<QString> boxes;
    calyxa.Host().boxHook = [&](const std::string& text, BoxIcon, BoxButtons) {
        boxes.push_back(FromGbk(text));
        return int(IDOK);
    };
    CMainFrame& frame = calyxa.Frame();
    ASSERT_TRUE(WaitUntil([&] { return !ViewText(frame.MainView()).isEmpty(); }, 30000));

    frame.RunCommand(CMainFrame::kConnect);
    EXPECT_TRUE(WaitUntil([&] { return TheLink().IsConnected() && g_busy == 0; }, 60000));
    WaitUntil([&] { return ViewText(frame.MainView()).contains(QStringLiteral("T610")); }, 20000);
    frame.UpdateCommands();
    QThread::msleep(300);
    QApplication::processEvents();

    QDir().mkpath(QStringLiteral(CALYXA_SCREENSHOT_DIR));
    frame.screen()->grabWindow(frame.winId()).save(QStringLiteral(CALYXA_SCREENSHOT_DIR "/demo-connected.png"));
    for (const QString& b : boxes) ADD_FAILURE() << "message box: " << b.toStdString();
    EXPECT_TRUE(ViewText(frame.MainView()).contains(QStringLiteral("T610")));
    EXPECT_EQ(frame.ConnectionKindText(), QStringLiteral("蓝牙"));
    EXPECT_FALSE(frame.CommandAction(CMainFrame::kConnect)->isEnabled());
    EXPECT_TRUE(frame.CommandAction(CMainFrame::kDisconnect)->isEnabled());

    frame.RunCommand(CMainFrame::kDisconnect);
    EXPECT_FALSE(TheLink().IsConnected());
    calyxa.ExitInstance();
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    RegisterResourceScheme();
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("WenQuanYi Micro Hei"), 9));
    return RUN_ALL_TESTS();
}
