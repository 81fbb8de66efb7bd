#pragma once
// A scripted OBEX peer on a serial-like line: "AT*EOBEX" switches it to OBEX, CONNECT announces the
// chosen packet size, DISCONNECT returns to AT; every other packet is answered by the test's rule.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ScriptedPhone.h"
#include "LinkTestAccess.h"
#include "link/PhoneLink.h"
#include "link/ObexPacket.h"
#include "link/SerialPort.h"
#include "base/ProgressSink.h"

// An OBEX packet: code, length, then the given bytes.
std::string ObexBytes(uint8_t code, const std::string& rest = {});
// A header with a 2-byte length.
std::string ObexHeader(uint8_t id, const std::string& value);
std::string ObexLengthHeader(uint32_t total);

class ObexScriptTest : public ::testing::Test {
protected:
    uint16_t maxPacket = 0x2000;
    uint32_t connectionId = 0; // answered on CONNECT when not 0
    // Answers every request that CONNECT, DISCONNECT and ABORT are not; by default 0x90 for a
    // non-final PUT and 0xA0 for everything else.
    std::function<std::string(const std::string& packet)> rule;
    std::unique_ptr<ScriptedPhone> phone;
    CPhoneLink link;

    // Connects and opens OBEX with the target.
    void Open(int target = kObexFolderBrowsing);
    CPhoneChannel& Channel() { return *LinkTestAccess::Channel(link); }
    // The OBEX packets after CONNECT.
    std::vector<std::string> Sent() const;
    void TearDown() override { link.Disconnect(); }
};

// A sink that answers from a list (1 when the list runs out) and records its calls.
class RecordingSink : public CProgressSink {
public:
    std::vector<int> answers;
    std::vector<std::pair<uint32_t, uint32_t>> calls;
    int OnProgress(uint32_t done, uint32_t total) override
    {
        calls.emplace_back(done, total);
        return calls.size() <= answers.size() ? answers[calls.size() - 1] : 1;
    }
};
