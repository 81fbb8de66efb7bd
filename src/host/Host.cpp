#include "host/Host.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {
Host* g_host = nullptr;

SystemTime Now(bool local)
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    if (local) localtime_r(&t, &tm);
    else gmtime_r(&t, &tm);
    return TmToSystemTime(tm, static_cast<uint16_t>(ms));
}
} // namespace

SystemTime Host::LocalTime() { return Now(true); }
SystemTime Host::UniversalTime() { return Now(false); }

uint32_t Host::TickCount()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A host without sound or screen (the command line) answers as a machine without them would.
TuneResult Host::PlayTune(const std::string&) { return TuneResult::NoAudioDevice; }

void Host::StartScreenCapture(std::function<void(const std::vector<uint8_t>*)> done)
{
    if (done) done(nullptr);
}

void SetHost(Host* host) { g_host = host; }

Host& TheHost()
{
    if (!g_host) std::abort(); // start-up sets the host before anything runs
    return *g_host;
}
