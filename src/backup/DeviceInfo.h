#pragma once
// The phone's information as `calyxa-cli info` and the backup's device.json give it.
#include <string>

#include "host/SystemTime.h"
#include "phoneinfo/InfoPageData.h"

// The JSON object of device.json and of `info --json`.
std::string DeviceInfoJson(const InfoPageData& data);
// "2026-12-13 10:20:00".
std::string ClockText(const SystemTime& t);
