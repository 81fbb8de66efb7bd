#pragma once
// Reads one sub-page's data from the phone (page task thread): 0 identity, battery, signal,
// stores, message centre and subscriber identity; 1 the battery report; 2 the phone's clock.
#include "link/PhoneLink.h"
#include "phoneinfo/InfoPageData.h"

// Connects first (the connect step tells the user when it fails); on failure the sub-page's data
// are reset and the result is 0. A command the phone refuses leaves its value as the reset left it.
int ReadInfoSubPage(unsigned subPage, InfoPageData& data);

void ReadBasicInfo(CPhoneLink& link, InfoPageData& data);
void ReadBatteryReport(CPhoneLink& link, InfoPageData& data);
void ReadPhoneClock(CPhoneLink& link, InfoClocks& clocks);
