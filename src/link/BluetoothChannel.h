#pragma once
// A phone over Bluetooth without rfcomm bind: BlueZ is asked whether the phone can be reached, an
// SDP query finds its channels, and RFCOMM sockets are opened here. AT commands go over the serial
// channel; an OBEX target with a channel of its own (BluetoothServices.h) gets a socket of its own
// for each OBEX session, so the AT channel stays in AT mode. Other targets switch the AT channel
// with AT*EOBEX, as a serial line does.
#include <memory>
#include <string>

#include "host/BluetoothSockets.h"
#include "link/BluetoothServices.h"
#include "link/SerialPort.h"

class CBluetoothChannel : public CSerialPort {
public:
    ~CBluetoothChannel() override;

    bool EnterObex(int target) override;
    bool LeaveObex() override;
    bool ReadObex(void* buffer, size_t size, int timeoutMs, bool waitAll, size_t& count) override;
    bool WriteObex(const void* data, size_t length) override;

    const BluetoothChannels& Channels() const { return m_channels; }
    // True while an OBEX session runs on a channel of its own.
    bool HasObexStream() const { return m_obex >= 0; }

private:
    friend std::unique_ptr<CPhoneChannel> OpenBluetoothChannel(const std::string&, const BluetoothSockets&);
    CBluetoothChannel(int atFd, std::string address, BluetoothChannels channels, BluetoothSockets sockets);

    std::string m_address;
    BluetoothSockets m_sockets; // the OBEX channels are reached the way the AT channel was
    BluetoothChannels m_channels;
    int m_obex = -1;
};

// The channel to the phone at this address (upper case). When it could not be opened the answer
// is not open (IsOpen false) and the last error says why: kErrorBluetoothNoAdapter, ...Off,
// ...NotPaired, ...OutOfReach, ...NoSerial (host/BluetoothErrors.h).
std::unique_ptr<CPhoneChannel> OpenBluetoothChannel(const std::string& address, const BluetoothSockets& sockets);

// The last error for an errno of a failed SDP query or RFCOMM connection.
uint32_t BluetoothErrorFromErrno(int error);
