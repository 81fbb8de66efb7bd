// The exchanges of a whole backup of the virtual phone's default seed, counted on the line, and its
// time against the line's limit.
//
// The phone sits behind a relay at the line rate (115,200 baud, 8N1) and waits 10 ms before each
// answer. The relay counts an exchange each time the phone answers after the PC spoke, and sorts
// them by what the PC sent: the AT command, or the OBEX request's opcode. Printed: the counts, the
// bytes each way, the backup's time, and that time against two bounds: the bytes at the line rate
// plus one turnaround for each exchange made and the phone's pause after each switch to OBEX, and
// the same with only the exchanges and pauses a backup cannot avoid (one session for the IrMC
// stores, one for the folders). Then where the rest went: the PC's time between an answer and its
// next request, and the phone's beyond its turnaround.
//
//   bench_backup_exchanges [-v: each exchange as it happens] [baud=115200] [turnaround ms=10]
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "BenchHost.h"
#include "PeerPairing.h"
#include "ThrottledLine.h"
#include "backup/Backup.h"
#include "filemanager/TransferQuestions.h"
#include "link/PhoneSession.h"
#include "link/PhoneLink.h"
#include "link/SerialPort.h"
#include "sim/VirtualPhone.h"

namespace {

using namespace bench;

// What a request was: "AT+CPBR", "AT*EOBEX", "OBEX GET" ...
std::string KindOf(const std::string& request)
{
    if (request.size() >= 2 && (request[0] == 'A' || request[0] == 'a') && (request[1] == 'T' || request[1] == 't')) {
        const size_t end = request.find_first_of("=?\r\n");
        return request.substr(0, end == std::string::npos ? request.size() : end);
    }
    switch (static_cast<uint8_t>(request[0])) {
    case 0x80: return "OBEX CONNECT";
    case 0x81: return "OBEX DISCONNECT";
    case 0x02:
    case 0x82: return "OBEX PUT";
    case 0x03:
    case 0x83: return "OBEX GET";
    case 0x85: return "OBEX SETPATH";
    case 0xFF: return "OBEX ABORT";
    default: return "other";
    }
}

// For the trace: the Name (or else the Type) an OBEX request carries, and a SETPATH's flags: "GET
// sunset.jpg", "SETPATH up", "SETPATH Pictures". Whatever does not fit the captured head is left out.
std::string DetailOf(const std::string& request)
{
    if (request.size() < 3 || (request[0] == 'A' || request[0] == 'a')) return "";
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(request[i]); };
    size_t at = 3;
    std::string flags;
    switch (byte(0)) {
    case 0x03:
    case 0x83: break;
    case 0x85:
        if (request.size() < 5) return "";
        flags = (byte(3) & 1) ? "up" : "";
        at = 5;
        break;
    default: return "";
    }
    std::string name, type;
    while (at + 1 < request.size()) {
        const uint8_t id = byte(at);
        size_t length = 0;
        if ((id >> 6) == 2) length = 2;
        else if ((id >> 6) == 3) length = 5;
        else if (at + 3 <= request.size()) length = static_cast<size_t>(byte(at + 1)) << 8 | byte(at + 2);
        if (length < 2 || at + length > request.size()) break;
        if (id == 0x01) { // Name: UTF-16BE with its NUL, shown as UTF-8
            for (size_t i = at + 3; i + 1 < at + length; i += 2) {
                const unsigned c = static_cast<unsigned>(byte(i)) << 8 | byte(i + 1);
                if (c == 0) break;
                if (c < 0x80) name += static_cast<char>(c);
                else if (c < 0x800) name += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
                else
                    name += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                             static_cast<char>(0x80 | (c & 0x3F))};
            }
        } else if (id == 0x42) {
            type.assign(request, at + 3, length - 3);
            while (!type.empty() && type.back() == '\0') type.pop_back();
        }
        at += length;
    }
    std::string detail = flags;
    const std::string what = !name.empty() ? name : type;
    if (!what.empty()) detail += (detail.empty() ? "" : " ") + what;
    if (detail.empty() && byte(0) == 0x85) detail = "root";
    return detail;
}

// Follows the line's turns: a request begins when the PC speaks after the phone did; the phone's
// answer to it makes the exchange.
class ExchangeCounter {
public:
    explicit ExchangeCounter(double lineRate, double turnaround) : m_rate(lineRate), m_turnaround(turnaround) {}

    void Tap(bool towardsPhone, const char* bytes, size_t n)
    {
        std::lock_guard lock(m_mutex);
        (towardsPhone ? m_up : m_down) += n;
        // When the last byte of each direction is through the line (as the relay delivers it).
        const double now = Seconds(m_start);
        double& free = towardsPhone ? m_upFree : m_downFree;
        free = std::max(now, free) + static_cast<double>(n) / m_rate;
        if (towardsPhone) {
            // The PC's own time: from the last answer through the line to the next request.
            if (!m_asking && m_answered) {
                m_lastPc = std::max(0.0, now - m_downFree);
                m_pcTime += m_lastPc;
            }
            if (!m_asking) m_request.clear();
            m_asking = true;
            if (m_request.size() < kHead) m_request.append(bytes, std::min(n, kHead - m_request.size()));
        } else if (m_asking) {
            // The phone's own time beyond its turnaround: from the request through the line to
            // the first byte of its answer.
            const double phone = std::max(0.0, now - m_upFree - m_turnaround);
            m_phoneTime += phone;
            m_answered = true;
            m_asking = false;
            ++m_kinds[KindOf(m_request)];
            ++m_total;
            if (trace)
                std::printf("%8.3f s  %-32s PC %5.1f ms, phone %5.1f ms\n", Seconds(m_start),
                            (KindOf(m_request) + " " + DetailOf(m_request)).c_str(), 1000 * m_lastPc, 1000 * phone);
            m_lastPc = 0;
        }
    }
    bool trace = false;
    double Elapsed() const { return Seconds(m_start); }
    size_t total, up, down;
    double pcTime, phoneTime;
    std::map<std::string, size_t> kinds;
    void Take()
    {
        std::lock_guard lock(m_mutex);
        total = m_total;
        up = m_up;
        down = m_down;
        kinds = m_kinds;
        pcTime = m_pcTime;
        phoneTime = m_phoneTime;
    }

private:
    static constexpr size_t kHead = 160; // of each request, enough for its opcode and first names
    std::mutex m_mutex;
    Clock::time_point m_start = Clock::now();
    bool m_asking = false;
    std::string m_request;
    size_t m_up = 0, m_down = 0, m_total = 0;
    std::map<std::string, size_t> m_kinds;
    double m_rate, m_turnaround;
    double m_upFree = 0, m_downFree = 0;
    bool m_answered = false;
    double m_pcTime = 0, m_phoneTime = 0;
    double m_lastPc = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const bool trace = argc > 1 && std::string(argv[1]) == "-v";
    if (trace) --argc, ++argv;
    const int baud = argc > 1 ? std::atoi(argv[1]) : 115200;
    const auto turnaround = static_cast<uint32_t>(argc > 2 ? std::atoi(argv[2]) : 10);
    const double lineRate = baud / 10.0;
    BenchHost host;
    SetHost(&host);

    char stateName[] = "/tmp/calyxa-bench-backup-XXXXXX";
    const std::string work = mkdtemp(stateName);
    sim::PhoneOptions options;
    options.latencyMs = turnaround;
    sim::VirtualPhone phone(work + "/state", options, sim::Seed::Default);

    ExchangeCounter counter(lineRate, turnaround / 1000.0);
    double seconds = 0;
    BackupResult result;
    CPhoneSession session;
    {
        ThrottledLine line(phone.OpenInProcess(), lineRate,
                           [&](bool up, const char* b, size_t n) { counter.Tap(up, b, n); });
        if (!session.Link().Connect(std::make_unique<CSerialPort>(line.SlavePath(), baud))) {
            std::printf("the link did not connect\n");
            return 1;
        }
        counter.Take();
        const size_t connectExchanges = counter.total;
        const double connectPc = counter.pcTime, connectPhone = counter.phoneTime;
        const auto connectKinds = counter.kinds;
        counter.trace = trace;
        const auto start = Clock::now();
        if (trace) std::printf("%8.3f s  the backup begins\n", counter.Elapsed());
        result = MakeBackup(session, work + "/backups", nullptr, HostQuestions());
        seconds = Seconds(start);
        if (trace) std::printf("%8.3f s  the backup ends\n", counter.Elapsed());
        session.Disconnect();
        counter.Take();
        std::printf("connecting the link took %zu exchanges (not counted below)\n", connectExchanges);
        counter.total -= connectExchanges;
        counter.pcTime -= connectPc;
        counter.phoneTime -= connectPhone;
        for (const auto& [kind, n] : connectKinds) counter.kinds[kind] -= n;
    }
    if (result.error != BackupError::None) {
        std::printf("the backup failed: %s\n", result.failed.c_str());
        return 1;
    }
    std::printf("backup of the default seed: %zu messages, %zu contacts, %zu events, %zu tasks, %zu files\n",
                result.counts.messages, result.counts.contacts, result.counts.events, result.counts.tasks,
                result.counts.files);
    for (const auto& [kind, n] : counter.kinds)
        if (n) std::printf("  %-18s %4zu\n", kind.c_str(), n);
    const size_t sessions = counter.kinds["OBEX CONNECT"];
    // Two sessions a backup cannot do without: the IrMC stores and the folders (a T610 serves one
    // target a connection). Each further one costs its switch, CONNECT and DISCONNECT.
    const size_t avoidable = sessions > 2 ? 3 * (sessions - 2) : 0;
    const double wire = static_cast<double>(counter.up + counter.down) / lineRate;
    // After each switch to OBEX the phone is deaf for a while (a real phone's pause): part of
    // each session's cost.
    const double pause = (turnaround + options.obexPauseMs) / 1000.0;
    const double made = wire + static_cast<double>(counter.total) * turnaround / 1000.0 +
                        static_cast<double>(sessions) * pause;
    const double needed = wire + static_cast<double>(counter.total - avoidable) * turnaround / 1000.0 +
                          static_cast<double>(std::min<size_t>(sessions, 2)) * pause;
    std::printf("exchanges: %zu (%zu OBEX sessions); bytes to the phone %zu, from it %zu\n", counter.total, sessions,
                counter.up, counter.down);
    std::printf("backup %.2f s; bytes at the line rate %.2f s; with a turnaround per exchange made and a pause per "
                "session %.2f s (%.3fx); with only the unavoidable ones %.2f s (%.3fx)\n",
                seconds, wire, made, seconds / made, needed, seconds / needed);
    // Where the time over the bound went: the PC between an answer through the line and its next
    // request (the link, the job, its local files, and the relay's own lag), and the phone beyond
    // its turnaround (a CONNECT repeated through the pause after a switch counts from its last copy).
    std::printf("beyond the line and the turnarounds: the PC %.3f s, the phone %.3f s\n", counter.pcTime,
                counter.phoneTime);
    std::filesystem::remove_all(work);
    SetHost(nullptr);
    return 0;
}
