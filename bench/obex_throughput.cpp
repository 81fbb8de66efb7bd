// OBEX file transfer speed over a slow serial line, against the line's physical limit and against
// obexftp, side by side in the same run.
//
// The virtual phone sits behind a pseudo-terminal whose relay lets bytes through at the line rate
// in both directions (115,200 baud, 8N1: 11,520 bytes a second); the phone waits 10 ms before each
// answer. Each round uploads the object with the link, then with obexftp, then downloads it with
// the link, then with obexftp (ABAB), each on a fresh line, so that both meet the same stretch of a
// busy machine. Printed: the median ratio of each pair with its range, for the whole operation as a
// user waits for it (probe, AT commands, OBEX connection, transfer, disconnection) and for the
// transfer alone; and each program's transfer as a fraction of the physical limit (PeerPairing.h).
// obexftp's transfer is its whole run less its set-up, timed in the same round by a run that only
// connects and changes to the root (no GET).
//
// The phone's replies are held to 500 bytes unless told otherwise: obexftp reads 500 bytes at a time
// and cannot join a packet from two reads (0 lets the phone fill the negotiated size; obexftp's
// download then fails).
//
// The default object is small so that a run stays short; 1048576 measures a megabyte.
//
//   bench_obex_throughput [bytes=65536] [phone's packet size=1024] [baud=115200] [turnaround ms=10]
//                         [largest reply=500] [rounds=3]
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../tests/support/LinkTestAccess.h"
#include "PeerPairing.h"
#include "ThrottledLine.h"
#include "link/PhoneLink.h"
#include "link/SerialPort.h"
#include "sim/VirtualPhone.h"

namespace {

using namespace bench;

struct LinkRun {
    double whole = -1, transfer = -1;
};

// One whole operation of the link on a fresh line: connect, open the folder-browsing session, the
// transfer, close, disconnect.
template <typename Transfer>
LinkRun RunLink(sim::VirtualPhone& phone, double lineRate, int baud, Transfer transfer, uint32_t* chunk = nullptr)
{
    ThrottledLine line(phone.OpenInProcess(), lineRate);
    LinkRun run;
    const auto start = Clock::now();
    CPhoneLink link;
    if (!link.Connect(std::make_unique<CSerialPort>(line.SlavePath(), baud)) || !link.OpenObex(kObexFolderBrowsing))
        return run;
    if (chunk) *chunk = LinkTestAccess::Channel(link)->ChunkSize();
    const auto begun = Clock::now();
    const bool ok = transfer(link);
    const double t = Seconds(begun);
    link.CloseObex();
    link.Disconnect();
    if (ok) run = {Seconds(start), t};
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t size = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : size_t(64) << 10;
    const auto packet = static_cast<uint16_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 0) : 0x400);
    const int baud = argc > 3 ? std::atoi(argv[3]) : 115200;
    const auto turnaround = static_cast<uint32_t>(argc > 4 ? std::atoi(argv[4]) : 10);
    const auto replyLimit = static_cast<uint16_t>(argc > 5 ? std::atoi(argv[5]) : 500);
    const int rounds = argc > 6 ? std::max(1, std::atoi(argv[6])) : 3;
    const double lineRate = baud / 10.0; // 8N1: ten bits a byte

    char stateName[] = "/tmp/calyxa-bench-XXXXXX";
    const std::string work = mkdtemp(stateName);
    sim::PhoneOptions options;
    options.obexMaxPacket = packet;
    options.latencyMs = turnaround;
    options.obexMaxReply = replyLimit;
    sim::VirtualPhone phone(work + "/state", options, sim::Seed::Empty);
    const std::string data = Pattern(size);
    const std::string folder = work + "/obexftp";
    std::filesystem::create_directories(folder);
    std::printf("%zu bytes, phone packet %u, largest reply %u, %d baud (%.0f bytes/s), turnaround %u ms, %d rounds\n",
                size, packet, replyLimit ? replyLimit : packet, baud, lineRate, turnaround, rounds);
    const LineLimit upLimit = UploadLimit(size, packet, lineRate, turnaround / 1000.0);
    const LineLimit downLimit =
        DownloadLimit(size, replyLimit ? std::min(replyLimit, packet) : packet, lineRate, turnaround / 1000.0);
    PrintLimit("upload", upLimit);
    PrintLimit("download", downLimit);

    Pairs upWhole, upTransfer, downWhole, downTransfer;
    uint32_t chunk = 0;
    for (int round = 0; round < rounds; ++round) {
        const LinkRun up = RunLink(phone, lineRate, baud, [&](CPhoneLink& link) {
            return link.PutData("link.bin", reinterpret_cast<const uint8_t*>(data.data()), static_cast<uint32_t>(size));
        }, &chunk);
        std::ofstream(folder + "/peer.bin", std::ios::binary) << data;
        double peerUp = 0;
        {
            ThrottledLine line(phone.OpenInProcess(), lineRate);
            peerUp = RunObexftp(folder, line.SlavePath(), "-p peer.bin");
        }
        std::filesystem::remove(folder + "/peer.bin");
        std::filesystem::remove(work + "/link.bin");
        const LinkRun down =
            RunLink(phone, lineRate, baud, [&](CPhoneLink& link) { return link.GetFile("link.bin", work + "/link.bin"); });
        double peerDown = 0, peerSetup = 0;
        {
            ThrottledLine line(phone.OpenInProcess(), lineRate);
            peerDown = RunObexftp(folder, line.SlavePath(), "-g peer.bin");
        }
        {
            ThrottledLine line(phone.OpenInProcess(), lineRate);
            peerSetup = RunObexftp(folder, line.SlavePath(), "-c /");
        }
        if (up.whole < 0 || down.whole < 0 || ReadAll(work + "/link.bin") != data) {
            std::printf("the link's round trip failed\n");
            return 1;
        }
        if (peerUp < 0 || peerDown < 0 || peerSetup < 0 || ReadAll(folder + "/peer.bin") != data) {
            std::printf("obexftp's round trip failed\n");
            return 1;
        }
        std::printf("round %d: upload link %.2f s (transfer %.2f s), obexftp %.2f s; download link %.2f s "
                    "(transfer %.2f s), obexftp %.2f s; obexftp set-up %.2f s\n",
                    round + 1, up.whole, up.transfer, peerUp, down.whole, down.transfer, peerDown, peerSetup);
        std::fflush(stdout);
        upWhole.Add(up.whole, peerUp);
        downWhole.Add(down.whole, peerDown);
        upTransfer.Add(up.transfer, peerUp - peerSetup);
        downTransfer.Add(down.transfer, peerDown - peerSetup);
    }

    std::printf("link's PUT body per packet: %u bytes\n", chunk);
    upWhole.Print("upload, whole operation:");
    upTransfer.Print("upload, transfer:");
    downWhole.Print("download, whole operation:");
    downTransfer.Print("download, transfer:");
    const auto fraction = [](const LineLimit& limit, const Pairs& p, const char* what) {
        std::printf("%-9s of the physical limit: link %.3f, obexftp %.3f (median transfer times)\n", what,
                    limit.seconds / Pairs::Median(p.ours), limit.seconds / Pairs::Median(p.peer));
    };
    fraction(upLimit, upTransfer, "upload");
    fraction(downLimit, downTransfer, "download");
    std::filesystem::remove_all(work);
    return 0;
}
