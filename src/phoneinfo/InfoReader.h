#pragma once
// Reads one sub-page's data from the phone (page task thread): 0 identity, battery, signal,
// stores, message centre and subscriber identity; 1 the battery report; 2 the phone's clock.
#include "link/LineWatch.h"
#include "link/PhoneLink.h"
#include "phoneinfo/InfoPageData.h"

class CPhoneSession;

// Connects first (the connect step tells the user when it fails); on failure the sub-page's data
// are reset and the result is 0. A command the phone refuses leaves its value as the reset left it.
// When the line fails midway (silence, a closed line) the rest is skipped, the link is dropped and
// kInfoReadFailed is shown as a warning with its cause.
int ReadInfoSubPage(CPhoneSession& session, unsigned subPage, InfoPageData& data);

constexpr const char* kInfoReadFailed = "读取手机信息失败。";

// The steps of CPhoneInfoService, each leaving what the phone refused as it was. withDeviceInfo
// false: the IrMC part (identity, store use) was read already, in a session the caller held for
// more than that.
void ReadBasicInfo(CPhoneLink& link, InfoPageData& data, CLineWatch& watch, bool withDeviceInfo = true);
void ReadBatteryReport(CPhoneLink& link, InfoPageData& data, CLineWatch& watch);
void ReadPhoneClock(CPhoneLink& link, InfoClocks& clocks, CLineWatch& watch);
