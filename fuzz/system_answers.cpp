// What the desktop's services and the phone hand us: the screenshot portal's picture URI, a
// port entry from the profile, and the services of an SDP answer (class and channel pairs as
// BlueZ's library reads them from the phone's records).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/BluetoothAddress.h"
#include "host/PortalScreenshot.h"
#include "link/BluetoothServices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = FileUriPath(text);
    if (!path.empty() && (path[0] != '/' || path.find('\0') != std::string::npos)) __builtin_trap();
    std::string address;
    if (ParseBluetoothPort(text, address) && address.size() != 17) __builtin_trap();
    std::vector<RfcommService> services;
    for (size_t i = 0; i + 2 < size; i += 3)
        services.push_back({static_cast<uint16_t>(0x1100 | data[i]), data[i + 2]});
    const BluetoothChannels c = ChooseBluetoothChannels(services);
    for (uint8_t channel : {c.serial, c.fileTransfer, c.irmcSync})
        if (channel > 30) __builtin_trap();
    if (c.serial != 0 && (c.fileTransfer == c.serial || c.irmcSync == c.serial)) __builtin_trap();
    return 0;
}
