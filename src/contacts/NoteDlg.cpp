#include "contacts/NoteDlg.h"

#include "link/IrmcAccess.h"
#include "host/CodePage.h"
#include "link/PhoneSession.h"
#include "shell/CalyxaDoc.h"
#include "shell/MessageBoxes.h"

void CNoteDlg::SetText(const std::string& text)
{
    std::string body;
    size_t characters = 0;
    for (size_t i = 0; i < text.size() && characters < kMaxCharacters; ++characters) {
        const size_t width = AnsiCharLength(text, i);
        body.append(text, i, width);
        i += width;
    }
    m_note->Body = body;
}

bool CNoteDlg::OnOk()
{
    if (!m_note->Body.empty()) return true;
    TheHost().Beep();
    return false;
}

void AddNoteCommand(CPhoneSession& session)
{
    CNoteDlg dialog;
    if (!TheHost().RunDialog(dialog)) return;
    if (session.EnsureConnected()) {
        CPhoneLink& link = session.Link();
        // The notes store's new-record object is an IrMC object with a LUID: it belongs to the
        // IRMC-SYNC target, and the write carries the store's change counter.
        if (link.OpenObex(kObexIrmcSync)) {
            const std::string text = dialog.Note().ToText();
            uint32_t counter = 0;
            if (!ReadChangeCounter(link, kIrmcNotes, counter) ||
                !CreateRecord(link, kIrmcNotes, reinterpret_cast<const uint8_t*>(text.data()),
                              static_cast<uint32_t>(text.size()), counter))
                ShowWarning("添加便签失败。");
            link.CloseObex();
        }
    }
    SetStatusText(nullptr);
}
