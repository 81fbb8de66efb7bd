#pragma once
// The rules of the note dialog (resource 2002, "便签"): a note text of at most 152 characters
// that must not be empty. The drawn half is src/desktop/NoteDialogQt; kind "note".
#include <memory>
#include <string>

#include "contacts/VNote.h"
#include "host/Host.h"

class CPhoneSession;

class CNoteDlg : public DialogModel {
public:
    static constexpr size_t kMaxCharacters = 152;

    CNoteDlg() : m_note(std::make_unique<CVNote>()) {}
    const char* Kind() const override { return "note"; }

    // The edit's text (GBK, lines separated by CR LF), cut to 152 characters (a double-byte
    // character counts as one).
    void SetText(const std::string& text);
    const std::string& Text() const { return m_note->Body; }
    // False (and a beep) for an empty text: the dialog stays open with the focus in the edit.
    bool OnOk();

    CVNote& Note() { return *m_note; }

private:
    std::unique_ptr<CVNote> m_note;
};

// Command 515: asks for a note and stores it as a new record of the phone's notes store.
void AddNoteCommand(CPhoneSession& session);
