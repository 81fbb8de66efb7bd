#pragma once
// Who holds a serial port that would not open: a program with the device open (the ones /proc lets
// us see: our own user's), one holding a lock on it (/proc/locks shows every user's), or else
// ModemManager when it runs (it probes new serial devices as root, where /proc hides its files).
#include <string>

struct PortHolder {
    std::string program; // "minicom", "ModemManager"; empty when nobody was found
    int pid = 0;         // 0 when only guessed (ModemManager running)
};

PortHolder FindPortHolder(const std::string& devicePath);

// The udev rule that keeps ModemManager away from the device: by the USB vendor and product of
// the device behind the path where sysfs shows them, else by the kernel's device name.
// Example: ATTRS{idVendor}=="0fce", ATTRS{idProduct}=="d0cf", ENV{ID_MM_DEVICE_IGNORE}="1"
std::string ModemManagerIgnoreRule(const std::string& devicePath);

// The device path of the last port that another program held, noted on the thread that tried to
// open it, for the message that names the holder.
void NoteBusyDevice(const std::string& devicePath);
std::string LastBusyDevice();
