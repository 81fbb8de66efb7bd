#include "phoneinfo/ClockSync.h"

#include "host/Host.h"
#include "link/PhoneSession.h"
#include "phoneinfo/InternetTime.h"
#include "phoneinfo/ZoneTime.h"
#include "shell/CalyxaDoc.h"
#include "shell/FormText.h"
#include "shell/MessageBoxes.h"
#include "shell/AtoL.h"

namespace {
// The internet time as it is now: it has run on since it arrived.
SystemTime RunningInternetTime(const InfoClocks& clocks)
{
    return AddSeconds(clocks.internetTime, ElapsedSeconds(clocks.internetTick, TheHost().TickCount()));
}

// The phone keeps its own year format (AT+CSDF, or two-digit years where only AT*ESDF is
// known) and zone (AT+CCLK); both are read first and written back unchanged with the new time. A
// phone whose clock shows no zone gets the time without one.
void SyncPhoneClock(CPhoneLink& link, int mode, InfoClocks& clocks)
{
    SetStatusText("同步手机时间...");
    int dateMode = -1, yearFormat = -1, zone = 0;
    bool hasZone = false;
    SystemTime current;
    bool ok = link.GetDateFormat(dateMode, yearFormat) && link.GetClock(current, zone, &hasZone);
    if (ok) {
        SystemTime time = mode == kSyncPhoneFromPc ? TheHost().LocalTime() : RunningInternetTime(clocks);
        time.wMilliseconds = 0;
        ok = link.SetClock(time, yearFormat, zone, hasZone);
        if (ok) {
            clocks.phoneTime = time;
            clocks.phoneTick = TheHost().TickCount();
        }
    }
    SetStatusText(nullptr);
    if (!ok) ShowWarning("同步手机时间失败。");
}

void SyncPcClock(const InfoClocks& clocks)
{
    const SystemTime universal = LocalToUniversalTime(RunningInternetTime(clocks));
    if (!TheHost().SetSystemTime(universal)) ShowWarning("设置系统时间失败。");
}
} // namespace

int ParseSyncMode(const FormData& form)
{
    std::string value;
    if (!FirstFormFieldValue(form, value)) return 0;
    const long mode = AtoL(value);
    return mode >= kSyncPhoneFromInternet && mode <= kSyncPhoneFromPc ? static_cast<int>(mode) : 0;
}

int SyncClock(CPhoneSession& session, const FormData& form, const DaytimeServer& server, InfoClocks& clocks)
{
    const int mode = ParseSyncMode(form);
    if (mode == 0) return 0;
    const bool phone = mode != kSyncPcFromInternet;
    const bool internet = mode != kSyncPhoneFromPc;
    if (phone && !session.EnsureConnected()) return 0;
    if (internet && !FetchInternetTime(server, clocks)) return 0;
    if (phone) SyncPhoneClock(session.Link(), mode, clocks);
    else SyncPcClock(clocks);
    return 1;
}
