// The file manager's upload and download of one file over a slow serial line, side by side with
// obexftp on the same virtual phone and the same kind of line, as time ratios (file manager time /
// obexftp time; at most 1.0 is the goal). Each round uploads with the file manager, then with
// obexftp, then downloads with each (ABAB), each on a fresh line, so that both meet the same stretch
// of a busy machine; the median ratio and its range are printed.
//
// Timed as each program's user waits: the file manager's whole operation (its connection check, the
// OBEX connection, the folder, the progress dialog, the transfer) on a phone already connected, as
// the window has it; obexftp's whole run (its probe, AT commands, OBEX connection, transfer). Also
// printed: the file manager's whole operation against obexftp's transfer alone (its run less a run
// that only connects and changes to the root, no GET), and each as a fraction of the physical limit
// (PeerPairing.h).
//
// The default file is small so that a run stays short; 1048576 measures a megabyte.
//
//   bench_file_manager_transfer [bytes=65536] [baud=115200] [turnaround ms=10] [rounds=3]
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "BenchHost.h"
#include "PeerPairing.h"
#include "ThrottledLine.h"
#include "filemanager/PhoneFolderReader.h"
#include "filemanager/TransferQuestions.h"
#include "filemanager/Transfers.h"
#include "link/PhoneSession.h"
#include "link/SerialPort.h"
#include "sim/VirtualPhone.h"

using namespace bench;

int main(int argc, char** argv)
{
    const size_t size = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : size_t(64) << 10;
    const int baud = argc > 2 ? std::atoi(argv[2]) : 115200;
    const auto turnaround = static_cast<uint32_t>(argc > 3 ? std::atoi(argv[3]) : 10);
    const int rounds = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;
    const double lineRate = baud / 10.0;
    const size_t packet = 1024, reply = 500;
    BenchHost host;
    SetHost(&host);

    char stateName[] = "/tmp/calyxa-bench-fm-XXXXXX";
    const std::string work = mkdtemp(stateName);
    sim::PhoneOptions options;
    options.latencyMs = turnaround;
    options.obexMaxPacket = packet;
    options.obexMaxReply = reply; // obexftp reads 500 bytes at a time
    sim::VirtualPhone phone(work + "/state", options, sim::Seed::Empty);
    const std::string data = Pattern(size);
    const std::string folder = work + "/obexftp";
    std::filesystem::create_directories(work + "/up");
    std::filesystem::create_directories(work + "/down");
    std::filesystem::create_directories(folder);
    std::ofstream(work + "/up/fm.bin", std::ios::binary) << data;
    std::printf("%zu bytes, %d baud (%.0f bytes/s), turnaround %u ms, phone packet %zu, largest reply %zu, "
                "%d rounds\n", size, baud, lineRate, turnaround, packet, reply, rounds);
    const LineLimit upLimit = UploadLimit(size, packet, lineRate, turnaround / 1000.0);
    const LineLimit downLimit = DownloadLimit(size, reply, lineRate, turnaround / 1000.0);
    PrintLimit("upload", upLimit);
    PrintLimit("download", downLimit);

    // One whole operation of the file manager on a fresh line with the phone connected beforehand.
    CPhoneSession session;
    const auto fileManager = [&](const std::function<bool()>& operation) {
        ThrottledLine line(phone.OpenInProcess(), lineRate);
        if (!session.Link().Connect(std::make_unique<CSerialPort>(line.SlavePath(), baud))) return -1.0;
        const auto start = Clock::now();
        const bool ok = operation();
        const double t = Seconds(start);
        session.Disconnect();
        return ok ? t : -1.0;
    };
    const auto obexftp = [&](const char* args) {
        ThrottledLine line(phone.OpenInProcess(), lineRate);
        return RunObexftp(folder, line.SlavePath(), args);
    };

    Pairs upWhole, upTransfer, downWhole, downTransfer;
    for (int round = 0; round < rounds; ++round) {
        const double fmUp = fileManager([&] { return UploadFiles(session, std::string("/"), {work + "/up/fm.bin"}, HostQuestions()); });
        std::ofstream(folder + "/peer.bin", std::ios::binary) << data;
        const double peerUp = obexftp("-p peer.bin");
        std::filesystem::remove(folder + "/peer.bin");
        std::filesystem::remove(work + "/down/fm.bin");
        const double fmDown = fileManager([&] {
            return DownloadEntries(session, "/", work + "/down", {{"fm.bin", 0, static_cast<int32_t>(size)}}, HostQuestions());
        });
        const double peerDown = obexftp("-g peer.bin");
        const double peerSetup = obexftp("-c /");
        if (fmUp < 0 || fmDown < 0 || ReadAll(work + "/down/fm.bin") != data) {
            std::printf("the file manager's round trip failed\n");
            return 1;
        }
        if (peerUp < 0 || peerDown < 0 || peerSetup < 0 || ReadAll(folder + "/peer.bin") != data) {
            std::printf("obexftp's round trip failed\n");
            return 1;
        }
        std::printf("round %d: upload file manager %.2f s, obexftp %.2f s; download file manager %.2f s, "
                    "obexftp %.2f s; obexftp set-up %.2f s\n", round + 1, fmUp, peerUp, fmDown, peerDown, peerSetup);
        std::fflush(stdout);
        upWhole.Add(fmUp, peerUp);
        downWhole.Add(fmDown, peerDown);
        upTransfer.Add(fmUp, peerUp - peerSetup);
        downTransfer.Add(fmDown, peerDown - peerSetup);
    }
    upWhole.Print("upload, whole operations:");
    upTransfer.Print("upload, against obexftp's transfer:");
    downWhole.Print("download, whole operations:");
    downTransfer.Print("download, against obexftp's transfer:");
    const auto fraction = [](const LineLimit& limit, const Pairs& p, const char* what) {
        std::printf("%-9s of the physical limit: file manager (whole operation) %.3f, obexftp (transfer) %.3f\n",
                    what, limit.seconds / Pairs::Median(p.ours), limit.seconds / Pairs::Median(p.peer));
    };
    fraction(upLimit, upTransfer, "upload");
    fraction(downLimit, downTransfer, "download");
    std::filesystem::remove_all(work);
    SetHost(nullptr);
    return 0;
}
