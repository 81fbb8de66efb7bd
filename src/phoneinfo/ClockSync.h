#pragma once
// Clock synchronisation of the time sub-page: 1 the phone's clock from the internet time, 2 the
// PC's clock from the internet time, 3 the phone's clock from the PC's.
#include <variant>

#include "base/Expected.h"
#include "link/LinkError.h"
#include "phoneinfo/DaytimeClient.h"
#include "phoneinfo/InfoPageData.h"
#include "shell/PageModule.h"

class CPhoneSession;

enum SyncMode { kSyncPhoneFromInternet = 1, kSyncPcFromInternet = 2, kSyncPhoneFromPc = 3 };

// The mode is the value of the form's first field ("mode=3&..." gives 3); 0 when there is none or
// it is outside 1 to 3.
int ParseSyncMode(const FormData& form);

// Why a synchronisation stopped before it wrote a clock: a mode outside 1 to 3, no phone (the
// connect step said why), no internet time (FetchInternetTime said why).
enum class ClockSyncStop { kBadMode, kNoPhone, kNoInternetTime };
// Or the clock write failed (the phone's cause; kNotAllowed for the PC's clock), with the failure
// shown.
using ClockSyncResult = Expected<void, std::variant<ClockSyncStop, LinkError>>;

// Runs on a task thread: the synchronisation of the mode, as the page and `calyxa-cli clock` run it.
ClockSyncResult SyncClock(CPhoneSession& session, int mode, const DaytimeServer& server, InfoClocks& clocks);

// The page's link: answers 1 when the operation ran to its end (a refused final write
// is reported and still answers 1), 0 when it stopped earlier: bad mode, no phone, no internet time.
int SyncClock(CPhoneSession& session, const FormData& form, const DaytimeServer& server, InfoClocks& clocks);
