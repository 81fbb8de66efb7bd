/*
 * Reads, appends to and erases from the message archive or a picked message file, each a record
 * store of fixed-size message records opened through CRecordFile. PathOf places the archive in the
 * data folder and takes a file's name as a full path; OpenStore refuses a non-empty regular file
 * that is no message store before the record store opens it. Failures come back as link errors,
 * kLocalFile or kDamagedData.
 */
#include "messaging/MessageArchive.h"

#include <sys/stat.h>

#include "contacts/RecordFile.h"
#include "messaging/MessageFile.h"
#include "messaging/SmsRecord.h"
#include "shell/DataFolder.h"
#include "host/FileSystemPath.h"

namespace {
LinkError LocalFile() { return LinkError(LinkFault::kLocalFile); }

// The store's path; the archive's is in the data folder, which needs a documents folder.
LinkResult<std::string> PathOf(const MessageStoreFile& file)
{
    // Without a data folder, and so without a documents folder, only the archive fails; a message
    // file's path is used as given.
    if (file.fullPath) return file.name;
    const std::optional<std::string> data = GetDataFolder();
    if (!data) return Fail(LocalFile());
    return *data + file.name;
}

// Opens the store; a file that is there but no message store is refused here, before the record
// store sees its header.
LinkResult<void> OpenStore(CRecordFile& store, const MessageStoreFile& file, bool readOnly)
{
    const LinkResult<std::string> path = PathOf(file);
    if (!path) return Fail(path.error());
    struct stat st {};
    const bool exists = ::stat(FileSystemPath(*path).c_str(), &st) == 0;
    // Empty files and things that are not regular files are left to the record store; only
    // non-empty regular files are checked.
    if (exists && S_ISREG(st.st_mode) && st.st_size > 0 && !IsMessageFile(*path))
        return Fail(LinkError(LinkFault::kDamagedData));
    if (!store.Open(file.name, readOnly, kSmsRecordSize, file.fullPath)) return Fail(LocalFile());
    return {};
}
} // namespace

LinkResult<std::vector<CSmsPdu>> ReadMessageStore(const MessageStoreFile& file)
{
    std::vector<CSmsPdu> messages;
    const LinkResult<std::string> path = PathOf(file);
    if (!path) return Fail(path.error());
    struct stat st {};
    const bool exists = ::stat(FileSystemPath(*path).c_str(), &st) == 0;
    // Nothing archived yet: the archive is empty.
    if (!file.fullPath && (!exists || st.st_size == 0)) return messages;
    if (!exists) return Fail(LocalFile());
    CRecordFile store;
    if (auto opened = OpenStore(store, file, true); !opened) return Fail(opened.error());
    SmsRecord record{};
    int32_t cursor = 0;
    while (store.ReadNext(cursor, record)) {
        CSmsPdu pdu;
        // ReadNext has already moved the cursor past the record just read, so the record's slot is
        // cursor minus one.
        LoadSmsRecord(record, cursor - 1, pdu);
        messages.push_back(std::move(pdu));
    }
    return messages;
}

LinkResult<void> AppendToMessageStore(const MessageStoreFile& file, const std::vector<const CSmsPdu*>& messages,
                                      const std::function<void(int k, int n)>& progress)
{
    CRecordFile store;
    if (auto opened = OpenStore(store, file, false); !opened) return opened;
    const int n = static_cast<int>(messages.size());
    // Progress is told before each message, counting from 1 to n. On the first failing append the
    // function stops, and earlier messages stay in the store.
    for (int k = 1; k <= n; ++k) {
        if (progress) progress(k, n);
        const CSmsPdu& pdu = *messages[static_cast<size_t>(k - 1)];
        const SmsRecord record = MakeSmsRecord(pdu, ArchivedStatus(pdu.GetStatus()));
        int32_t slot = -1;
        if (!store.Append(record, slot)) return Fail(LocalFile());
    }
    return {};
}

LinkResult<void> SaveMessageFile(const std::string& path, const std::vector<const CSmsPdu*>& messages)
{
    if (!PrepareMessageFile(path)) return Fail(LocalFile());
    CRecordFile store;
    // Clear drops whatever records the file held, so the file ends with just these messages.
    if (!store.Open(path, false, kSmsRecordSize, true) || !store.Clear()) return Fail(LocalFile());
    for (const CSmsPdu* pdu : messages) {
        const SmsRecord record = MakeSmsRecord(*pdu, ArchivedStatus(pdu->GetStatus()));
        int32_t slot = -1;
        if (!store.Append(record, slot)) return Fail(LocalFile());
    }
    return {};
}

LinkResult<void> EraseFromMessageStore(const MessageStoreFile& file, const std::vector<int32_t>& slots,
                                       const std::function<void(size_t)>& done,
                                       const std::function<void(int k, int n)>& progress)
{
    CRecordFile store;
    if (auto opened = OpenStore(store, file, false); !opened) return opened;
    const int n = static_cast<int>(slots.size());
    for (int k = 1; k <= n; ++k) {
        if (progress) progress(k, n);
        if (!store.Erase(slots[static_cast<size_t>(k - 1)])) return Fail(LocalFile());
        if (done) done(static_cast<size_t>(k - 1));
    }
    // The free tail is trimmed only when every slot was erased; a failure returns before it.
    store.TrimFreeTail();
    return {};
}
