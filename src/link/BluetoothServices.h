#pragma once
// Which of the phone's RFCOMM channels carries what: AT commands over the Serial Port service (or
// Dial-up Networking where a phone offers no Serial Port), the folder-browsing OBEX target over
// OBEX File Transfer, and the IrMC objects (IRMC-SYNC, and the default server's telecom/ objects)
// over IrMC Sync. A target without a channel of its own goes over the AT channel after AT*EOBEX.
#include <cstdint>
#include <vector>

#include "host/BluetoothSockets.h"

struct BluetoothChannels {
    uint8_t serial = 0;       // 0: the phone offers no serial port
    uint8_t fileTransfer = 0; // 0: not offered
    uint8_t irmcSync = 0;     // 0: not offered

    // The channel of its own for an OBEX target (ObexTarget), or 0: switch the AT channel.
    uint8_t ForTarget(int target) const;
};

// The first record of each class wins (a phone lists its primary service first).
BluetoothChannels ChooseBluetoothChannels(const std::vector<RfcommService>& services);
