/*
 * Backs the connection-device sub-page. For each numbered serial port it reads the device path
 * from Settings and tells what stands behind it and whether it opens. It also stores new paths
 * from the posted form after checking them with IsDevicePath. A Bluetooth path is judged by
 * CheckBluetoothPhone alone, never by opening the port.
 */
#include "phoneinfo/ConnectionDevices.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "host/BluetoothAddress.h"
#include "host/BluezDevices.h"
#include "host/CodePage.h"
#include "host/Host.h"
#include "host/LastError.h"
#include "host/Settings.h"
#include "link/SerialPort.h"
#include "base/UrlDecode.h"
#include "base/AtoL.h"

namespace {
// This rate is used only to open the port for the probe in SerialPortState.
constexpr int kProbeBaud = 1200;
}

std::string SerialPortKind(int port)
{
    char resolved[PATH_MAX];
    const std::string path = Settings::PortPath(port);
    std::string address;
    // Without a ready paired phone, only the plain word is shown; otherwise the phone's name is
    // converted from UTF-8 for the page.
    if (ParseBluetoothPort(path, address)) {
        PairedPhone phone;
        if (CheckBluetoothPhone(address, &phone) != BluetoothState::Ready) return "蓝牙";
        return "蓝牙: " + Utf8ToGbk(phone.name);
    }
    // Symbolic links are followed, so a link to a pseudo-terminal still reads as the virtual
    // phone. A path that does not resolve shows nothing.
    if (path.empty() || !realpath(path.c_str(), resolved)) return {};
    // The virtual phone serves a pseudo-terminal; a real port is a tty, rfcomm or USB device.
    return std::strncmp(resolved, "/dev/pts/", 9) == 0 ? "虚拟手机" : "";
}

int SerialPortState(int port)
{
    // A Bluetooth phone is not paged for the page: BlueZ says whether it can be used.
    std::string address;
    if (ParseBluetoothPort(Settings::PortPath(port), address))
        return CheckBluetoothPhone(address) == BluetoothState::Ready ? 2 : -1;
    const CSerialPort probe(port, kProbeBaud);
    if (probe.IsOpen()) return 0;
    // A failed open is told apart only by the last error: "in use" gives 1, and any other cause
    // gives -1.
    return GetLastError() == kErrorInUse ? 1 : -1;
}

bool IsDevicePath(const std::string& path)
{
    std::string address;
    if (ParseBluetoothPort(path, address)) return true;
    if (path.size() < 2 || path[0] != '/') return false;
    // A ".." component is refused in the middle or at the end. A path such as "/dev/..x" still
    // passes, because only whole components are refused.
    if (path.find("/../") != std::string::npos || (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0))
        return false;
    for (unsigned char c : path)
        if (c < 0x21 || c >= 0x7F) return false;
    return true;
}

int StorePortPaths(const FormData& form)
{
    int stored = 0;
    size_t start = 0;
    while (start < form.size()) {
        size_t end = form.find('&', start);
        if (end == std::string::npos) end = form.size();
        const std::string field = form.substr(start, end - start);
        // After the last field, start runs past the form's size, which ends the loop.
        start = end + 1;
        const size_t eq = field.find('=');
        // Field names are matched case-insensitively, so "Port3" counts too. The text between
        // "port" and "=" names the port.
        if (eq == std::string::npos || strncasecmp(field.c_str(), "port", 4) != 0) continue;
        const long port = AtoL(field.substr(4, eq - 4));
        if (port < kFirstSerialPort || port > kLastSerialPort) continue;
        // A browser posts spaces as "+"; a device path has none, so "+" stays what it is.
        std::string path = UrlDecode(field.substr(eq + 1));
        // An empty value brings back the port's default path, which then faces the same check.
        if (path.empty()) path = Settings::DefaultPortPath(static_cast<int>(port));
        if (!IsDevicePath(path)) continue;
        std::string address;
        // A Bluetooth path is stored in the one form built from kBluetoothPortPrefix and the
        // parsed address.
        if (ParseBluetoothPort(path, address)) path = kBluetoothPortPrefix + address;
        Settings::SetPortPath(static_cast<int>(port), path);
        ++stored;
    }
    return stored;
}
