#pragma once
// The connection-device sub-page on this system: the serial ports COM3 to COM10 with the device
// path each stands for (profile section "Ports") and whether it can be opened now.
#include <string>

#include "host/Settings.h"
#include "shell/PageModule.h"

using Settings::kFirstSerialPort;
using Settings::kLastSerialPort;

// 0 the port opens (it is closed again at once), 1 another program holds it, -1 anything else
// (no such device, no mapping, a Bluetooth phone that is not paired or no adapter); 2 a paired
// Bluetooth phone ("bluetooth:<address>", not paged to find out).
int SerialPortState(int port);

// What stands behind the port, for the page: "虚拟手机" for a pseudo-terminal (the virtual phone of
// the demo), "蓝牙: <name>" for a paired Bluetooth phone, else empty.
std::string SerialPortKind(int port);

// Stores the device paths the form carries ("port3=%2Fdev%2FttyUSB0": COM3 is /dev/ttyUSB0). A path
// must be "bluetooth:<address>" or absolute, printable and without ".." components (opening it still refuses anything but a
// terminal); an empty value brings back the default; anything else is passed over. Answers how
// many were stored.
int StorePortPaths(const FormData& form);

// True when the text is acceptable as a port's device path.
bool IsDevicePath(const std::string& path);
