/*
 * Routes each received byte to the AT interpreter or to the OBEX server. It switches to OBEX when
 * AT asks for it and, on a serial line, back to AT after a DISCONNECT. Both back ends report each
 * finished request through OnRequest, which logs it and may start the silence shared through
 * FaultCounters. Feed also applies the byte limit, the line drop and the deaf window after a
 * switch, and trims the replies once silence begins.
 */
#include "sim/PhoneSession.h"

#include <algorithm>

namespace sim {

PhoneSession::PhoneSession(PhoneState& state, const PhoneOptions& options, RequestLog& log, FaultCounters& counters,
                           Mode mode)
    : m_options(options), m_log(log), m_counters(counters), m_mode(mode),
      m_at(state, options, [this](auto kind, const auto& bytes, const auto& summary) { OnRequest(kind, bytes, summary); }),
      m_obex(state, options, [this](auto kind, const auto& bytes, const auto& summary) { OnRequest(kind, bytes, summary); }),
      m_inObex(mode == Mode::ObexOnly || (options.obexModeSurvivesClose && counters.lineInObex))
{
}

void PhoneSession::SetInObex(bool inObex)
{
    m_inObex = inObex;
    if (m_mode == Mode::Serial) m_counters.lineInObex = inObex;
}

void PhoneSession::OnRequest(ReceivedRequest::Kind kind, const std::string& bytes, const std::string& summary)
{
    m_log.Add(kind, bytes, summary);
    ++m_requests;
    const bool obex = kind == ReceivedRequest::Kind::Obex;
    // The shared counters grow only while the matching limit is enabled (not negative). With
    // silentAfterRequests at 2, the third request makes the count 3 and silence starts.
    const bool pastRequests = m_options.silentAfterRequests >= 0 && ++m_counters.requests > m_options.silentAfterRequests;
    const bool pastObex = obex && m_options.silentAfterObexRequests >= 0 &&
                          ++m_counters.obexRequests > m_options.silentAfterObexRequests;
    if ((pastRequests || pastObex) && !m_counters.silent) {
        m_counters.silent = true;
        // Replies appended from this index on are dropped at the end of Feed. Outside Feed there
        // is no buffer, so the cut is 0.
        m_cut = m_out ? m_out->size() : 0;
    }
}

void PhoneSession::Feed(const char* data, size_t size, std::vector<std::string>& out)
{
    if (m_counters.silent || m_hungUp) return;
    if (m_options.silentAfterBytes >= 0) {
        // With a limit of 10 and 8 bytes already taken, a 5-byte write is cut to 2, and the next
        // call finds no room and goes silent.
        const long room = m_options.silentAfterBytes - m_counters.bytes;
        if (room <= 0) {
            m_counters.silent = true;
            return;
        }
        if (static_cast<long>(size) > room) size = static_cast<size_t>(room);
        m_counters.bytes += static_cast<long>(size);
    }
    m_out = &out;
    const size_t first = out.size();
    size_t i = 0;
    while (i < size && !m_counters.silent && !m_hungUp) {
        const long before = m_requests;
        if (m_inObex) {
            if (std::chrono::steady_clock::now() < m_deafUntil) {
                ++i; // still switching over: the byte is lost
                continue;
            }
            // OBEX takes the bytes packet by packet, so that a DISCONNECT hands the rest back to AT.
            const size_t step = 1;
            m_obex.Feed(data + i, step, out);
            i += step;
            // Only a serial line returns to AT after DISCONNECT; an OBEX-only stream stays in
            // OBEX.
            if (m_obex.TakeDisconnect() && m_mode == Mode::Serial) {
                SetInObex(false);
                m_at.Reset();
                // Back in AT mode the phone says so, unasked, in a write of its own.
                if (m_options.strayOkAfterObex) out.push_back("\r\nOK\r\n");
            }
        } else {
            m_at.Feed(data[i++], out);
            if (m_at.TakeHangUp()) m_hungUp = true;
            if (m_at.TakeObexSwitch()) {
                SetInObex(true);
                m_obex.Reset();
                m_deafUntil = std::chrono::steady_clock::now() +
                              std::chrono::milliseconds(m_options.latencyMs + m_options.obexPauseMs);
            }
        }
        // The count is kept per session and checked only when this byte finished a request. With a
        // limit of 3, the line hangs up right after the third request and the remaining bytes are
        // ignored.
        if (m_requests != before && m_options.dropLineAfterRequests >= 0 &&
            m_requests >= m_options.dropLineAfterRequests)
            m_hungUp = true;
    }
    // Replies from earlier calls (before first) are kept; of this call's replies, only those
    // before the cut survive.
    if (m_counters.silent) out.resize(std::max(first, std::min(m_cut, out.size())));
    m_out = nullptr;
}

void PhoneSession::OnQuiet()
{
    if (m_inObex && m_obex.HasPartialPacket()) m_obex.DropPartialPacket();
}

} // namespace sim
