#pragma once
// One AT command of a command line, what it answers, and the state it works on.
#include <string>
#include <vector>

#include "sim/PhoneOptions.h"
#include "sim/PhoneState.h"

namespace sim {

struct AtCommand {
    enum class Form { Action, Read, Test, Set } form = Form::Action;
    std::string name; // upper case, as after "AT": "+CBC", "*EOBEX", "E", "&F"
    std::string args; // after "=" for Set; the digits of a basic command
};

struct AtResult {
    enum class Final { Ok, Error, CmeError, CmsError, Connect, Prompt, HangUp };
    std::vector<std::string> lines; // information lines, each framed by CR LF
    Final final = Final::Ok;
    int code = 0; // the +CME / +CMS error number
    // Unsolicited lines the phone writes after the final result, in a write of their own.
    std::vector<std::string> after;

    static AtResult Ok(std::vector<std::string> lines = {}) { return {std::move(lines), Final::Ok, 0, {}}; }
    static AtResult Error() { return {{}, Final::Error, 0, {}}; }
    static AtResult Cme(int code) { return {{}, Final::CmeError, code, {}}; }
    static AtResult Cms(int code) { return {{}, Final::CmsError, code, {}}; }
};

// What a command line may change beyond the phone's state.
struct AtSession {
    bool echo = true;
    int cmee = 0;                 // 0 "ERROR", 1 numeric +CME/+CMS errors
    std::string readStorage = "ME";  // AT+CPMS first storage: list, read, delete
    std::string writeStorage = "ME"; // second storage: write, send from storage
    bool batteryReports = false;     // AT*EBCA=1 given
    // A message body expected after the "> " prompt.
    enum class Body { None, Send, Write } body = Body::None;
    int bodyLength = 0;
    int bodyStatus = 2;
};

struct AtContext {
    PhoneState& state;
    const PhoneOptions& options;
    AtSession& session;
};

// Command handlers; each answers nullptr-free: unknown names fall through to the next table.
bool RunPhoneCommand(const AtCommand& cmd, AtContext& ctx, AtResult& result);
bool RunMessageCommand(const AtCommand& cmd, AtContext& ctx, AtResult& result);
// The body of AT+CMGS / AT+CMGW (hexadecimal PDU text, without Ctrl-Z).
AtResult RunMessageBody(const std::string& hex, AtContext& ctx);

} // namespace sim
