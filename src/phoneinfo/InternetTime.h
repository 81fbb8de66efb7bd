#pragma once
// The internet time: the daytime server's answer, as the PC's local time, with its arrival tick.
#include "base/Expected.h"
#include "phoneinfo/DaytimeClient.h"
#include "phoneinfo/InfoPageData.h"

// Why there is no internet time: the PC has no internet connection (and the server is not on this
// machine), or the server is unknown, refused, silent, or answered something that is not a time.
enum class InternetTimeFailure { kOffline, kNoTime };

// What the user is told of kNoTime; kOffline is not worth a word.
constexpr const char* kInternetTimeFailed = "连接Internet时间服务器失败。";

// Asks the server and stores the answer in clocks.internetTime / internetTick. The tick stays 0 on
// failure.
Expected<void, InternetTimeFailure> FetchInternetTime(const DaytimeServer& server, InfoClocks& clocks);
