#pragma once
// A phone that answers AT command lines from a table, over a socket pair: for the answers the
// virtual phone does not give (a battery report cut short). Lines not in the table get "OK".
#include <atomic>
#include <map>
#include <string>
#include <thread>

class ScriptedAtPhone {
public:
    // answers: command line without its CR -> the whole answer ("\r\n*EBCA: 1,2\r\n\r\nOK\r\n")
    explicit ScriptedAtPhone(std::map<std::string, std::string> answers);
    ~ScriptedAtPhone();

    // The PC end; the caller owns it.
    int PcEnd() const { return m_pc; }

private:
    void Serve();

    std::map<std::string, std::string> m_answers;
    int m_pc = -1;
    int m_phone = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
