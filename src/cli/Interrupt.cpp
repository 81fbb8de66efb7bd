/*
 * Counts SIGINT and SIGTERM in an atomic counter. The first signal only makes Interrupted() true,
 * so running code can stop on its own; a second one ends the process at once with status 130.
 */
#include "cli/Interrupt.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace {
std::atomic<int> g_interrupts{0};

void OnInterrupt(int)
{
    // fetch_add returns the count before this signal, so the first signal sees 0 and returns, and
    // any later one calls _exit, which may be called from a signal handler.
    if (g_interrupts.fetch_add(1) >= 1) _exit(130);
}
} // namespace

void InstallInterruptHandler()
{
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool Interrupted() { return g_interrupts.load() > 0; }
