#pragma once
// The phone session: the link, the connect-on-demand step every page, task and command takes before
// it uses the phone, the connection state the main frame shows, and (from CWorkSession) the busy
// state and the one worker that runs phone work. The application makes one, and the command line its
// own; everything that uses the phone is handed it.
#include <atomic>
#include <functional>
#include <mutex>

#include "link/PhoneLink.h"
#include "host/WorkSession.h"

class CPhoneSession : public CWorkSession {
public:
    CPhoneSession() = default;

    CPhoneLink& Link() { return m_link; }
    bool IsConnected() const { return m_link.IsConnected(); }
    // True while EnsureConnected runs (the main frame disables connect and disconnect meanwhile).
    bool IsConnecting() const { return m_connecting.load() != 0; }
    // The profile's Settings/Device value of the last connection attempt (the status bar names it).
    int ConnectedDevice() const { return m_device.load(); }

    // Keeps the live link or opens one over the transport that Settings/Device selects: 3 to 10 the
    // serial port COM<Device> at the profile's rate and flow control (or the Bluetooth phone its Ports
    // entry names as "bluetooth:<address>"), anything else infrared. Reports the attempt and its
    // outcome to the host, which tells the user; on failure the thread's last error says why.
    bool EnsureConnected();
    void Disconnect();

    // Called, on the thread that changed it, whenever the connection state changes (the frame's
    // indicators). It runs under the session's lock: it must be short and must not set a listener.
    void SetStateListener(std::function<void()> listener);

private:
    void Notify();

    CPhoneLink m_link;
    std::atomic<int> m_connecting{0};
    std::atomic<int> m_device{0};
    std::mutex m_listenerMutex;
    std::function<void()> m_listener;
};
