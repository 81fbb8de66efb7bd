// "calyxa --demo" end to end: the real pages, the virtual phone on its pseudo-terminal, and the
// toolbar's connect command reading the phone into the information page.
#include <QApplication>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "AppStart.h"
#include "DesktopTestMain.h"
#include "DesktopWait.h"
#include "PageScript.h"
#include "Screenshot.h"
#include "desktop/CalyxaApp.h"
#include "desktop/CalyxaView.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/QtHost.h"
#include "link/PhoneSession.h"
#include "shell/CalyxaDoc.h"

TEST(Demo, ConnectsToTheVirtualPhoneAndShowsItsIdentity)
{
    CCalyxaApp calyxa;
    std::vector<QString> boxes;
    ASSERT_TRUE(StartDemo(calyxa, boxes));
    CMainFrame& frame = calyxa.Frame();

    frame.RunCommand(CMainFrame::kConnect);
    EXPECT_TRUE(WaitUntil([&] { return calyxa.Session().IsConnected() && !calyxa.Session().IsBusy(); }, 60000));
    WaitUntil([&] { return ContentFrameText(frame.MainView()).contains(QStringLiteral("T610")); }, 20000);
    frame.UpdateCommands();
    Pause(300); // painted

    SaveScreenshot(&frame, QStringLiteral("demo-connected"));
    for (const QString& b : boxes) ADD_FAILURE() << "message box: " << b.toStdString();
    EXPECT_TRUE(ContentFrameText(frame.MainView()).contains(QStringLiteral("T610")));
    // the virtual phone sits on a pseudo-terminal: a serial port, not Bluetooth
    EXPECT_EQ(frame.ConnectionKindText(), QStringLiteral("串口"));
    EXPECT_FALSE(frame.CommandAction(CMainFrame::kConnect)->isEnabled());
    EXPECT_TRUE(frame.CommandAction(CMainFrame::kDisconnect)->isEnabled());

    frame.RunCommand(CMainFrame::kDisconnect);
    EXPECT_FALSE(calyxa.Session().IsConnected());
    calyxa.ExitInstance();
}

namespace {
// Processes that carry the mark in their environment: the program and whatever it started.
std::vector<std::string> MarkedProcesses(const std::string& mark)
{
    std::vector<std::string> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "environ", std::ios::binary);
        const std::string env((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (env.find(mark) == std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // A zombie has ended already; only its parent's wait is missing.
        const size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z') continue;
        std::ifstream cmd(entry.path() / "cmdline", std::ios::binary);
        std::string name;
        std::getline(cmd, name, '\0');
        found.push_back(pid + " " + name);
    }
    return found;
}

// The ways out of a running demo, each in a process of its own: the program is started with a
// temporary folder of its own and a mark in its environment, its window and pages shown, a dialog
// open where the case wants one; afterwards neither the demo folder nor any marked process (the
// virtual phone, the engine's helpers) may remain.
class DemoQuit : public testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        char name[] = "/tmp/calyxa-quit-XXXXXX";
        m_temp = mkdtemp(name);
        m_mark = "CALYXA_QUIT_MARK=" + m_temp;
        setenv("TMPDIR", m_temp.c_str(), 1);
        setenv("CALYXA_QUIT_MARK", m_temp.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("CALYXA_QUIT_MARK");
        unsetenv("TMPDIR");
        std::filesystem::remove_all(m_temp);
    }
    // Starts the demo in this (child) process and waits until its page is shown.
    static CCalyxaApp& StartDemo()
    {
        static CCalyxaApp calyxa;
        CCalyxaApp::Options options;
        options.demo = true;
        if (!calyxa.InitInstance(options)) std::_Exit(3);
        if (!WaitForFirstPage(calyxa.Frame(), 60000)) std::_Exit(4);
        return calyxa;
    }
    void ExpectNothingLeft()
    {
        std::vector<std::string> left;
        WaitUntil([&] { return (left = MarkedProcesses(m_mark)).empty(); }, 20000);
        for (const std::string& p : left) ADD_FAILURE() << "still running: " << p;
        for (const auto& entry : std::filesystem::directory_iterator(m_temp))
            if (entry.path().filename().string().starts_with("calyxa-demo-"))
                ADD_FAILURE() << "left behind: " << entry.path();
    }
    std::string m_temp, m_mark;
};

TEST_F(DemoQuit, ForcedQuitWhileWorking)
{
    EXPECT_EXIT(
        {
            CCalyxaApp& calyxa = StartDemo();
            calyxa.Host().boxHook = [](const std::string&, BoxIcon, BoxButtons) { return int(IDYES); };
            CBusyState::Scope busy(calyxa.Session().Busy());
            calyxa.Frame().close(); // "程序正在工作..." answered yes
            std::_Exit(5);
        },
        testing::ExitedWithCode(0), "");
    ExpectNothingLeft();
}

TEST_F(DemoQuit, StopSignalWithADialogOpen)
{
    EXPECT_EXIT(
        {
            CCalyxaApp& calyxa = StartDemo();
            calyxa.WatchStopSignals();
            QTimer::singleShot(1000, [] { std::raise(SIGTERM); });
            // A question left open, as the user would leave it: the signal ends the program anyway.
            calyxa.Host().MessageBox(ToGbk(QStringLiteral("是否删除选中的记录?")), BoxIcon::Question, BoxButtons::YesNo);
            std::_Exit(5);
        },
        testing::ExitedWithCode(0), "");
    ExpectNothingLeft();
}

TEST_F(DemoQuit, InterruptWhileWorking)
{
    EXPECT_EXIT(
        {
            CCalyxaApp& calyxa = StartDemo();
            calyxa.WatchStopSignals();
            CBusyState::Scope busy(calyxa.Session().Busy());
            QTimer::singleShot(500, [] { std::raise(SIGINT); });
            WaitUntil([] { return false; }, 20000);
            std::_Exit(5);
        },
        testing::ExitedWithCode(0), "");
    ExpectNothingLeft();
}
} // namespace

int main(int argc, char** argv) { return RunDesktopTests(argc, argv); }
