/*
 * Default behaviour shared by the page modules. It covers sort and index links, the page-level
 * value groups, selection parsing and deletion, and an owned item list with a separate listed view
 * in display order. Subclasses override IsListed and ComesBefore, and RebuildList applies them
 * after each search, sort or index change. Deletion asks the user, runs DeleteItems as a page
 * task, and only then removes the rows from the page by script.
 */
#include "shell/PageModule.h"

#include <climits>
#include <cstdio>

#include "host/Host.h"
#include "base/AtoL.h"
#include "base/FormText.h"
#include "base/UrlDecode.h"

int CPageModule::OnProgress(uint32_t, uint32_t) { return 0; }

int CPageModule::HandleLink(const std::string& params, const FormData&)
{
    // "sort=3" calls SortBy(3) and "index=2" calls SelectIndex(2). Any other parameters change
    // nothing and answer 1, so the document still refreshes the views.
    if (params.starts_with("sort=")) return SortBy(static_cast<int>(AtoL(params.c_str() + 5)));
    if (params.starts_with("index=")) return SelectIndex(static_cast<unsigned>(AtoL(params.c_str() + 6)));
    return 1;
}

int CPageModule::Search(const FormData& form, std::string& search)
{
    std::string value;
    // Answers 0 and leaves search unchanged when the form has no field value.
    if (!FirstFormFieldValue(form, value)) return 0;
    search = FormValueDecode(value);
    RebuildList();
    return 1;
}

void CPageModule::GetValue(int group, int, Variant& result)
{
    switch (group) {
    // Other groups leave result untouched.
    case kGroupSortDirection: result.SetInt(m_sortAscending); break;
    case kGroupSortColumn: result.SetInt(m_sortColumn); break;
    case kGroupViewIndex: result.SetInt(static_cast<int32_t>(m_index)); break;
    case kGroupListedCount: result.SetInt(static_cast<int32_t>(m_listed.size())); break;
    default: break;
    }
}

int CPageModule::OnImageContextMenu(const ImageElement&) { return 0; }
void CPageModule::PlayMidi(const std::string&) {}
int CPageModule::RunTask(intptr_t argument) { return RunPageTask(&CPageModule::DoTask, argument); }
void CPageModule::ResetData() {}
int CPageModule::OnViewResize() { return 0; }

int CPageModule::SelectIndex(unsigned index)
{
    // The index is stored without a range check, and the list is rebuilt.
    m_index = index;
    RebuildList();
    return 1;
}

// With this default, RebuildList inserts every item at position 0, so items a, b and c are listed
// as c, b, a.
int CPageModule::ComesBefore(int, int) { return 1; }

int CPageModule::SortBy(int column)
{
    // The same column flips the direction, while a new column keeps the current direction. For
    // example, column 2 ascending followed by SortBy(2) becomes descending, and SortBy(3) then
    // sorts column 3, still descending.
    if (column == m_sortColumn) m_sortAscending = m_sortAscending ? 0 : 1;
    else m_sortColumn = column;
    RebuildList();
    return 1;
}

int CPageModule::DeleteSelected(const FormData& form)
{
    std::vector<int32_t> ids;
    const int count = ParseSelection(form, ids);
    if (count == 0) {
        TheHost().MessageBox("请选中需要删除的项目。", BoxIcon::Information, BoxButtons::Ok);
        return 0;
    }
    char question[128];
    // snprintf stops at the 128-byte buffer, so an over-long text is cut short rather than
    // overrun.
    std::snprintf(question, sizeof question, "是否删除选中的%i个项目？", count);
    if (TheHost().MessageBox(question, BoxIcon::Question, BoxButtons::YesNo) != IDYES) return 0;
    // When the task answers 0, rows stay on the page and the method returns 1. For any nonzero
    // answer the rows are removed and the method returns 0.
    if (RunPageTask([this, &ids] { return DeleteItems(ids); }) == 0) return 1;
    RemoveRows(ids);
    return 0;
}

int CPageModule::RunPageTask(const std::function<int()>& task) { return m_work.Worker().Run(task); }

int CPageModule::RunPageTask(int (CPageModule::*task)(intptr_t), intptr_t argument)
{
    return RunPageTask([this, task, argument] { return (this->*task)(argument); });
}

int CPageModule::DeleteItems(const std::vector<int32_t>&) { return 0; }

void CPageModule::RemoveRows(const std::vector<int32_t>& ids)
{
    // Calls "dR" once for each identifier, then "sS" once after all of them.
    for (int32_t id : ids) TheHost().CallPageScript(PageView::Main, "dR", {ScriptArg::Int(id)});
    TheHost().CallPageScript(PageView::Main, "sS", {});
}

int CPageModule::IsListed(int) { return 1; }
int CPageModule::DoTask(intptr_t) { return 0; }

void CPageModule::RebuildList()
{
    // The listed view is rebuilt from every item by insertion, which takes up to n squared
    // ComesBefore calls.
    m_listed.clear();
    const int count = static_cast<int>(m_items.size());
    for (int i = 0; i < count; ++i) {
        if (!IsListed(i)) continue;
        size_t j = 0;
        while (j < m_listed.size() && !ComesBefore(i, static_cast<int>(j))) ++j;
        m_listed.insert(m_listed.begin() + static_cast<std::ptrdiff_t>(j), m_items[static_cast<size_t>(i)].get());
    }
}

CListItem* CPageModule::AddItem(std::unique_ptr<CListItem> item)
{
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

CListItem* CPageModule::AddItemInFront(std::unique_ptr<CListItem> item)
{
    m_items.insert(m_items.begin(), std::move(item));
    // Unlike AddItem, which leaves the listed rows as they are until RebuildList, this also lists
    // the item at the front.
    m_listed.insert(m_listed.begin(), m_items.front().get());
    return m_items.front().get();
}

void CPageModule::DeleteItem(const CListItem* item)
{
    // The raw listed pointer is dropped before the owning pointer frees the item, so no dangling
    // pointer is left behind.
    std::erase(m_listed, item);
    std::erase_if(m_items, [item](const std::unique_ptr<CListItem>& owned) { return owned.get() == item; });
}

void CPageModule::ClearItems()
{
    m_listed.clear();
    m_items.clear();
}

// The posted form as the browser sent it, e.g. "12=on&abc=on&7=on": every field whose name starts
// with a digit names a ticked row. Nothing is URL-decoded.
int CPageModule::ParseSelection(const FormData& form, std::vector<int32_t>& ids)
{
    int count = 0;
    size_t start = 0;
    // Using <= lets an empty field after a trailing "&" be examined. The loop ends once start
    // passes form.size().
    while (start <= form.size()) {
        size_t end = form.find('&', start);
        if (end == std::string::npos) end = form.size();
        // The example "12=on&abc=on&7=on" gives ids 12 and 7 and a count of 2. New ids are
        // appended to those already in ids.
        if (end > start && form[start] >= '0' && form[start] <= '9') {
            size_t nameEnd = form.find('=', start);
            // A field without "=" inside it is taken whole as the name.
            if (nameEnd == std::string::npos || nameEnd > end) nameEnd = end;
            const long id = AtoL(form.substr(start, nameEnd - start));
            // Values above INT32_MAX are clamped to INT32_MAX rather than wrapping.
            ids.push_back(static_cast<int32_t>(id > INT32_MAX ? INT32_MAX : id));
            ++count;
        }
        start = end + 1;
    }
    return count;
}
