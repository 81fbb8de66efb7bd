// calyxa-phonesim: the virtual T610 on a pseudo-terminal (and, on request, in infrared range).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sim/CommandLine.h"
#include "sim/VirtualPhone.h"

#ifndef CALYXA_VERSION
// Used when the build does not define a version.
#define CALYXA_VERSION "0"
#endif

int main(int argc, char** argv)
{
    sim::CommandLine cl;
    std::string error;
    // Bad arguments print the reason and the help text and exit with 2, before any phone is made.
    if (!sim::ParseCommandLine(argc, argv, cl, error)) {
        std::fprintf(stderr, "calyxa-phonesim: %s\n%s", error.c_str(), sim::CommandLineHelp().c_str());
        return 2;
    }
    // Version wins over help when both are asked for.
    if (cl.version) {
        std::printf("calyxa-phonesim %s\n", CALYXA_VERSION);
        return 0;
    }
    if (cl.help) {
        std::fputs(sim::CommandLineHelp().c_str(), stdout);
        return 0;
    }

    // Block the stop signals before any serving thread starts, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // With SIGPIPE ignored, a write to a closed peer fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    sim::VirtualPhone phone(cl.stateFolder, cl.options);
    const std::string slave = phone.OpenPty(cl.linkPath);
    if (slave.empty()) {
        // Reports errno as OpenPty's failing call left it.
        std::fprintf(stderr, "calyxa-phonesim: cannot create a pseudo-terminal: %s\n", std::strerror(errno));
        return 1;
    }
    if (cl.irda && !phone.PlaceInRange(cl.irdaId)) {
        std::fprintf(stderr, "calyxa-phonesim: cannot place the phone in infrared range under %s\n",
                     IrdaRoot().c_str());
        return 1;
    }
    // Flushed at once so a parent reading stdout through a pipe learns the slave path without
    // waiting.
    std::printf("PTY %s\n", slave.c_str());
    std::fflush(stdout);

    int signal = 0;
    // Blocks until SIGTERM or SIGINT arrives, then ends every connection before returning 0.
    sigwait(&stopSignals, &signal);
    phone.Stop();
    return 0;
}
