/*
 * Tests CWorker, which runs one job at a time on its own thread while the caller waits, and how
 * its state shows through CWorkSession. Run waits and answers the job's result, while Start
 * answers a ticket that is passed to Wait later; a second job is refused while one runs. A
 * progress dialog's task takes that same slot. Busy scopes from CBusyState also make the session
 * count as working.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <stdexcept>
#include <thread>

#include "TestHost.h"
#include "WaitFor.h"
#include "host/BusyState.h"
#include "host/Log.h"
#include "shell/ProgressDlg.h"
#include "shell/SimpleProgressDlg.h"
#include "host/WorkSession.h"
#include "host/Worker.h"

namespace {
class WorkerTest : public ::testing::Test {
protected:
    ScopedTestHost scoped;
    TestHost& host = scoped.host;
    CWorkSession session;
    CWorker& worker = session.Worker();
};

TEST_F(WorkerTest, RunsTheJobOnItsOwnThreadAndAnswersItsResult)
{
    std::thread::id jobThread;
    bool runningInside = false, onJobThread = false;
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_EQ(worker.Run([&] {
        jobThread = std::this_thread::get_id();
        runningInside = worker.IsRunning();
        onJobThread = worker.OnJobThread();
        // a step that the job runs as a job runs in place
        return worker.Run([] { return 5; }) + 1;
    }), 6);
    EXPECT_NE(jobThread, std::this_thread::get_id());
    EXPECT_TRUE(runningInside);
    EXPECT_TRUE(onJobThread);
    EXPECT_FALSE(worker.OnJobThread());
    EXPECT_FALSE(worker.IsRunning());
}

TEST_F(WorkerTest, AJobThatThrowsAnswersZeroAndLogsWhatEscaped)
{
    std::vector<std::string> log;
    std::mutex logMutex;
    auto previous = SetLogSink([&](const std::string& line) {
        std::lock_guard lock(logMutex);
        log.push_back(line);
    });
    // An exception thrown by the job is caught: Run answers 0 and writes one log line, which
    // carries the message or, for a non-standard exception, the word unknown.
    EXPECT_EQ(worker.Run([]() -> int { throw std::runtime_error("lost"); }), 0);
    EXPECT_EQ(worker.Run([]() -> int { throw 7; }), 0);
    SetLogSink(previous);
    EXPECT_FALSE(worker.IsRunning());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[0].find("lost"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("unknown"), std::string::npos) << log[1];
}

TEST_F(WorkerTest, AnAbandonedWaitAnswers255AndFreesTheWorker)
{
    // The flag is shared with the job so that it outlives this test, because the abandoned thread
    // keeps running until the flag is set.
    auto release = std::make_shared<std::atomic<bool>>(false);
    std::thread abandoner([this] {
        EXPECT_TRUE(WaitFor([this] { return worker.IsRunning(); }));
        worker.Abandon();
    });
    // Abandon while the job loops makes Run answer 255 and leaves the worker idle, even though the
    // job's thread has not ended.
    EXPECT_EQ(worker.Run([release] {
        while (!*release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 1;
    }), 255);
    abandoner.join();
    EXPECT_FALSE(worker.IsRunning());
    *release = true; // the left thread ends on its own
}

// One job at a time, whichever kind: a page's task and a progress dialog's task share the worker.
TEST_F(WorkerTest, OneJobAtATimeWhicheverKind)
{
    std::atomic<bool> release{false};
    const CWorker::Ticket first = worker.Start([&] {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 3;
    });
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(worker.IsRunning());
    EXPECT_TRUE(session.IsWorking());
    // While the first job runs, Start answers null, Run answers 0 without running its job, and the
    // dialog closes without running its task.
    EXPECT_EQ(worker.Start([] { return 1; }), nullptr);

    bool ran = false;
    EXPECT_EQ(worker.Run([&] {
        ran = true;
        return 1;
    }), 0);
    CSimpleProgressDlg dialog(worker);
    dialog.m_task = [&](CSimpleProgressDlg& d) {
        ran = true;
        d.Finish();
    };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL); // the window closes by itself
    EXPECT_FALSE(ran);

    release = true;
    // Wait answers the result of the ticket's job and frees the worker.
    EXPECT_EQ(worker.Wait(first), 3);
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_FALSE(session.IsWorking());
}

TEST_F(WorkerTest, AProgressDialogsTaskIsAJobTheSessionSees)
{
    bool workingInside = false, onJobThread = false;
    CProgressDlg dialog(worker);
    dialog.m_task = [&](CProgressDlg& d) {
        workingInside = session.IsWorking();
        onJobThread = worker.OnJobThread();
        d.Finish();
    };
    dialog.DoModal();
    EXPECT_TRUE(workingInside);
    EXPECT_TRUE(onJobThread);
    EXPECT_FALSE(session.IsWorking());
}

TEST_F(WorkerTest, BusyScopesNestAndRestore)
{
    EXPECT_FALSE(session.IsBusy());
    {
        CBusyState::Scope outer(session.Busy());
        EXPECT_TRUE(session.IsBusy());
        // A busy scope alone makes the session count as working.
        EXPECT_TRUE(session.IsWorking());
        {
            CBusyState::Scope inner(session.Busy());
            EXPECT_TRUE(session.IsBusy());
        }
        EXPECT_TRUE(session.IsBusy()); // the inner operation leaves the outer one marked
    }
    EXPECT_FALSE(session.IsBusy());
    EXPECT_FALSE(session.IsWorking());
}
} // namespace
