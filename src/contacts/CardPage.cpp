/*
 * Lists the phonebook's cards on top of CSyncListPage. It answers the page's queries for the
 * search text, the collapse flag, the status line, column widths, headings, commands and title,
 * and it sorts, filters and builds cells from field numbers 1 to 9 of ContactFields. The
 * constructor publishes the page's items in the CPhonebook and the destructor withdraws them, so
 * the phonebook sees this page's list for as long as the page exists. While m_syncing is set, most
 * queries and cells fall through to the base page. Editing goes through CContactDlg.
 */
#include "contacts/CardPage.h"

#include <cstdio>
#include <cstring>

#include "contacts/ContactDlg.h"
#include "contacts/ContactFields.h"
#include "contacts/Phonebook.h"
#include "contacts/PhonebookKind.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "base/FormText.h"
#include "shell/HtmlEscape.h"

namespace {
// One width per column, in the order the headings give them: checkbox, the nine fields, then
// collapse, which makes 11 entries (kColumnCount).
constexpr int kShortWidths[] = {20, 0, -1, -1, -1, 0, 0, 0, 0, 0, 20};
constexpr int kFullWidths[] = {20, -2, -2, -2, -2, -1, -1, -1, -1, -1, 20};
constexpr int kColumnCount = 11;

const CVCard& AsCard(const CVObject& object) { return static_cast<const CVCard&>(object); }
} // namespace

CCardPage::CCardPage(CPhoneSession& session, CPhonebook& phonebook) : CSyncListPage(session), m_phonebook(phonebook)
{
    // Field number 1 is the name, so the list starts sorted by name.
    m_sortColumn = 1;
    m_phonebook.Publish(&Items());
}

CCardPage::~CCardPage() { m_phonebook.Withdraw(&Items()); }

int CCardPage::HandleLink(const std::string& params, const FormData& form)
{
    if (params == "collapses" || params == "collapse") {
        // Flips between 1 and 0; both link names toggle the same way.
        m_collapsed = 1 - m_collapsed;
        return 1;
    }
    if (params == "search") return Search(form, m_search);
    // Import and export are offered only while no sync runs, and each runs as a page task.
    if (!m_syncing && params == "menu=3") return RunPageTask([this] { return ImportCsv(); });
    if (!m_syncing && params == "menu=4") return RunPageTask([this] { return ExportCsv(); });
    return CSyncListPage::HandleLink(params, form);
}

void CCardPage::GetValue(int group, int item, Variant& result)
{
    char text[128];
    switch (group) {
    case -18: result.SetText(m_search); return;
    case -17: result.SetBool(m_collapsed != 0); return;
    case kGroupStatusText:
        if (m_syncing || m_search.empty()) break;
        // Only during a search; for example, 3 of 120 cards matching gives "查找结果: 3/120".
        std::snprintf(text, sizeof text, "查找结果: %u/%u", static_cast<unsigned>(ListedItems().size()),
                      static_cast<unsigned>(Items().size()));
        result.SetText(text);
        return;
    case kGroupColumnWidth:
        if (m_syncing) break;
        // An item outside 0 to 10 leaves result unset.
        if (item >= 0 && item < kColumnCount) result.SetInt((m_collapsed ? kShortWidths : kFullWidths)[item]);
        return;
    case kGroupHeadings: {
        if (m_syncing) break;
        // Same order as the width tables: checkbox, the nine labels, collapse.
        std::string headings = "checkbox\n";
        for (const char* label : kContactFieldLabels)
            headings += std::string(label) + "\n";
        result.SetText(headings + "collapse");
        return;
    }
    case kGroupCommands:
        if (m_syncing) break;
        result.SetText("添加\n删除\n\n同步\n\n导入\n导出\n\nsearch");
        return;
    case kGroupTitle: result.SetText("通讯录"); return;
    default: break;
    }
    CSyncListPage::GetValue(group, item, result);
}

int CCardPage::ComesBefore(int i, int j)
{
    // Columns that are not fields (checkbox, collapse) give 0 for every pair.
    if (m_sortColumn < 1 || m_sortColumn > kContactFieldCount) return 0;
    const std::string& a = ContactField(*Card(static_cast<size_t>(i)), m_sortColumn);
    const std::string& b = ContactField(static_cast<const CVCard&>(*Listed(static_cast<size_t>(j))), m_sortColumn);
    const int order = a.compare(b); // byte-wise, as the GBK bytes sort
    // Descending flips the test: comparing "b" with "a" gives order > 0, so "b" comes first only
    // when descending.
    return m_sortAscending ? order < 0 : order > 0;
}

int CCardPage::IsListed(int i)
{
    // An empty search lists every card; otherwise the card's own Contains decides.
    return m_search.empty() || Card(static_cast<size_t>(i))->Contains(m_search);
}

void CCardPage::GetFieldText(const CVObject& object, int field, bool escape, std::string& text)
{
    const CVCard& card = AsCard(object);
    text = ContactField(card, field);
    // Only the name gets a placeholder, so the edit link in column 1 always has text to click.
    if (field == 1 && text.empty()) text = "[无]";
    // Every field, numbers too: a card from anywhere may carry markup in any of them.
    if (escape) text = HtmlEscape(text);
}

void CCardPage::GetCellText(int row, int column, std::string& text)
{
    // Rows outside the listed items, columns past 9 (the collapse column) and any cell during a
    // sync go to the base page.
    if (m_syncing || row < 0 || static_cast<size_t>(row) >= ListedItems().size() || column < 0 || column > 9) {
        CSyncListPage::GetCellText(row, column, text);
        return;
    }
    const CVObject& item = *Listed(static_cast<size_t>(row));
    if (column == 0) {
        text = "checkbox";
    } else if (column == 1) {
        std::string name;
        GetFieldText(item, 1, true, name);
        text = "<a href='app://card/edit=" + std::to_string(ItemId(&item)) + "'>" + name + "</a>";
    } else {
        GetFieldText(item, column, false, text); // text: the page escapes it
    }
}

// The name cell is the edit link built here; every other cell is text.
bool CCardPage::IsCellMarkup(int column)
{
    return m_syncing ? CSyncListPage::IsCellMarkup(column) : column == 1;
}

int CCardPage::GetFieldCount() { return kContactFieldCount; }

std::string CCardPage::GetFieldLabel(int i)
{
    // Any index outside 0 to 8 gives an empty label.
    return i >= 0 && i < kContactFieldCount ? kContactFieldLabels[static_cast<size_t>(i)] : "";
}

std::unique_ptr<CVObject> CCardPage::EditObject(const CVObject* object)
{
    // A null object opens the dialog on an empty card; otherwise the dialog edits its own copy.
    CContactDlg dialog(object ? &AsCard(*object) : nullptr);
    // Returns null when the dialog is not accepted.
    if (!TheHost().RunDialog(dialog)) return nullptr;
    return dialog.TakeCard();
}

std::string CCardPage::GetKindName() { return "通讯录"; }

SyncStoreKind CCardPage::StoreKind() { return PhonebookStoreKind(); }
