#pragma once
// The phone's AT side: takes the bytes of the line one at a time, echoes them while echo is on,
// and answers each command line the way a T610 prints it ("\r\nOK\r\n", "\r\nERROR\r\n",
// "\r\n+CME ERROR: 21\r\n", the "\r\n> " prompt of a message body, "\r\nCONNECT\r\n" of AT*EOBEX).
#include <functional>
#include <string>
#include <vector>

#include "sim/AtCommand.h"
#include "sim/RequestLog.h"

namespace sim {

class AtInterpreter {
public:
    // Called for every complete request (a command line or a message body) before it is answered.
    using RequestHook = std::function<void(ReceivedRequest::Kind, const std::string& bytes, const std::string& summary)>;

    AtInterpreter(PhoneState& state, const PhoneOptions& options, RequestHook hook);

    // Feeds one received byte; what the phone writes back (echo, answers) is appended to `out`,
    // one element for each write.
    void Feed(char c, std::vector<std::string>& out);
    // True once "AT*EOBEX" was answered by CONNECT: the following bytes are OBEX.
    bool TakeObexSwitch();
    // A command asked for the line to be dropped (the line-drop-at-send fault).
    bool TakeHangUp();
    // Back from OBEX: the line buffer starts empty.
    void Reset();
    const AtSession& Session() const { return m_session; }

private:
    void RunLine(std::vector<std::string>& out);
    void RunBody(std::vector<std::string>& out);
    void Answer(const std::string& bytes, std::vector<std::string>& out);
    std::string Frame(const AtResult& result) const;
    AtResult RunCommands(const std::string& commands);
    AtResult RunOne(const AtCommand& cmd);

    static constexpr size_t kMaxLine = 1024;
    static constexpr size_t kMaxBody = 1024;

    PhoneState& m_state;
    const PhoneOptions& m_options;
    RequestHook m_hook;
    AtSession m_session;
    std::string m_line;
    std::string m_raw; // the bytes of the line as received, for the request log
    bool m_overflow = false;
    bool m_obexSwitch = false;
    bool m_hangUp = false;
    bool m_echoOpen = false;
};

// Splits the text after "AT" into commands: basic ones ("E0", "Z", "&F", "S0=0") and extended ones
// ("+CPMS=\"ME\",\"ME\"", "*EBCA=1") joined by ";". False on a malformed line.
bool ParseAtCommands(const std::string& text, std::vector<AtCommand>& commands);

} // namespace sim
