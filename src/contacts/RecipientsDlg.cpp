/*
 * Holds the recipients picker's state: a name-sorted tree of contacts with a mobile number, and
 * rows parsed from the given recipients text. Adding and removing edit the rows, one per number,
 * and OnOk writes them back as "number <name>" entries joined by "; ".
 */
#include "contacts/RecipientsDlg.h"

#include <algorithm>
#include <strings.h>

#include "contacts/CsvText.h"
#include "contacts/Phonebook.h"
#include "contacts/VCard.h"

CRecipientsDlg::CRecipientsDlg(const CPhonebook& phonebook, std::string recipients)
    : m_recipients(std::move(recipients))
{
    if (const ItemList* contacts = phonebook.Items())
        for (const auto& item : *contacts) {
            const CVCard* card = PhonebookCard(item.get());
            if (card && !card->TelCell.empty())
                m_tree.push_back({card->TelCell + " <" + card->Name + ">", card->Name, card->TelCell});
        }
    // A stable sort keeps phonebook order among names that are equal without regard to Latin case.
    std::stable_sort(m_tree.begin(), m_tree.end(), [](const TreeItem& a, const TreeItem& b) {
        return ::strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
    });

    size_t start = 0;
    // The <= bound also visits the text after the last ";"; an empty text is one empty entry,
    // which is skipped.
    while (start <= m_recipients.size()) {
        size_t end = m_recipients.find(';', start);
        if (end == std::string::npos) end = m_recipients.size();
        std::string entry = m_recipients.substr(start, end - start);
        start = end + 1;
        // Only the part before "<" is the number: "13900000000 <Zhang San>" gives 13900000000, and
        // a number that no contact matches becomes a "?" row.
        entry = TrimSpaces(entry.substr(0, entry.find('<')));
        if (entry.empty()) continue;
        if (const CVCard* card = phonebook.FindByNumber(entry)) AddRecipient(card->Name, card->TelCell);
        else AddRecipient("?", entry);
    }
}

void CRecipientsDlg::AddRecipient(const std::string& name, const std::string& number)
{
    for (const Row& row : m_rows)
        if (row.number == number) return;
    m_rows.push_back({name, number});
}

void CRecipientsDlg::AddSelected()
{
    if (!CanAdd()) return;
    const TreeItem& item = m_tree[static_cast<size_t>(m_treeSelection)];
    AddRecipient(item.name, item.number);
}

void CRecipientsDlg::RemoveSelected()
{
    std::vector<int> rows = m_rowSelection;
    // Erasing from the highest index down keeps the indexes still to go valid; duplicates and
    // out-of-range indexes are dropped.
    std::sort(rows.rbegin(), rows.rend());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int r : rows)
        if (r >= 0 && static_cast<size_t>(r) < m_rows.size()) m_rows.erase(m_rows.begin() + r);
    m_rowSelection.clear();
}

void CRecipientsDlg::OnOk()
{
    std::string text;
    for (const Row& row : m_rows) {
        if (!text.empty()) text += "; ";
        text += row.number + " <" + row.name + ">";
    }
    m_recipients = text;
}
