// The AT request/response exchange of CPhoneChannel.
#include <algorithm>
#include <cstdarg>
#include <string_view>

#include "host/LastError.h"
#include "host/Log.h"
#include "link/AtScanner.h"
#include "link/LinkErrors.h"
#include "link/PhoneChannel.h"
#include "link/PhoneError.h"

namespace {
constexpr size_t kAtReadSize = 512;

// Where a search for a text of n bytes starts when `before` bytes were searched already: a match
// may straddle the old end.
size_t SearchFrom(size_t before, size_t n) { return n > 0 && before >= n ? before - (n - 1) : 0; }
} // namespace

// "AT+CBC\r" -> "\r\n+CBC: 0,80\r\n\r\nOK\r\n". The answer is complete once the expected token
// occurs anywhere in the text collected so far; "ERROR" (also in "+CME ERROR: 10") ends it as a
// failure, kept in LastPhoneError() and named in the log. The time-out bounds each silence, not
// the whole answer. Each read searches only the new text, so a long answer costs its length once.
bool CPhoneChannel::SendAt(const char* command, const char* expected, int timeoutMs, size_t limit)
{
    if (m_atUnsettled) ResyncAt(); // unanswered, it is no reason not to try the command itself
    const std::string_view token = expected ? expected : "OK";
    limit = std::max(limit, kResponseBufferSize);
    // A buffer grown for an earlier long answer is given back.
    if (m_response.size() > kResponseBufferSize) std::vector<char>(kResponseBufferSize, '\0').swap(m_response);
    m_fill = 0;
    m_response[0] = '\0';
    m_cursor = 0;
    m_phoneError = PhoneError();
    m_obexRefusal = 0;
    DiscardPending();
    if (!WriteStream(m_at, command, std::char_traits<char>::length(command))) return false;
    // The token's line is waited for to its end: on a slow line the "\r\n" after "CONNECT" may
    // still be on its way, and OBEX must not take it for the start of a packet. The prompt ">" has
    // no line end; a phone that leaves one out is believed after a turnaround's wait.
    const bool wholeLine = token != ">";
    size_t tokenAt = std::string_view::npos;
    for (;;) {
        // The text and its closing NUL must stay inside the buffer.
        if (m_fill + 1 == m_response.size() && m_response.size() < limit)
            m_response.resize(std::min(limit, 2 * m_response.size()));
        const size_t room = m_response.size() - 1 - m_fill;
        const bool tokenSeen = tokenAt != std::string_view::npos;
        if (room == 0 && tokenSeen) return true; // a full buffer ends in the token: nothing more fits
        if (room == 0) {
            SetLastError(kErrorInsufficientBuffer);
            return false;
        }
        size_t got = 0;
        const int wait = tokenSeen ? std::min(timeoutMs, kLineTurnaround) : timeoutMs;
        if (!ReadStream(m_at, m_response.data() + m_fill, std::min(kAtReadSize, room), wait, false, got))
            return tokenSeen;
        if (got == 0) continue;
        const size_t before = m_fill;
        m_fill += got;
        m_response[m_fill] = '\0';
        const std::string_view text(m_response.data(), m_fill);
        if (!tokenSeen) {
            tokenAt = text.find(token, SearchFrom(before, token.size()));
            if (tokenAt == std::string_view::npos) {
                if (text.find("ERROR", SearchFrom(before, 5)) != std::string_view::npos) {
                    RefusedBy(text, command);
                    return false;
                }
                continue;
            }
        }
        if (!wholeLine || text.find_first_of("\r\n", tokenAt + token.size()) != std::string_view::npos) return true;
    }
}

void CPhoneChannel::RefusedBy(std::string_view answer, const char* command)
{
    m_phoneError = PhoneError::Find(answer);
    std::string_view request(command);
    while (!request.empty() && IsAtSpace(request.back())) request.remove_suffix(1);
    const std::string_view prefix = m_phoneError.Prefix();
    const char* reason = m_phoneError.Reason();
    if (m_phoneError.code >= 0)
        LogLine("phone refused %.*s: %.*s: %d (%s)", static_cast<int>(request.size()), request.data(),
                static_cast<int>(prefix.size()), prefix.data(), m_phoneError.code, reason ? reason : "no common name");
    else
        LogLine("phone refused %.*s: %.*s", static_cast<int>(request.size()), request.data(),
                static_cast<int>(prefix.size()), prefix.data());
    SetLastError(kErrorPhoneRefused);
}

bool CPhoneChannel::SendAtFormat(const char* format, const char* expected, ...)
{
    va_list args;
    va_start(args, expected);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string command(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(command.data(), command.size() + 1, format, args);
    va_end(args);
    return SendAt(command.c_str(), expected, kAtTimeout);
}

// Takes the next line from the cursor (after the prefix when one is given), trimmed.
bool CPhoneChannel::NextResponseLine(const char* prefix, std::string& out)
{
    const std::string_view text(m_response.data(), m_fill);
    if (m_cursor > text.size()) m_cursor = text.size();
    if (prefix) {
        const size_t at = text.find(prefix, m_cursor);
        if (at == std::string_view::npos) {
            out.clear();
            m_cursor = text.size();
            SetLastError(kErrorInvalidData);
            return false;
        }
        m_cursor = at + std::char_traits<char>::length(prefix);
    }
    const size_t end = text.find("\r\n", m_cursor);
    const size_t lineEnd = end == std::string_view::npos ? text.size() : end;
    std::string_view line = text.substr(m_cursor, lineEnd - m_cursor);
    m_cursor = end == std::string_view::npos ? text.size() : end + 2;
    while (!line.empty() && IsAtSpace(line.front())) line.remove_prefix(1);
    while (!line.empty() && IsAtSpace(line.back())) line.remove_suffix(1);
    out.assign(line);
    return true;
}

// With echo off the answer is "\r\n<value>\r\n\r\nOK\r\n": the first line is the empty one.
bool CPhoneChannel::QueryAtLine(const char* command, std::string& out)
{
    if (!SendAt(command, "OK", kAtTimeout)) return false;
    NextResponseLine(nullptr, out);
    return NextResponseLine(nullptr, out);
}

bool CPhoneChannel::AwaitUnsolicitedLine(const char* prefix, int timeoutMs, std::string& out)
{
    const std::string_view key(prefix);
    for (;;) {
        const std::string_view text(m_response.data(), m_fill);
        const size_t at = text.find(key, m_cursor);
        if (at != std::string_view::npos && text.find('\n', at) != std::string_view::npos) {
            m_cursor = at;
            return NextResponseLine(prefix, out);
        }
        const size_t room = m_response.size() - 1 - m_fill;
        if (room == 0) {
            SetLastError(kErrorInsufficientBuffer);
            return false;
        }
        size_t got = 0;
        if (!ReadStream(m_at, m_response.data() + m_fill, std::min(kAtReadSize, room), timeoutMs, false, got))
            return false;
        m_fill += got;
        m_response[m_fill] = '\0';
    }
}

// "AT+CSQ\r" -> "\r\n+CSQ: 19,99\r\n\r\nOK\r\n", perhaps after a stray "\r\nOK\r\n".
bool CPhoneChannel::ResyncAt(int timeoutMs)
{
    m_atUnsettled = false;
    if (!SendAt("AT+CSQ\r", "+CSQ:", timeoutMs)) return false;
    for (;;) {
        const std::string_view text(m_response.data(), m_fill);
        const size_t ok = text.find("OK", text.find("+CSQ:"));
        if (ok != std::string_view::npos && text.find('\n', ok) != std::string_view::npos) return true;
        const size_t room = m_response.size() - 1 - m_fill;
        size_t got = 0;
        if (room == 0 || !ReadStream(m_at, m_response.data() + m_fill, std::min(kAtReadSize, room), timeoutMs, false, got))
            return false;
        m_fill += got;
        m_response[m_fill] = '\0';
    }
}

bool CPhoneChannel::ProbeAt(int timeoutMs)
{
    return m_atUnsettled ? ResyncAt(timeoutMs) : SendAt("AT\r", "OK", timeoutMs);
}
