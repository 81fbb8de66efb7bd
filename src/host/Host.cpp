#include "host/Host.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {
Host* g_host = nullptr;

SystemTime FromTm(const std::tm& tm, int ms)
{
    SystemTime st;
    st.wYear = static_cast<uint16_t>(tm.tm_year + 1900);
    st.wMonth = static_cast<uint16_t>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<uint16_t>(tm.tm_wday);
    st.wDay = static_cast<uint16_t>(tm.tm_mday);
    st.wHour = static_cast<uint16_t>(tm.tm_hour);
    st.wMinute = static_cast<uint16_t>(tm.tm_min);
    st.wSecond = static_cast<uint16_t>(tm.tm_sec);
    st.wMilliseconds = static_cast<uint16_t>(ms);
    return st;
}

SystemTime Now(bool local)
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    if (local) localtime_r(&t, &tm);
    else gmtime_r(&t, &tm);
    return FromTm(tm, ms);
}
} // namespace

SystemTime Host::LocalTime() { return Now(true); }
SystemTime Host::UniversalTime() { return Now(false); }

uint32_t Host::TickCount()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Host::EndProcess(int code) { std::exit(code); }

void SetHost(Host* host) { g_host = host; }

Host& TheHost()
{
    if (!g_host) std::abort(); // start-up sets the host before anything runs
    return *g_host;
}
