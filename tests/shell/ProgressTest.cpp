/*
 * Tests the size and duration texts and the two progress dialogs, each of which runs its task as a
 * job of a CWorker while DoModal waits. The TestHost records each progress window's lines, bars,
 * caption and button state. It lets a test fix the tick count through fixedTick and runs
 * progressHook with the window, so a test can press Cancel or close the window while the task
 * runs. Close requests are ignored until the task calls Finish or Cancel is pressed, and once the
 * dialog is stopped OnProgress answers 0.
 */
#include <gtest/gtest.h>

#include <thread>

#include "TestHost.h"
#include "WaitFor.h"
#include "shell/ProgressDlg.h"
#include "shell/SimpleProgressDlg.h"
#include "base/SizeText.h"

namespace {
TEST(SizeText, FormatSize)
{
    const struct {
        uint32_t bytes;
        const char* text;
    } cases[] = {
        {0, "0 字节"},        {1024, "1024 字节"},     {1025, "1.00 KB"},          {2000, "1.95 KB"},
        {10240, "10.0 KB"},   {102400, "100 KB"},      {1048576, "1024 KB"},       {1048577, "1.00 MB"},
        {5000000, "4.77 MB"}, {52428800, "50.0 MB"},   {UINT32_MAX, "4096 MB"},
    };
    // Sizes up to 1024 bytes stay in bytes. Larger sizes are divided by 1024 and shown with two
    // decimals below 10, one below 100 and none above: 2000 / 1024 = 1.953 gives 1.95 KB, and
    // 5000000 / 1048576 = 4.768 gives 4.77 MB. 1048576 stays as 1024 KB, and UINT32_MAX rounds up
    // to 4096 MB.
    for (const auto& c : cases) EXPECT_EQ(FormatSize(c.bytes), c.text) << c.bytes;
}

TEST(SizeText, FormatDuration)
{
    const struct {
        uint32_t seconds;
        const char* text;
    } cases[] = {
        {0, "0 秒"},          {60, "60 秒"},          {61, "1 分钟 1 秒"},
        {3600, "60 分钟 0 秒"}, {3661, "1 小时 1 分钟 1 秒"}, {7200, "2 小时 0 秒"},
        {3601, "1 小时 1 秒"},
    };
    // Up to 60 seconds only seconds are shown. Minutes appear from 61 and hours from 3601, so 3600
    // reads as 60 minutes 0 seconds; with hours a zero minute part is dropped, so 7200 reads as 2
    // hours 0 seconds.
    for (const auto& c : cases) EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

class ProgressTest : public ::testing::Test {
protected:
    std::shared_ptr<TestProgressWindow> LastWindow()
    {
        // Answers the most recently opened window, or null if none has opened.
        return host.progressWindows.empty() ? nullptr : host.progressWindows.back();
    }
    ScopedTestHost scoped;
    TestHost& host = scoped.host;
    CWorker worker;
};

// Runs the reports inside an open dialog whose task the test drives by hand.
TEST_F(ProgressTest, RateAndRemainingTimeFromAControlledClock)
{
    CProgressDlg dlg(worker);
    std::vector<int> answers;
    // Runs on the worker thread and sets the host's tick before each report, so every elapsed time
    // is exact.
    dlg.m_task = [&](CProgressDlg& d) {
        host.fixedTick = 10000;
        answers.push_back(d.OnProgress(0, 5000));
        host.fixedTick = 11500;
        answers.push_back(d.OnProgress(3000, 5000));
        host.fixedTick = 12000; // within a second of the last texts: only the bar moves
        answers.push_back(d.OnProgress(4000, 5000));
        host.fixedTick = 12600;
        answers.push_back(d.OnProgress(5000, 5000));
        d.Finish();
    };
    std::vector<std::pair<int, std::string>> lines;
    std::vector<std::pair<uint32_t, uint32_t>> bars;
    dlg.DoModal();
    auto window = LastWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(answers, (std::vector<int>{1, 1, 1, 1}));
    // texts written once for the report at 11500 and once at 12600 (1100 ms later)
    ASSERT_EQ(window->lineHistory.size(), 4u);
    // At 11500 ms, 3000 bytes in 1500 ms make 2000 bytes/s, shown as 1.95 KB, and the 2000 bytes
    // left take 1 s. At 12600 ms, 5000 bytes in 2600 ms make 1923 bytes/s, shown as 1.88 KB.
    EXPECT_EQ(window->lineHistory[0], std::make_pair(3, std::string("传输速度:\t1.95 KB/秒")));
    EXPECT_EQ(window->lineHistory[1],
              std::make_pair(2, std::string("估计剩余时间:\t1 秒 (已复制 2.93 KB, 共 4.88 KB)")));
    EXPECT_EQ(window->lineHistory[2], std::make_pair(3, std::string("传输速度:\t1.88 KB/秒")));
    EXPECT_EQ(window->lineHistory[3],
              std::make_pair(2, std::string("估计剩余时间:\t0 秒 (已复制 4.88 KB, 共 4.88 KB)")));
    EXPECT_EQ(window->bars[0], std::make_pair(5000u, 5000u));
}

TEST_F(ProgressTest, NoTimePassedGivesZeroRateAndLargeCountsDoNotWrap)
{
    CProgressDlg dlg(worker);
    host.fixedTick = 5000;
    // This first report comes at tick 5000, before the dialog opens, with no bytes done.
    dlg.OnProgress(0, 100);
    dlg.m_pace.lastUpdate = 1; // texts are due
    dlg.m_task = [&](CProgressDlg& d) {
        d.OnProgress(50, 100);
        // 3 GB in 2 s: done × 1000 passes 32 bits
        d.m_pace.startTime = 5000;
        d.m_pace.lastUpdate = 0;
        host.fixedTick = 7000;
        d.OnProgress(3000000000u, 4000000000u);
        d.Finish();
    };
    dlg.DoModal();
    auto window = LastWindow();
    ASSERT_EQ(window->lineHistory.size(), 4u);
    // The report in the task comes at the same tick, with no time elapsed, so the rate reads 0 and
    // the remaining time 0 seconds.
    EXPECT_EQ(window->lineHistory[0].second, "传输速度:\t0 字节/秒");
    EXPECT_EQ(window->lineHistory[1].second, "估计剩余时间:\t0 秒 (已复制 50 字节, 共 100 字节)");
    // 3000000000 bytes in 2000 ms give 3e12 / 2000 = 1.5e9 bytes/s, which is 1430 MB after
    // dividing by 1048576.
    EXPECT_EQ(window->lineHistory[2].second, "传输速度:\t1430 MB/秒");
    EXPECT_EQ(window->lineHistory[3].second.rfind("估计剩余时间:\t0 秒 (", 0), 0u);
}

TEST_F(ProgressTest, CancelDisablesTheButtonStopsTransfersAndClosesAfterTheTask)
{
    CProgressDlg dlg(worker);
    std::atomic<bool> cancelled{false};
    int lastAnswer = -1;
    host.progressHook = [&](TestProgressWindow& window) {
        window.PressCancel(); // as the user would, while the task runs
        cancelled = true;
    };
    dlg.m_task = [&](CProgressDlg& d) {
        d.SetCaption("正在复制");
        d.SetLine(1, "/tmp/a/very/long/name.txt", true);
        d.ShowBar(1, false);
        EXPECT_TRUE(WaitFor([&] { return cancelled.load(); }));
        lastAnswer = d.OnProgress(10, 100);
        // the task goes on using the dialog after Cancel; it must still be there
        d.SetLine(0, "已取消");
        d.Finish();
    };
    // Cancel makes DoModal answer IDCANCEL and the next OnProgress answer 0. The dialog still
    // takes SetLine after that, and the window keeps every text the task set.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.Stopped());
    EXPECT_EQ(lastAnswer, 0);
    auto window = LastWindow();
    EXPECT_FALSE(window->cancelEnabled);
    EXPECT_EQ(window->caption, "正在复制");
    EXPECT_EQ(window->lines[0], "已取消");
    EXPECT_EQ(window->lines[1], "/tmp/a/very/long/name.txt");
    EXPECT_FALSE(window->barShown[1]);
}

TEST_F(ProgressTest, ACloseRequestBeforeCancelOrFinishIsIgnored)
{
    CSimpleProgressDlg dlg(worker);
    std::atomic<int> step{0};
    dlg.m_task = [&](CSimpleProgressDlg& d) {
        auto window = LastWindow();
        window->Close(); // the close box: ignored, the stop flag is not set
        d.SetBar(10, 3);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        step = 1;
        d.SetLine(2, "完成");
        d.Finish();
    };
    dlg.m_context = &step;
    dlg.DoModal();
    // The close request was ignored, so DoModal returned only after the task reached Finish, when
    // step was already 1.
    EXPECT_EQ(step, 1);
    auto window = LastWindow();
    EXPECT_EQ(window->lines[2], "完成");
    EXPECT_EQ(window->bars[0], std::make_pair(10u, 3u));
}

TEST_F(ProgressTest, TaskThatDoesNotFinishKeepsTheDialogUntilCancel)
{
    CSimpleProgressDlg dlg(worker);
    std::atomic<bool> returned{false};
    host.progressHook = [&](TestProgressWindow& window) {
        // Waits until the task has returned without calling Finish; the dialog must still be open
        // at that point.
        EXPECT_TRUE(WaitFor([&] { return returned.load(); }));
        window.Close(); // ignored: not stopped
        window.PressCancel();
        window.Close(); // now the dialog may end
    };
    dlg.m_task = [&](CSimpleProgressDlg&) { returned = true; };
    dlg.DoModal();
    EXPECT_TRUE(dlg.Stopped());
    EXPECT_EQ(LastWindow()->closeRequests, 2);
}
} // namespace
