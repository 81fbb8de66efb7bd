/*
 * Turns received bytes into answered AT command lines. Feed gathers bytes into m_line (and m_raw
 * for the log) until a carriage return; RunLine then finds "AT", ParseAtCommands splits the rest,
 * and RunOne passes each command through the configured faults, then the phone table, then the
 * message table. A command that answers with the prompt puts the session into body mode, where
 * Feed collects hex up to Ctrl-Z for RunBody. Echo and answers are appended to the caller's
 * vector, and m_echoOpen decides whether an echoed byte extends the last write. Hang-up and OBEX
 * switches are left in flags for the caller to take.
 */
#include "sim/AtInterpreter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace sim {
namespace {

constexpr char kCtrlZ = 0x1A;
constexpr char kEsc = 0x1B;
constexpr char kBackspace = 0x08;

std::string Upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Where "AT" (any case) begins in the line, or npos.
size_t FindAt(const std::string& line)
{
    // The first match wins, so bytes before "AT" are skipped: in "xxATE0" the result is 2 and "E0"
    // is run.
    for (size_t i = 0; i + 1 < line.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(line[i])) == 'A' &&
            std::toupper(static_cast<unsigned char>(line[i + 1])) == 'T')
            return i;
    return std::string::npos;
}

bool IsBlank(const std::string& line)
{
    // An empty line counts as blank too, since all_of is true on an empty range.
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t' || c == kEsc; });
}

} // namespace

bool ParseAtCommands(const std::string& text, std::vector<AtCommand>& commands)
{
    // Emptied first, so on false the vector holds only the commands parsed before the bad one.
    commands.clear();
    size_t i = 0;
    while (i < text.size()) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        // Spaces and semicolons between commands are skipped: "E0;Z" and "E0 Z" both give two
        // commands.
        if (c == ' ' || c == ';') {
            ++i;
            continue;
        }
        AtCommand cmd;
        if (c == '+' || c == '*' || c == '$' || c == '%' || c == '^') {
            // Extended: a name up to "=", "?", ";" or the end; its arguments up to an unquoted ";".
            size_t j = i + 1;
            while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
            // A prefix with no name after it, such as "+" alone or "+=1", fails the whole line.
            if (j == i + 1) return false;
            cmd.name = Upper(text.substr(i, j - i));
            if (j < text.size() && text[j] == '?') {
                cmd.form = AtCommand::Form::Read;
                ++j;
            } else if (j + 1 < text.size() && text[j] == '=' && text[j + 1] == '?') {
                cmd.form = AtCommand::Form::Test;
                j += 2;
            } else if (j < text.size() && text[j] == '=') {
                cmd.form = AtCommand::Form::Set;
                size_t k = ++j;
                bool quoted = false;
                while (k < text.size() && (quoted || text[k] != ';')) {
                    if (text[k] == '"') quoted = !quoted;
                    ++k;
                }
                // An unclosed quote fails the line rather than taking the rest as arguments.
                if (quoted) return false;
                cmd.args = text.substr(j, k - j);
                j = k;
            }
            // With no "?", "=?" or "=", the command stays in Action form and parsing goes on right
            // after the name.
            i = j;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '&') {
            // Basic: a letter (or "&" and a letter), then digits; "S<n>=<v>" and "S<n>?" too.
            size_t j = i + 1;
            if (c == '&') {
                if (j >= text.size() || !std::isalpha(static_cast<unsigned char>(text[j]))) return false;
                ++j;
            }
            // c was upper-cased above, so "s0=0" is taken as register S just like "S0=0".
            cmd.name = Upper(text.substr(i, j - i));
            size_t k = j;
            while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
            cmd.args = text.substr(j, k - j);
            // For "S0=5" the name is "S", args is "0" (the register), the form is Set, and the
            // value digits are passed over without being kept.
            if (c == 'S' && k < text.size() && (text[k] == '=' || text[k] == '?')) {
                cmd.form = text[k] == '?' ? AtCommand::Form::Read : AtCommand::Form::Set;
                ++k;
                while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
            }
            i = k;
        } else {
            // Any other character where a command should begin, such as a comma or a digit, fails
            // the whole line.
            return false;
        }
        commands.push_back(std::move(cmd));
    }
    return true;
}

// State and options are held by reference, so both must outlive the interpreter.
AtInterpreter::AtInterpreter(PhoneState& state, const PhoneOptions& options, RequestHook hook)
    : m_state(state), m_options(options), m_hook(std::move(hook))
{
}

bool AtInterpreter::TakeHangUp()
{
    // Read and clear, so each hang-up is reported to the caller once.
    const bool h = m_hangUp;
    m_hangUp = false;
    return h;
}

bool AtInterpreter::TakeObexSwitch()
{
    const bool s = m_obexSwitch;
    m_obexSwitch = false;
    return s;
}

// Only the buffers and a pending body are dropped; echo, CMEE and storages in m_session stay as
// set.
void AtInterpreter::Reset()
{
    m_line.clear();
    m_raw.clear();
    m_overflow = false;
    m_session.body = AtSession::Body::None;
}

void AtInterpreter::Feed(char c, std::vector<std::string>& out)
{
    // Echo comes before the body check, so body bytes and the closing Ctrl-Z are echoed too.
    if (m_session.echo) {
        // Echo joins the echo written just before it; an answer in between starts a new write.
        if (out.empty() || !m_echoOpen) out.emplace_back();
        out.back() += c;
        m_echoOpen = true;
    }
    m_raw += c;
    if (m_session.body != AtSession::Body::None) {
        if (c == kCtrlZ) {
            RunBody(out);
        } else if (c == kEsc) {
            // The body is abandoned: nothing is sent or stored.
            m_hook(ReceivedRequest::Kind::AtBody, m_raw, "PDU cancelled");
            m_session.body = AtSession::Body::None;
            m_line.clear();
            m_raw.clear();
            Answer("\r\nOK\r\n", out);
        } else if (c != '\r' && c != '\n' && c != ' ') {
            if (m_line.size() < kMaxBody) m_line += c;
            else m_overflow = true;
        }
        return;
    }
    if (c == '\r') {
        RunLine(out);
    } else if (c == '\n') {
        // The line feed was just appended to m_raw, so this removes it again.
        m_raw.pop_back(); // a line feed after the carriage return belongs to no command
    } else if (c == kBackspace) {
        // Backspace edits only m_line; m_raw keeps both bytes for the log.
        if (!m_line.empty()) m_line.pop_back();
    } else if (m_line.size() < kMaxLine) {
        m_line += c;
    } else {
        // Bytes past kMaxLine are dropped, and the line answers ERROR when its carriage return
        // arrives.
        m_overflow = true;
    }
}

void AtInterpreter::RunLine(std::vector<std::string>& out)
{
    // The buffers are copied and emptied before anything runs, so the next byte starts a new line
    // whatever the commands do.
    const std::string line = m_line;
    const std::string raw = m_raw;
    const bool overflow = m_overflow;
    m_line.clear();
    m_raw.clear();
    m_overflow = false;

    const size_t at = FindAt(line);
    // The log summary starts at "AT", or is the whole line when none is found.
    std::string summary = at == std::string::npos ? line : line.substr(at);
    m_hook(ReceivedRequest::Kind::At, raw, summary);

    AtResult result;
    if (overflow) {
        result = AtResult::Error();
    } else if (at == std::string::npos) {
        // A bare carriage return is no command and gets no answer; anything else that is no
        // command is an error.
        if (IsBlank(line)) return;
        result = AtResult::Error();
    } else {
        result = RunCommands(line.substr(at + 2));
    }
    if (result.final == AtResult::Final::HangUp) {
        m_hangUp = true; // no answer: the line goes down
        return;
    }
    Answer(Frame(result), out);
    // Unsolicited lines follow the final result, each as a separate write framed by CR LF.
    for (const auto& line : result.after) Answer("\r\n" + line + "\r\n", out);
    // Set only after CONNECT has been written; the caller takes it with TakeObexSwitch.
    if (result.final == AtResult::Final::Connect) m_obexSwitch = true;
}

void AtInterpreter::RunBody(std::vector<std::string>& out)
{
    const std::string hex = m_line;
    const std::string raw = m_raw;
    const bool overflow = m_overflow;
    m_line.clear();
    m_raw.clear();
    m_overflow = false;
    m_hook(ReceivedRequest::Kind::AtBody, raw, "PDU " + hex);
    AtContext ctx{m_state, m_options, m_session};
    // On overflow the hex is not decoded at all and the answer is CMS 304.
    AtResult result = overflow ? AtResult::Cms(304) : RunMessageBody(hex, ctx);
    // Body mode ends whatever the result, so a failed body does not keep swallowing the following
    // bytes.
    m_session.body = AtSession::Body::None;
    if (result.final == AtResult::Final::HangUp) {
        m_hangUp = true; // no answer: the line goes down
        return;
    }
    Answer(Frame(result), out);
}

void AtInterpreter::Answer(const std::string& bytes, std::vector<std::string>& out)
{
    out.push_back(bytes);
    // Any answer closes the echo run, so the next echoed byte starts a new write.
    m_echoOpen = false;
}

AtResult AtInterpreter::RunCommands(const std::string& text)
{
    std::vector<AtCommand> commands;
    // A malformed line runs none of its commands.
    if (!ParseAtCommands(text, commands)) return AtResult::Error();
    AtResult all = AtResult::Ok();
    for (const auto& cmd : commands) {
        AtResult one = RunOne(cmd);
        all.lines.insert(all.lines.end(), one.lines.begin(), one.lines.end());
        all.after.insert(all.after.end(), one.after.begin(), one.after.end());
        // Information lines of every command run so far are kept, while the final code and error
        // number are those of the last one run: "E0;+CBC" gives the +CBC lines and OK.
        all.final = one.final;
        all.code = one.code;
        if (one.final != AtResult::Final::Ok) break; // an error, a prompt or CONNECT ends the line
    }
    return all;
}

AtResult AtInterpreter::RunOne(const AtCommand& cmd)
{
    // Faults from the options come first: a name in errorCommands answers ERROR, compared without
    // regard to case.
    for (const auto& name : m_options.errorCommands)
        if (Upper(name) == cmd.name) return AtResult::Error();
    for (const auto& refusal : m_options.refusedCommands) {
        // "+CMGL=CMS:314"
        const size_t equals = refusal.find('=');
        if (equals == std::string::npos || Upper(refusal.substr(0, equals)) != cmd.name) continue;
        // For "+CMGL=CMS:314", equals is 5, kind is "CMS" and atoi starts at index 10, giving +CMS
        // ERROR 314; a kind other than CMS or CME gives plain ERROR. Only the first matching
        // refusal is used.
        const std::string kind = Upper(refusal.substr(equals + 1, 3));
        const int code = std::atoi(refusal.c_str() + std::min(refusal.size(), equals + 5));
        return kind == "CMS" ? AtResult::Cms(code) : kind == "CME" ? AtResult::Cme(code) : AtResult::Error();
    }
    AtContext ctx{m_state, m_options, m_session};
    AtResult result;
    // The phone table is asked first; a name neither table knows answers ERROR.
    if (RunPhoneCommand(cmd, ctx, result) || RunMessageCommand(cmd, ctx, result)) return result;
    return AtResult::Error();
}

std::string AtInterpreter::Frame(const AtResult& result) const
{
    // example: "\r\n+CBC: 0,80\r\n\r\nOK\r\n"
    std::string out;
    if (!result.lines.empty()) {
        out += "\r\n";
        for (const auto& line : result.lines) out += line + "\r\n";
    }
    // Until AT+CMEE turns on numeric errors, CME and CMS errors print as plain ERROR.
    const bool numeric = m_session.cmee != 0;
    switch (result.final) {
    case AtResult::Final::Ok: out += "\r\nOK\r\n"; break;
    case AtResult::Final::Error: out += "\r\nERROR\r\n"; break;
    case AtResult::Final::CmeError:
        out += numeric ? "\r\n+CME ERROR: " + std::to_string(result.code) + "\r\n" : "\r\nERROR\r\n";
        break;
    case AtResult::Final::CmsError:
        out += numeric ? "\r\n+CMS ERROR: " + std::to_string(result.code) + "\r\n" : "\r\nERROR\r\n";
        break;
    case AtResult::Final::Connect: out += "\r\nCONNECT\r\n"; break;
    // The prompt has no trailing CR LF; the body is typed after it.
    case AtResult::Final::Prompt: out += "\r\n> "; break;
    // RunLine and RunBody both return before framing a hang-up, so they never reach this case.
    case AtResult::Final::HangUp: out.clear(); break;
    }
    return out;
}

} // namespace sim
