#pragma once
// The connection to the phone: the byte streams, the one response buffer and the timing rules.
// A transport (serial port, infrared sockets) only decides how bytes move; the AT and OBEX
// exchanges are written once on top of the stream operations.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "link/ObexResponseWalk.h"
#include "link/PhoneError.h"

class CProgressSink;
class CTrafficCounter;
class CObexPacket;
class CPagedBuffer;

// Every AT response and every OBEX response packet must fit here (AT text with its closing NUL).
constexpr size_t kResponseBufferSize = 51200;
// Except the message listing (AT+CMGL): a full phone memory of long messages passes the buffer
// above, so the buffer grows for it, up to this bound. Several hundred messages of about 340
// bytes each take a fraction of it; a phone that never stops sending is cut off here.
constexpr size_t kListingBufferLimit = size_t(4) << 20;

// The slowest line served: infrared at 9,600 baud or an old cable (960 bytes a second), and a
// Bluetooth link that pauses a second before it answers.
constexpr int kSlowestLineRate = 960;
constexpr int kLineTurnaround = 1000;

// Time-outs, in milliseconds. Each bounds one silence of the line, never a whole answer: an answer
// that keeps trickling in is waited for however long it is. The shortest ones still allow the
// turnaround and the few bytes of their answers on the slowest line.
constexpr int kProbeTimeout = kLineTurnaround + 500;
constexpr int kAtTimeout = 5000;
constexpr int kAtLongTimeout = 30000;     // message body of AT+CMGS, and AT+CMSS
constexpr int kObexShortTimeout = 2 * kLineTurnaround + 500; // CONNECT, DISCONNECT, ABORT
// An unsolicited line a command switched on (the battery report of AT*EBCA=1) comes within this.
constexpr int kUnsolicitedTimeout = 2 * kLineTurnaround + 500;
// After CONNECT to AT*EOBEX the phone drops what it receives for a moment (about half a second on
// a T610; the peer tools allow one or two seconds). The OBEX CONNECT is sent at once and again
// every resend interval for up to kObexSwitchPause, then waited for as any CONNECT is. The
// interval is twice the measured AT round trip plus a margin, at least kObexResendMinimum, so
// that a line slow to answer gets no second copy it would answer twice.
constexpr int kObexSwitchPause = 2000;
constexpr int kObexResendMinimum = 100;
constexpr int kObexResendMargin = 50;
constexpr int kObexTimeout = 120000;      // every other OBEX request
// While a transfer waits for the phone's answer, the progress sink is asked this often whether
// to stop: a phone that fell silent is cancelled at once, not after the time-out.
constexpr int kCancelPollInterval = 200;

// The smallest packet every OBEX peer must take.
constexpr uint32_t kObexMinimumPacket = 255;

// Targets of an OBEX connection.
enum ObexTarget { kObexDefault = 0, kObexFolderBrowsing = 1, kObexIrmcSync = 2 };

// Where ObexGet writes and ObexPut reads when no memory is given: an open binary file.
using ObexFile = std::FILE;

class CPhoneChannel {
public:
    CPhoneChannel();
    CPhoneChannel(const CPhoneChannel&) = delete;
    CPhoneChannel& operator=(const CPhoneChannel&) = delete;

    virtual ~CPhoneChannel();
    virtual bool EnterObex(int target);
    virtual bool LeaveObex();
    // A phone left in OBEX mode (a transfer cut off, a program killed) answers no AT command: the
    // line is brought back to AT mode; true when the phone answers AT again. A transport whose
    // AT stream never carries OBEX has nothing to release.
    virtual bool ReleaseObexMode() { return false; }
    virtual bool ReadStream(int fd, void* buffer, size_t size, int timeoutMs, bool waitAll,
                            size_t& count);
    virtual bool WriteStream(int fd, const void* data, size_t length);
    virtual bool ReadObex(void* buffer, size_t size, int timeoutMs, bool waitAll, size_t& count) = 0;
    virtual bool WriteObex(const void* data, size_t length) = 0;

    bool IsOpen() const { return m_at >= 0; }

    // AT exchange (AtExchange.cpp). The answer may take up to limit bytes (with its closing NUL);
    // a longer one fails with kErrorInsufficientBuffer.
    bool SendAt(const char* command, const char* expected, int timeoutMs, size_t limit = kResponseBufferSize);
    bool SendAtFormat(const char* format, const char* expected, ...) __attribute__((format(printf, 2, 4)));
    bool NextResponseLine(const char* prefix, std::string& out);
    bool QueryAtLine(const char* command, std::string& out);
    // After the last AT answer, an unsolicited line with the prefix (its text after the prefix,
    // trimmed, in out); other lines are passed over. False on silence for timeoutMs.
    bool AwaitUnsolicitedLine(const char* prefix, int timeoutMs, std::string& out);
    // Brings an AT line to a known state when an "OK" nobody asked for may be on its way (the
    // phone's own, on its way back from OBEX): "AT+CSQ" is asked and its answer read up to the OK
    // after its "+CSQ:" line, so that an earlier OK is not taken for any later command's answer.
    bool ResyncAt(int timeoutMs = kAtTimeout);
    // Whether the phone answers AT: "AT" and its OK. While the line is unsettled (see below) the
    // resync's question instead, which tells the same and settles the line in the same exchange.
    bool ProbeAt(int timeoutMs);
    // The text of the last AT response (valid until the next request).
    std::string ResponseText() const { return std::string(m_response.data(), m_fill); }
    // The phone's error report of the last AT request (kind kNone when it was not refused).
    const PhoneError& LastPhoneError() const { return m_phoneError; }
    // The response code of the last OBEX request the phone refused (0xC4 ...), 0 when it did not.
    uint8_t LastObexRefusal() const { return m_obexRefusal; }

    // The OBEX CONNECT right after a switch of mode: sent again every resendMs while the phone
    // may still be deaf (ObexExchange.cpp).
    bool ObexConnectAfterSwitch(int target, int resendMs);

    // OBEX exchange (ObexExchange.cpp, ObexGet.cpp, ObexPut.cpp). ObexGet writes to memory (at
    // most memorySize bytes; more fails the transfer) or, when memory is null, to the file.
    // A cancellable request asks the progress sink while it waits for the answer; a stop aborts
    // the object and fails with kErrorCancelled.
    bool ObexRequest(const CObexPacket& packet, size_t& responseLength, int timeoutMs, bool cancellable = false);
    bool ObexConnect(int target, int timeoutMs = kObexShortTimeout);
    bool ObexDisconnect();
    bool ObexAbort();
    bool ObexSetPath(const char* name, bool create);
    // SETPATH one level up: 85 00 05 03 00.
    bool ObexSetPathUp();
    // The folder the OBEX session stands in, as names from the root: the root once CONNECT was
    // answered, then followed through every SETPATH. Unknown (false) without a session or after a
    // SETPATH that failed, whose effect on the phone cannot be told.
    bool ObexFolder(std::vector<std::string>& names) const
    {
        if (m_folderKnown) names = m_folder;
        return m_folderKnown;
    }
    bool ObexGet(const CObexPacket& request, uint8_t* memory, size_t memorySize, uint32_t& received,
                 ObexFile* file);
    bool ObexGetToMemory(const CObexPacket& request, CPagedBuffer& buffer, uint32_t& received);
    bool ObexPut(CObexPacket& request, const uint8_t* data, uint32_t length, ObexFile* file);
    const uint8_t* ObexResponse() const { return reinterpret_cast<const uint8_t*>(m_response.data()); }

    uint32_t ChunkSize() const { return m_chunkSize; }
    // The Connection-ID the phone gave the connection (a CONNECT with a Target); every later
    // request of the connection carries it.
    bool HasConnectionId() const { return m_hasConnectionId; }
    uint32_t ConnectionId() const { return m_connectionId; }
    // The largest packet the peer takes, as its CONNECT response announced.
    uint32_t PeerMaxPacket() const { return m_peerMax; }
    void SetProgressSink(CProgressSink* sink) { m_sink = sink; }
    CProgressSink* ProgressSink() const { return m_sink; }
    // Where the bytes read and written are counted for the traffic indicator (none: not counted).
    void SetTrafficCounter(CTrafficCounter* counter) { m_traffic = counter; }

protected:
    // The AT stream (and the OBEX stream of a single-stream transport); -1 when not open.
    int m_at = -1;
    // Writes on a serial line are bounded (2 ms a byte plus 100 ms), as the port's write time-outs are.
    bool m_boundedWrites = false;
    // The phone has just come back from OBEX on this line and may still say an OK nobody asked
    // for. The line is settled when it is next used, not at once: a job that ends with its OBEX
    // session sends nothing more, and the next job's first question (its probe, or its first
    // command after the resync) does the settling.
    bool m_atUnsettled = false;

private:
    std::vector<char> m_response; // kResponseBufferSize bytes; more while a long AT answer needs it
    size_t m_fill = 0;            // AT text length in m_response
    size_t m_cursor = 0;          // NextResponseLine's position
    uint32_t m_chunkSize = 0;
    uint32_t m_peerMax = 0;
    bool m_hasConnectionId = false;
    uint32_t m_connectionId = 0;
    std::vector<std::string> m_folder;
    bool m_folderKnown = false;
    CProgressSink* m_sink = nullptr;
    CTrafficCounter* m_traffic = nullptr;
    uint32_t m_progressDone = 0;  // what GoOn last reported, repeated while a transfer waits
    uint32_t m_progressTotal = 0;
    PhoneError m_phoneError;
    uint8_t m_obexRefusal = 0;

    void RefusedBy(std::string_view answer, const char* command);
    void CountTraffic(bool received, size_t bytes);
    // A complete OBEX response of success; else false with kErrorPhoneRefused.
    bool Succeeded(size_t responseLength);

    // Throws away what the line holds before a new AT command: a late answer to an earlier,
    // timed-out command must not pass for the new one's.
    void DiscardPending();
    // The same for the OBEX stream: a second answer to a request sent twice (a CONNECT repeated
    // while the phone was still deaf) must not pass for the next request's.
    void DiscardPendingObex();
    bool ObexGetInto(const CObexPacket& request, const ObexDataSink& sink, uint32_t& received);
    // Asks the progress sink whether to go on; on a cancel sends ABORT (unless nothing was sent
    // yet) and leaves last error 1223.
    bool GoOn(uint32_t done, uint32_t total, bool abort);
    // Reads the first `size` bytes of a response: the time-out bounds the silence; a cancellable
    // wait asks the progress sink every kCancelPollInterval.
    bool ReadResponseHead(size_t size, int timeoutMs, bool cancellable);
};
