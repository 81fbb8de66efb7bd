#pragma once
// What the phone received, request by request, so that tests of the PC side can check its bytes.
#include <string>
#include <vector>

namespace sim {

struct ReceivedRequest {
    enum class Kind { At, AtBody, Obex } kind = Kind::At;
    std::string bytes;   // the command line with its CR, the message body up to Ctrl-Z, or the packet
    std::string summary; // "AT+CBC", "PDU 0011...", "OBEX GET telecom/pb/info.log"
};

class RequestLog {
public:
    void Add(ReceivedRequest::Kind kind, std::string bytes, std::string summary);
    const std::vector<ReceivedRequest>& Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }

private:
    std::vector<ReceivedRequest> m_entries;
};

} // namespace sim
