#pragma once
// The synchronisation of one IrMC store of the phone with its local record store, without a page:
// keep a mirror of the phone's store in step (change log, or a whole read), pair the two sides by
// name, copy differences either way and delete them. The phonebook page and calyxa-cli are its
// callers; both connect the link first and turn a SyncError into their own words.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Expected.h"
#include "contacts/SyncPair.h"
#include "contacts/VObject.h"
#include "link/LinkError.h"
#include "base/ProgressSink.h"

class CPhoneLink;
class CRecordFile;
class CCardTextStore;

// Which store: the phone's IrMC store, the local store and the mirror (data-folder files), and
// the object kind kept in them.
struct SyncStoreKind {
    int irmcStore = 0;         // kIrmcPhonebook
    std::string localStore;    // "pb.dat"
    std::string mirrorStore;   // "pb.cache"
    uint32_t recordSize = 0;
    std::string phoneTexts;    // the phone's records as last read ("pb.cards"); empty: none kept
    std::function<std::unique_ptr<CVObject>()> make;
};

// The step that failed; `cause` says why (the phone's report, a local file, damaged data).
enum class SyncStep {
    kCheck,      // the phone's store could not be read
    kMirror,     // the mirror could not be kept in step (it is thrown away)
    kCount,      // the phone's count of records is not what was read
    kLocalStore, // the local store could not be read or written
    kCopy,       // a copy to the phone failed
    kDelete,     // a delete failed
};

struct SyncError {
    SyncStep step = SyncStep::kCheck;
    LinkError cause;
};

template <class T>
using SyncResult = Expected<T, SyncError>;
using ObjectList = std::vector<std::unique_ptr<CVObject>>;

// What the caller shows while the service works; every call is on the service's thread.
class SyncObserver : public CProgressSink {
public:
    virtual void FirstRead() {}                   // before the whole store is read
    virtual void Fetching(int number, int total) { (void)number, (void)total; }
    virtual void Copying(int k, int n) { (void)k, (void)n; }
    virtual void Deleting(int k, int n) { (void)k, (void)n; }
    virtual void Done() {}                        // the step's status is over
    int OnProgress(uint32_t, uint32_t) override { return 1; }
};

class CSyncService {
public:
    CSyncService(CPhoneLink& link, SyncStoreKind kind);

    const SyncStoreKind& Kind() const { return m_kind; }

    // The local store's objects (none when it does not exist yet).
    SyncResult<ObjectList> ReadLocal() const;
    // Opens the local store (or the mirror) for `readOnly` use; a damaged store is kDamagedData.
    SyncResult<void> OpenStore(CRecordFile& file, bool mirror, bool readOnly) const;

    // Brings the mirror up to date with the phone and answers its objects.
    SyncResult<ObjectList> ReadPhone(SyncObserver& observer);

    // The differences between the local objects (not owned) and the phone's: identical objects
    // are left out; the pairs' ids are 0 (the caller numbers them).
    static std::vector<std::unique_ptr<SyncPair>> Compare(const std::vector<CVObject*>& local, ObjectList phone);

    // Copies each pair's phone side into the local store: over its local side, or as a new object
    // handed to `copied` (null when the local side was updated in place). Stops at the first failure.
    SyncResult<void> CopyToLocal(std::span<SyncPair* const> pairs, SyncObserver& observer,
                                 const std::function<void(SyncPair&, std::unique_ptr<CVObject>)>& copied);
    // Copies each pair's local side to the phone: over its phone record (merged over that record's
    // text as last read), or as a new record. `copied` runs after each one.
    SyncResult<void> CopyToPhone(std::span<SyncPair* const> pairs, SyncObserver& observer,
                                 const std::function<void(SyncPair&)>& copied);
    // Deletes both sides of each pair; `deleted` runs after each one with its local side (if any)
    // gone from the store, and tells whether the phone side is gone too (false: the phone refused,
    // and the step ends there). The link is needed only when a pair has a phone side.
    SyncResult<void> DeletePairs(std::span<SyncPair* const> pairs, SyncObserver& observer,
                                 const std::function<void(SyncPair&, bool phoneGone)>& deleted);

    static bool AppendObject(CRecordFile& store, CVObject& object);
    static bool ReplaceObject(CRecordFile& store, CVObject& object);
    SyncResult<ObjectList> ReadStoreObjects(CRecordFile& store) const;

private:
    enum class ReadResult { Ok, Failed, Broken };
    SyncResult<void> RefreshMirror(SyncObserver& observer);
    int FullRead(CRecordFile& mirror, CCardTextStore& texts, SyncObserver& observer);
    ReadResult IncrementalRead(CRecordFile& mirror, CCardTextStore& texts, uint32_t since, long total, int& count,
                               SyncObserver& observer);
    bool FetchRecord(CRecordFile& mirror, CCardTextStore& texts, const std::string& luid, int number, long total,
                     CVObject* object, SyncObserver& observer);
    std::string PhoneTextFor(const CVObject& local, const std::string& luid, const CCardTextStore& texts);
    SyncError PhoneFailure(SyncStep step) const;

    CPhoneLink& m_link;
    SyncStoreKind m_kind;
};
