/*
 * Holds the application's one phone link, created on first use. EnsureConnected opens it only when
 * it is not alive, and reports the attempt and its outcome to the host.
 */
#include "link/EnsureConnected.h"

#include "host/Host.h"
#include "host/LastError.h"
#include "host/Settings.h"

std::atomic<int> g_connecting{0};
std::atomic<int> g_connectedDevice{0};

CPhoneLink& TheLink()
{
    static CPhoneLink link;
    return link;
}

bool EnsureConnected()
{
    g_connecting = 1;
    CPhoneLink& link = TheLink();
    bool ok = link.IsAlive();
    if (!ok) {
        TheHost().ReportLink(LinkReport::Connecting, 0);
        const int device = Settings::Device();
        g_connectedDevice = device;
        if (Settings::IsSerialPort(device)) ok = link.Connect(kTransportSerial, device, Settings::BaudRate(), Settings::FlowControl());
        else ok = link.Connect(kTransportInfrared, 0, 0);
        // The error is saved before ReportLink runs and set again afterwards, so the caller still
        // reads the connect failure.
        const unsigned long error = ok ? 0 : GetLastError();
        TheHost().ReportLink(ok ? LinkReport::Connected : LinkReport::ConnectFailed, error);
        if (!ok) SetLastError(error);
    }
    g_connecting = 0;
    return ok;
}
