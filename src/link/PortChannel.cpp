/*
 * A "bluetooth:<address>" Ports entry yields a Bluetooth channel over the given sockets; any other
 * entry yields a serial port at the given rate and flow control.
 */
#include "link/PortChannel.h"

#include "host/BluetoothAddress.h"
#include "link/BluetoothChannel.h"
#include "host/Settings.h"
#include "link/SerialPort.h"

std::unique_ptr<CPhoneChannel> OpenPortChannel(int port, int baud, bool flowControl, const BluetoothSockets& bluetooth)
{
    std::string address;
    if (ParseBluetoothPort(Settings::PortPath(port), address)) return OpenBluetoothChannel(address, bluetooth);
    return std::make_unique<CSerialPort>(port, baud, flowControl);
}
