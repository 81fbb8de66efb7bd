/*
 * Sorts a Ports entry by its name alone, with the tests in order: Bluetooth comes first, so
 * "/dev/rfcomm0" is Bluetooth. Nothing on disk is opened or checked.
 */
#include "link/SerialDeviceKind.h"

#include "host/BluetoothAddress.h"

SerialDeviceKind SerialDeviceKindOf(const std::string& path)
{
    std::string address;
    if (ParseBluetoothPort(path, address) || path.starts_with("/dev/rfcomm")) return SerialDeviceKind::Bluetooth;
    if (path.starts_with("/dev/ttyUSB") || path.starts_with("/dev/ttyACM")) return SerialDeviceKind::Usb;
    if (path.starts_with("/dev/ircomm")) return SerialDeviceKind::Infrared;
    return SerialDeviceKind::Serial;
}
