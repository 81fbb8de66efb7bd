#pragma once
// Progress of one OBEX transfer on standard error (a bar on a terminal), and Ctrl+C: the sink
// answers "stop" once Interrupted(), so the channel aborts the object at its next packet.
#include <string>

#include "cli/TerminalProgress.h"
#include "link/PhoneLink.h"
#include "base/ProgressSink.h"

class TransferProgress : public CProgressSink {
public:
    // Attaches itself to the link's transfers for its life; name is core text.
    TransferProgress(CPhoneLink& link, const std::string& name);
    ~TransferProgress() override;
    int OnProgress(uint32_t done, uint32_t total) override;

private:
    TerminalProgress m_view;
    bool m_drawn = false;
    CPhoneLink::ProgressScope m_scope; // last: attached once the view is set up
};
