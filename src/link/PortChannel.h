#pragma once
// The channel behind a COM name: the serial device its Ports entry names, or the phone of a
// "bluetooth:<address>" entry over RFCOMM.
#include <memory>

#include "host/BluetoothSockets.h"
#include "link/PhoneChannel.h"

std::unique_ptr<CPhoneChannel> OpenPortChannel(int port, int baud, bool flowControl,
                                               const BluetoothSockets& bluetooth);
