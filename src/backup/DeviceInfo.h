#pragma once
// The phone's information as `calyxa-cli info` and the backup's device.json give it.
#include <string>

#include "host/SystemTime.h"
#include "phoneinfo/InfoPageData.h"

class CPhoneLink;

// Read from the connected phone through the phone-info service; false with "读取手机信息失败。" and
// its cause shown when it did not answer. With deviceInfoRead the IrMC part is in data already
// (ReadDeviceInfo) and only the AT part is read.
bool ReadPhoneInformation(CPhoneLink& link, InfoPageData& data, bool deviceInfoRead = false);
// The JSON object of device.json and of `info --json`.
std::string DeviceInfoJson(const InfoPageData& data);
// "2026-12-13 10:20:00".
std::string ClockText(const SystemTime& t);
