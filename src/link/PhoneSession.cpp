/*
 * Connects on demand: EnsureConnected keeps a live link or opens one, serial or infrared as
 * Settings/Device says, and reports the attempt and its outcome to the host; Disconnect drops the
 * link. Both tell the state listener, and m_connecting stays raised for the whole attempt. Notify
 * runs the listener under its mutex.
 */
#include "link/PhoneSession.h"

#include "host/Host.h"
#include "host/LastError.h"
#include "host/Settings.h"

bool CPhoneSession::EnsureConnected()
{
    m_connecting = 1;
    Notify();
    bool ok = m_link.IsAlive();
    if (!ok) {
        TheHost().ReportLink(LinkReport::Connecting, 0);
        const int device = Settings::Device();
        m_device = device;
        if (Settings::IsSerialPort(device))
            ok = m_link.Connect(kTransportSerial, device, Settings::BaudRate(), Settings::FlowControl());
        else ok = m_link.Connect(kTransportInfrared, 0, 0);
        const unsigned long error = ok ? 0 : GetLastError();
        TheHost().ReportLink(ok ? LinkReport::Connected : LinkReport::ConnectFailed, error);
        if (!ok) SetLastError(error);
    }
    m_connecting = 0;
    // The listener may change the thread's last error, so it is saved around Notify and the caller
    // still reads why the connect failed.
    const unsigned long error = GetLastError();
    Notify();
    SetLastError(error);
    return ok;
}

void CPhoneSession::Disconnect()
{
    m_link.Disconnect();
    Notify();
}

void CPhoneSession::SetStateListener(std::function<void()> listener)
{
    std::lock_guard lock(m_listenerMutex);
    m_listener = std::move(listener);
}

// Called under the lock, so that a listener taken away (its frame going) is never called after.
void CPhoneSession::Notify()
{
    std::lock_guard lock(m_listenerMutex);
    if (m_listener) m_listener();
}
