// Phonebook synchronisation over a slow line, against the line's limit.
//
// The virtual phone answers at 115,200 baud (8N1: 11,520 bytes a second). A first check of 500
// contacts reads the whole store; its time is printed against the time the line needs for the
// bytes it moved. Then 3 contacts change on the phone and the next check reads the change log
// and the 3 records only: its bytes are printed as a share of the full read's.
//
//   bench_phonebook_sync [contacts=500] [baud=115200]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../tests/support/TestHost.cpp"
#include "contacts/CardPage.h"
#include "contacts/Phonebook.h"
#include "link/PhoneSession.h"
#include "link/SerialPort.h"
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

std::string CardText(int i)
{
    CVCard card;
    card.Name = "联系人" + std::to_string(i) + " Li";
    card.TelCell = "1390000" + std::to_string(1000 + i);
    if (i % 3 == 0) card.Email = "person" + std::to_string(i) + "@example.com";
    if (i % 4 == 0) card.TelHome = "010-6234" + std::to_string(1000 + i);
    return card.ToText();
}

struct Run {
    double seconds;
    size_t received, sent;
};

Run TimedCheck(CCardPage& page, CountingPort& port)
{
    port.received = port.sent = 0;
    const auto start = std::chrono::steady_clock::now();
    const int result = page.HandleLink("menu=2", "");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    page.HandleLink("menu=0", "");
    if (result < 0) std::printf("check failed\n");
    return {seconds, port.received, port.sent};
}
} // namespace

int main(int argc, char** argv)
{
    const int contacts = argc > 1 ? std::atoi(argv[1]) : 500;
    const int baud = argc > 2 ? std::atoi(argv[2]) : 115200;
    const double bytesPerSecond = baud / 10.0;

    ScopedTestHost t;
    t.host.WriteProfileInt("Settings", "Device", 3);
    t.host.WriteProfileString("Ports", "COM3", t.host.tempFolder + "/no-such-port");
    sim::PhoneOptions options;
    options.bytesPerSecond = static_cast<uint32_t>(bytesPerSecond);
    sim::VirtualPhone phone(t.host.tempFolder + "/phone", options, sim::Seed::Empty);
    std::vector<std::string> luids;
    phone.WithState([&](sim::PhoneState& s) {
        for (int i = 0; i < contacts; ++i) luids.push_back(s.Phonebook().Add(CardText(i)));
    });
    auto port = std::make_unique<CountingPort>(phone.OpenInProcess());
    CountingPort& counting = *port;
    CPhoneSession session;
    if (!session.Link().Connect(std::move(port))) {
        std::printf("no link\n");
        return 1;
    }

    CPhonebook phonebook;
    CCardPage page(session, phonebook);
    page.ResetData();
    const Run full = TimedCheck(page, counting);
    // A full-duplex line carries both directions at once: its limit is the busier direction's time.
    const double limit = static_cast<double>(std::max(full.received, full.sent)) / bytesPerSecond;
    std::printf("first check, %d contacts at %d baud: %zu bytes received, %zu sent, %.2f s; line limit %.2f s; "
                "time / limit = %.2f\n",
                contacts, baud, full.received, full.sent, full.seconds, limit, full.seconds / limit);

    phone.WithState([&](sim::PhoneState& s) {
        for (int i = 0; i < 3; ++i) s.Phonebook().Update(luids[static_cast<size_t>(i * 7)], CardText(10000 + i));
    });
    const Run incremental = TimedCheck(page, counting);
    const size_t fullBytes = full.received + full.sent;
    const size_t incBytes = incremental.received + incremental.sent;
    std::printf("check after 3 changes: %zu bytes (%.2f%% of the first check), %.2f s\n", incBytes,
                100.0 * static_cast<double>(incBytes) / static_cast<double>(fullBytes), incremental.seconds);
    session.Disconnect();
    return 0;
}
