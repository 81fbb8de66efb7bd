// Random bytes from the PC into the virtual phone's line: the AT interpreter, the switch to OBEX
// and the OBEX server with its stores. The first byte chooses a serial line or the OBEX-only
// infrared service. The phone must neither crash nor stall on anything.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "sim/PhoneSession.h"
#include "sim/VirtualPhone.h"

namespace {

struct World {
    std::string folder;
    std::unique_ptr<sim::PhoneState> state;
    sim::PhoneOptions options;
    sim::RequestLog log;
    sim::FaultCounters counters;

    World()
    {
        char pattern[] = "/tmp/calyxa-fuzz-sim-XXXXXX";
        folder = mkdtemp(pattern);
        state = std::make_unique<sim::PhoneState>(folder);
        sim::SeedDefault(*state);
        options.obexMaxPacket = 255;
    }
    ~World()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

World& TheWorld()
{
    static World world;
    return world;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    World& w = TheWorld();
    w.log.Clear();
    const auto mode = data[0] & 1 ? sim::PhoneSession::Mode::ObexOnly : sim::PhoneSession::Mode::Serial;
    sim::PhoneSession session(*w.state, w.options, w.log, w.counters, mode);
    std::vector<std::string> out;
    // Fed in uneven pieces, so that packets and lines are cut anywhere.
    size_t i = 1;
    while (i < size) {
        const size_t n = std::min<size_t>(size - i, 1 + data[i] % 64);
        session.Feed(reinterpret_cast<const char*>(data + i), n, out);
        i += n;
        if (out.size() > 1000) out.clear();
    }
    session.OnQuiet();
    return 0;
}
