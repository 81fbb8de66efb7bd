#pragma once
// The connection device chosen on the connection-device sub-page, from the page's form data.
#include <string>

#include "shell/PageModule.h"

// The profile entry the connect step reads: 3 to 10 a serial port COM3 to COM10, anything else
// the infrared socket.
constexpr const char* kDeviceSection = "Settings";
constexpr const char* kDeviceEntry = "Device";

// "device=1&COM=COM5" gives 5; "device=0&COM=COM5" gives 0; "COM=COM5" alone gives 0. Names
// are compared without regard to case; other fields and fields without "=" are passed over.
int ParseDeviceSetting(const FormData& form);
