#pragma once
// The two calls that need a Bluetooth adapter: the SDP query of a phone's RFCOMM services and the
// RFCOMM connection to one of them. Everything else of the Bluetooth transport is plain code over
// their results, so tests swap these two for sockets of the virtual phone.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Service classes asked for (Bluetooth assigned numbers).
constexpr uint16_t kSdpSerialPort = 0x1101;
constexpr uint16_t kSdpDialupNetworking = 0x1103;
constexpr uint16_t kSdpIrmcSync = 0x1104;
constexpr uint16_t kSdpObjectPush = 0x1105;
constexpr uint16_t kSdpFileTransfer = 0x1106;

struct RfcommService {
    uint16_t serviceClass = 0; // the class it was found by
    uint8_t channel = 0;       // its RFCOMM channel, 1 to 30
};

struct BluetoothSockets {
    // Every record of the classes above that names an RFCOMM channel. False with errno set when
    // the phone could not be asked.
    std::function<bool(const std::string& address, std::vector<RfcommService>& services)> query;
    // A connected stream socket to the channel (blocking), or -1 with errno set.
    std::function<int(const std::string& address, uint8_t channel)> connect;
};

// BlueZ's SDP library and an AF_BLUETOOTH socket. A link uses these unless it was given others
// (CPhoneLink::UseBluetoothSockets: tests reach the virtual phone's sockets that way).
BluetoothSockets SystemBluetoothSockets();
