#pragma once
// The phone's Bluetooth services as a folder of Unix stream sockets, one per RFCOMM channel, so
// that the PC's Bluetooth transport can be driven end to end without an adapter: the caller's SDP
// and RFCOMM calls are swapped for a look at Services() and a connection to SocketPath().
//
//   <folder>/serial     Serial Port: AT, then OBEX after AT*EOBEX (as the cable)
//   <folder>/obex-ftp   OBEX File Transfer: OBEX from the first byte
//   <folder>/irmc-sync  IrMC Sync: OBEX from the first byte
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "sim/PhoneSession.h"

namespace sim {

struct BluetoothService {
    uint16_t serviceClass;   // SDP service class (0x1101 Serial Port, 0x1106 File Transfer, 0x1104 IrMC Sync)
    uint8_t channel;         // the RFCOMM channel the phone announces for it
    const char* socketName;  // its socket in the folder
    PhoneSession::Mode mode;
};

class BluetoothTransport {
public:
    using Accepted = std::function<void(int fd, PhoneSession::Mode mode)>;

    explicit BluetoothTransport(Accepted accepted) : m_accepted(std::move(accepted)) {}
    ~BluetoothTransport() { Stop(); }
    BluetoothTransport(const BluetoothTransport&) = delete;
    BluetoothTransport& operator=(const BluetoothTransport&) = delete;

    // Listens in the folder (made when missing). withObexChannels false: only the serial port, as
    // a phone that offers no OBEX service of its own.
    bool Serve(const std::string& folder, bool withObexChannels);
    void Stop();

    // The services offered, as an SDP query would list them.
    const std::vector<BluetoothService>& Services() const { return m_services; }
    static std::string SocketPath(const std::string& folder, const BluetoothService& service);

private:
    void Run();

    Accepted m_accepted;
    std::string m_folder;
    std::vector<BluetoothService> m_services;
    std::vector<int> m_listeners; // in the order of m_services
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace sim
