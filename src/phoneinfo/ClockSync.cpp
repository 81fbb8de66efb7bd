#include "phoneinfo/ClockSync.h"

#include "host/Host.h"
#include "link/PhoneSession.h"
#include "phoneinfo/InternetTime.h"
#include "phoneinfo/PhoneInfoService.h"
#include "phoneinfo/ZoneTime.h"
#include "shell/CalyxaDoc.h"
#include "base/FormText.h"
#include "shell/MessageBoxes.h"
#include "base/AtoL.h"

namespace {
// The internet time as it is now: it has run on since it arrived.
SystemTime RunningInternetTime(const InfoClocks& clocks)
{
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
        clocks.phoneTick = TheHost().TickCount();
    }
    SetStatusText(nullptr);
    if (!set) {
        ShowWarning(set.error().UserText("同步手机时间失败。"));
        return Fail(set.error());
    }
    return {};
}

LinkResult<void> SyncPcClock(const InfoClocks& clocks)
{
    const SystemTime universal = LocalToUniversalTime(RunningInternetTime(clocks));
    if (TheHost().SetSystemTime(universal)) return {};
    ShowWarning("设置系统时间失败。");
    return Fail(LinkError(LinkFault::kNotAllowed));
}
} // namespace

int ParseSyncMode(const FormData& form)
{
    std::string value;
    if (!FirstFormFieldValue(form, value)) return 0;
    const long mode = AtoL(value);
    return mode >= kSyncPhoneFromInternet && mode <= kSyncPhoneFromPc ? static_cast<int>(mode) : 0;
}

ClockSyncResult SyncClock(CPhoneSession& session, int mode, const DaytimeServer& server, InfoClocks& clocks)
{
    if (mode < kSyncPhoneFromInternet || mode > kSyncPhoneFromPc) return Fail(ClockSyncStop::kBadMode);
    const bool phone = mode != kSyncPcFromInternet;
    const bool internet = mode != kSyncPhoneFromPc;
    if (phone && !session.EnsureConnected()) return Fail(ClockSyncStop::kNoPhone);
    if (internet && !FetchInternetTime(server, clocks)) return Fail(ClockSyncStop::kNoInternetTime);
    const LinkResult<void> written = phone ? SyncPhoneClock(session.Link(), mode, clocks) : SyncPcClock(clocks);
    if (!written) return Fail(std::variant<ClockSyncStop, LinkError>(written.error()));
    return {};
}

int SyncClock(CPhoneSession& session, const FormData& form, const DaytimeServer& server, InfoClocks& clocks)
{
    const ClockSyncResult result = SyncClock(session, ParseSyncMode(form), server, clocks);
    // A refused final write is reported and still ran to its end.
    return result || std::holds_alternative<LinkError>(result.error()) ? 1 : 0;
}
