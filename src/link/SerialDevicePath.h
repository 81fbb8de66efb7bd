#pragma once
// Where COM3 to COM10 are on this system: the profile section "Ports" (entries "COM3" .. "COM10")
// names the device path of each; without an entry a default is used.
#include <string>

std::string DefaultSerialDevicePath(int port);
std::string SerialDevicePath(int port);
