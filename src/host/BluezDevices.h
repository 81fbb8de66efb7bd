#pragma once
// The Bluetooth side as BlueZ sees it, over D-Bus (org.bluez on the system bus): the paired phones,
// and whether a given phone can be reached at all before a connection is tried.
#include <cstdint>
#include <string>
#include <vector>

struct PairedPhone {
    std::string name;    // UTF-8, as the phone calls itself (its alias when the user gave one)
    std::string address; // "00:1A:2B:3C:4D:5E"
    bool paired = false;
    bool connected = false;
};

enum class BluetoothState {
    Ready,     // an adapter is on and the phone is paired with it
    NoAdapter, // no adapter (or no BlueZ)
    Off,       // every adapter is powered off
    NotPaired, // the adapter is on but does not know the phone as paired
};

// The paired devices that may be phones (major class phone, icon "phone", a serial port or an
// unknown class), by name. Empty when BlueZ is not there.
std::vector<PairedPhone> ListPairedPhones();

// What stands between us and the phone at this address (upper case). Answers also what BlueZ
// knows of it (name, connected) when found.
BluetoothState CheckBluetoothPhone(const std::string& address, PairedPhone* phone = nullptr);
