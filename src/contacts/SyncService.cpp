/*
 * Synchronises one phone store with its local record store through a mirror file. ReadLocal and
 * ReadPhone load both sides as CVObject lists, with ReadPhone first bringing the mirror up to date
 * over the link. Compare pairs the two lists by name, and CopyToLocal, CopyToPhone and DeletePairs
 * then act on the chosen pairs. Each call opens its own CRecordFile and, when it needs the phone,
 * opens and closes the OBEX session itself. Every failure comes back as a SyncError that names the
 * step and the cause.
 */
#include "contacts/SyncService.h"

#include <optional>

#include "contacts/CardTextStore.h"
#include "contacts/RecordFile.h"
#include "contacts/SyncMatching.h"
#include "link/IrmcAccess.h"
#include "link/PhoneLink.h"
#include "host/FileSystemPath.h"

namespace {
SyncError LocalFailure(SyncStep step, const CRecordFile& file)
{
    // A damaged or wrong-version file becomes kDamagedData, which RefreshMirror takes as the sign
    // to delete the mirror; any other fault is kLocalFile.
    const bool damaged = file.Fault() == RecordFileFault::kDamaged || file.Fault() == RecordFileFault::kWrongVersion;
    return {step, LinkError(damaged ? LinkFault::kDamagedData : LinkFault::kLocalFile)};
}
} // namespace

CSyncService::CSyncService(CPhoneLink& link, SyncStoreKind kind) : m_link(link), m_kind(std::move(kind)) {}

SyncError CSyncService::PhoneFailure(SyncStep step) const { return {step, m_link.LastError()}; }

SyncResult<void> CSyncService::OpenStore(CRecordFile& file, bool mirror, bool readOnly) const
{
    if (file.Open(mirror ? m_kind.mirrorStore : m_kind.localStore, readOnly, m_kind.recordSize, false)) return {};
    return Fail(LocalFailure(mirror ? SyncStep::kMirror : SyncStep::kLocalStore, file));
}

bool CSyncService::AppendObject(CRecordFile& store, CVObject& object)
{
    // Two passes: a null buffer only asks for the record size (kContactRecordSize for a CVCard),
    // and the second call fills a buffer of that size.
    size_t size = 0;
    if (!object.Store(nullptr, size)) return false;
    std::vector<uint8_t> record(size);
    if (!object.Store(record.data(), size)) return false;
    int32_t slot = -1;
    // Append reports the slot it wrote, and that slot is kept on the object so later Replace and
    // Erase calls reach the same record.
    if (!store.Append(record, slot)) return false;
    object.Slot = slot;
    return true;
}

bool CSyncService::ReplaceObject(CRecordFile& store, CVObject& object)
{
    size_t size = 0;
    if (!object.Store(nullptr, size)) return false;
    std::vector<uint8_t> record(size);
    if (!object.Store(record.data(), size)) return false;
    // The object's Slot must already name a record of this store, from an earlier Load or Append.
    return store.Replace(object.Slot, record);
}

// Records that do not load (a field the codec refuses) are skipped, as they always were.
SyncResult<ObjectList> CSyncService::ReadStoreObjects(CRecordFile& store) const
{
    ObjectList objects;
    // One buffer of the header's record size is reused for every record.
    std::vector<uint8_t> record(store.Header().DataSize);
    int32_t cursor = 0;
    while (store.ReadNext(cursor, record)) {
        std::unique_ptr<CVObject> object = m_kind.make();
        if (!object->Load(record.data(), record.size())) continue;
        // The cursor has already moved past the record just read, so its slot is cursor - 1;
        // skipped records leave gaps but do not shift the slots of later ones.
        object->Slot = cursor - 1;
        objects.push_back(std::move(object));
    }
    return objects;
}

SyncResult<ObjectList> CSyncService::ReadLocal() const
{
    CRecordFile store;
    if (!store.Open(m_kind.localStore, true, m_kind.recordSize, false)) {
        // a store not made yet holds nothing; one that does not read is the user's to know
        if (store.Fault() == RecordFileFault::kCannotOpen) return ObjectList();
        return Fail(LocalFailure(SyncStep::kLocalStore, store));
    }
    return ReadStoreObjects(store);
}

std::vector<std::unique_ptr<SyncPair>> CSyncService::Compare(const std::vector<CVObject*>& local, ObjectList phone)
{
    // The matcher sees only the two counts and a comparer by index; the lambda maps those indexes
    // back to the objects.
    const SyncMatch match = MatchForSync(local.size(), phone.size(),
                                         [&](size_t l, size_t p) { return local[l]->Compare(*phone[p]); });
    std::vector<std::unique_ptr<SyncPair>> pairs;
    for (const MatchedPair& m : match.pairs) {
        auto pair = std::make_unique<SyncPair>();
        // A negative index means that side has no object in this pair.
        pair->local = m.local >= 0 ? local[static_cast<size_t>(m.local)] : nullptr;
        // Phone objects that no pair takes stay in the by-value list and are destroyed on return.
        if (m.phone >= 0) pair->phone = std::move(phone[static_cast<size_t>(m.phone)]);
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

SyncResult<ObjectList> CSyncService::ReadPhone(SyncObserver& observer)
{
    if (SyncResult<void> refreshed = RefreshMirror(observer); !refreshed) return Fail(refreshed.error());
    CRecordFile mirror;
    // the mirror was just written: one that does not open now holds nothing to compare
    if (!OpenStore(mirror, true, true)) return ObjectList();
    return ReadStoreObjects(mirror);
}

SyncResult<void> CSyncService::CopyToLocal(std::span<SyncPair* const> pairs, SyncObserver& observer,
                                           const std::function<void(SyncPair&, std::unique_ptr<CVObject>)>& copied)
{
    CRecordFile store;
    if (SyncResult<void> opened = OpenStore(store, false, false); !opened) return opened;
    bool ok = true;
    const int n = static_cast<int>(pairs.size());
    // k counts from 1 so that the observer gets 1-based progress, for example Copying(1, 3)
    // through Copying(3, 3).
    for (int k = 1; ok && k <= n; ++k) {
        observer.Copying(k, n);
        SyncPair& pair = *pairs[static_cast<size_t>(k - 1)];
        std::unique_ptr<CVObject> copy = m_kind.make();
        // Every pair passed in must have a phone side, because it is dereferenced without a check.
        copy->CopyFrom(*pair.phone);
        if (pair.local) {
            // The copy takes the local Slot so that Replace overwrites the same record. The local
            // object is then updated in place, and the callback gets null.
            copy->Slot = pair.local->Slot;
            if (!(ok = ReplaceObject(store, *copy))) break;
            pair.local->CopyFrom(*copy);
            copied(pair, nullptr);
        } else {
            // A new record's Slot comes from Append, and ownership of the copy passes to the
            // callback.
            if (!(ok = AppendObject(store, *copy))) break;
            copied(pair, std::move(copy));
        }
    }
    // Reached after any copy attempt, but not when the store failed to open above.
    observer.Done();
    if (!ok) return Fail(SyncError{SyncStep::kLocalStore, LinkError(LinkFault::kLocalFile)});
    return {};
}

SyncResult<void> CSyncService::CopyToPhone(std::span<SyncPair* const> pairs, SyncObserver& observer,
                                           const std::function<void(SyncPair&)>& copied)
{
    const int store = m_kind.irmcStore;
    CCardTextStore texts;
    if (!m_kind.phoneTexts.empty()) texts.Open(m_kind.phoneTexts, true);
    // One counter through the batch: every write expects it + 1 and leaves what the phone answered.
    uint32_t counter = 0;
    if (!m_link.OpenObex(kObexIrmcSync)) {
        observer.Done();
        return Fail(PhoneFailure(SyncStep::kCopy));
    }
    bool ok = ReadChangeCounter(m_link, store, counter);
    const int n = static_cast<int>(pairs.size());
    for (int k = 1; ok && k <= n; ++k) {
        observer.Copying(k, n);
        SyncPair& pair = *pairs[static_cast<size_t>(k - 1)];
        // Every pair needs a local side. A pair with a phone side is written over that record's
        // text, and one without is sent as a new card.
        const std::string text = pair.phone ? PhoneTextFor(*pair.local, pair.phone->Luid, texts) : pair.local->ToText();
        const auto* data = reinterpret_cast<const uint8_t*>(text.data());
        const auto length = static_cast<uint32_t>(text.size());
        if (pair.phone) ok = UpdateRecord(m_link, store, pair.phone->Luid, data, length, counter);
        else ok = CreateRecord(m_link, store, data, length, counter);
        if (ok) copied(pair);
    }
    // Taken before CloseObex, so that the cause is the one left by the failing call.
    const SyncError failure = ok ? SyncError{} : PhoneFailure(SyncStep::kCopy);
    m_link.CloseObex();
    observer.Done();
    if (!ok) return Fail(failure);
    return {};
}

std::string CSyncService::PhoneTextFor(const CVObject& local, const std::string& luid, const CCardTextStore& texts)
{
    if (const std::string* previous = texts.Find(luid)) return local.ToTextOver(*previous);
    // Not kept (a store that could not be written, or a kind that keeps none): the phone's record
    // as it is now; a record that cannot be read is written from the object alone, as before.
    std::string fresh;
    // For a CVCard, an empty text holds no BEGIN:VCARD, so ToTextOver falls back to ToText.
    if (!ReadRecords(m_link, m_kind.irmcStore, luid.c_str(), fresh)) fresh.clear();
    return local.ToTextOver(fresh);
}

SyncResult<void> CSyncService::DeletePairs(std::span<SyncPair* const> pairs, SyncObserver& observer,
                                           const std::function<void(SyncPair&, bool)>& deleted)
{
    CRecordFile store;
    if (SyncResult<void> opened = OpenStore(store, false, false); !opened) {
        observer.Done();
        return opened;
    }
    bool obexOpen = false, counted = false;
    uint32_t counter = 0;
    std::optional<SyncError> failure;
    const int n = static_cast<int>(pairs.size());
    for (int k = 1; k <= n && !failure; ++k) {
        observer.Deleting(k, n);
        SyncPair& pair = *pairs[static_cast<size_t>(k - 1)];
        // The local record is erased first; if that fails, the phone is not touched and the
        // callback is not called for this pair.
        if (pair.local && !store.Erase(pair.local->Slot)) {
            failure = SyncError{SyncStep::kDelete, LinkError(LinkFault::kLocalFile)};
            break;
        }
        bool phoneGone = !pair.phone;
        if (pair.phone) {
            // The OBEX session and the change counter are set up only once, at the first pair that
            // has a phone side. A pair list with no phone sides never uses the link.
            if (!obexOpen) {
                obexOpen = m_link.OpenObex(kObexIrmcSync);
                counted = obexOpen && ReadChangeCounter(m_link, m_kind.irmcStore, counter);
            }
            // When the session or the counter could not be had, counted is false, so the delete
            // counts as refused and the loop ends after the callback.
            phoneGone = counted && DeleteRecord(m_link, m_kind.irmcStore, pair.phone->Luid, counter);
            if (!phoneGone) failure = PhoneFailure(SyncStep::kDelete);
        }
        deleted(pair, phoneGone); // the local side is gone from the store whatever the phone said
    }
    // The session is closed only if it was opened, whether the loop ended early or not.
    if (obexOpen) m_link.CloseObex();
    observer.Done();
    if (failure) return Fail(*failure);
    return {};
}
