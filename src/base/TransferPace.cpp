#include "base/TransferPace.h"

#include "base/SizeText.h"

bool TransferPace::Report(uint32_t now, uint32_t done, uint32_t total, uint32_t& rate, uint32_t& remaining)
{
    if (done == 0) {
        startTime = now;
        return false;
    }
    if (now - lastUpdate <= 1000) return false;
    // 64-bit: done × 1000 passes 32 bits from 4 MB on.
    const uint32_t elapsed = now - startTime;
    const uint64_t rate64 = elapsed == 0 ? 0 : static_cast<uint64_t>(done) * 1000 / elapsed;
    rate = rate64 > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(rate64);
    // A transfer that reports more than its total has no time left rather than a wrapped one.
    remaining = rate == 0 || done >= total ? 0 : (total - done) / rate;
    lastUpdate = now;
    return true;
}

std::string TransferSpeedText(uint32_t rate) { return "传输速度:\t" + FormatSize(rate) + "/秒"; }
