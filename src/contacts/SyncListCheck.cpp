// The check: bring the mirror of the phone's store up to date, then pair it with the local items.
#include <cstdio>
#include <unistd.h>

#include "link/ChangeLog.h"
#include "link/IrmcAccess.h"
#include "contacts/CardTextStore.h"
#include "contacts/RecordFile.h"
#include "contacts/SyncListPage.h"
#include "contacts/SyncMatching.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "shell/CalyxaDoc.h"
#include "shell/FileSystemPath.h"
#include "shell/MessageBoxes.h"

namespace {
std::string FormatKind(const char* format, const std::string& kind)
{
    char text[256];
    std::snprintf(text, sizeof text, format, kind.c_str());
    return text;
}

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

int CSyncListPage::CheckSync()
{
    if (!m_session.EnsureConnected()) return 0;
    SetStatusText("检查同步状态...");
    if (!RefreshMirror()) {
        SetStatusText(nullptr);
        return 0;
    }

    std::vector<CVObject*> local;
    for (const auto& item : Items())
        local.push_back(static_cast<CVObject*>(item.get()));
    std::vector<std::unique_ptr<CVObject>> phone;
    {
        CRecordFile mirror;
        if (OpenStore(mirror, true, true)) ReadStoreObjects(mirror, phone);
    }

    const SyncMatch match = MatchForSync(local.size(), phone.size(),
                                         [&](size_t l, size_t p) { return local[l]->Compare(*phone[p]); });
    ClearPairs();
    for (const MatchedPair& m : match.pairs) {
        auto pair = std::make_unique<SyncPair>();
        pair->local = m.local >= 0 ? local[static_cast<size_t>(m.local)] : nullptr;
        if (m.phone >= 0) pair->phone = std::move(phone[static_cast<size_t>(m.phone)]);
        pair->id = m_nextId++;
        m_pairs.push_back(std::move(pair));
    }
    SetStatusText(nullptr);
    if (!m_pairs.empty()) {
        m_syncing = 1;
        return 1;
    }
    TheHost().MessageBox(FormatKind("没有需要同步的%s。", GetKindName()), BoxIcon::Information, BoxButtons::Ok);
    return 0;
}

bool CSyncListPage::RefreshMirror()
{
    CPhoneLink& link = m_session.Link();
    const int store = GetStoreIndex();
    CRecordFile mirror;
    uint32_t counter = 0;
    ChangeLogInfo info;
    const bool obexOpen = link.OpenObex(kObexIrmcSync);
    if (!obexOpen || !OpenStore(mirror, true, false) || !ReadChangeCounter(link, store, counter) ||
        !ReadChangeLog(link, store, counter, info, nullptr)) {
        ShowWarning("检查同步状态失败。");
        if (obexOpen) link.CloseObex();
        return false;
    }

    // A mirror that cannot be kept in step is thrown away: the next check reads the whole store.
    auto broken = [&](const char* message) {
        const std::string path = mirror.Path();
        mirror.Close();
        ::unlink(FileSystemPath(path).c_str());
        ShowWarning(message);
        link.CloseObex();
        return false;
    };

    // The phone's cards as last read. A mirror from before this store (records, but no cards) is
    // read again whole, so that no update to the phone goes out without the phone's own card. A
    // store that cannot be written only costs that: an update then reads the card afresh.
    CCardTextStore texts;
    const std::string textsName = PhoneTextStoreName();
    const bool keepTexts = !textsName.empty() && texts.Open(textsName, false);
    const bool textsMissing = keepTexts && texts.Empty() && mirror.SlotCount() > 0;

    RecordFileHeader& header = mirror.Header();
    const uint32_t stored = header.SyncChangeCounter;
    if (header.GetSyncSerial() == info.serial && header.GetSyncDatabaseId() == info.databaseId && counter == stored &&
        !textsMissing) {
        link.CloseObex(); // nothing changed on the phone
        return true;
    }

    int count = -1;
    if (header.GetSyncSerial() == info.serial && header.GetSyncDatabaseId() == info.databaseId && counter > stored &&
        !textsMissing) {
        switch (IncrementalRead(mirror, texts, stored, info.total, count)) {
        case ReadResult::Ok: break;
        case ReadResult::Failed:
            ShowWarning("检查同步状态失败。");
            link.CloseObex();
            return false;
        case ReadResult::Broken: return broken("检查同步状态时出现异常。");
        }
    }
    if (count < 0) {
        count = FullRead(mirror, texts);
        if (count < 0) return broken("检查同步状态时出现异常。");
    }

    header.SetSyncSerial(info.serial);
    header.SetSyncDatabaseId(info.databaseId);
    header.SyncChangeCounter = counter;
    if (!mirror.WriteHeader()) return broken("检查同步状态时出现异常。");
    if (count != info.total) return broken("警告：读出的记录数和实际的不符，请重新尝试同步操作。");
    link.CloseObex();
    return true;
}

// Reads the whole store into the mirror; the number of records kept, or -1 when the mirror
// could not be written.
int CSyncListPage::FullRead(CRecordFile& mirror, CCardTextStore& texts)
{
    TheHost().MessageBox(FormatKind("这可能是第一次进行%s同步，需要比较长的时间。", GetKindName()),
                         BoxIcon::Information, BoxButtons::Ok);
    CPhoneLink& link = m_session.Link();
    std::string text;
    {
        CPhoneLink::ProgressScope sink(link, this);
        if (!ReadRecords(link, GetStoreIndex(), nullptr, text)) text.clear();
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
        std::unique_ptr<CVObject> object = NewObject();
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
CSyncListPage::ReadResult CSyncListPage::IncrementalRead(CRecordFile& mirror, CCardTextStore& texts, uint32_t since,
                                                         long total, int& count)
{
    CPhoneLink& link = m_session.Link();
    ChangeLogInfo info;
    std::vector<ChangeEntry> entries;
    if (!ReadChangeLog(link, GetStoreIndex(), since, info, &entries)) return ReadResult::Failed;
    if (info.overflow) {
        count = -1;
        return ReadResult::Ok;
    }
    // A record changed twice since the last check is listed twice; fetching it twice would put
    // it into the mirror twice.
    KeepLastChangePerLuid(entries);

    std::vector<std::unique_ptr<CVObject>> records;
    ReadStoreObjects(mirror, records);
    int n = 0;
    for (auto& object : records) {
        ++n;
        for (size_t e = entries.size(); e-- > 0;) {
            if (entries[e].luid != object->Luid) continue;
            if (entries[e].kind == kChangeModified) {
                if (!FetchRecord(mirror, texts, entries[e].luid, n, total, object.get())) return ReadResult::Broken;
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
        if (!FetchRecord(mirror, texts, entries[e].luid, n + 1, total, nullptr)) break;
        ++n;
    }
    count = n;
    return ReadResult::Ok;
}

bool CSyncListPage::FetchRecord(CRecordFile& mirror, CCardTextStore& texts, const std::string& luid, int number,
                                long total, CVObject* object)
{
    SetStatusText("读取%s(第%i/%i条)...", GetKindName().c_str(), number, static_cast<int>(total));
    std::string text;
    if (!ReadRecords(m_session.Link(), GetStoreIndex(), luid.c_str(), text)) return false;
    if (!object) {
        std::unique_ptr<CVObject> added = NewObject();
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
