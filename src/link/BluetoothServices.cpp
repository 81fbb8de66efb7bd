#include "link/BluetoothServices.h"

#include "link/PhoneChannel.h"

uint8_t BluetoothChannels::ForTarget(int target) const
{
    switch (target) {
    case kObexFolderBrowsing: return fileTransfer;
    // The IrMC server is the phone's OBEX server for its telecom/ objects: the default target's
    // devinfo.txt and notes go there as the IrDA "OBEX" service takes them.
    case kObexIrmcSync:
    case kObexDefault: return irmcSync;
    default: return 0;
    }
}

BluetoothChannels ChooseBluetoothChannels(const std::vector<RfcommService>& services)
{
    BluetoothChannels c;
    uint8_t dialup = 0;
    for (const RfcommService& s : services) {
        uint8_t* slot = nullptr;
        switch (s.serviceClass) {
        case kSdpSerialPort: slot = &c.serial; break;
        case kSdpDialupNetworking: slot = &dialup; break;
        case kSdpFileTransfer: slot = &c.fileTransfer; break;
        case kSdpIrmcSync: slot = &c.irmcSync; break;
        default: break;
        }
        if (slot && *slot == 0 && s.channel >= 1 && s.channel <= 30) *slot = s.channel;
    }
    if (c.serial == 0) c.serial = dialup;
    // A channel that is also the AT channel is no separate stream.
    if (c.fileTransfer == c.serial) c.fileTransfer = 0;
    if (c.irmcSync == c.serial) c.irmcSync = 0;
    return c;
}
