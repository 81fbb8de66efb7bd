#include "shell/LinkReportText.h"

#include "host/LastError.h"
#include "shell/StatusText.h"

void SayLinkReport(LinkReport report, unsigned long error)
{
    switch (report) {
    case LinkReport::Connecting: SetStatusText("连接手机..."); break;
    case LinkReport::ConnectFailed:
        TheHost().MessageBox(error == kErrorInUse ? "设备被占用无法打开，请关闭其它正在连接手机的应用程序再试。"
                                                  : "无法连接手机，请确认手机是否已连接。",
                             BoxIcon::Information, BoxButtons::Ok);
        break;
    case LinkReport::Connected:
    case LinkReport::Disconnected: break;
    }
}
