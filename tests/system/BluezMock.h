#pragma once
// BlueZ on a private bus (python3-dbusmock's bluez5 template) with one adapter "hci0" and the
// virtual phone as a paired device, plus the swap of the SDP query and the RFCOMM connection for
// the virtual phone's channel sockets.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "PrivateBus.h"
#include "host/BluetoothSockets.h"
#include "link/PhoneLink.h"
#include "sim/BluetoothTransport.h"

constexpr const char kPhoneAddress[] = "00:1A:2B:3C:4D:5E";

struct BluezMock {
    PrivateBus bus;

    bool Start() { return bus.StartTemplate("bluez5", "org.bluez"); }
    bool Mock(const std::string& method, std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--dest=org.bluez", "/org/bluez", "org.bluez.Mock." + method});
        return bus.Send(args);
    }
    bool AddAdapter() { return Mock("AddAdapter", {"string:hci0", "string:calyxa-pc"}); }
    bool AddDevice(const std::string& address, const std::string& name)
    {
        return Mock("AddDevice", {"string:hci0", "string:" + address, "string:" + name});
    }
    // Class 0x20C: major class phone, minor class smartphone.
    bool Pair(const std::string& address) { return Mock("PairDevice", {"string:hci0", "string:" + address, "int32:524"}); }
    bool ConnectDevice(const std::string& address) { return Mock("ConnectDevice", {"string:hci0", "string:" + address}); }
    bool PowerOff()
    {
        return bus.Send({"--dest=org.bluez", "/org/bluez/hci0", "org.freedesktop.DBus.Properties.Set",
                         "string:org.bluez.Adapter1", "string:Powered", "variant:boolean:false"});
    }
    // An adapter with the phone paired: what a user has after pairing in the desktop's settings.
    bool PairedPhone() { return Start() && AddAdapter() && AddDevice(kPhoneAddress, "T610") && Pair(kPhoneAddress); }
};

inline int ConnectUnix(const std::string& path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        const int e = errno;
        close(fd);
        errno = e;
        return -1;
    }
    return fd;
}

// The phone's services and channel sockets stand in for the adapter: the query lists them, a
// connection to a channel reaches its socket; another address is out of reach.
inline void UsePhoneChannels(CPhoneLink& link, const sim::BluetoothTransport& transport, const std::string& folder)
{
    const std::vector<sim::BluetoothService> services = transport.Services();
    BluetoothSockets sockets;
    sockets.query = [services](const std::string& address, std::vector<RfcommService>& out) {
        if (address != kPhoneAddress) {
            errno = EHOSTDOWN;
            return false;
        }
        for (const sim::BluetoothService& s : services) out.push_back({s.serviceClass, s.channel});
        return true;
    };
    sockets.connect = [services, folder](const std::string& address, uint8_t channel) {
        for (const sim::BluetoothService& s : services)
            if (address == kPhoneAddress && s.channel == channel)
                return ConnectUnix(sim::BluetoothTransport::SocketPath(folder, s));
        errno = address == kPhoneAddress ? ECONNREFUSED : EHOSTDOWN;
        return -1;
    };
    link.UseBluetoothSockets(std::move(sockets));
}
