#pragma once
// The steps that read one sub-page's data from the phone: 0 identity, battery, signal, stores,
// message centre and subscriber identity; 1 the battery report; 2 the phone's clock.
#include "link/LineWatch.h"
#include "link/PhoneLink.h"
#include "phoneinfo/InfoPageData.h"

// The failure of a read, as the user reads it (with the phone's cause after it).
constexpr const char* kInfoReadFailed = "读取手机信息失败。";

// The steps of CPhoneInfoService, each leaving what the phone refused as it was. withDeviceInfo
// false: the IrMC part (identity, store use) was read already, in a session the caller held for
// more than that.
void ReadBasicInfo(CPhoneLink& link, InfoPageData& data, CLineWatch& watch, bool withDeviceInfo = true);
void ReadBatteryReport(CPhoneLink& link, InfoPageData& data, CLineWatch& watch);
void ReadPhoneClock(CPhoneLink& link, InfoClocks& clocks, CLineWatch& watch);
