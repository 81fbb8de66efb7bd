/*
 * Holds the state and rules of the new-message dialog: the message text and its part counter, the
 * recipients text with the recent numbers and the contact picker, and the send check. Numbers are
 * shown as "number <name>" when the phonebook knows them, and SplitRecipients turns such text back
 * into bare numbers. OnSend must run before m_recipients is used; it also records the numbers in
 * the recent list.
 */
#include "messaging/ComposerDlg.h"

#include <cstdio>

#include "contacts/CsvText.h"
#include "contacts/Phonebook.h"
#include "contacts/RecipientsDlg.h"
#include "contacts/VCard.h"
#include "messaging/SmsPdu.h"

const char* const kValidityNames[5] = {"1小时", "12小时", "1天", "1周", "最大值"};

namespace {
// "13900000000 <Zhang San>" when the phonebook knows the number, else the number.
std::string WithName(const CPhonebook& phonebook, const std::string& number)
{
    const CVCard* card = phonebook.FindByNumber(number);
    return card ? number + " <" + card->Name + ">" : number;
}
} // namespace

// The recent list is loaded first so that RecentTexts has entries; a preset number the phonebook
// knows gets its name appended, any other preset text stays as given.
CComposerDlg::CComposerDlg(const CPhonebook& phonebook, std::string recipients, std::string text)
    : m_phonebook(phonebook), m_text(std::move(text)), m_recipientsText(std::move(recipients))
{
    m_recent.Load();
    m_focusOnText = !m_recipientsText.empty();
    if (!m_recipientsText.empty() && m_phonebook.FindByNumber(m_recipientsText))
        m_recipientsText = WithName(m_phonebook, m_recipientsText);
}

std::vector<std::string> CComposerDlg::RecentTexts() const
{
    std::vector<std::string> texts;
    for (const std::string& number : m_recent.Entries())
        if (!number.empty()) texts.push_back(WithName(m_phonebook, number));
    return texts;
}

// CountParts fills in the length and the size of one part; one part or none gives "length/size",
// more gives the length and the number of parts.
std::string CComposerDlg::CounterFor(const std::string& text)
{
    unsigned size = 0, length = 0;
    const unsigned parts = CSmsPdu::CountParts(text, &size, &length);
    char counter[64];
    if (parts <= 1) std::snprintf(counter, sizeof counter, "%u/%u 字", length, size);
    else std::snprintf(counter, sizeof counter, "%u 字，共 %u 条", length, parts);
    return counter;
}

// Defined here, not in the header: the literal must be core text wherever the header is included.
std::string CComposerDlg::CounterText() const
{
    // The placeholder is shown only while the text is empty and SetText was never called; once
    // typed, even emptied text shows the computed counter.
    return m_textChanged || !m_text.empty() ? CounterFor(m_text) : "0/160 (英文)";
}

void CComposerDlg::PickRecipients()
{
    CRecipientsDlg picker(m_phonebook, m_recipientsText);
    // A cancelled picker leaves the recipients text unchanged.
    if (!TheHost().RunDialog(picker)) return;
    m_recipientsText = picker.Recipients();
}

std::vector<std::string> CComposerDlg::SplitRecipients(const std::string& text)
{
    std::vector<std::string> numbers;
    size_t start = 0;
    // The loop runs while start is at most the size, so the last entry after a final ';' is also
    // looked at; empty text gives one empty entry and no numbers. Anything from '<' on is dropped
    // and spaces trimmed, so "139 <Z>; ;10086" gives "139" and "10086".
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        const std::string entry = text.substr(start, end - start);
        start = end + 1;
        std::string number = TrimSpaces(entry.substr(0, entry.find('<')));
        if (!number.empty()) numbers.push_back(std::move(number));
    }
    return numbers;
}

CComposerDlg::Confirm CComposerDlg::OnSend()
{
    m_recipients = SplitRecipients(m_recipientsText);
    // The recent list is written back to the profile only when at least one number was found.
    for (const std::string& number : m_recipients) m_recent.Add(number);
    if (!m_recipients.empty()) m_recent.Save();
    if (m_recipients.empty()) {
        TheHost().Beep();
        return Confirm::NoRecipients;
    }
    const unsigned parts = CSmsPdu::CountParts(m_text);
    // Only a message of two parts or more is questioned; declining keeps the dialog open without
    // sending.
    if (parts >= 2) {
        char question[256];
        std::snprintf(question, sizeof question,
                      "该短信将分成%u条发送，是否继续？\r\n\r\n如果接收者的手机不支持EMS，将可能收到乱码。", parts);
        if (TheHost().MessageBox(question, BoxIcon::Question, BoxButtons::YesNo) != IDYES) return Confirm::Declined;
    }
    return Confirm::Accepted;
}
