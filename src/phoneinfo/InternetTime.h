#pragma once
// The internet time: the daytime server's answer, as the PC's local time, with its arrival tick.
#include "phoneinfo/DaytimeClient.h"
#include "phoneinfo/InfoPageData.h"

// Asks the server and stores the answer in clocks.internetTime / internetTick. Fails without a
// word when the PC has no internet connection (unless the server is on this machine); with "连接Internet时间服务器失败。" when the server
// is unknown, refused, silent, or answers something that is not a time. The tick stays 0 on failure.
bool FetchInternetTime(const DaytimeServer& server, InfoClocks& clocks);
