#pragma once
// One connection to the phone: a serial-like line (AT, then OBEX after AT*EOBEX, then AT again
// after DISCONNECT) or an OBEX-only stream (the infrared "OBEX" service). Applies the faults that
// concern requests: silence after N requests or bytes, a line dropped after N requests.
#include <chrono>
#include <string>
#include <vector>

#include "sim/AtInterpreter.h"
#include "sim/ObexServer.h"

namespace sim {

// Counts shared by every connection of one phone (silence lasts for the rest of its life).
struct FaultCounters {
    long requests = 0;
    long obexRequests = 0;
    long bytes = 0;
    long sentBytes = 0;
    bool silent = false;
    // The serial line is in OBEX mode: a client that vanished there leaves it so for the next one.
    bool lineInObex = false;
};

class PhoneSession {
public:
    enum class Mode { Serial, ObexOnly };

    PhoneSession(PhoneState& state, const PhoneOptions& options, RequestLog& log, FaultCounters& counters,
                 Mode mode);

    // Feeds received bytes; each write the phone makes in answer is appended to `out`.
    void Feed(const char* data, size_t size, std::vector<std::string>& out);
    // The line has been quiet for a while: half an OBEX packet is forgotten, so that a client
    // that gave up in the middle of one does not leave the phone waiting for the rest.
    void OnQuiet();
    // The line-drop fault fired: the transport must hang up.
    bool HungUp() const { return m_hungUp; }
    bool InObex() const { return m_inObex; }

private:
    void OnRequest(ReceivedRequest::Kind kind, const std::string& bytes, const std::string& summary);
    void SetInObex(bool inObex);

    const PhoneOptions& m_options;
    RequestLog& m_log;
    FaultCounters& m_counters;
    Mode m_mode;
    AtInterpreter m_at;
    ObexServer m_obex;
    bool m_inObex;
    long m_requests = 0;
    bool m_hungUp = false;
    std::vector<std::string>* m_out = nullptr;
    size_t m_cut = 0;          // outputs from here on are swallowed by the silence fault
    // After CONNECT the phone drops what arrives until this moment.
    std::chrono::steady_clock::time_point m_deafUntil{};
};

} // namespace sim
