#pragma once
// The rate serial ports are opened at: the profile entry Settings/BaudRate, 115,200 baud by
// default. Bluetooth serial ports and USB CDC cables ignore it; a cable with a real UART runs at it.
constexpr int kDefaultBaudRate = 115200;

// True for the rates a port can be set to.
bool IsSupportedBaudRate(int baud);
// The profile's rate when it is one of those, otherwise the default.
int ConfiguredBaudRate();
// Whether serial ports use RTS/CTS hardware flow control, as the cables of the T610 family do:
// the profile entry Settings/FlowControl, 1 (on) by default, 0 for a cable without the wires.
bool ConfiguredFlowControl();
