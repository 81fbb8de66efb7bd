#include "link/SerialDevicePath.h"

#include <cstdio>

#include "host/BluetoothAddress.h"
#include "host/Host.h"

namespace {
// Bluetooth serial links first (the phone's usual way in), then USB modems and USB cables.
constexpr const char* kDefaults[] = {
    "/dev/rfcomm0", // COM3
    "/dev/ttyACM0", // COM4
    "/dev/ttyUSB0", // COM5
    "/dev/rfcomm1", // COM6
    "/dev/ttyACM1", // COM7
    "/dev/ttyUSB1", // COM8
    "/dev/ttyS0",   // COM9
    "/dev/ttyS1",   // COM10
};
} // namespace

std::string DefaultSerialDevicePath(int port)
{
    if (port >= 3 && port <= 10) return kDefaults[port - 3];
    return {};
}

std::string SerialDevicePath(int port)
{
    char entry[16];
    std::snprintf(entry, sizeof entry, "COM%i", port);
    return TheHost().GetProfileString("Ports", entry, DefaultSerialDevicePath(port));
}

SerialDeviceKind SerialDeviceKindOf(const std::string& path)
{
    std::string address;
    if (ParseBluetoothPort(path, address) || path.starts_with("/dev/rfcomm")) return SerialDeviceKind::Bluetooth;
    if (path.starts_with("/dev/ttyUSB") || path.starts_with("/dev/ttyACM")) return SerialDeviceKind::Usb;
    if (path.starts_with("/dev/ircomm")) return SerialDeviceKind::Infrared;
    return SerialDeviceKind::Serial;
}
