#pragma once
// The one link of the application and the connect-on-demand step every page, task and command
// takes before it uses the phone.
#include <atomic>

#include "link/PhoneLink.h"

// Set while EnsureConnected runs (the main frame disables connect and disconnect meanwhile).
extern std::atomic<int> g_connecting;
// The profile's Settings/Device value of the last connection attempt (the status bar names it).
extern std::atomic<int> g_connectedDevice;

CPhoneLink& TheLink();

// Keeps the live link or opens one over the transport that Settings/Device selects: 3 to 10 the
// serial port COM<Device> at the profile's rate and flow control (SerialBaudRate.h: 115,200 baud
// and RTS/CTS by default), or the Bluetooth phone its Ports entry names as "bluetooth:<address>";
// anything else infrared. Reports the attempt and its outcome
// to the host, which tells the user; on failure the thread's last error says why.
bool EnsureConnected();
