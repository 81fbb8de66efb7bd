/*
 * Carries out the three synchronisation modes in order: check the mode, connect to the phone when
 * a phone clock is written, fetch the internet time when it is the source, then write exactly one
 * clock. The fetched time and its arrival tick live in InfoClocks, and both writers age that time
 * to the present. Failures come back as ClockSyncError for ClockSyncFailureText to put into words.
 */
#include "phoneinfo/ClockSync.h"

#include "host/Host.h"
#include "link/PhoneSession.h"
#include "phoneinfo/InternetTime.h"
#include "phoneinfo/PhoneInfoService.h"
#include "phoneinfo/ZoneTime.h"
#include "shell/StatusText.h"

namespace {
// The internet time as it is now: it has run on since it arrived.
SystemTime RunningInternetTime(const InfoClocks& clocks)
{
    // For example, a time that the tick count shows arrived 3 seconds ago is written 3 seconds
    // later than it arrived.
    return AddSeconds(clocks.internetTime, ElapsedSeconds(clocks.internetTick, TheHost().TickCount()));
}

// The phone keeps its own year format and zone (CPhoneInfoService::SetClock).
LinkResult<void> SyncPhoneClock(CPhoneLink& link, int mode, InfoClocks& clocks)
{
    SetStatusText("同步手机时间...");
    const SystemTime time = mode == kSyncPhoneFromPc ? TheHost().LocalTime() : RunningInternetTime(clocks);
    const auto set = CPhoneInfoService(link).SetClock(time);
    if (set) {
        clocks.phoneTime = *set;
        // On success, the written time and its tick replace the phone's clock record.
        clocks.phoneTick = TheHost().TickCount();
    }
    // The status line is cleared whether or not the write worked.
    SetStatusText(nullptr);
    if (!set) return Fail(set.error());
    return {};
}

LinkResult<void> SyncPcClock(const InfoClocks& clocks)
{
    // The running time is treated as local and converted to universal time before SetSystemTime
    // receives it.
    const SystemTime universal = LocalToUniversalTime(RunningInternetTime(clocks));
    if (TheHost().SetSystemTime(universal)) return {};
    return Fail(LinkError(LinkFault::kNotAllowed));
}
} // namespace

ClockSyncResult SyncClock(CPhoneSession& session, int mode, const DaytimeServer& server, InfoClocks& clocks)
{
    if (mode < kSyncPhoneFromInternet || mode > kSyncPhoneFromPc) return Fail(ClockSyncStop::kBadMode);
    // Modes 1 and 3 write the phone, and modes 1 and 2 need the internet. The phone is connected
    // before any network work, so a missing phone stops the run at once.
    const bool phone = mode != kSyncPcFromInternet;
    const bool internet = mode != kSyncPhoneFromPc;
    if (phone && !session.EnsureConnected()) return Fail(ClockSyncStop::kNoPhone);
    if (internet) {
        if (const auto fetched = FetchInternetTime(server, clocks); !fetched)
            return Fail(fetched.error() == InternetTimeFailure::kOffline ? ClockSyncStop::kOffline
                                                                         : ClockSyncStop::kNoInternetTime);
    }
    const LinkResult<void> written = phone ? SyncPhoneClock(session.Link(), mode, clocks) : SyncPcClock(clocks);
    if (!written) return Fail(ClockSyncError(written.error()));
    return {};
}

std::string ClockSyncFailureText(int mode, const ClockSyncError& error)
{
    if (const auto* stop = std::get_if<ClockSyncStop>(&error))
        return *stop == ClockSyncStop::kNoInternetTime ? kInternetTimeFailed : "";
    if (mode == kSyncPcFromInternet) return "设置系统时间失败。";
    return std::get<LinkError>(error).UserText("同步手机时间失败。");
}
