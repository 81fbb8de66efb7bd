#pragma once
// The base of the seven page modules: link handling, the value query and the list behaviour the
// list pages share, and the page tasks they give the session's worker.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/Variant.h"
#include "base/ProgressSink.h"
#include "host/WorkSession.h"

// The bytes a browser posts for the page's form (name=value joined by "&", values percent-encoded GBK).
using FormData = std::string;

// An item of a list module. The module owns its items; the listed ones are the same objects.
class CListItem {
public:
    virtual ~CListItem() = default;
};
using ItemList = std::vector<std::unique_ptr<CListItem>>;

// The picture element under the cursor for the picture page's context menu.
struct ImageElement {
    std::string src;   // the picture's address
    std::string title; // its title attribute
};

// Value groups below 0 are page-level (see GetValue).
enum ValueGroup {
    kGroupListedCount = -1,
    kGroupViewIndex = -2,
    kGroupModuleKey = -3,
    kGroupSortColumn = -4,
    kGroupSortDirection = -5,
    kGroupTitle = -10,
    kGroupCommands = -11,
    kGroupHeadings = -12,
    kGroupColumnWidth = -13,
    kGroupStatusText = -14,
    kGroupBodyScript = -15,
};

class CPageModule : public CProgressSink {
public:
    explicit CPageModule(CWorkSession& session) : m_work(session) {}
    CPageModule(const CPageModule&) = delete;
    CPageModule& operator=(const CPageModule&) = delete;
    ~CPageModule() override = default; // frees the items

    int OnProgress(uint32_t done, uint32_t total) override;
    virtual int HandleLink(const std::string& params, const FormData& form);
    virtual void GetValue(int group, int item, Variant& result);
    virtual int OnImageContextMenu(const ImageElement& element);
    virtual void PlayMidi(const std::string& url);
    virtual int RunTask(intptr_t argument);
    virtual void ResetData();
    virtual int OnViewResize();
    virtual const char* GetKey() const = 0;
    virtual int SelectIndex(unsigned index);
    virtual int ComesBefore(int i, int j);
    virtual int SortBy(int column);
    virtual int DeleteSelected(const FormData& form);
    virtual int DeleteItems(const std::vector<int32_t>& ids);
    virtual void RemoveRows(const std::vector<int32_t>& ids);
    virtual int IsListed(int i);
    virtual int DoTask(intptr_t argument);

    // Runs the task as a job of the session's worker while the host keeps the user interface alive;
    // answers the task's result (0 when another job runs, 255 when the wait was abandoned).
    int RunPageTask(const std::function<int()>& task);
    int RunPageTask(int (CPageModule::*task)(intptr_t), intptr_t argument);
    void RebuildList();
    // A list page's search form ("s=%D5%C5+1": the first field's value, as a browser posts it, "+" a
    // space and "%2B" a plus sign) into search, and the list rebuilt; 0 when the form has no value.
    int Search(const FormData& form, std::string& search);
    static int ParseSelection(const FormData& form, std::vector<int32_t>& ids);

    // The items in the order they were added, and the listed ones in list order.
    const ItemList& Items() const { return m_items; }
    CListItem* ItemAt(size_t i) const { return m_items[i].get(); }
    const std::vector<CListItem*>& ListedItems() const { return m_listed; }
    CListItem* ListedAt(size_t i) const { return m_listed[i]; }
    // Takes an item at the end of the items, or in front of every item and listed row.
    CListItem* AddItem(std::unique_ptr<CListItem> item);
    CListItem* AddItemInFront(std::unique_ptr<CListItem> item);
    // Removes an item from the items and the listed rows and deletes it.
    void DeleteItem(const CListItem* item);
    void ClearItems();

    CWorkSession& WorkSession() const { return m_work; }

    unsigned m_index = 0;
    int m_sortColumn = 0;
    int m_sortAscending = 1;

private:
    CWorkSession& m_work;
    ItemList m_items;
    std::vector<CListItem*> m_listed;
};
