#pragma once
// Clock synchronisation of the time sub-page and `calyxa-cli clock`: 1 the phone's clock from the
// internet time, 2 the PC's clock from the internet time, 3 the phone's clock from the PC's.
#include <string>
#include <variant>

#include "base/Expected.h"
#include "link/LinkError.h"
#include "phoneinfo/DaytimeClient.h"
#include "phoneinfo/InfoPageData.h"

class CPhoneSession;

enum SyncMode { kSyncPhoneFromInternet = 1, kSyncPcFromInternet = 2, kSyncPhoneFromPc = 3 };

// Why a synchronisation stopped before it wrote a clock: a mode outside 1 to 3, no phone (the
// connect step said why), no internet connection, no time from the server.
enum class ClockSyncStop { kBadMode, kNoPhone, kOffline, kNoInternetTime };
// Or the clock write failed: the phone's cause, or kNotAllowed for the PC's clock.
using ClockSyncError = std::variant<ClockSyncStop, LinkError>;
using ClockSyncResult = Expected<void, ClockSyncError>;

// Runs on a task thread: the synchronisation of the mode. It tells nobody; the caller turns the
// failure into words with ClockSyncFailureText.
ClockSyncResult SyncClock(CPhoneSession& session, int mode, const DaytimeServer& server, InfoClocks& clocks);

// The failure as the user reads it: "连接Internet时间服务器失败。", "同步手机时间失败。" with the
// phone's cause, "设置系统时间失败。"; empty where there is nothing to say (a bad mode, no phone:
// the connect step has spoken, no internet connection).
std::string ClockSyncFailureText(int mode, const ClockSyncError& error);
