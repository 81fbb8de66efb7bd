#pragma once
// A serial line to the phone: a cable, or the serial port of a Bluetooth link. AT commands and,
// after "AT*EOBEX", OBEX packets travel over its one stream in turn.
#include <string>

#include "link/PhoneChannel.h"

class CSerialPort : public CPhoneChannel {
public:
    // Opens COM<port> (its device path from Settings::PortPath) at the given rate: raw 8N1, RTS/CTS
    // hardware flow control unless switched off, DTR and RTS raised, exclusively. IsOpen() tells
    // whether it worked; the last error why (5 when another program holds the port).
    CSerialPort(int port, int baud, bool flowControl = true);
    // Opens a device path directly (a pseudo-terminal of the virtual phone).
    CSerialPort(const std::string& path, int baud, bool flowControl = true);
    // Takes over a stream that is already open (a socket pair to an in-process phone).
    explicit CSerialPort(int fd);
    ~CSerialPort() override;

    bool EnterObex(int target) override;
    bool LeaveObex() override;
    bool ReleaseObexMode() override;
    bool ReadObex(void* buffer, size_t size, int timeoutMs, bool waitAll, size_t& count) override;
    bool WriteObex(const void* data, size_t length) override;
    // A line break (the line held at space for a while): ends a half-received OBEX packet of a
    // phone left in OBEX mode. Nothing on a stream that is no terminal.
    void SendBreak();

private:
    void Open(const std::string& path, int baud, bool flowControl);
};
