/*
 * Forwards one link transfer's progress to its own TerminalProgress bar, and answers 0 (stop) once
 * Interrupted(), else 1. The destructor ends the bar's line if one was drawn on a terminal.
 */
#include "cli/TransferProgress.h"

#include <cstdio>
#include <unistd.h>

#include "cli/Interrupt.h"
#include "link/PhoneLink.h"

TransferProgress::TransferProgress(CPhoneLink& link, const std::string& name) : m_scope(link, this)
{
    m_view.SetLine(0, name, true);
}

TransferProgress::~TransferProgress()
{
    if (m_drawn && ::isatty(STDERR_FILENO)) std::fputc('\n', stderr);
}

int TransferProgress::OnProgress(uint32_t done, uint32_t total)
{
    m_view.SetBar(0, total, done);
    m_drawn = true;
    return Interrupted() ? 0 : 1;
}
