#pragma once
// The message archive ("sms.dat" in the data folder) and message files ("*.sml"): record stores
// of 196-byte message records, read and written as whole lists of messages. Failures are
// kLocalFile (the file cannot be opened, read or written) or kDamagedData (not a message store).
#include <functional>
#include <string>
#include <vector>

#include "link/LinkError.h"
#include "messaging/SmsPdu.h"

constexpr const char* kMessageArchive = "sms.dat";

// Where the messages are: the archive of the data folder by name, or a message file by full path.
struct MessageStoreFile {
    std::string name = kMessageArchive;
    bool fullPath = false;

    static MessageStoreFile Archive() { return {}; }
    static MessageStoreFile File(const std::string& path) { return {path, true}; }
};

// Every message of the store, each with its slot as index and its record's status. An archive
// that does not exist yet is an empty one; a message file must exist.
LinkResult<std::vector<CSmsPdu>> ReadMessageStore(const MessageStoreFile& file);
// Appends the messages, each with the status a copied message keeps (ArchivedStatus).
LinkResult<void> AppendToMessageStore(const MessageStoreFile& file, const std::vector<const CSmsPdu*>& messages,
                                      const std::function<void(int k, int n)>& progress = {});
// Writes a message file holding only these messages (a file of another kind is replaced).
LinkResult<void> SaveMessageFile(const std::string& path, const std::vector<const CSmsPdu*>& messages);
// Frees the slots one after the other; done(i) after the i-th. Stops at the first failure.
LinkResult<void> EraseFromMessageStore(const MessageStoreFile& file, const std::vector<int32_t>& slots,
                                       const std::function<void(size_t)>& done = {},
                                       const std::function<void(int k, int n)>& progress = {});
