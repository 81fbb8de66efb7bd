#pragma once
// Runs the steps of a read one after another and tells a step whose line failed (silence, a closed
// line) from one the phone refused: after a line failure the remaining steps are skipped, so that
// the reader reports the failure at once instead of waiting out every time-out and showing empty values.
#include <cstdint>

#include "host/LastError.h"
#include "link/LinkErrors.h"

class CLineWatch {
public:
    template <class Step>
    bool operator()(Step step)
    {
        if (m_failed) return false;
        SetLastError(0);
        if (step()) return true;
        const uint32_t error = GetLastError();
        if (error == kErrorTimeout || error == kErrorBrokenPipe || error == kErrorInvalidHandle) m_failed = true;
        return false;
    }
    bool LineFailed() const { return m_failed; }

private:
    bool m_failed = false;
};
