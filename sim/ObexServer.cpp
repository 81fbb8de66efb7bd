/*
 * Answers OBEX on the phone's line. Feed collects bytes, cuts them into packets by their length
 * field and passes each to Handle, which parses and logs it, enforces the Connection-ID and
 * dispatches to Connect, Get, Put or SetPath, pushing one reply per packet into out. Connect picks
 * the target that decides which service Get and Put reach. GET and PUT may span several packets,
 * kept in the m_get and m_put members with headers merged across packets, and large objects go out
 * in parts sized by ReplyLimit. Reset, called by Connect and by DISCONNECT, clears that state.
 */
#include "sim/ObexServer.h"

#include <algorithm>

namespace sim {
namespace {

// Compared byte for byte with a CONNECT's Target header; a match selects the folder-browsing
// service.
const std::string kBrowseTarget("\xF9\xEC\x7B\xC4\x95\x3C\x11\xD2\x98\x4E\x52\x54\x00\xDC\x9E\x09", 16);
const std::string kIrmcTarget = "IRMC-SYNC";

const char* OpName(uint8_t op)
{
    switch (op) {
    case obex::kConnect: return "CONNECT";
    case obex::kDisconnect: return "DISCONNECT";
    case obex::kPut: return "PUT";
    case obex::kPutFinal: return "PUT-FINAL";
    case obex::kGet: return "GET";
    case obex::kGetFinal: return "GET-FINAL";
    case obex::kSetPath: return "SETPATH";
    case obex::kAbort: return "ABORT";
    default: return "UNKNOWN";
    }
}

// The low seven bits hold the operation and the top bit marks a final packet: 0x83 is GET with the
// final bit, while 0x41 ('A' of an AT command) is no request.
bool IsRequestOpcode(uint8_t op) { return op == obex::kAbort || (op & 0x7F) <= 0x07; }

// Later packets of one operation replace Name, Type, Length and Time, while Body and application
// parameters are appended; Target and Connection-ID are not carried over.
void Merge(ObexHeaders& into, const ObexHeaders& from)
{
    if (from.hasName) into.hasName = true, into.name = from.name;
    if (from.hasType) into.hasType = true, into.type = from.type;
    if (from.hasLength) into.hasLength = true, into.length = from.length;
    if (!from.time.empty()) into.time = from.time;
    into.appParams += from.appParams;
    if (from.hasBody) into.hasBody = true;
    into.endOfBody = into.endOfBody || from.endOfBody;
    into.body += from.body;
}

} // namespace

ObexServer::ObexServer(PhoneState& state, const PhoneOptions& options, RequestHook hook)
    : m_state(state), m_options(options), m_hook(std::move(hook))
{
}

bool ObexServer::TakeDisconnect()
{
    const bool d = m_disconnected;
    m_disconnected = false;
    return d;
}

void ObexServer::Reset()
{
    m_buffer.clear();
    m_target = Target::None;
    m_folder.clear();
    m_disconnected = false;
    m_getCollecting = m_getSending = m_putOpen = false;
    m_getObject.clear();
}

size_t ObexServer::ReplyLimit() const
{
    // A peer maximum of 0x2000, an own maximum of 0x0400 and an obexMaxReply of 500 give 500; the
    // result never falls below 255.
    size_t limit = std::min<size_t>(m_peerMax, m_options.obexMaxPacket);
    if (m_options.obexMaxReply) limit = std::min<size_t>(limit, m_options.obexMaxReply);
    return std::max<size_t>(255, limit);
}

void ObexServer::Feed(const char* data, size_t size, std::vector<std::string>& out)
{
    m_buffer.append(data, size);
    // A byte that begins no request (an AT command sent to a phone still in OBEX mode) is dropped
    // with what came with it, so that the client's next packet is read from its start.
    if (!m_buffer.empty() && !IsRequestOpcode(static_cast<uint8_t>(m_buffer[0]))) {
        m_hook(ReceivedRequest::Kind::Obex, m_buffer, "OBEX garbage");
        m_buffer.clear();
        return;
    }
    // Three bytes, the opcode and the length, are needed before a packet's size is known.
    while (m_buffer.size() >= 3) {
        const size_t length = static_cast<uint8_t>(m_buffer[1]) << 8 | static_cast<uint8_t>(m_buffer[2]);
        if (length < 3) {
            // No packet can be that short: answer "bad request" and forget what came.
            m_hook(ReceivedRequest::Kind::Obex, m_buffer, "OBEX malformed");
            m_buffer.clear();
            out.push_back(ObexPacketBytes(obex::kBadRequest, {}));
            return;
        }
        // A packet that is not yet complete stays buffered for the next Feed.
        if (m_buffer.size() < length) return;
        const std::string packet = m_buffer.substr(0, length);
        m_buffer.erase(0, length);
        Handle(packet, out);
        if (m_disconnected) {
            m_buffer.clear(); // what follows a DISCONNECT belongs to the AT side
            return;
        }
    }
}

std::string ObexServer::Summary(const ObexRequest& req) const
{
    std::string s = std::string("OBEX ") + OpName(req.opcode);
    if (req.headers.hasName) s += " " + req.headers.name;
    if (req.headers.hasType) s += " type=" + req.headers.type;
    return s;
}

void ObexServer::Handle(const std::string& packet, std::vector<std::string>& out)
{
    ObexRequest req;
    // A packet longer than the phone announced it takes is refused, as a real phone's buffer would.
    const bool tooLong = static_cast<uint8_t>(packet[0]) != obex::kConnect && packet.size() > m_options.obexMaxPacket;
    if (tooLong || !ParseObexRequest(packet, req)) {
        m_hook(ReceivedRequest::Kind::Obex, packet, "OBEX malformed");
        // A malformed packet also ends any GET or PUT in progress.
        m_getCollecting = m_getSending = m_putOpen = false;
        out.push_back(ObexPacketBytes(obex::kBadRequest, {}));
        return;
    }
    m_hook(ReceivedRequest::Kind::Obex, packet, Summary(req));
    // A strict phone takes no request of a targeted connection that leaves its Connection-ID out;
    // the bare packets that carry an operation on need none.
    const bool continues = (req.opcode == obex::kGet || req.opcode == obex::kGetFinal)
                               ? m_getSending || m_getCollecting
                               : (req.opcode == obex::kPut || req.opcode == obex::kPutFinal) && m_putOpen;
    // Only the Browse and Irmc targets hand out a Connection-ID; the default server needs none.
    const bool targeted = m_target == Target::Browse || m_target == Target::Irmc;
    if (m_options.strictConnectionId && targeted && !continues && req.opcode != obex::kConnect &&
        req.opcode != obex::kDisconnect && req.opcode != obex::kAbort &&
        (!req.headers.hasConnectionId || req.headers.connectionId != m_connectionId)) {
        out.push_back(ObexPacketBytes(obex::kForbidden, {}));
        return;
    }
    std::string reply;
    switch (req.opcode) {
    case obex::kConnect: reply = Connect(req); break;
    case obex::kDisconnect:
        Reset();
        m_disconnected = true;
        reply = ObexPacketBytes(obex::kSuccess, {});
        break;
    case obex::kAbort:
        m_getCollecting = m_getSending = m_putOpen = false;
        m_getObject.clear();
        reply = ObexPacketBytes(obex::kSuccess, {});
        break;
    case obex::kGet:
    case obex::kGetFinal: reply = Get(req); break;
    case obex::kPut:
    case obex::kPutFinal: reply = Put(req); break;
    case obex::kSetPath: reply = SetPath(req); break;
    default: reply = ObexPacketBytes(obex::kNotImplemented, {}); break;
    }
    out.push_back(reply);
}

std::string ObexServer::Connect(const ObexRequest& req)
{
    // Reset drops any earlier session, so a second CONNECT starts at the root with nothing
    // pending.
    Reset();
    // The client's maximum is raised to at least 255; it bounds reply parts through ReplyLimit.
    m_peerMax = std::max<uint16_t>(req.maxPacket, 255);
    // example (folder browsing, max 0x0400): A0 00 1F 10 00 04 00 CB 00 00 00 01 4A 00 13 F9 EC ... 09
    const uint16_t max = m_options.obexMaxPacket;
    // Version 0x10, flags 0, then the phone's own maximum, big-endian.
    const std::string fields{0x10, 0x00, static_cast<char>(max >> 8), static_cast<char>(max & 0xFF)};
    std::string headers;
    if (!req.headers.hasTarget) {
        m_target = Target::Default;
    } else if (req.headers.target == kBrowseTarget || req.headers.target == kIrmcTarget) {
        m_target = req.headers.target == kBrowseTarget ? Target::Browse : Target::Irmc;
        // The counter grows with every targeted CONNECT over the server's life and Reset leaves it
        // alone, so the first value is 1.
        ++m_connectionId;
        headers = ObexU32Header(obex::kConnectionId, m_connectionId) + ObexBytesHeader(obex::kWho, req.headers.target);
    } else {
        // An unknown target is refused, and m_target stays None from Reset, so later GET and PUT
        // requests are forbidden.
        return ObexPacketBytes(obex::kUnavailable, fields);
    }
    return ObexPacketBytes(obex::kSuccess, fields + headers);
}

std::string ObexServer::Get(const ObexRequest& req)
{
    if (m_target == Target::None) return ObexPacketBytes(obex::kForbidden, {});
    // A bare GET asks for the next part of the object on its way; one with a name or type starts anew.
    if (m_getSending && !req.headers.hasName && !req.headers.hasType) return NextGetPart();
    m_getSending = false;
    // Headers start afresh unless an earlier non-final GET is still adding to them.
    if (!m_getCollecting) m_getHeaders = ObexHeaders{};
    Merge(m_getHeaders, req.headers);
    if (req.opcode == obex::kGet) { // more request headers follow
        m_getCollecting = true;
        return ObexPacketBytes(obex::kContinue, {});
    }
    m_getCollecting = false;
    ObexContext ctx{m_state, m_options, m_target == Target::Irmc};
    std::string object;
    // The default server and IRMC-SYNC share IrmcGet; ctx.irmcTarget tells them apart.
    const uint8_t code = m_target == Target::Browse ? BrowseGet(ctx, m_folder, m_getHeaders, object)
                                                    : IrmcGet(ctx, m_getHeaders, object);
    // On failure no object is kept, and m_getSending stays false.
    if (code != obex::kSuccess) return ObexPacketBytes(code, {});
    m_getObject = std::move(object);
    m_getOffset = 0;
    m_getSending = true;
    return NextGetPart();
}

std::string ObexServer::NextGetPart()
{
    // The first part says how long the whole object is.
    std::string headers;
    if (m_getOffset == 0) headers = ObexU32Header(obex::kLength, static_cast<uint32_t>(m_getObject.size()));
    if (m_getOffset == 0 && m_options.unknownResponseHeaders) {
        // One header of each length class that no client knows (user-defined identifiers 0x30-0x3F):
        // text, bytes, one byte and four bytes.
        headers += ObexBytesHeader(0x30, std::string("\0x\0\0", 4)) + ObexBytesHeader(0x70, "abc") +
                   std::string{static_cast<char>(0xB0), 0x01} + ObexU32Header(0xF0, 0x01020304);
    }
    // Room for body bytes is the limit less the packet's three-byte prefix, the other headers and
    // the body header's own three bytes. With a limit of 1024 and a 2000-byte object, the first
    // part carries the 5-byte Length header and 1013 bytes under Continue; the second part has
    // room for 1018, takes the last 987 bytes as End-of-Body and answers Success.
    const size_t room = ReplyLimit() - 3 - headers.size() - 3;
    const size_t n = std::min(room, m_getObject.size() - m_getOffset);
    // An empty object is last at once: one Success with an empty End-of-Body.
    const bool last = m_getOffset + n == m_getObject.size();
    headers += ObexBytesHeader(last ? obex::kEndOfBody : obex::kBody, m_getObject.substr(m_getOffset, n));
    m_getOffset += n;
    if (last) {
        m_getSending = false;
        m_getObject.clear();
    }
    return ObexPacketBytes(last ? obex::kSuccess : obex::kContinue, headers);
}

std::string ObexServer::Put(const ObexRequest& req)
{
    if (m_target == Target::None) return ObexPacketBytes(obex::kForbidden, {});
    // Starting a PUT ends any GET.
    m_getCollecting = m_getSending = false;
    if (!m_putOpen) m_putHeaders = ObexHeaders{};
    Merge(m_putHeaders, req.headers);
    // The body gathered so far is checked after every packet, so an oversized PUT is stopped
    // before its final packet arrives.
    if (m_putHeaders.body.size() > kMaxObject) {
        m_putOpen = false;
        m_putHeaders = ObexHeaders{};
        return ObexPacketBytes(obex::kTooLarge, {});
    }
    if (req.opcode == obex::kPut) {
        m_putOpen = true;
        return ObexPacketBytes(obex::kContinue, {});
    }
    m_putOpen = false;
    ObexContext ctx{m_state, m_options, m_target == Target::Irmc};
    std::string headers;
    const uint8_t code = m_target == Target::Browse ? BrowsePut(ctx, m_folder, m_putHeaders)
                                                    : IrmcPut(ctx, m_putHeaders, headers);
    m_putHeaders = ObexHeaders{};
    // Response headers from IrmcPut go out only with Success.
    return ObexPacketBytes(code, code == obex::kSuccess ? headers : std::string());
}

std::string ObexServer::SetPath(const ObexRequest& req)
{
    // Only the folder-browsing target has folders; BrowseSetPath may change m_folder through its
    // reference.
    if (m_target != Target::Browse) return ObexPacketBytes(obex::kForbidden, {});
    ObexContext ctx{m_state, m_options, m_target == Target::Irmc};
    return ObexPacketBytes(BrowseSetPath(ctx, m_folder, req.setPathFlags, req.headers), {});
}

} // namespace sim
