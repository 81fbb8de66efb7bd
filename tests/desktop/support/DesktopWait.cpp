#include "DesktopWait.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

namespace {
// How often a condition is looked at again; between looks the loop sleeps in its own poll, where
// every event (a page's query among them) is served at once.
constexpr int kLookEveryMs = 5;
} // namespace

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QEventLoop loop;
        QTimer::singleShot(kLookEveryMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void Pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
