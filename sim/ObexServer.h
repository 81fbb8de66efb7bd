#pragma once
// The phone's OBEX side: frames packets out of the received bytes and answers them, one response
// packet a write. Targets: none (the default server: device information and IrMC objects), the
// folder-browsing service (F9EC7BC4-953C-11D2-984E-525400DC9E09) and "IRMC-SYNC".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "sim/ObexPacket.h"
#include "sim/ObexServices.h"
#include "sim/RequestLog.h"

namespace sim {

class ObexServer {
public:
    using RequestHook = std::function<void(ReceivedRequest::Kind, const std::string& bytes, const std::string& summary)>;
    // A PUT may bring at most this much.
    static constexpr size_t kMaxObject = 16 * 1024 * 1024;

    ObexServer(PhoneState& state, const PhoneOptions& options, RequestHook hook);

    void Feed(const char* data, size_t size, std::vector<std::string>& out);
    // True once after a DISCONNECT was answered.
    bool TakeDisconnect();
    bool HasPartialPacket() const { return !m_buffer.empty(); }
    // Forgets a packet that never completed (the line fell quiet in the middle of it).
    void DropPartialPacket() { m_buffer.clear(); }
    // A new session: not connected, at the root, nothing pending.
    void Reset();

private:
    enum class Target { None, Default, Browse, Irmc };

    void Handle(const std::string& packet, std::vector<std::string>& out);
    std::string Connect(const ObexRequest& req);
    std::string Get(const ObexRequest& req);
    std::string NextGetPart();
    std::string Put(const ObexRequest& req);
    std::string SetPath(const ObexRequest& req);
    std::string Summary(const ObexRequest& req) const;
    size_t ReplyLimit() const;

    PhoneState& m_state;
    const PhoneOptions& m_options;
    RequestHook m_hook;
    std::string m_buffer;
    Target m_target = Target::None;
    uint32_t m_connectionId = 0;
    uint16_t m_peerMax = 255;
    std::string m_folder;
    bool m_disconnected = false;
    // A GET in progress: its headers while they come, then the object being sent.
    bool m_getCollecting = false;
    ObexHeaders m_getHeaders;
    bool m_getSending = false;
    std::string m_getObject;
    size_t m_getOffset = 0;
    // A PUT in progress.
    bool m_putOpen = false;
    ObexHeaders m_putHeaders;
};

} // namespace sim
