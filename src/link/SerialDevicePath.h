#pragma once
// Where COM3 to COM10 are on this system: the profile section "Ports" (entries "COM3" .. "COM10")
// names the device path of each; without an entry a default is used.
#include <string>

std::string DefaultSerialDevicePath(int port);
std::string SerialDevicePath(int port);

// What a Ports entry leads to, by its name: a Bluetooth phone ("bluetooth:<address>") or a bound
// RFCOMM link (/dev/rfcomm*), a USB cable or modem (/dev/ttyUSB*, /dev/ttyACM*), an infrared serial
// port (/dev/ircomm*), else a serial port (a real UART, a pseudo-terminal).
enum class SerialDeviceKind { Bluetooth, Usb, Infrared, Serial };
SerialDeviceKind SerialDeviceKindOf(const std::string& path);
