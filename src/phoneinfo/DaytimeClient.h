#pragma once
// Asks a daytime server (RFC 867: connect to TCP port 13, read the text, the server closes) for
// its time. Every blocking step has its own time-out, so a silent server costs seconds, not minutes.
#include <cstdint>
#include <string>

struct DaytimeServer {
    std::string host;
    int port = 13;
    int resolveTimeoutMs = 5000;
    int connectTimeoutMs = 5000;
    int receiveTimeoutMs = 5000;
};

// The server named by the profile (Settings::TimeServer and TimePort).
DaytimeServer ConfiguredDaytimeServer();

// True for a server on this machine ("localhost", 127.x.x.x, ::1): it needs no internet connection.
bool IsLoopbackServer(const DaytimeServer& server);

struct DaytimeAnswer {
    std::string text;      // at most kDaytimeMaxText bytes; empty when nothing came
    uint32_t arrivalTick = 0; // the host's tick count when the first bytes arrived
};

constexpr size_t kDaytimeMaxText = 255;

// Resolves, connects and reads the server's text. An empty text means no answer (host unknown,
// refused, silent, or closed without a word).
DaytimeAnswer FetchDaytimeText(const DaytimeServer& server);
