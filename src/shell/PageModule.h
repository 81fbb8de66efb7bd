#pragma once
// The base of the seven page modules: link handling, the value query and the list behaviour the
// list pages share, and the page task thread.
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "host/Variant.h"
#include "shell/ProgressSink.h"

// The bytes a browser posts for the page's form (name=value joined by "&", values percent-encoded GBK).
using FormData = std::string;

// An item of a list module. The module owns its items; m_listed holds the same pointers, not owned.
class CListItem {
public:
    virtual ~CListItem() = default;
};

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
    CPageModule() = default;
    CPageModule(const CPageModule&) = delete;
    CPageModule& operator=(const CPageModule&) = delete;
    ~CPageModule() override = default; // frees the arrays, not the items

    // Slots in their order.
    int OnProgress(uint32_t done, uint32_t total) override;                 // 1
    virtual int HandleLink(const std::string& params, const FormData& form); // 2
    virtual void GetValue(int group, int item, Variant& result);             // 3
    virtual int OnImageContextMenu(const ImageElement& element);              // 4
    virtual void PlayMidi(const std::string& url);                            // 5
    virtual int RunTask(intptr_t argument);                                   // 6
    virtual void ResetData();                                                 // 7
    virtual int OnViewResize();                                               // 8
    virtual const char* GetKey() const = 0;                                   // 9
    virtual int SelectIndex(unsigned index);                                  // 10
    virtual int ComesBefore(int i, int j);                                    // 11
    virtual int SortBy(int column);                                           // 12
    virtual int DeleteSelected(const FormData& form);                         // 13
    virtual int DeleteItems(const std::vector<int32_t>& ids);                 // 14
    virtual void RemoveRows(const std::vector<int32_t>& ids);                 // 15
    virtual void Unused16(int) {}                                             // 16: nothing calls it
    virtual int IsListed(int i);                                              // 17
    virtual int DoTask(intptr_t argument);                                    // 18

    // Runs the task on the page task thread while the host keeps the user interface alive;
    // answers the task's result.
    int RunPageTask(const std::function<int()>& task);
    int RunPageTask(int (CPageModule::*task)(intptr_t), intptr_t argument);
    void RebuildList();
    static int ParseSelection(const FormData& form, std::vector<int32_t>& ids);
    // The item may be of a derived type (a module's own item in m_items).
    template <class T>
    static void RemoveItem(std::vector<T*>& array, const std::type_identity_t<T>* item)
    {
        for (auto it = array.begin(); it != array.end(); ++it)
            if (*it == item) {
                array.erase(it);
                return;
            }
    }

    unsigned m_index = 0;
    std::vector<CListItem*> m_items;
    std::vector<CListItem*> m_listed;
    int m_sortColumn = 0;
    int m_sortAscending = 1;
};
