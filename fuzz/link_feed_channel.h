#pragma once
// A channel without a line for the fuzz targets: every read takes the next piece of the answer
// the target set up; when the answer is used up the phone has fallen silent.
#include <algorithm>
#include <memory>
#include <string>

#include "host/LastError.h"
#include "link/PhoneChannel.h"
#include "link/PhoneLink.h"

class FeedChannel : public CPhoneChannel {
public:
    FeedChannel() { m_at = 0; }
    ~FeedChannel() override { m_at = -1; }

    std::string answer; // what the next reads take
    size_t piece = 512; // largest piece per read
    std::string written;

    bool ReadStream(int, void* buffer, size_t size, int timeoutMs, bool waitAll, size_t& count) override
    {
        count = 0;
        // A look for what is there already (before a request) finds nothing: the feed answers requests.
        if (timeoutMs == 0) {
            SetLastError(kErrorTimeout);
            return false;
        }
        while (count < size) {
            if (m_pos >= answer.size()) {
                SetLastError(kErrorTimeout);
                return false;
            }
            const size_t n = std::min({size - count, piece, answer.size() - m_pos});
            answer.copy(static_cast<char*>(buffer) + count, n, m_pos);
            m_pos += n;
            count += n;
            if (!waitAll) break;
        }
        return true;
    }
    bool WriteStream(int, const void* data, size_t length) override
    {
        written.append(static_cast<const char*>(data), length);
        return true;
    }
    bool ReadObex(void* buffer, size_t size, int timeoutMs, bool waitAll, size_t& count) override
    {
        return ReadStream(0, buffer, size, timeoutMs, waitAll, count);
    }
    bool WriteObex(const void* data, size_t length) override { return WriteStream(0, data, length); }
    void Rewind() { m_pos = 0; }

private:
    size_t m_pos = 0;
};

// Connects link over a feed channel (its probe answered) that hands out pieces of at most
// `piece` bytes; null when the link does not take it.
inline FeedChannel* ConnectFeed(CPhoneLink& link, size_t piece)
{
    auto owned = std::make_unique<FeedChannel>();
    FeedChannel* channel = owned.get();
    channel->answer = "\r\nOK\r\n"; // the probe
    if (!link.Connect(std::move(owned))) return nullptr;
    channel->piece = piece;
    return channel;
}
