/*
 * Holds the contact dialog's data: a table of nine controls, each tying a control id to a CVCard
 * member, a byte limit and a class of characters. The constructor copies the card's fields into
 * m_texts by table index. GetText and SetText map an id to that index, and SetText filters the
 * text as it stores it. OnOk writes the texts back into the card and refuses an empty name.
 */
#include "contacts/ContactDlg.h"

#include "contacts/CsvText.h"
#include "host/CodePage.h"

const std::array<CContactDlg::Control, 9>& CContactDlg::Controls()
{
    // The order of this table fixes each control's index into m_texts; index 0 is the name that
    // OnOk reads.
    static const std::array<Control, 9> controls = {{
        {1019, "姓名:", &CVCard::Name, 30, Chars::Any},
        {1027, "公司:", &CVCard::Org, 30, Chars::Any},
        {1025, "职位:", &CVCard::Title, 15, Chars::Any},
        {1029, "电子邮件:", &CVCard::Email, 50, Chars::Printable},
        {1020, "私人电话:", &CVCard::TelHome, 80, Chars::Phone},
        {1021, "公司电话:", &CVCard::TelWork, 80, Chars::Phone},
        {1022, "移动电话:", &CVCard::TelCell, 80, Chars::Phone},
        {1023, "传真:", &CVCard::TelFax, 80, Chars::Phone},
        {1031, "其它:", &CVCard::TelOther, 80, Chars::Phone},
    }};
    return controls;
}

CContactDlg::CContactDlg(const CVCard* from) : m_card(std::make_unique<CVCard>())
{
    if (from) m_card->CopyFrom(*from);
    const auto& controls = Controls();
    for (size_t i = 0; i < controls.size(); ++i)
        m_texts[i] = (*m_card).*controls[i].field;
}

const CContactDlg::Control* CContactDlg::Find(int id)
{
    for (const Control& c : Controls())
        if (c.id == id) return &c;
    return nullptr;
}

std::string CContactDlg::GetText(int id) const
{
    const Control* c = Find(id);
    // The index is the control's position in the table; an unknown id gives an empty text.
    return c ? m_texts[static_cast<size_t>(c - Controls().data())] : std::string();
}

void CContactDlg::SetText(int id, const std::string& text)
{
    if (const Control* c = Find(id)) m_texts[static_cast<size_t>(c - Controls().data())] = Filter(*c, text);
}

std::string CContactDlg::Filter(const Control& control, const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The byte length of the character at i; more than one means a double-byte character.
        const size_t width = AnsiCharLength(text, i);
        const bool pair = width > 1;
        bool accepted = true;
        switch (control.chars) {
        case Chars::Any: accepted = true; break;
        // Printable lets through double-byte characters and ASCII 0x20 to 0x7E, dropping control
        // bytes.
        case Chars::Printable: accepted = pair || (c >= 0x20 && c <= 0x7E); break;
        // Phone lets through only digits, #, * and +; any double-byte character is dropped.
        case Chars::Phone: accepted = !pair && ((c >= '0' && c <= '9') || c == '#' || c == '*' || c == '+'); break;
        }
        if (accepted) {
            // Stops at the first accepted character that does not fit. With limit 5, "abcd"
            // followed by a two-byte character gives "abcd".
            if (out.size() + width > control.limit) break;
            out.append(text, i, width);
        }
        i += width;
    }
    return out;
}

bool CContactDlg::OnOk()
{
    const auto& controls = Controls();
    for (size_t i = 0; i < controls.size(); ++i)
        (*m_card).*controls[i].field = m_texts[i];
    m_card->Name = TrimSpaces(m_card->Name);
    // The trimmed name goes back into the control's text as well.
    m_texts[0] = m_card->Name;
    if (m_card->Name.empty()) {
        TheHost().Beep();
        // The name control gets the focus again while the dialog stays open.
        m_focus = kNameControl;
        return false;
    }
    return true;
}
