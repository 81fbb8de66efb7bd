#pragma once
#include <cstdint>

// Receives the progress of OBEX transfers (byte counts) and can cancel them: answer 0 to cancel.
class CProgressSink {
public:
    virtual ~CProgressSink() = default;
    virtual int OnProgress(uint32_t done, uint32_t total) = 0;
};
