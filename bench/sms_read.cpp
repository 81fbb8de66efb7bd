// Reading the phone's messages over a slow line, against the line's limit.
//
// The virtual phone answers at 115,200 baud (8N1: 11,520 bytes a second) and holds 200 messages
// (7-bit, UCS2 Chinese, parts of long messages; about 44 KB of AT+CMGL answer; from about 230 on
// the answer passes the common 51,200-byte response buffer and the listing grows its own).
// Opening the phone folder of the message page lists them all (AT+CPMS, AT+CMGL=4); its time is printed against the time the line needs for the
// bytes it moved.
//
//   bench_sms_read [messages=200] [baud=115200]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/support/TestHost.cpp"
#include "link/PhoneSession.h"
#include "link/SerialPort.h"
#include "contacts/Phonebook.h"
#include "messaging/SmsPage.h"
#include "sim/SmsPduWriter.h"
#include "sim/VirtualPhone.h"

namespace {
// A serial line that counts the bytes it moves in each direction.
class CountingPort : public CSerialPort {
public:
    using CSerialPort::CSerialPort;
    bool ReadStream(int fd, void* buffer, size_t size, int timeoutMs, bool waitAll, size_t& count) override
    {
        const bool ok = CSerialPort::ReadStream(fd, buffer, size, timeoutMs, waitAll, count);
        received += count;
        return ok;
    }
    bool WriteStream(int fd, const void* data, size_t length) override
    {
        sent += length;
        return CSerialPort::WriteStream(fd, data, length);
    }
    size_t received = 0, sent = 0;
};

// The sim's encoder takes UTF-8.
const char* Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

void Seed(sim::PhoneState& s, int count)
{
    sim::MessageStorage& me = s.PhoneMemory();
    me.Clear();
    me.SetCapacity(count + 50);
    const std::string centre = "+8613800100500";
    for (int i = 0; i < count; ++i) {
        const sim::PduTime time{2026, 1 + i % 12, 1 + i % 28, i % 24, i % 60, (i * 7) % 60, 32};
        const std::string sender = "+86139" + std::to_string(10000000 + i);
        switch (i % 4) {
        case 0:
            me.Add(1, sim::EncodeDeliver(centre, sender, time, "Meeting moved to room " + std::to_string(i) +
                                                                   ", please bring the printed agenda.",
                                         sim::SmsCoding::Gsm7));
            break;
        case 1:
            me.Add(i % 8 == 1 ? 0 : 1, sim::EncodeDeliver(centre, sender, time,
                                                          Utf8(u8"明天下午三点在三楼会议室开会，请准时参加。谢谢！"),
                                                          sim::SmsCoding::Ucs2));
            break;
        default:
            me.Add(1, sim::EncodeDeliver(centre, sender, time, std::string(100, static_cast<char>('a' + i % 26)), sim::SmsCoding::Gsm7,
                                         {static_cast<uint8_t>(i), 2, static_cast<uint8_t>(1 + i % 2)}));
            break;
        }
    }
}
} // namespace

int main(int argc, char** argv)
{
    const int messages = argc > 1 ? std::atoi(argv[1]) : 200;
    const int baud = argc > 2 ? std::atoi(argv[2]) : 115200;
    const double bytesPerSecond = baud / 10.0;

    ScopedTestHost t;
    t.host.WriteProfileInt("Settings", "Device", 3);
    t.host.WriteProfileString("Ports", "COM3", t.host.tempFolder + "/no-such-port");
    sim::PhoneOptions options;
    options.bytesPerSecond = static_cast<uint32_t>(bytesPerSecond);
    sim::VirtualPhone phone(t.host.tempFolder + "/phone", options, sim::Seed::Empty);
    phone.WithState([&](sim::PhoneState& s) { Seed(s, messages); });
    auto port = std::make_unique<CountingPort>(phone.OpenInProcess());
    CountingPort& counting = *port;
    CPhoneSession session;
    if (!session.Link().Connect(std::move(port))) {
        std::printf("no link\n");
        return 1;
    }

    CPhonebook phonebook;
    CSmsPage page(session, phonebook);
    for (int run = 1; run <= 3; ++run) {
        counting.received = counting.sent = 0;
        const auto start = std::chrono::steady_clock::now();
        const int opened = page.HandleLink("index=0", "");
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double limit = static_cast<double>(counting.received + counting.sent) / bytesPerSecond;
        std::printf("run %d: %zu messages listed (%s) at %d baud: %zu bytes received, %zu sent, %.2f s; "
                    "line limit %.2f s; time / limit = %.3f\n",
                    run, page.Items().size(), opened ? "ok" : "failed", baud, counting.received, counting.sent,
                    seconds, limit, seconds / limit);
    }
    session.Disconnect();
    return 0;
}
