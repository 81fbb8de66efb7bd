#pragma once
// One OBEX session for a whole job: opened here, closed when the scope ends. Every step of the job
// that opens a session of its own (a listing, a transfer) joins this one, so the job connects
// once: fewer exchanges on the line, and the folder the session stands in is kept between steps.
#include "link/PhoneLink.h"

class CObexSession {
public:
    CObexSession(CPhoneLink& link, int target) : m_link(link), m_open(link.OpenObex(target)) {}
    CObexSession(const CObexSession&) = delete;
    CObexSession& operator=(const CObexSession&) = delete;
    // A line that dropped meanwhile has no session left to close.
    ~CObexSession()
    {
        if (m_open && m_link.IsConnected()) m_link.CloseObex();
    }

    bool IsOpen() const { return m_open; }

private:
    CPhoneLink& m_link;
    bool m_open;
};
