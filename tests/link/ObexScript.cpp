/*
 * Builds raw OBEX packets and headers for the scripted peer, and runs the fixture's connect
 * sequence. Open gives a ScriptedPhone one handler for AT lines and one for OBEX packets; the link
 * then connects over the other end of the stream pair and opens an OBEX session. CONNECT,
 * DISCONNECT and ABORT are answered here, and every other packet goes to the test's rule or a
 * default reply. Sent hides the CONNECT that every Open sends, so tests see only their own
 * requests.
 */
#include "ObexScript.h"

#include "link/ObexPacket.h"

// The length counts the 3-byte head and is written high byte first. For example, 5 bytes of rest
// give n = 8 and the head code, 0x00, 0x08.
std::string ObexBytes(uint8_t code, const std::string& rest)
{
    const size_t n = rest.size() + 3;
    std::string p{static_cast<char>(code), static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)};
    return p + rest;
}

// A header uses the same 3-byte layout as a packet, with the id in place of the code. Any
// terminator a text value needs must already be in value.
std::string ObexHeader(uint8_t id, const std::string& value)
{
    const size_t n = value.size() + 3;
    return std::string{static_cast<char>(id), static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)} + value;
}

// Five bytes: the Length header id, then total as 32 bits, high byte first. For example, 5 gives
// 00 00 00 05 after the id.
std::string ObexLengthHeader(uint32_t total)
{
    return std::string{static_cast<char>(kHeaderLength), static_cast<char>(total >> 24),
                       static_cast<char>(total >> 16), static_cast<char>(total >> 8), static_cast<char>(total)};
}

void ObexScriptTest::Open(int target)
{
    StreamPair pair;
    phone = std::make_unique<ScriptedPhone>(
        pair.phone,
        [](const std::string& line) {
            // The enterObex flag switches the scripted phone to answering packets after it sends
            // CONNECT.
            if (line == "AT*EOBEX\r") {
                ScriptReply r("\r\nCONNECT\r\n");
                r.enterObex = true;
                return r;
            }
            // AT+CSQ gets a fixed answer of its own; any other AT line gets a plain OK.
            if (line == "AT+CSQ\r") return AtAnswer("+CSQ: 19,99");
            return AtOk();
        },
        [this](const std::string& packet) {
            const auto op = static_cast<uint8_t>(packet[0]);
            if (op == kObexConnect) {
                // The CONNECT answer carries 0x10, 0x00, then maxPacket high byte first. The link
                // derives its chunk size from this value.
                std::string fields{0x10, 0x00, static_cast<char>(maxPacket >> 8), static_cast<char>(maxPacket & 0xFF)};
                if (connectionId)
                    fields += std::string{static_cast<char>(kHeaderConnectionId), static_cast<char>(connectionId >> 24),
                                          static_cast<char>(connectionId >> 16), static_cast<char>(connectionId >> 8),
                                          static_cast<char>(connectionId)};
                return ScriptReply(ObexBytes(kObexSuccess, fields));
            }
            if (op == kObexDisconnect) {
                // The leaveObex flag returns the scripted phone to AT lines once the DISCONNECT
                // answer is sent.
                ScriptReply r(ObexBytes(kObexSuccess));
                r.leaveObex = true;
                return r;
            }
            if (op == kObexAbort) return ScriptReply(ObexBytes(kObexSuccess));
            if (rule) return ScriptReply(rule(packet));
            // A final PUT or any other request gets success here. Only a non-final PUT is told to
            // continue, so a multi-packet PUT is asked for more until its final packet.
            return ScriptReply(ObexBytes(op == kObexPut ? kObexContinue : kObexSuccess));
        });
    // These are fatal gtest assertions inside a helper, so on failure they return from Open only.
    // The calling test goes on unless it checks for the failure.
    ASSERT_TRUE(link.Connect(std::make_unique<CSerialPort>(pair.pc)));
    ASSERT_TRUE(link.OpenObex(target));
}

std::vector<std::string> ObexScriptTest::Sent() const
{
    auto packets = phone->ObexPackets();
    // Index 0 is the CONNECT that Open always causes, so it is dropped. A list that is already
    // empty stays empty.
    if (!packets.empty()) packets.erase(packets.begin());
    return packets;
}
