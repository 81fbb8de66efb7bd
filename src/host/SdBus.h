#pragma once
// A few owning wrappers over sd-bus (libsystemd), the one D-Bus library of every program here.
// The buses are opened per call: a check of BlueZ, a clock change or a notification is rare,
// and a fresh connection picks up a bus that came up after the program started.
#include <systemd/sd-bus.h>

#include <string>

class SdBus {
public:
    // The system bus (DBUS_SYSTEM_BUS_ADDRESS when set) or the user's session bus.
    static SdBus System();
    static SdBus Session();
    SdBus() = default;
    SdBus(SdBus&& other) noexcept : m_bus(other.m_bus) { other.m_bus = nullptr; }
    SdBus& operator=(SdBus&& other) noexcept;
    SdBus(const SdBus&) = delete;
    SdBus& operator=(const SdBus&) = delete;
    ~SdBus();

    sd_bus* get() const { return m_bus; }
    explicit operator bool() const { return m_bus != nullptr; }

private:
    sd_bus* m_bus = nullptr;
};

class SdBusMessage {
public:
    SdBusMessage() = default;
    SdBusMessage(const SdBusMessage&) = delete;
    SdBusMessage& operator=(const SdBusMessage&) = delete;
    ~SdBusMessage() { sd_bus_message_unref(m_message); }
    sd_bus_message* get() const { return m_message; }
    sd_bus_message** out() { return &m_message; }

private:
    sd_bus_message* m_message = nullptr;
};

class SdBusError {
public:
    SdBusError() = default;
    SdBusError(const SdBusError&) = delete;
    SdBusError& operator=(const SdBusError&) = delete;
    ~SdBusError() { sd_bus_error_free(&m_error); }
    sd_bus_error* get() { return &m_error; }
    std::string Name() const { return m_error.name ? m_error.name : ""; }
    // The service is not there at all (not installed, not running, no bus).
    bool IsNoService() const;

private:
    sd_bus_error m_error = SD_BUS_ERROR_NULL;
};

// Reads a variant whose contents are a string ('s' or 'o') or a boolean or an unsigned 32-bit
// number into the matching out value; any other variant is skipped. Answers false on a malformed
// message.
bool ReadVariant(sd_bus_message* m, std::string& text, bool& flag, uint32_t& number, char& type);
