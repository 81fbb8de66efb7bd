#pragma once
// Waiting in the desktop tests. The user interface thread never sleeps while a test waits: a page's
// value query is a synchronous request answered on that thread, so a sleeping test holds the page.
#include <functional>

// Runs the event loop until the condition holds or the time is up; false when the time ran out.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 20000);
// Runs the event loop for that long (for what has no condition to wait on: a repaint, handlers
// that must get their chance to run).
void Pause(int ms);
