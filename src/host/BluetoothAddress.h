#pragma once
// A Bluetooth device address as people and BlueZ write it ("00:1A:2B:3C:4D:5E") and the profile's
// port entries that name a phone by it ("bluetooth:00:1A:2B:3C:4D:5E").
#include <string>

constexpr const char kBluetoothPortPrefix[] = "bluetooth:";

// Six pairs of hex digits separated by ":"; answers it in upper case, or false.
bool NormaliseBluetoothAddress(const std::string& text, std::string& address);
// A port entry "bluetooth:<address>" (the prefix in any case); answers the address in upper case.
bool ParseBluetoothPort(const std::string& entry, std::string& address);
