#pragma once
// A serial line of a given byte rate between a pseudo-terminal (the PC's end) and the virtual
// phone's stream, for the transfer benchmarks.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <thread>

// Passes bytes between a pseudo-terminal (the PC's end) and the phone's stream at the byte rate in
// each direction. What one side wrote at once arrives at once, when its last byte would have come
// down the line: obexftp's OBEX library cannot take a packet in pieces.
class ThrottledLine {
    using Clock = std::chrono::steady_clock;

public:
    // Sees every piece of traffic as it enters the line: towards the phone or from it.
    using Tap = std::function<void(bool towardsPhone, const char* bytes, size_t n)>;

    ThrottledLine(int phoneFd, double bytesPerSecond, Tap tap = nullptr)
        : m_phone(phoneFd), m_rate(bytesPerSecond), m_tap(std::move(tap))
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        grantpt(m_master);
        unlockpt(m_master);
        char name[128] = {};
        ptsname_r(m_master, name, sizeof name);
        m_slave = name;
        fcntl(m_phone, F_SETFL, fcntl(m_phone, F_GETFL) | O_NONBLOCK);
        m_thread = std::thread([this] { Run(); });
    }
    ~ThrottledLine()
    {
        m_stop = true;
        m_thread.join();
        close(m_master);
        close(m_phone);
    }
    const std::string& SlavePath() const { return m_slave; }

private:
    struct Segment {
        std::string bytes;
        Clock::time_point due;
    };
    struct Direction {
        int from, to;
        std::deque<Segment> queue;
        Clock::time_point lineFree{};
    };

    void Run()
    {
        Direction up{m_master, m_phone, {}, {}}, down{m_phone, m_master, {}, {}};
        while (!m_stop) {
            pollfd p[2] = {{m_master, POLLIN, 0}, {m_phone, POLLIN, 0}};
            // Wake when the next segment is due, not on a coarser tick: a late delivery would add to
            // every packet's turnaround what no real line adds.
            auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::milliseconds(1));
            for (const Direction* d : {&up, &down})
                if (!d->queue.empty())
                    wait = std::min(wait, std::max(std::chrono::nanoseconds(0),
                                                   std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                       d->queue.front().due - Clock::now())));
            const timespec timeout{0, static_cast<long>(wait.count())};
            ppoll(p, 2, &timeout, nullptr);
            // No client on the terminal yet (or any more): the master reports a hang-up at once.
            if ((p[0].revents & POLLHUP) && !(p[0].revents & POLLIN))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto now = Clock::now();
            for (Direction* d : {&up, &down}) {
                char buffer[4096];
                const ssize_t n = read(d->from, buffer, sizeof buffer);
                if (n > 0) {
                    if (m_tap) m_tap(d == &up, buffer, static_cast<size_t>(n));
                    const auto start = std::max(now, d->lineFree);
                    d->lineFree = start + std::chrono::duration_cast<Clock::duration>(
                                              std::chrono::duration<double>(static_cast<double>(n) / m_rate));
                    d->queue.push_back({std::string(buffer, static_cast<size_t>(n)), d->lineFree});
                }
                while (!d->queue.empty() && d->queue.front().due <= now) {
                    Segment& s = d->queue.front();
                    const ssize_t w = write(d->to, s.bytes.data(), s.bytes.size());
                    if (w <= 0) break;
                    s.bytes.erase(0, static_cast<size_t>(w));
                    if (s.bytes.empty()) d->queue.pop_front();
                }
            }
        }
    }

    int m_phone;
    int m_master = -1;
    double m_rate;
    Tap m_tap;
    std::string m_slave;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

