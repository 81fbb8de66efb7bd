#pragma once
// The link to the phone (owned by the phone session): owns the channel while connected and brings a
// fresh line into a known AT state. Every phone service is an operation of this class; the channel
// itself is never handed out.
// One thread at a time uses the link (the session's worker runs one job at a time); IsConnected is
// read from any thread (the main frame's panes) and a transfer's progress sink is attached from the
// job's thread while the frame may disconnect, so the channel is swapped, and the sink attached,
// under a lock, and the state kept in an atomic.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/BluetoothSockets.h"
#include "host/SystemTime.h"
#include "host/Traffic.h"
#include "link/LinkError.h"
#include "link/PhoneChannel.h"
#include "link/PhoneFileEntry.h"

class CObexPacket;
class CPagedBuffer;
class CProgressSink;
struct LinkTestAccess;

// Transport types of Connect.
enum LinkTransport { kTransportSerial = 0, kTransportInfrared = 1 };

// Message storages: 0 phone memory ("ME"), 1 SIM card ("SM").
enum MessageStorage { kStoragePhone = 0, kStorageSim = 1 };

// The values of the AT*EBCA battery report: 27 in the newest form, 16 or 14 from other firmware.
// The ones the phone did not send stay empty.
constexpr size_t kBatteryDetailCount = 27;
struct BatteryDetails {
    std::array<uint32_t, kBatteryDetailCount> values{};
    size_t count = kBatteryDetailCount; // how many the phone sent
    uint32_t& operator[](size_t i) { return values[i]; }
    uint32_t operator[](size_t i) const { return values[i]; }
    bool Has(size_t i) const { return i < count; }
};

class CPhoneLink {
public:
    CPhoneLink() = default;
    CPhoneLink(const CPhoneLink&) = delete;
    CPhoneLink& operator=(const CPhoneLink&) = delete;
    virtual ~CPhoneLink();

    // Type 0: serial port COM<port> at the rate, with RTS/CTS flow control unless switched off;
    // type 1: infrared. Only while not connected.
    bool Connect(int type, int port, int baud, bool flowControl = true);
    // The same steps over a channel made elsewhere (a line to a phone that is already open).
    bool Connect(std::unique_ptr<CPhoneChannel> channel);
    // How a "bluetooth:" port reaches the phone from the next Connect on (the system's by default;
    // an empty member keeps the system's call).
    void UseBluetoothSockets(BluetoothSockets sockets);
    // The bytes this link's channels move, for the traffic indicator.
    CTrafficCounter& Traffic() { return m_traffic; }
    bool Disconnect();
    bool Probe();
    // An AT probe; true without one while an OBEX session is open (the phone takes no AT then).
    bool IsAlive();
    bool IsConnected() const { return m_connected.load(); }
    // Why the last operation of this thread failed: its last error with the phone's own report
    // (AT error code or OBEX response) of that operation. Call it right after the failure.
    LinkError LastError() const;

    // AT phone services (Battery.cpp, Signal.cpp, MessageStore.cpp, MessageSend.cpp, Clock.cpp, Identity.cpp).
    bool GetBatteryCharge(int& status, int& level);
    bool GetSignalQuality(int& rssi, int& ber);
    bool SelectMessageStorage(int storage);
    bool GetMessageStorageUse(int& used, int& total);
    bool GetServiceCentre(std::string& number);
    bool ListMessages(unsigned status);
    bool NextListedMessage(unsigned& index, unsigned& status, std::string& pdu);
    bool SendMessagePdu(const uint8_t* pdu, size_t count, long& reference);
    bool SendStoredMessage(unsigned index, long& reference);
    bool WriteMessagePdu(const uint8_t* pdu, size_t count, int status, long& index);
    bool DeleteMessage(unsigned index);
    // AT+CSDF? where the phone answers it; else AT*ESDF? / AT*ESTF? (date format 0-7, time
    // format), with two-digit years.
    bool GetDateFormat(int& mode, int& auxMode);
    // hasZone (when given) tells whether the phone's answer carried a time zone.
    bool GetClock(SystemTime& time, int& zone, bool* hasZone = nullptr);
    bool SetClock(const SystemTime& time, int yearFormat, int zone, bool withZone = true);
    bool GetImsi(std::string& text);
    bool GetModelCode(std::string& text);
    bool GetBatteryDetails(BatteryDetails& values);

    // Phone files over OBEX (PhoneFiles.cpp, PhoneFileTransfer.cpp). A user action opens its own
    // connection with OpenObex and closes it with CloseObex; everything between needs it open.
    // Opening again while a session of the same target is open joins it (nothing is sent) and the
    // matching close leaves it open, so that a job (CObexSession) connects once however many steps
    // of it open their own. Another target while a session is open is refused (kErrorBusy).
    bool OpenObex(int target);
    bool CloseObex();
    bool SetFolder(const std::string& path, bool create);
    // The parent of the folder the session stands in.
    bool UpFolder();
    // A PUT of a prepared request (headers of the caller's service, e.g. IrMC's application
    // parameters) with the body (null: none, a delete); response gets the phone's last answer packet.
    bool PutObject(CObexPacket& request, const uint8_t* data, uint32_t length, std::vector<uint8_t>& response);
    bool ListFolder(std::vector<CPhoneFileEntry>& entries);
    bool PutData(const std::string& name, const uint8_t* data, uint32_t length);
    bool PutFile(const std::string& localPath);
    bool DeletePhoneFile(const std::string& name);
    bool GetFile(const std::string& name, const std::string& localPath);
    bool GetToMemory(const std::string& name, CPagedBuffer& buffer, uint32_t& length);
    bool GetText(const std::string& name, std::string& text);
    // The value of "key:value" in lines of text (no phone exchange).
    static bool FindKeyValue(const std::string& text, const std::string& key, std::string& value);

    // Attaches a transfer's progress sink (byte counts, and cancel by answering 0) to the link for the
    // scope's life: every OBEX transfer meanwhile reports to it, also over a line opened again.
    class ProgressScope {
    public:
        ProgressScope(CPhoneLink& link, CProgressSink* sink);
        ~ProgressScope();
        ProgressScope(const ProgressScope&) = delete;
        ProgressScope& operator=(const ProgressScope&) = delete;

    private:
        CPhoneLink& m_link;
        CProgressSink* m_previous;
    };

private:
    friend struct LinkTestAccess; // tests look at the channel's state
    CPhoneChannel* Channel() const { return m_channel.get(); }
    void AttachSink(CProgressSink* sink);

    CTrafficCounter m_traffic; // outlives every channel that reports into it
    std::unique_ptr<CPhoneChannel> m_channel;
    BluetoothSockets m_bluetooth = SystemBluetoothSockets();
    std::mutex m_swap; // held while m_channel is replaced or the sink attached
    CProgressSink* m_sink = nullptr; // of the ProgressScope in force
    std::atomic<bool> m_connected{false};
    int m_obexDepth = 0; // opens of the open OBEX session not yet closed
    int m_obexTarget = 0;

    void SetChannel(std::unique_ptr<CPhoneChannel> channel);
    // Every failed operation leaves the thread's last error: the channel's own (time-out, refusal,
    // broken line), or one of these two.
    // The open channel, or null with kErrorInvalidHandle.
    CPhoneChannel* Line();
    // ok, or false with kErrorInvalidData (an answer, or a request, that does not read).
    static bool Parsed(bool ok);
};
