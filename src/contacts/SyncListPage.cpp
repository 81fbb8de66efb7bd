/*
 * Runs a list page in two modes chosen by m_syncing. With it zero, rows are the listed local
 * items, edited through EditObject and written to the store before the list changes. With it set,
 * rows are m_pairs from a check, and sorting and selection are off. HandleLink routes the menu
 * links, while GetValue and GetCellText answer the display queries for the current mode. Pairs
 * hold raw pointers to items, so pairs are cleared before items.
 */
#include "contacts/SyncListPage.h"

#include <algorithm>
#include <cstdio>

#include "contacts/RecordFile.h"
#include "contacts/SyncPageObserver.h"
#include "contacts/SyncTexts.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "shell/CalyxaDoc.h"
#include "shell/MessageBoxes.h"
#include "base/AtoL.h"
#include "shell/StatusText.h"

namespace {
// The menu=N numbers in HandleLink match the non-empty lines: while syncing, 0 exits, 1 deletes, 2
// copies to local and 3 to the phone.
constexpr const char* kMenuNormal = "添加\n删除\n\n同步";
constexpr const char* kMenuSyncing = "退出同步\n\n删除\n\n同步到本地\n同步到手机";
constexpr const char* kHeadingsSyncing = "checkbox\n本地\n手机";
constexpr int kWidthsSyncing[] = {20, 200, 200};

// Output is cut to 511 bytes.
std::string Format(const char* format, auto... args)
{
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// GetDetailText joins fields with '\r'; the differences cells are markup, so each break becomes
// <br>.
void ReplaceCrWithBreak(std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\r') out += "<br>";
        else out += c;
    }
    text.swap(out);
}
} // namespace

// The pairs point at items: they go first.
CSyncListPage::~CSyncListPage()
{
    ClearPairs();
    ClearItems();
}

void CSyncListPage::ClearPairs() { m_pairs.clear(); }

void CSyncListPage::DeletePair(const SyncPair* pair)
{
    // Destroys the pair and its phone object, so the pointer must not be used afterwards.
    std::erase_if(m_pairs, [pair](const std::unique_ptr<SyncPair>& owned) { return owned.get() == pair; });
}

int32_t CSyncListPage::ItemId(const CVObject* object)
{
    return m_ids.Of(object);
}

// Searches all items, not only those the search lists, so a hidden item is still found.
CVObject* CSyncListPage::FindItem(int32_t id)
{
    for (size_t i = 0; i < Items().size(); ++i)
        if (m_ids.Is(Item(i), id)) return Item(i);
    return nullptr;
}

SyncPair* CSyncListPage::FindPair(int32_t id)
{
    for (const auto& pair : m_pairs)
        if (pair->id == id) return pair.get();
    return nullptr;
}

CListItem* CSyncListPage::AddObject(std::unique_ptr<CVObject> object, bool inFront)
{
    auto item = std::make_unique<CObjectItem>(std::move(object));
    return inFront ? AddItemInFront(std::move(item)) : AddItem(std::move(item));
}

void CSyncListPage::DeleteObject(CVObject* object)
{
    // The identifier is forgotten before the item goes; the search stops at the first item holding
    // the object.
    m_ids.Forget(object);
    for (const auto& item : Items())
        if (ObjectOf(item.get()) == object) {
            DeleteItem(item.get());
            return;
        }
}

// ---- items and the local store ----

bool CSyncListPage::OpenStore(CRecordFile& file, bool mirror, bool readOnly)
{
    // Only success or failure is kept; the service's error is dropped.
    return bool(CSyncService(m_session.Link(), StoreKind()).OpenStore(file, mirror, readOnly));
}

// A local store that does not read is said once, when the page loads; the page is then empty.
void CSyncListPage::ResetData()
{
    // On failure nothing is added and the warning shows once, leaving the page empty.
    SyncResult<ObjectList> objects = CSyncService(m_session.Link(), StoreKind()).ReadLocal();
    if (objects) {
        for (auto& object : *objects)
            AddObject(std::move(object));
    } else {
        ShowWarning(SyncFailureText(objects.error(), "读取本地" + GetKindName() + "失败。"));
    }
    RebuildList();
}

// ---- slots of the page ----

int CSyncListPage::OnProgress(uint32_t done, uint32_t)
{
    std::string text = "读取" + GetKindName() + "中";
    // One dot per 500 units, cycling through 0 to 5: done 1700 gives 3 dots, done 3000 gives none.
    text.append((done / 500) % 6, '.');
    SetStatusText("%s", text.c_str());
    return 1;
}

int CSyncListPage::HandleLink(const std::string& params, const FormData& form)
{
    // menu=0 and menu=2 mean different actions in the two modes, and menu=3 exists only while
    // syncing.
    if (params == "menu=0") return m_syncing ? ExitSync() : AddRecord();
    if (params == "menu=1") return DeleteSelected(form);
    if (params == "menu=2") return m_syncing ? SyncToLocal(form) : RunPageTask([this] { return CheckSync(); });
    if (params == "menu=3" && m_syncing) return SyncToPhone(form);
    // For "edit=42" AtoL reads from the sixth character and gives 42.
    if (params.starts_with("edit=")) return ModifyRecord(static_cast<int32_t>(AtoL(params.c_str() + 5)));
    return CPageModule::HandleLink(params, form);
}

void CSyncListPage::GetValue(int group, int item, Variant& result)
{
    // Non-negative groups are rows; negative ones are page-wide queries.
    if (group >= 0) {
        std::string text;
        GetCellText(group, item, text);
        if (IsCellMarkup(item)) result.SetMarkup(text);
        else result.SetText(text);
        return;
    }
    switch (group) {
    case kGroupStatusText:
        if (m_syncing)
            result.SetText(Format("共有%u个%s需要同步", static_cast<unsigned>(m_pairs.size()), GetKindName().c_str()));
        else if (!ListedItems().empty())
            result.SetText(Format("共%u个%s", static_cast<unsigned>(ListedItems().size()), GetKindName().c_str()));
        else
            result.SetText("无" + GetKindName());
        return;
    case kGroupColumnWidth:
        // Outside a check these queries break out to the base page's answer.
        if (!m_syncing) break;
        // An item outside 0 to 2 leaves result unset.
        if (item >= 0 && item < 3) result.SetInt(kWidthsSyncing[item]);
        return;
    case kGroupHeadings:
        if (!m_syncing) break;
        result.SetText(kHeadingsSyncing);
        return;
    case kGroupCommands:
        result.SetText(m_syncing ? kMenuSyncing : kMenuNormal);
        return;
    case kGroupSortColumn:
        if (!m_syncing) break;
        // -1 shows that no column is sorted while the differences are listed.
        result.SetInt(-1);
        return;
    case kGroupListedCount:
        if (!m_syncing) break;
        result.SetInt(static_cast<int32_t>(m_pairs.size()));
        return;
    default: break;
    }
    CPageModule::GetValue(group, item, result);
}

// While syncing, selecting and sorting answer 0 and leave the rows as they are.
int CSyncListPage::SelectIndex(unsigned index) { return m_syncing ? 0 : CPageModule::SelectIndex(index); }

int CSyncListPage::SortBy(int column) { return m_syncing ? 0 : CPageModule::SortBy(column); }

// With these defaults a page has no fields, so detail texts stay empty.
void CSyncListPage::GetFieldText(const CVObject&, int, bool, std::string&) {}

int CSyncListPage::GetFieldCount() { return 0; }

std::string CSyncListPage::GetFieldLabel(int) { return {}; }

// The differences (both sides, coloured) and the detail text -1 are markup built from escaped
// fields; -3 and the rest are text.
bool CSyncListPage::IsCellMarkup(int column)
{
    return m_syncing ? column == 1 || column == 2 : column == -1;
}

// While syncing, row indexes m_pairs: 0 is the checkbox, 1 and 2 the two sides, and -2 the pair
// id. Otherwise row indexes the listed items: -3 gives plain detail, -1 escaped detail and -2 the
// item id. Any other column gives empty text.
void CSyncListPage::GetCellText(int row, int column, std::string& text)
{
    text.clear();
    if (m_syncing) {
        if (row < 0 || static_cast<size_t>(row) >= m_pairs.size()) return;
        const SyncPair& pair = *m_pairs[static_cast<size_t>(row)];
        switch (column) {
        case 0: text = "checkbox"; break;
        case 1:
            // Passing the other side colours each field of this side that differs from it.
            if (pair.local) GetDetailText(*pair.local, true, text, pair.phone.get());
            ReplaceCrWithBreak(text);
            break;
        case 2:
            if (pair.phone) GetDetailText(*pair.phone, true, text, pair.local);
            ReplaceCrWithBreak(text);
            break;
        case -2: text = std::to_string(pair.id); break;
        default: break;
        }
        return;
    }
    if (row < 0 || static_cast<size_t>(row) >= ListedItems().size()) return;
    CVObject& item = *Listed(static_cast<size_t>(row));
    switch (column) {
    case -3: GetDetailText(item, false, text, nullptr); break;
    case -2: text = std::to_string(ItemId(&item)); break;
    case -1: GetDetailText(item, true, text, nullptr); break;
    default: break;
    }
}

// Fields are numbered from 1 for GetFieldText but labels from 0. A field empty on this side is
// left out, even when the other side has it. With other given, each label is grey, and a value is
// red only when it differs. For example, equal field A and differing field B give "<font
// color=#E0E0E0>A: x</font>\r<font color=#E0E0E0>B: </font><font color=#FF2020>y</font>".
void CSyncListPage::GetDetailText(const CVObject& object, bool escape, std::string& text, const CVObject* other)
{
    const int count = GetFieldCount();
    for (int i = 0; i < count; ++i) {
        std::string value, otherValue;
        GetFieldText(object, i + 1, escape, value);
        if (other) GetFieldText(*other, i + 1, escape, otherValue);
        if (value.empty()) continue;
        if (!text.empty()) text += '\r';
        if (other) text += "<font color=#E0E0E0>";
        text += GetFieldLabel(i) + ": ";
        if (other && value != otherValue) text += "</font><font color=#FF2020>";
        text += value;
        if (other) text += "</font>";
    }
}

// ---- the local list: add, edit, delete ----

int CSyncListPage::AddRecord()
{
    std::unique_ptr<CVObject> object = EditObject(nullptr);
    if (!object) return 0;
    CRecordFile store;
    // The store is written first; the list gains the object only after the append succeeds.
    if (!OpenStore(store, false, false) || !AppendObject(store, *object)) {
        ShowWarning("添加记录失败。");
        return 0;
    }
    CVObject* added = object.get();
    const CListItem* item = AddObject(std::move(object), true);
    // The new item goes where the current sort and search put it (not shown when the search
    // does not match it), as a rebuilt list would have it.
    RebuildList();
    // An item the search hides is not in ListedItems, so only the "sS" script runs.
    const auto& listed = ListedItems();
    const auto at = std::find(listed.begin(), listed.end(), item);
    if (at != listed.end())
        TheHost().CallPageScript(PageView::Main, "aR",
                                 {ScriptArg::Int(ItemId(added)), ScriptArg::Int(static_cast<int32_t>(at - listed.begin()))});
    TheHost().CallPageScript(PageView::Main, "sS", {});
    return 0;
}

int CSyncListPage::ModifyRecord(int32_t id)
{
    CVObject* item = FindItem(id);
    if (!item) return 0;
    std::unique_ptr<CVObject> copy = EditObject(item);
    // Compare 0 means identical, so an unchanged edit writes nothing.
    if (!copy || item->Compare(*copy) == 0) return 0;
    // The copy takes the item's slot so ReplaceObject overwrites that record.
    copy->Slot = item->Slot;
    CRecordFile store;
    if (!OpenStore(store, false, false) || !ReplaceObject(store, *copy)) {
        ShowWarning("修改记录失败。");
        return 0;
    }
    // The item changes only after the store accepted the copy.
    item->CopyFrom(*copy);
    TheHost().CallPageScript(PageView::Main, "uR", {ScriptArg::Int(id)});
    return 0;
}

int CSyncListPage::DeleteItems(const std::vector<int32_t>& ids)
{
    if (m_syncing) return DeletePairs(ids);
    CRecordFile store;
    bool ok = OpenStore(store, false, false);
    const int n = static_cast<int>(ids.size());
    // k counts from 1 for the status text. Ids with no item are skipped, and the loop stops at the
    // first failed erase. Items erased before a failure stay deleted.
    for (int k = 1; ok && k <= n; ++k) {
        SetStatusText("正在删除%i/%i...", k, n);
        CVObject* item = FindItem(ids[static_cast<size_t>(k - 1)]);
        if (!item) continue;
        if (!(ok = store.Erase(item->Slot))) break;
        DeleteObject(item);
    }
    SetStatusText(nullptr);
    if (!ok) {
        ShowWarning("删除记录失败。");
        return 0;
    }
    // Trimming runs only when every erase succeeded.
    store.TrimFreeTail();
    return 1;
}

// Both sides of the ticked differences; the phone is reached only when one of them is there.
int CSyncListPage::DeletePairs(const std::vector<int32_t>& ids)
{
    std::vector<SyncPair*> pairs;
    bool phone = false;
    for (int32_t id : ids)
        if (SyncPair* pair = FindPair(id)) {
            pairs.push_back(pair);
            phone = phone || pair->phone;
        }
    if (phone && !m_session.EnsureConnected()) return 0;
    CSyncPageObserver observer(*this, GetKindName());
    CSyncService service(m_session.Link(), StoreKind());
    // The local object is always removed and cleared from the pair. The pair itself goes only when
    // its phone side went too, so a pair whose phone record remains stays listed as phone-only.
    const SyncResult<void> deleted = service.DeletePairs(pairs, observer, [this](SyncPair& pair, bool phoneGone) {
        if (pair.local) DeleteObject(pair.local);
        pair.local = nullptr;
        if (phoneGone) DeletePair(&pair);
    });
    if (!deleted) {
        ShowWarning(SyncFailureText(deleted.error(), "删除记录失败。"));
        return 0;
    }
    return 1;
}
