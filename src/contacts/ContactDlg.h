#pragma once
// The rules of the contact dialog (resource 2001, "通讯录", heading "通讯录信息"): which control
// holds which field with how many bytes and which characters, and what OK does. The drawn half
// (src/desktop/ContactDialogQt) shows it; kind "contact".
#include <array>
#include <memory>
#include <string>

#include "contacts/VCard.h"
#include "host/Host.h"

class CContactDlg : public DialogModel {
public:
    // Characters a control lets through (the masked edit kinds where one applies).
    enum class Chars { Any, Printable, Phone };

    struct Control {
        int id;
        const char* label;
        std::string CVCard::*field;
        size_t limit; // bytes (GBK)
        Chars chars;
    };
    static constexpr int kNameControl = 1019;
    static const std::array<Control, 9>& Controls();

    // The dialog edits its own card: a copy of from when given, else an empty one.
    explicit CContactDlg(const CVCard* from);
    const char* Kind() const override { return "contact"; }

    // The text of a control (GBK), as the drawn half shows and sets it.
    std::string GetText(int id) const;
    void SetText(int id, const std::string& text);
    // text with the characters the control does not accept removed and cut to its limit
    // (never in the middle of a double-byte character).
    static std::string Filter(const Control& control, const std::string& text);

    // OK: takes the texts into the card, trims the name. False (beep, focus on the name) when
    // the name is then empty; the dialog stays open.
    bool OnOk();
    int FocusControl() const { return m_focus; }

    // After OK: the card, owned by the caller from then on.
    std::unique_ptr<CVCard> TakeCard() { return std::move(m_card); }

private:
    static const Control* Find(int id);

    std::unique_ptr<CVCard> m_card;
    std::array<std::string, 9> m_texts;
    int m_focus = kNameControl;
};
