#include "shell/PageTask.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "host/Host.h"
#include "shell/PageModule.h"

namespace {
// Shared between the waiting thread and the task thread, so an abandoned task never writes into a
// stack that is gone.
struct PageTaskState {
    std::atomic<bool> finished{false};
    std::atomic<bool> abandoned{false};
    std::atomic<int> result{0};
};

std::mutex g_taskMutex;
std::shared_ptr<PageTaskState> g_running; // the published task, at most one
thread_local bool t_onTaskThread = false;

std::shared_ptr<PageTaskState> Publish()
{
    std::lock_guard lock(g_taskMutex);
    if (g_running) return nullptr;
    g_running = std::make_shared<PageTaskState>();
    return g_running;
}

void Unpublish()
{
    std::lock_guard lock(g_taskMutex);
    g_running.reset();
}
} // namespace

bool IsPageTaskRunning()
{
    std::lock_guard lock(g_taskMutex);
    return g_running != nullptr;
}

void AbandonPageTask()
{
    std::lock_guard lock(g_taskMutex);
    if (g_running) g_running->abandoned = true;
}

int CPageModule::RunPageTask(const std::function<int()>& task)
{
    // A routine already on the page task thread that runs a step as a task just runs it.
    if (t_onTaskThread) return task();
    const auto state = Publish();
    if (!state) return 0; // one page task at a time

    std::thread thread([state, task] {
        t_onTaskThread = true;
        int result = 0;
        try {
            result = task();
        } catch (...) {
            // Tasks report their own failures; an escaping exception must not end the process.
            result = 0;
        }
        state->result = result;
        state->finished = true;
    });
    TheHost().PumpUntil([&state] { return state->finished || state->abandoned; });
    int result = 255;
    if (state->finished) {
        thread.join();
        result = state->result;
    } else {
        thread.detach();
    }
    Unpublish();
    return result;
}

int CPageModule::RunPageTask(int (CPageModule::*task)(intptr_t), intptr_t argument)
{
    return RunPageTask([this, task, argument] { return (this->*task)(argument); });
}
