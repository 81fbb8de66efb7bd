/*
 * Serves the phone's services as Unix stream sockets in one folder. Serve opens one listener per
 * entry of kServices; with withObexChannels false it opens only the serial port. It then starts a
 * thread that runs Run. Run polls every listener and passes each accepted descriptor, with its
 * service's mode, to the callback. m_services and m_listeners are filled together and share
 * indices, which Run and Stop rely on. Stop ends the thread and then closes and unlinks every
 * socket.
 */
#include "sim/BluetoothTransport.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace sim {
namespace {
// Channels as a T610 announces them: the serial port low, OBEX File Transfer on 15 (obexftp's
// notes on this phone), IrMC Sync beside it.
constexpr BluetoothService kServices[] = {
    {0x1101, 2, "serial", PhoneSession::Mode::Serial},
    {0x1106, 15, "obex-ftp", PhoneSession::Mode::ObexOnly},
    {0x1104, 14, "irmc-sync", PhoneSession::Mode::ObexOnly},
};

// Returns a listening descriptor, or -1 on failure with nothing left open. Paths that do not fit
// in sun_path with their terminator are refused.
int ListenAt(const std::string& path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return -1;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Removes any socket file left at the path before bind, since bind fails when the path already
    // exists.
    unlink(path.c_str());
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 4) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}
} // namespace

std::string BluetoothTransport::SocketPath(const std::string& folder, const BluetoothService& service)
{
    return folder + "/" + service.socketName;
}

bool BluetoothTransport::Serve(const std::string& folder, bool withObexChannels)
{
    // Stops an earlier run first, so a second Serve releases the old sockets and joins the old
    // thread.
    Stop();
    mkdir(folder.c_str(), 0700);
    m_folder = folder;
    for (const BluetoothService& s : kServices) {
        if (!withObexChannels && s.mode == PhoneSession::Mode::ObexOnly) continue;
        const int fd = ListenAt(SocketPath(folder, s));
        // A failure partway calls Stop, which closes and unlinks the listeners opened so far and
        // empties both lists. The mkdir result is not checked, so an existing folder is fine.
        if (fd < 0) {
            Stop();
            return false;
        }
        m_services.push_back(s);
        m_listeners.push_back(fd);
    }
    m_stop = false;
    // The thread starts only after both lists are complete, since Run copies the listeners once
    // when it starts.
    m_thread = std::thread([this] { Run(); });
    return true;
}

void BluetoothTransport::Stop()
{
    // The flag is seen by Run within one poll timeout of 50 ms. The join then waits for that
    // before the descriptors are closed.
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    for (size_t i = 0; i < m_listeners.size(); ++i) {
        close(m_listeners[i]);
        unlink(SocketPath(m_folder, m_services[i]).c_str());
    }
    m_listeners.clear();
    m_services.clear();
}

void BluetoothTransport::Run()
{
    std::vector<pollfd> p;
    for (int fd : m_listeners) p.push_back({fd, POLLIN, 0});
    while (!m_stop) {
        for (pollfd& x : p) x.revents = 0;
        // A 50 ms timeout means the stop flag is checked at least that often. Timeouts and errors
        // just loop again.
        if (poll(p.data(), p.size(), 50) <= 0) continue;
        for (size_t i = 0; i < p.size(); ++i) {
            if (!(p[i].revents & POLLIN)) continue;
            // Ownership of the accepted descriptor passes to the callback, which runs on this
            // thread. This code never closes it.
            const int fd = accept4(p[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) m_accepted(fd, m_services[i].mode);
        }
    }
}

} // namespace sim
