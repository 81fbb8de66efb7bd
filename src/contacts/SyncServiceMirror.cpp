// Keeping the mirror of the phone's store in step: from the change log when it reaches back far
// enough, else by reading the whole store.
#include <unistd.h>

#include "contacts/CardTextStore.h"
#include "contacts/RecordFile.h"
#include "contacts/SyncService.h"
#include "link/ChangeLog.h"
#include "link/IrmcAccess.h"
#include "link/PhoneLink.h"
#include "host/FileSystemPath.h"

namespace {
// Removes every entry but the last one of each LUID: the last says what the record is now.
void KeepLastChangePerLuid(std::vector<ChangeEntry>& entries)
{
    std::vector<ChangeEntry> kept;
    for (size_t i = entries.size(); i-- > 0;) {
        bool later = false;
        for (const ChangeEntry& k : kept)
            if (k.luid == entries[i].luid) later = true;
        if (!later) kept.insert(kept.begin(), entries[i]);
    }
    entries.swap(kept);
}

} // namespace

SyncResult<void> CSyncService::RefreshMirror(SyncObserver& observer)
{
    const int store = m_kind.irmcStore;
    CRecordFile mirror;
    uint32_t counter = 0;
    ChangeLogInfo info;
    if (!m_link.OpenObex(kObexIrmcSync)) return Fail(PhoneFailure(SyncStep::kCheck));
    if (SyncResult<void> opened = OpenStore(mirror, true, false); !opened) {
        m_link.CloseObex();
        // a mirror that does not read is thrown away: the next check reads the whole store
        if (opened.error().cause.fault == LinkFault::kDamagedData) ::unlink(FileSystemPath(mirror.Path()).c_str());
        return opened;
    }
    if (!ReadChangeCounter(m_link, store, counter) || !ReadChangeLog(m_link, store, counter, info, nullptr)) {
        const SyncError failure = PhoneFailure(SyncStep::kCheck);
        m_link.CloseObex();
        return Fail(failure);
    }

    // A mirror that cannot be kept in step is thrown away: the next check reads the whole store.
    auto broken = [&](SyncStep step, LinkError cause) -> SyncResult<void> {
        const std::string path = mirror.Path();
        mirror.Close();
        ::unlink(FileSystemPath(path).c_str());
        m_link.CloseObex();
        return Fail(SyncError{step, cause});
    };

    // The phone's cards as last read. A mirror from before this store (records, but no cards) is
    // read again whole, so that no update to the phone goes out without the phone's own card. A
    // store that cannot be written only costs that: an update then reads the card afresh.
    CCardTextStore texts;
    const bool keepTexts = !m_kind.phoneTexts.empty() && texts.Open(m_kind.phoneTexts, false);
    const bool textsMissing = keepTexts && texts.Empty() && mirror.SlotCount() > 0;

    RecordFileHeader& header = mirror.Header();
    const uint32_t stored = header.SyncChangeCounter;
    const bool sameStore = header.GetSyncSerial() == info.serial && header.GetSyncDatabaseId() == info.databaseId;
    if (sameStore && counter == stored && !textsMissing) {
        m_link.CloseObex(); // nothing changed on the phone
        return {};
    }

    int count = -1;
    if (sameStore && counter > stored && !textsMissing) {
        switch (IncrementalRead(mirror, texts, stored, info.total, count, observer)) {
        case ReadResult::Ok: break;
        case ReadResult::Failed: {
            const SyncError failure = PhoneFailure(SyncStep::kCheck);
            m_link.CloseObex();
            return Fail(failure);
        }
        case ReadResult::Broken: return broken(SyncStep::kMirror, m_link.LastError());
        }
    }
    if (count < 0) {
        count = FullRead(mirror, texts, observer);
        if (count < 0) return broken(SyncStep::kMirror, LinkError(LinkFault::kLocalFile));
    }

    header.SetSyncSerial(info.serial);
    header.SetSyncDatabaseId(info.databaseId);
    header.SyncChangeCounter = counter;
    if (!mirror.WriteHeader()) return broken(SyncStep::kMirror, LinkError(LinkFault::kLocalFile));
    if (count != info.total) return broken(SyncStep::kCount, LinkError(LinkFault::kBadAnswer));
    m_link.CloseObex();
    return {};
}

// Reads the whole store into the mirror; the number of records kept, or -1 when the mirror
// could not be written.
int CSyncService::FullRead(CRecordFile& mirror, CCardTextStore& texts, SyncObserver& observer)
{
    observer.FirstRead();
    std::string text;
    {
        CPhoneLink::ProgressScope sink(m_link, &observer);
        if (!ReadRecords(m_link, m_kind.irmcStore, nullptr, text)) text.clear();
    }
    if (!mirror.Clear()) return -1;
    if (texts.IsOpen()) texts.Clear();

    // Each piece runs from one "BEGIN:" to the next; pieces that do not parse (a card without
    // its LUID) are skipped and not counted.
    int count = 0;
    size_t start = text.find("BEGIN:");
    while (start != std::string::npos) {
        const size_t next = text.find("BEGIN:", start + 1);
        const std::string piece = text.substr(start, next == std::string::npos ? std::string::npos : next - start);
        std::unique_ptr<CVObject> object = m_kind.make();
        if (object->ParseText(piece)) {
            if (!AppendObject(mirror, *object)) return -1;
            if (texts.IsOpen()) texts.Put(object->Luid, piece);
            ++count;
        }
        start = next;
    }
    return count;
}

// Applies the change log since the mirror's counter. count is the number of records the mirror
// then holds, or -1 when the log overflowed (the caller reads the whole store).
CSyncService::ReadResult CSyncService::IncrementalRead(CRecordFile& mirror, CCardTextStore& texts, uint32_t since,
                                                       long total, int& count, SyncObserver& observer)
{
    ChangeLogInfo info;
    std::vector<ChangeEntry> entries;
    if (!ReadChangeLog(m_link, m_kind.irmcStore, since, info, &entries)) return ReadResult::Failed;
    if (info.overflow) {
        count = -1;
        return ReadResult::Ok;
    }
    // A record changed twice since the last check is listed twice; fetching it twice would put
    // it into the mirror twice.
    KeepLastChangePerLuid(entries);

    SyncResult<ObjectList> records = ReadStoreObjects(mirror);
    if (!records) return ReadResult::Broken;
    int n = 0;
    for (auto& object : *records) {
        ++n;
        for (size_t e = entries.size(); e-- > 0;) {
            if (entries[e].luid != object->Luid) continue;
            if (entries[e].kind == kChangeModified) {
                if (!FetchRecord(mirror, texts, entries[e].luid, n, total, object.get(), observer))
                    return ReadResult::Broken;
            } else {
                if (!mirror.Erase(object->Slot)) return ReadResult::Broken;
                if (texts.IsOpen()) texts.Erase(object->Luid);
                --n;
            }
            entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(e));
            break;
        }
    }
    for (size_t e = entries.size(); e-- > 0;) {
        if (entries[e].kind != kChangeModified) continue; // a deletion of a record the mirror never had
        if (!FetchRecord(mirror, texts, entries[e].luid, n + 1, total, nullptr, observer)) break;
        ++n;
    }
    count = n;
    return ReadResult::Ok;
}

bool CSyncService::FetchRecord(CRecordFile& mirror, CCardTextStore& texts, const std::string& luid, int number,
                               long total, CVObject* object, SyncObserver& observer)
{
    observer.Fetching(number, static_cast<int>(total));
    std::string text;
    if (!ReadRecords(m_link, m_kind.irmcStore, luid.c_str(), text)) return false;
    if (!object) {
        std::unique_ptr<CVObject> added = m_kind.make();
        if (!added->ParseText(text) || !AppendObject(mirror, *added)) return false;
        if (texts.IsOpen()) texts.Put(added->Luid, text);
        return true;
    }
    object->ParseText(text);
    if (object->Luid.empty()) object->Luid = luid; // the record stays addressable on the phone
    if (!ReplaceObject(mirror, *object)) return false;
    if (texts.IsOpen()) texts.Put(object->Luid, text);
    return true;
}
