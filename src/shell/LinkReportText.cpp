/*
 * Turns phone link events into what the user sees: a status line while connecting, and a message
 * box, chosen by error code, when connecting fails. For a port in use, the text names the device
 * and, when found, the program holding it. For ModemManager it also gives the udev rule file to
 * create, its line, and the commands that reload the rules.
 */
#include "shell/LinkReportText.h"

#include "host/BluetoothErrors.h"
#include "host/LastError.h"
#include "host/PortHolder.h"
#include "shell/StatusText.h"

namespace {
// The in-use message, with the program that holds the port where it can be found, and for
// ModemManager the udev rule that keeps it away from the phone.
std::string InUseText()
{
    std::string text = "设备被占用无法打开，请关闭其它正在连接手机的应用程序再试。";
    const std::string device = LastBusyDevice();
    // When no busy device was recorded, the user gets only the generic in-use text.
    if (device.empty()) return text;
    const PortHolder holder = FindPortHolder(device);
    if (holder.program == "ModemManager") {
        // A nonzero pid means ModemManager was found holding the device; with pid 0 the text only
        // says that ModemManager is running and may have opened the device.
        text += holder.pid ? "\n\n" + device + " 被 ModemManager 占用。"
                           : "\n\nModemManager 正在运行，可能是它打开了 " + device + "。";
        text += "要让 ModemManager 不再打开手机的串口，请以 root 身份创建文件 "
                "/etc/udev/rules.d/77-calyxa-modemmanager.rules，写入下面一行：\n" +
                ModemManagerIgnoreRule(device) +
                "\n然后执行 sudo udevadm control --reload，再重新插入数据线。";
    } else if (!holder.program.empty()) {
        text += "\n\n占用 " + device + " 的程序：" + holder.program;
        if (holder.pid) text += " (进程 " + std::to_string(holder.pid) + ")";
        text += "。";
    }
    return text;
}

std::string ConnectFailedText(unsigned long error)
{
    switch (error) {
    case kErrorInUse: return InUseText();
    case kErrorBluetoothNoAdapter: return "找不到蓝牙适配器。请插入蓝牙适配器，并确认蓝牙服务 (bluetoothd) 正在运行。";
    case kErrorBluetoothOff: return "蓝牙已关闭。请在系统设置中打开蓝牙再试。";
    case kErrorBluetoothNotPaired: return "手机尚未与这台电脑配对。请先在系统的蓝牙设置中配对手机，再连接。";
    case kErrorBluetoothOutOfReach: return "找不到手机。请确认手机的蓝牙已打开，并在电脑附近。";
    case kErrorBluetoothNoSerial: return "手机没有提供蓝牙串口服务，无法连接。";
    // Every other code, including unknown ones, gets the generic connection failure text.
    default: return "无法连接手机，请确认手机是否已连接。";
    }
}
} // namespace

void SayLinkReport(LinkReport report, unsigned long error)
{
    switch (report) {
    case LinkReport::Connecting: SetStatusText("连接手机..."); break;
    case LinkReport::ConnectFailed:
        TheHost().MessageBox(ConnectFailedText(error), BoxIcon::Information, BoxButtons::Ok);
        break;
    case LinkReport::Connected:
    // Connected and Disconnected tell the user nothing here.
    case LinkReport::Disconnected: break;
    }
}
