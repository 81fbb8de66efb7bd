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
#include "link/PhoneSession.h"
#include "shell/PageModule.h"

class CCardTextStore;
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
    virtual bool OpenStore(CRecordFile& file, bool mirror, bool readOnly) = 0;
    virtual int AddRecord();
    virtual int ModifyRecord(int32_t id);
    virtual int CheckSync();
    virtual int ExitSync();
    virtual int SyncToLocal(const FormData& form);
    virtual int SyncToPhone(const FormData& form);
    virtual bool RefreshMirror();
    virtual std::string GetKindName() = 0;
    virtual std::unique_ptr<CVObject> NewObject() = 0;
    virtual int GetStoreIndex() = 0;
    // The store of the phone's records as last read, kept beside the mirror (a data-folder file);
    // empty when the page keeps none.
    virtual std::string PhoneTextStoreName() { return {}; }
    // True when GetCellText gives this column as markup built by the page itself (outside text
    // escaped with HtmlEscape); other cells are text and the page escapes them.
    virtual bool IsCellMarkup(int column);

    bool AppendObject(CRecordFile& store, CVObject& object);
    bool ReplaceObject(CRecordFile& store, CVObject& object);

    // The row identifier of an item (unique among the page's items for the page's life).
    int32_t ItemId(const CListItem* item);
    CVObject* FindItem(int32_t id);
    SyncPair* FindPair(int32_t id);
    CVObject* Item(size_t i) const { return static_cast<CVObject*>(ItemAt(i)); }
    CVObject* Listed(size_t i) const { return static_cast<CVObject*>(ListedAt(i)); }
    const std::vector<std::unique_ptr<SyncPair>>& Pairs() const { return m_pairs; }
    // Puts objects from elsewhere (a backup) on the phone through the copy a check's differences
    // take: a pair with the phone's object of the same LUID updates that record, one without adds
    // a record. Replaces the pairs of any check; 1 when every object reached the phone.
    int CopyPairsToPhone(std::vector<std::unique_ptr<SyncPair>> pairs);

    int m_syncing = 0;

protected:
    CPhoneSession& m_session;

    // Removes an item from both lists, forgets its identifier and deletes it.
    void DeleteObject(CVObject* item);
    void ClearPairs();
    void DeletePair(const SyncPair* pair);

private:
    enum class ReadResult { Ok, Failed, Broken };
    int FullRead(CRecordFile& mirror, CCardTextStore& texts);
    ReadResult IncrementalRead(CRecordFile& mirror, CCardTextStore& texts, uint32_t since, long total, int& count);
    bool FetchRecord(CRecordFile& mirror, CCardTextStore& texts, const std::string& luid, int number, long total,
                     CVObject* object);
    // The text to write over the phone's record: the object over the record as last read (read
    // afresh when the store lacks it).
    std::string PhoneTextFor(const CVObject& local, const std::string& luid, const CCardTextStore& texts);
    bool ReadStoreObjects(CRecordFile& store, std::vector<std::unique_ptr<CVObject>>& objects);
    int CopyToLocal(std::vector<int32_t>& ids);
    int CopyToPhone(std::vector<int32_t>& ids);
    int SyncSelected(const FormData& form, bool toPhone);

    std::vector<std::unique_ptr<SyncPair>> m_pairs;
    std::unordered_map<const CListItem*, int32_t> m_ids;
    int32_t m_nextId = 1;
};
