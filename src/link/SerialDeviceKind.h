#pragma once
// What a Ports entry leads to, by its name: a Bluetooth phone ("bluetooth:<address>") or a bound
// RFCOMM link (/dev/rfcomm*), a USB cable or modem (/dev/ttyUSB*, /dev/ttyACM*), an infrared serial
// port (/dev/ircomm*), else a serial port (a real UART, a pseudo-terminal).
#include <string>

enum class SerialDeviceKind { Bluetooth, Usb, Infrared, Serial };
SerialDeviceKind SerialDeviceKindOf(const std::string& path);
