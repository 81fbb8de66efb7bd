#pragma once
// The phone in range of the emulated infrared layer: an IAS "Parameters" value of class
// "IrDA:IrCOMM" that offers nine-wire service, the service "IrDA:IrCOMM" served like a serial line
// and the service "OBEX" served as OBEX from the first byte.
#include <atomic>
#include <functional>
#include <thread>

#include "host/EmulatedIrda.h"
#include "sim/PhoneSession.h"

namespace sim {

class IrdaTransport {
public:
    // Called for each accepted connection with its socket and how to serve it.
    using Accepted = std::function<void(int fd, PhoneSession::Mode mode)>;

    explicit IrdaTransport(Accepted accepted) : m_accepted(std::move(accepted)) {}
    ~IrdaTransport() { Stop(); }
    IrdaTransport(const IrdaTransport&) = delete;
    IrdaTransport& operator=(const IrdaTransport&) = delete;

    bool Place(uint32_t deviceId);
    void Stop();

    // The IrCOMM parameters: service type (identifier 0, one byte) with 0x04, nine-wire;
    // port type (identifier 1, one byte) 0x01 serial.
    static std::string IrcommParameters();

private:
    void Run();

    Accepted m_accepted;
    IrdaDeviceAdvert m_advert;
    int m_atListener = -1;
    int m_obexListener = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace sim
