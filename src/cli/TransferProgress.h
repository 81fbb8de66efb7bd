#pragma once
// Progress of one OBEX transfer on standard error (a bar on a terminal), and Ctrl+C: the sink
// answers "stop" once Interrupted(), so the channel aborts the object at its next packet.
#include <string>

#include "cli/TerminalProgress.h"
#include "base/ProgressSink.h"

class CPhoneLink;

class TransferProgress : public CProgressSink {
public:
    // Installs itself on the link's channel for its life; name is core text.
    TransferProgress(CPhoneLink& link, const std::string& name);
    ~TransferProgress() override;
    int OnProgress(uint32_t done, uint32_t total) override;

private:
    CPhoneLink& m_link;
    TerminalProgress m_view;
    bool m_drawn = false;
};
