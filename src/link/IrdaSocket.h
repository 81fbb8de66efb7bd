#pragma once
// Infrared: two streams to the same phone at once, AT over the IrCOMM service and OBEX over a
// second socket to the phone's "OBEX" service, so OBEX needs no switch of mode.
#include <string_view>

#include "link/PhoneChannel.h"

class CIrdaSocket : public CPhoneChannel {
public:
    // Opens the AT stream, then (only when that worked) the OBEX stream, to the first device in
    // range. IsOpen() tells whether it worked; last error 55 when no socket could be made.
    CIrdaSocket();
    ~CIrdaSocket() override;

    bool ReadObex(void* buffer, size_t size, int timeoutMs, bool waitAll, size_t& count) override;
    bool WriteObex(const void* data, size_t length) override;

    bool HasObexStream() const { return m_obex >= 0; }

private:
    int m_obex = -1;
};

// The IrCOMM "Parameters" attribute is a run of (identifier, length, value...) triples; the phone
// offers nine-wire IrCOMM when the service-type triple (identifier 0) has bit 2 of its first value
// byte set. Example: 00 01 04 01 01 01 -> service type 0x04 (nine-wire), port type 0x01.
bool OffersNineWire(std::string_view parameters);
