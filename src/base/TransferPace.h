#pragma once
// The speed and the time left of a transfer, from its progress reports, for a progress dialog's texts.
#include <cstdint>
#include <string>

struct TransferPace {
    uint32_t startTime = 0;  // tick count of the transfer's first report
    uint32_t lastUpdate = 0; // tick count of the last figures

    // A report of done of total bytes at tick count now. The first one (done 0) starts the clock;
    // afterwards, once more than a second has passed since the last figures, rate (bytes a second)
    // and remaining (seconds, 0 while the rate is 0 or done has reached total) are set and true is
    // answered. Tick counts are unsigned, so a wrap of the count does no harm.
    bool Report(uint32_t now, uint32_t done, uint32_t total, uint32_t& rate, uint32_t& remaining);
};

// "传输速度:\t1.95 KB/秒"
std::string TransferSpeedText(uint32_t rate);
