/*
 * Advertises the phone on the emulated infrared layer and accepts connections for it on a
 * background thread. Place sets up the advert, its IrCOMM parameter attribute and two listeners,
 * then starts Run. Run polls both listeners and passes each accepted socket, with its serving
 * mode, to the callback. Stop must end the thread before the advert closes the listeners.
 */
#include "sim/IrdaTransport.h"

#include <poll.h>
#include <sys/socket.h>

namespace sim {

// The length is given explicitly because the value starts with a zero byte, which would end a C
// string at once.
std::string IrdaTransport::IrcommParameters() { return std::string("\x00\x01\x04\x01\x01\x01", 6); }

bool IrdaTransport::Place(uint32_t deviceId)
{
    // Placing the phone again first tears down an earlier thread and advert.
    Stop();
    if (!m_advert.Place(deviceId, "T610")) return false;
    m_advert.SetIasAttribute("IrDA:IrCOMM", "Parameters", 2, IrcommParameters());
    m_atListener = m_advert.Listen("IrDA:IrCOMM");
    m_obexListener = m_advert.Listen("OBEX");
    // If either listener fails, the advert is removed and no thread starts.
    if (m_atListener < 0 || m_obexListener < 0) {
        m_advert.Remove();
        return false;
    }
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void IrdaTransport::Stop()
{
    // Run sees the flag within one 50 ms poll. The callback runs on that thread, so the join also
    // waits for a callback that is still running.
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    m_advert.Remove(); // closes the listeners
    m_atListener = m_obexListener = -1;
}

void IrdaTransport::Run()
{
    while (!m_stop) {
        pollfd p[2] = {{m_atListener, POLLIN, 0}, {m_obexListener, POLLIN, 0}};
        // A timeout or a poll error just loops again so the stop flag is rechecked.
        if (poll(p, 2, 50) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (!(p[i].revents & POLLIN)) continue;
            const int fd = accept4(p[i].fd, nullptr, nullptr, SOCK_CLOEXEC);
            // The socket's ownership passes to the callback. The first listener serves AT commands
            // over a serial line, and the second serves OBEX only.
            if (fd >= 0) m_accepted(fd, i == 0 ? PhoneSession::Mode::Serial : PhoneSession::Mode::ObexOnly);
        }
    }
}

} // namespace sim
