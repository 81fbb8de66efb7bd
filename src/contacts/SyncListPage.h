#pragma once
// The base of a list page whose items live both in the local store and in the phone's IrMC store:
// the page over CSyncService, which keeps the mirror, compares and copies; the page shows the
// differences, asks which to copy or delete and turns the service's errors into its messages.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "contacts/ObjectItem.h"
#include "contacts/SyncPair.h"
#include "contacts/SyncService.h"
#include "contacts/VObject.h"
#include "shell/ItemIds.h"
#include "link/PhoneSession.h"
#include "shell/PageModule.h"

class CRecordFile;
class CPhoneLink;
class CPhoneSession;

class CSyncListPage : public CPageModule {
public:
    explicit CSyncListPage(CPhoneSession& session) : CPageModule(session), m_session(session) {}
    ~CSyncListPage() override;

    int OnProgress(uint32_t done, uint32_t total) override;
    int HandleLink(const std::string& params, const FormData& form) override;
    void GetValue(int group, int item, Variant& result) override;
    void ResetData() override;
    int SelectIndex(unsigned index) override;
    int SortBy(int column) override;
    int DeleteItems(const std::vector<int32_t>& ids) override;

    virtual void GetFieldText(const CVObject& object, int field, bool escape, std::string& text);
    virtual void GetCellText(int row, int column, std::string& text);
    virtual void GetDetailText(const CVObject& object, bool escape, std::string& text, const CVObject* other);
    virtual int GetFieldCount();
    virtual std::string GetFieldLabel(int i);
    // Edits a copy of object (or a new object when none); null when the user cancelled.
    virtual std::unique_ptr<CVObject> EditObject(const CVObject* object) = 0;
    virtual int AddRecord();
    virtual int ModifyRecord(int32_t id);
    virtual int CheckSync();
    virtual int ExitSync();
    virtual int SyncToLocal(const FormData& form);
    virtual int SyncToPhone(const FormData& form);
    virtual std::string GetKindName() = 0;
    // The stores the page's objects live in.
    virtual SyncStoreKind StoreKind() = 0;
    // True when GetCellText gives this column as markup built by the page itself (outside text
    // escaped with HtmlEscape); other cells are text and the page escapes them.
    virtual bool IsCellMarkup(int column);

    bool OpenStore(CRecordFile& file, bool mirror, bool readOnly);
    static bool AppendObject(CRecordFile& store, CVObject& object) { return CSyncService::AppendObject(store, object); }
    static bool ReplaceObject(CRecordFile& store, CVObject& object) { return CSyncService::ReplaceObject(store, object); }
    std::unique_ptr<CVObject> NewObject() { return StoreKind().make(); }

    // The row identifier of an item (unique among the page's items for the page's life).
    int32_t ItemId(const CVObject* object);
    CVObject* FindItem(int32_t id);
    SyncPair* FindPair(int32_t id);
    CVObject* Item(size_t i) const { return ObjectOf(ItemAt(i)); }
    CVObject* Listed(size_t i) const { return ObjectOf(ListedAt(i)); }
    // Adds the object as a new item (at the end, or in front); answers the item.
    CListItem* AddObject(std::unique_ptr<CVObject> object, bool inFront = false);
    const std::vector<std::unique_ptr<SyncPair>>& Pairs() const { return m_pairs; }

    int m_syncing = 0;

protected:
    CPhoneSession& m_session;

    // Removes an item from both lists, forgets its identifier and deletes it.
    void DeleteObject(CVObject* item);
    void ClearPairs();
    void DeletePair(const SyncPair* pair);

private:
    // The ticked pairs of ids that have the side a step needs; ids keeps only those.
    std::vector<SyncPair*> TickedPairs(std::vector<int32_t>& ids, bool needLocal);
    int CopyToLocal(std::vector<int32_t>& ids);
    int CopyToPhone(std::vector<int32_t>& ids);
    int SyncSelected(const FormData& form, bool toPhone);
    int DeletePairs(const std::vector<int32_t>& ids);

    std::vector<std::unique_ptr<SyncPair>> m_pairs;
    CItemIds m_ids;
};
