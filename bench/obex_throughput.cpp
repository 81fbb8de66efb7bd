// OBEX file transfer speed over a slow serial line, against its limit and against obexftp.
//
// The virtual phone sits behind a pseudo-terminal whose relay lets bytes through at the line rate
// in both directions (115,200 baud, 8N1: 11,520 bytes a second); the phone waits 10 ms before each
// answer. The link uploads and downloads an object and prints its payload throughput as a fraction
// of the line rate; obexftp does the same transfers on the same kind of line, and the ratio of the
// two times is printed.
//
// The phone's replies are held to 500 bytes unless told otherwise: obexftp reads 500 bytes at a time
// and cannot join a packet from two reads (0 lets the phone fill the negotiated size; obexftp's
// download then fails).
//
//   bench_obex_throughput [bytes=1048576] [phone's packet size=1024] [baud=115200] [turnaround ms=10]
//                         [largest reply=500]
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "../tests/support/LinkTestAccess.h"
#include "ThrottledLine.h"
#include "link/PhoneLink.h"
#include "link/SerialPort.h"
#include "sim/VirtualPhone.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    return s;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs obexftp in a folder; answers the wall time, or -1 when it reported a failure.
double RunObexftp(const std::string& folder, const std::string& device, const std::string& args)
{
    const std::string command =
        "cd '" + folder + "' && obexftp -t '" + device + "' " + args + " > obexftp.log 2>&1";
    const auto start = Clock::now();
    std::system(command.c_str()); // obexftp exits 255 even when it worked: judge by its output
    const double t = Seconds(start);
    const std::string log = ReadAll(folder + "/obexftp.log");
    if (log.find("failed") != std::string::npos) {
        std::printf("obexftp %s: %s\n", args.c_str(), log.c_str());
        return -1;
    }
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t size = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : size_t(1) << 20;
    const auto packet = static_cast<uint16_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 0) : 0x400);
    const int baud = argc > 3 ? std::atoi(argv[3]) : 115200;
    const auto turnaround = static_cast<uint32_t>(argc > 4 ? std::atoi(argv[4]) : 10);
    const auto replyLimit = static_cast<uint16_t>(argc > 5 ? std::atoi(argv[5]) : 500);
    const double lineRate = baud / 10.0; // 8N1: ten bits a byte

    char stateName[] = "/tmp/calyxa-bench-XXXXXX";
    const std::string work = mkdtemp(stateName);
    sim::PhoneOptions options;
    options.obexMaxPacket = packet;
    options.latencyMs = turnaround;
    options.obexMaxReply = replyLimit;
    sim::VirtualPhone phone(work + "/state", options, sim::Seed::Empty);
    const std::string data = Pattern(size);
    std::printf("%zu bytes, phone packet %u, %d baud (%.0f bytes/s), turnaround %u ms\n", size, packet, baud,
                lineRate, turnaround);

    // The link.
    double up = 0, down = 0;
    {
        ThrottledLine line(phone.OpenInProcess(), lineRate);
        CPhoneLink link;
        if (!link.Connect(std::make_unique<CSerialPort>(line.SlavePath(), baud)) || !link.OpenObex(kObexFolderBrowsing)) {
            std::printf("the link did not connect\n");
            return 1;
        }
        auto start = Clock::now();
        const bool put = link.PutData("link.bin", reinterpret_cast<const uint8_t*>(data.data()),
                                      static_cast<uint32_t>(size));
        up = Seconds(start);
        start = Clock::now();
        const bool got = link.GetFile("link.bin", work + "/link.bin");
        down = Seconds(start);
        link.CloseObex();
        if (!put || !got || ReadAll(work + "/link.bin") != data) {
            std::printf("the link's round trip failed\n");
            return 1;
        }
        std::printf("link    upload   %7.2f s  %6.0f bytes/s  %.3f of line rate  (chunk %u)\n", up, size / up,
                    size / up / lineRate, LinkTestAccess::Channel(link)->ChunkSize());
        std::printf("link    download %7.2f s  %6.0f bytes/s  %.3f of line rate\n", down, size / down,
                    size / down / lineRate);
    }

    // obexftp on the same kind of line; its set-up (probes, CONNECT) is timed with a listing.
    const std::string folder = work + "/obexftp";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/peer.bin", std::ios::binary) << data;
    double setup = 0, peerUp = 0, peerDown = 0;
    {
        ThrottledLine line(phone.OpenInProcess(), lineRate);
        setup = RunObexftp(folder, line.SlavePath(), "-l /");
    }
    {
        ThrottledLine line(phone.OpenInProcess(), lineRate);
        peerUp = RunObexftp(folder, line.SlavePath(), "-p peer.bin");
    }
    std::filesystem::remove(folder + "/peer.bin");
    {
        ThrottledLine line(phone.OpenInProcess(), lineRate);
        peerDown = RunObexftp(folder, line.SlavePath(), "-g peer.bin");
    }
    if (setup < 0 || peerUp < 0 || peerDown < 0 || ReadAll(folder + "/peer.bin") != data) {
        std::printf("obexftp's round trip failed\n");
        std::filesystem::remove_all(work);
        return 1;
    }
    const double netUp = peerUp - setup, netDown = peerDown - setup;
    std::printf("obexftp set-up   %7.2f s (a listing of the root, taken off the times below)\n", setup);
    std::printf("obexftp upload   %7.2f s  %.3f of line rate;  link/obexftp speed ratio %.3f\n", netUp,
                size / netUp / lineRate, netUp / up);
    std::printf("obexftp download %7.2f s  %.3f of line rate;  link/obexftp speed ratio %.3f\n", netDown,
                size / netDown / lineRate, netDown / down);
    std::filesystem::remove_all(work);
    return 0;
}
