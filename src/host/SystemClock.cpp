/*
 * Sets the real-time clock from a UTC SystemTime. The record is turned into a timespec, and
 * timedated's SetTime is tried first over the system bus. Only when timedated cannot be reached
 * are the fallback or clock_settime used.
 */
#include "host/SystemClock.h"

#include "host/SdBus.h"

namespace {
// Long enough for a person to type a password into polkit's dialog.
constexpr uint64_t kInteractiveTimeoutUs = 120ull * 1000 * 1000;

bool SetByClockSettime(const timespec& utc) { return clock_settime(CLOCK_REALTIME, &utc) == 0; }

// SetTime(x usec_utc, b relative, b interactive). Answers 1 set, 0 refused, -1 no timedated.
int SetThroughTimedated(const timespec& utc)
{
    SdBus bus = SdBus::System();
    if (!bus) return -1;
    SdBusMessage call;
    if (sd_bus_message_new_method_call(bus.get(), call.out(), "org.freedesktop.timedate1", "/org/freedesktop/timedate1",
                                       "org.freedesktop.timedate1", "SetTime") < 0)
        return -1;
    // Example: 1 s and 500,000,000 ns give 1,500,000 µs.
    const int64_t usec = static_cast<int64_t>(utc.tv_sec) * 1000000 + utc.tv_nsec / 1000;
    // relative false makes usec an absolute time, and interactive true lets polkit ask the user.
    if (sd_bus_message_append(call.get(), "xbb", usec, 0, 1) < 0) return -1;
    sd_bus_message_set_allow_interactive_authorization(call.get(), 1);
    SdBusError error;
    SdBusMessage reply;
    if (sd_bus_call(bus.get(), call.get(), kInteractiveTimeoutUs, error.get(), reply.out()) >= 0) return 1;
    // An error with a name other than a no-service name is a refusal; an error with no name, or a
    // missing service, means timedated is absent, so the caller falls back.
    return error.IsNoService() || error.Name().empty() ? -1 : 0;
}
} // namespace

ClockSetResult SetSystemClock(const SystemTime& utc, const ClockFallback& fallback)
{
    std::tm tm = SystemTimeToTm(utc);
    const time_t seconds = timegm(&tm);
    if (seconds == static_cast<time_t>(-1)) return ClockSetResult::Refused;
    const timespec ts{seconds, static_cast<long>(utc.wMilliseconds) * 1000000L};
    const int viaTimedated = SetThroughTimedated(ts);
    if (viaTimedated >= 0) return viaTimedated ? ClockSetResult::Set : ClockSetResult::Refused;
    const bool set = fallback ? fallback(ts) : SetByClockSettime(ts);
    return set ? ClockSetResult::Set : ClockSetResult::Refused;
}
