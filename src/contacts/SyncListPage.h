#pragma once
// The base of a list page whose items live both in the local store and in the phone's IrMC store:
// it keeps a mirror of the phone's store between checks, brings it up to date from the change
// log, compares it with the local store by name and copies or deletes the chosen differences.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "contacts/SyncPair.h"
#include "contacts/VObject.h"
#include "shell/PageModule.h"

class CRecordFile;
class CPhoneLink;

class CSyncListPage : public CPageModule {
public:
    CSyncListPage() = default;
    ~CSyncListPage() override; // frees the pairs with their phone objects, then every item

    int OnProgress(uint32_t done, uint32_t total) override;                  // 1
    int HandleLink(const std::string& params, const FormData& form) override; // 2
    void GetValue(int group, int item, Variant& result) override;             // 3
    void ResetData() override;                                                 // 7
    int SelectIndex(unsigned index) override;                                  // 10
    int SortBy(int column) override;                                           // 12
    int DeleteItems(const std::vector<int32_t>& ids) override;                 // 14

    virtual void GetFieldText(const CVObject& object, int field, bool escape, std::string& text);   // 19
    virtual void GetCellText(int row, int column, std::string& text);                               // 20
    virtual void GetDetailText(const CVObject& object, bool escape, std::string& text, const CVObject* other); // 21
    virtual int GetFieldCount();                                                                    // 22
    virtual std::string GetFieldLabel(int i);                                                       // 23
    // Edits a copy of object (or a new object when none); null when the user cancelled.
    virtual std::unique_ptr<CVObject> EditObject(const CVObject* object) = 0;                       // 24
    virtual bool OpenStore(CRecordFile& file, bool mirror, bool readOnly) = 0;                      // 25
    virtual int AddRecord();                                                                        // 26
    virtual int ModifyRecord(int32_t id);                                                           // 27
    virtual int CheckSync();                                                                        // 28
    virtual int ExitSync();                                                                         // 29
    virtual int SyncToLocal(const FormData& form);                                                  // 30
    virtual int SyncToPhone(const FormData& form);                                                  // 31
    virtual bool RefreshMirror();                                                                   // 32
    virtual std::string GetKindName() = 0;                                                          // 33
    virtual std::unique_ptr<CVObject> NewObject() = 0;                                              // 34
    virtual int GetStoreIndex() = 0;                                                                // 35
    // True when GetCellText gives this column as markup built by the page itself (outside text
    // escaped with HtmlEscape); other cells are text and the page escapes them.
    virtual bool IsCellMarkup(int column);

    bool AppendObject(CRecordFile& store, CVObject& object);
    bool ReplaceObject(CRecordFile& store, CVObject& object);

    // The row identifier of an item (unique among the page's items for the page's life).
    int32_t ItemId(const CListItem* item);
    CVObject* FindItem(int32_t id);
    SyncPair* FindPair(int32_t id);
    CVObject* Item(size_t i) const { return static_cast<CVObject*>(m_items[i]); }
    CVObject* Listed(size_t i) const { return static_cast<CVObject*>(m_listed[i]); }

    int m_syncing = 0;
    std::vector<SyncPair*> m_pairs;

protected:
    // Removes an item from both lists and deletes it.
    void DeleteItem(CVObject* item);
    void ClearPairs();

private:
    enum class ReadResult { Ok, Failed, Broken };
    int FullRead(CRecordFile& mirror);
    ReadResult IncrementalRead(CRecordFile& mirror, uint32_t since, long total, int& count);
    bool FetchRecord(CRecordFile& mirror, const std::string& luid, int number, long total, CVObject* object);
    bool ReadStoreObjects(CRecordFile& store, std::vector<std::unique_ptr<CVObject>>& objects);
    int CopyToLocal(std::vector<int32_t>& ids);
    int CopyToPhone(std::vector<int32_t>& ids);
    int SyncSelected(const FormData& form, bool toPhone);

    std::unordered_map<const CListItem*, int32_t> m_ids;
    int32_t m_nextId = 1;
};
