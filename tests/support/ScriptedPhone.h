#pragma once
// A phone of a few lines for byte-exact exchanges: it serves one end of a stream on its own thread,
// hands every AT command line (up to CR or Ctrl-Z) and every OBEX packet to the test's handler and
// writes the answer back in the chunks, and with the pauses, the handler gives.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct ScriptChunk {
    std::string bytes;
    int pauseMs = 0; // before the chunk is written
};

struct ScriptReply {
    std::vector<ScriptChunk> chunks; // none: the phone stays silent
    bool enterObex = false;          // the line carries OBEX packets after this answer
    bool leaveObex = false;          // and AT commands again after this one
    bool hangUp = false;             // the phone closes the line after this answer

    ScriptReply() = default;
    ScriptReply(const char* text) { chunks.push_back({text, 0}); }
    ScriptReply(std::string text) { chunks.push_back({std::move(text), 0}); }
    static ScriptReply Silent() { return {}; }
    static ScriptReply Split(std::vector<std::string> parts, int pauseMs);
};

class ScriptedPhone {
public:
    using AtHandler = std::function<ScriptReply(const std::string& line)>;
    using ObexHandler = std::function<ScriptReply(const std::string& packet)>;

    // Serves fd (and closes it at the end).
    ScriptedPhone(int fd, AtHandler at, ObexHandler obex = {});
    ~ScriptedPhone();

    std::vector<std::string> AtLines() const;
    std::vector<std::string> ObexPackets() const;
    int Count(const std::string& line) const;
    // Everything received, in order, AT lines and OBEX packets together.
    std::vector<std::string> Requests() const;

private:
    void Run();
    bool Answer(const ScriptReply& reply);

    int m_fd;
    AtHandler m_at;
    ObexHandler m_obex;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines, m_packets, m_requests;
    std::thread m_thread;
};

// A socket pair: the PC end for a CSerialPort, the phone end for a ScriptedPhone or the like.
struct StreamPair {
    int pc = -1;
    int phone = -1;
    StreamPair();
};

// The usual answers of a phone with echo off.
ScriptReply AtOk();
ScriptReply AtAnswer(const std::string& line); // "\r\n<line>\r\n\r\nOK\r\n"
// Answers from a table: command line without its CR -> the whole answer; "OK" to any other line.
ScriptedPhone::AtHandler AtTable(std::map<std::string, std::string> answers);
