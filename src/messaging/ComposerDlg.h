#pragma once
// The rules of the composer "新短消息" (resource 139): the text with its counter, validity, class 0,
// status report, save to archive, and the recipients text with the recent list and the picker.
// The drawn half is src/desktop/ComposerDialog; kind "composer".
#include <string>
#include <vector>

#include "host/Host.h"
#include "messaging/RecentRecipients.h"

class CPhonebook;

class CComposerDlg : public DialogModel {
public:
    // Presets of the callers (reply, forward ...); the recent list is read from the profile.
    CComposerDlg(const CPhonebook& phonebook, std::string recipients, std::string text);
    const char* Kind() const override { return "composer"; }

    // The drop-down of the recipients combo: the non-empty recent numbers, "number <name>" when the
    // phonebook knows them.
    std::vector<std::string> RecentTexts() const;
    // The recipients text shown when the dialog opens.
    const std::string& RecipientsText() const { return m_recipientsText; }
    void SetRecipientsText(std::string text) { m_recipientsText = std::move(text); }
    // The focus goes to the text when recipients were given, else to the combo box.
    bool FocusOnText() const { return m_focusOnText; }

    const std::string& Text() const { return m_text; }
    void SetText(std::string text)
    {
        m_text = std::move(text);
        m_textChanged = true;
    }
    // "12/160 字" for one part, "200 字，共 2 条" for several; the dialog's own "0/160 (英文)" while
    // it opened empty and nothing has been typed yet.
    std::string CounterText() const;
    static std::string CounterFor(const std::string& text);

    // "收信人(&R)": the picker with the current recipients text; on OK its result replaces it.
    void PickRecipients();

    enum class Confirm { Accepted, NoRecipients, Declined };
    // "发送(&S)": builds the recipients, updates the recent list, beeps when there is none and asks
    // before a long message. Only Accepted closes the dialog.
    Confirm OnSend();

    // Recipients text entries: "13900000000 <Zhang San>; ;10086" gives the two numbers.
    static std::vector<std::string> SplitRecipients(const std::string& text);

    int m_validity = 4;        // "1小时", "12小时", "1天", "1周", "最大值"
    bool m_statusReport = false;
    bool m_class0 = false;
    bool m_saveToArchive = true;
    std::vector<std::string> m_recipients; // built by OnSend

private:
    const CPhonebook& m_phonebook;
    std::string m_text;
    bool m_textChanged = false;
    std::string m_recipientsText;
    bool m_focusOnText = false;
    CRecentRecipients m_recent;
};

// The validity drop-down's items, index 0 to 4.
extern const char* const kValidityNames[5];
