#pragma once
// Setting the computer's clock as a desktop user may: through systemd-timedated
// (org.freedesktop.timedate1.SetTime, interactive, so polkit asks for a password where one is
// needed), and with clock_settime only where there is no timedated (that works for root alone).
#include <ctime>
#include <functional>

#include "host/SystemTime.h"

enum class ClockSetResult {
    Set,       // the clock was set
    Refused,   // timedated or the system refused (no right, password not given, automatic time on)
};

using ClockFallback = std::function<bool(const timespec& utc)>;

// utc is universal time. The fallback is clock_settime(CLOCK_REALTIME) unless a test gives another.
ClockSetResult SetSystemClock(const SystemTime& utc, const ClockFallback& fallback = {});
