#pragma once
// The virtual T610: a phone that speaks AT and OBEX with its own files, phonebook, messages, clock
// and battery, kept in a state folder. Tests use it in-process; calyxa-phonesim serves it on a
// pseudo-terminal and in infrared range.
//
//   sim::VirtualPhone phone(dir);              // an empty folder gets the default seed
//   int fd = phone.OpenInProcess();            // the PC end of a serial-like line: AT, then OBEX
//   write(fd, "AT\r", 3);                      // -> "AT\r\r\nOK\r\n" (echo is on until ATE0)
//   phone.WithState([](sim::PhoneState& s) { s.Settings().batteryLevel = 5; });
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sim/PhoneOptions.h"
#include "sim/PhoneSession.h"
#include "sim/PhoneState.h"
#include "sim/RequestLog.h"

namespace sim {

class StreamServer;
class IrdaTransport;
class BluetoothTransport;

enum class Seed {
    DefaultWhenEmpty, // a folder without state gets the default seed, one with state is used as it is
    Default,          // the folder is wiped and seeded with the default seed
    Empty,            // the folder is wiped; settings at their defaults, empty stores and file system
};

class VirtualPhone {
public:
    explicit VirtualPhone(const std::string& stateFolder, const PhoneOptions& options = {},
                          Seed seed = Seed::DefaultWhenEmpty);
    ~VirtualPhone(); // Stop()
    VirtualPhone(const VirtualPhone&) = delete;
    VirtualPhone& operator=(const VirtualPhone&) = delete;

    // The PC end of a socket pair that the phone serves on its own thread like a serial line
    // (AT, then OBEX after AT*EOBEX, then AT again after DISCONNECT). The caller closes it.
    int OpenInProcess();
    // A pseudo-terminal served like a serial line; answers the slave's path ("" on failure) and,
    // when symlinkPath is given, makes it a symbolic link to that path.
    std::string OpenPty(const std::string& symlinkPath = "");
    // Places the phone in range of the emulated infrared layer with this device identifier:
    // IAS "Parameters" of class "IrDA:IrCOMM" (nine-wire), services "IrDA:IrCOMM" (AT) and
    // "OBEX" (OBEX at once, no switch).
    bool PlaceInRange(uint32_t deviceId);
    // Serves the phone's Bluetooth channels as Unix stream sockets in the folder (see
    // BluetoothTransport.h); without OBEX channels only the serial port is offered.
    bool ServeBluetooth(const std::string& folder, bool withObexChannels = true);
    const BluetoothTransport* Bluetooth() const { return m_bluetooth.get(); }
    // Ends every connection and thread, takes the phone out of range. Safe to call twice.
    void Stop();

    // The state, read and changed under the phone's lock (the serving threads take the same lock
    // for each request they answer). Changes are kept in the state folder; the settings are
    // written back when f returns.
    template <class F>
    auto WithState(F&& f)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        struct SaveOnExit {
            PhoneState& state;
            ~SaveOnExit() { state.SaveSettings(); }
        } save{*m_state};
        return f(*m_state);
    }
    // Every AT command line and OBEX request received so far, with its bytes.
    std::vector<ReceivedRequest> Received() const;
    void ClearReceived();

    const PhoneOptions& Options() const { return m_options; }
    const std::string& StateFolder() const { return m_folder; }

private:
    void Serve(int fd, bool obexOnly, bool isPty, const std::string& symlinkPath);

    std::string m_folder;
    PhoneOptions m_options;
    mutable std::mutex m_mutex; // guards m_state and m_log
    std::unique_ptr<PhoneState> m_state;
    RequestLog m_log;
    FaultCounters m_counters;
    std::mutex m_serversMutex;
    std::vector<std::unique_ptr<StreamServer>> m_servers;
    std::unique_ptr<IrdaTransport> m_irda;
    std::unique_ptr<BluetoothTransport> m_bluetooth;
};

} // namespace sim
