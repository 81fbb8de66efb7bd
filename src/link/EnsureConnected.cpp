#include "link/EnsureConnected.h"

#include "host/Host.h"
#include "host/LastError.h"
#include "link/SerialBaudRate.h"
#include "shell/CalyxaDoc.h"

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
        SetStatusText("连接手机...");
        const int device = TheHost().GetProfileInt("Settings", "Device", 0);
        g_connectedDevice = device;
        if (device >= 3 && device <= 10) ok = link.Connect(kTransportSerial, device, ConfiguredBaudRate());
        else ok = link.Connect(kTransportInfrared, 0, 0);
        if (!ok) {
            const char* text = GetLastError() == kErrorInUse
                                   ? "设备被占用无法打开，请关闭其它正在连接手机的应用程序再试。"
                                   : "无法连接手机，请确认手机是否已连接。";
            TheHost().MessageBox(text, BoxIcon::Information, BoxButtons::Ok);
        }
    }
    g_connecting = 0;
    return ok;
}
