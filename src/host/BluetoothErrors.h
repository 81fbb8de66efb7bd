#pragma once
// Last errors of a Bluetooth connection, one for each thing the user can put right. Numbers of the
// Windows family, as every other last error here.
#include <cstdint>

constexpr uint32_t kErrorBluetoothNoAdapter = 4319; // no adapter, or BlueZ is not running
constexpr uint32_t kErrorBluetoothOff = 21;         // the adapter is powered off
constexpr uint32_t kErrorBluetoothNotPaired = 1244; // the phone is not paired with this computer
constexpr uint32_t kErrorBluetoothOutOfReach = 1232; // the phone does not answer (off, too far)
constexpr uint32_t kErrorBluetoothNoSerial = 1168;  // the phone offers no serial port service
