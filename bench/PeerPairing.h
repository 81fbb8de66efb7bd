#pragma once
// What the transfer benchmarks that run against obexftp share: the test object, obexftp as a user
// runs it, the pairing of runs into ratios, and the line's physical limit.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

inline std::string Pattern(size_t n)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
    return s;
}

inline std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs obexftp in a folder and answers its wall time from start to exit, as its user waits for it;
// -1 when it reported a failure.
inline double RunObexftp(const std::string& folder, const std::string& device, const std::string& args)
{
    const std::string command = "cd '" + folder + "' && obexftp -t '" + device + "' " + args + " > obexftp.log 2>&1";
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

// Ratios of runs taken side by side (ours / peer's, each pair run one after the other), summed up by
// their median and range, so that a quieter or busier stretch of the machine weighs on both.
struct Pairs {
    std::vector<double> ours, peer;

    void Add(double a, double b)
    {
        ours.push_back(a);
        peer.push_back(b);
    }
    static double Median(std::vector<double> v)
    {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    std::vector<double> Ratios() const
    {
        std::vector<double> r;
        for (size_t i = 0; i < ours.size(); ++i) r.push_back(ours[i] / peer[i]);
        return r;
    }
    void Print(const char* what) const
    {
        const auto r = Ratios();
        if (r.empty()) return;
        std::printf("%-38s median ratio %.3f (range %.3f-%.3f over %zu pairs); medians %.2f s / %.2f s\n", what,
                    Median(r), *std::min_element(r.begin(), r.end()), *std::max_element(r.begin(), r.end()),
                    r.size(), Median(ours), Median(peer));
    }
};

// The fastest a line carries an object in one direction: every byte at the line rate, and one
// turnaround of the phone for each packet. Each request packet carries its head (3 bytes) and the
// Connection-ID (5); each packet with data a body header (3); each answer its head (3). The name,
// the CONNECT and the DISCONNECT are left out: the limit is the transfer's alone.
struct LineLimit {
    size_t packets;
    size_t wireBytes;
    double seconds;
};

// Upload: PUT packets of the negotiated size, each answered with 3 bytes.
inline LineLimit UploadLimit(size_t bytes, size_t packet, double bytesPerSecond, double turnaroundS)
{
    const size_t body = packet - 3 - 5 - 3;
    const size_t packets = (bytes + body - 1) / body;
    const size_t wire = bytes + packets * (3 + 5 + 3) + packets * 3;
    return {packets, wire, static_cast<double>(wire) / bytesPerSecond + static_cast<double>(packets) * turnaroundS};
}

// Download: GET requests of head and Connection-ID, answered by reply packets of the phone's size.
inline LineLimit DownloadLimit(size_t bytes, size_t reply, double bytesPerSecond, double turnaroundS)
{
    const size_t body = reply - 3 - 3;
    const size_t packets = (bytes + body - 1) / body;
    const size_t wire = bytes + packets * (3 + 3) + packets * (3 + 5);
    return {packets, wire, static_cast<double>(wire) / bytesPerSecond + static_cast<double>(packets) * turnaroundS};
}

inline void PrintLimit(const char* what, const LineLimit& limit)
{
    std::printf("physical limit, %-9s %5zu packets, %8zu bytes on the wire: %.2f s\n", what, limit.packets,
                limit.wireBytes, limit.seconds);
}

} // namespace bench
