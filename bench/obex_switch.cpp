// What one OBEX session costs on a serial line: AT*EOBEX, the OBEX CONNECT through the phone's
// deaf moment after CONNECT, DISCONNECT and the way back to AT, against the virtual phone with
// a given pause and turnaround. Prints the mean time of a session and the CONNECTs it took,
// (the dropped ones are never seen by the phone), beside what a fixed one-second sleep after CONNECT (as gammu does) would cost.
//
//   bench_obex_switch [pause ms=500] [turnaround ms=0] [sessions=10]
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "link/PhoneLink.h"
#include "link/SerialPort.h"
#include "sim/VirtualPhone.h"

int main(int argc, char** argv)
{
    const long pause = argc > 1 ? std::atol(argv[1]) : 500;
    const long turnaround = argc > 2 ? std::atol(argv[2]) : 0;
    const int sessions = argc > 3 ? std::atoi(argv[3]) : 10;
    char name[] = "/tmp/calyxa-bench-switch-XXXXXX";
    const std::string folder = mkdtemp(name);
    sim::PhoneOptions options;
    options.obexPauseMs = static_cast<uint32_t>(pause);
    options.latencyMs = static_cast<uint32_t>(turnaround);
    int connects = 0;
    double seconds = 0;
    {
        sim::VirtualPhone phone(folder, options, sim::Seed::Default);
        CPhoneLink link;
        if (!link.Connect(std::make_unique<CSerialPort>(phone.OpenInProcess()))) {
            std::printf("no connection\n");
            return 1;
        }
        phone.ClearReceived();
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        for (int i = 0; i < sessions; ++i) {
            if (!link.OpenObex(kObexFolderBrowsing) || !link.CloseObex()) {
                std::printf("session %d failed\n", i);
                return 1;
            }
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        for (const auto& r : phone.Received()) connects += r.summary == "OBEX CONNECT";
    }
    std::filesystem::remove_all(folder);
    const double each = seconds / sessions;
    std::printf("pause %ld ms, turnaround %ld ms: %.0f ms a session, %.1f CONNECTs answered a session "
                "(a fixed 1 s sleep: at least %.0f ms)\n",
                pause, turnaround, 1000 * each, static_cast<double>(connects) / sessions,
                1000.0 + 4.0 * static_cast<double>(turnaround));
    return 0;
}
