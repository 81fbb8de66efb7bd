#pragma once
// Whole folders between the phone (OBEX folder browsing, opened by the caller) and this computer.
// Phone paths are core text ("/Pictures/a.jpg"); local paths are the file system's bytes.
#include <string>
#include <vector>

#include "link/PhoneFileEntry.h"

struct PhonePath {
    std::string folder; // "/Pictures" ("" for the root)
    std::string name;   // "a.jpg" ("" for the root)
};
// "/Pictures/a.jpg", "Pictures/a.jpg/" -> {"/Pictures", "a.jpg"}. False for a path with "." or
// ".." parts or control characters.
bool SplitPhonePath(const std::string& path, PhonePath& out);
std::string JoinPhonePath(const std::string& folder, const std::string& name);

// The entry a path names (a folder for the root); false when the phone does not list it.
bool FindPhoneEntry(const PhonePath& path, CPhoneFileEntry& entry);

struct TransferTally {
    size_t files = 0, folders = 0, failed = 0, skipped = 0;
    uint64_t bytes = 0;
    std::vector<std::string> written; // local files written, in order
};

// Fetches a phone file or folder (recursively) to localPath. A file goes to a temporary name
// and is renamed when whole; a failed or cancelled one leaves nothing. Names that could leave the
// local folder are skipped and counted.
bool GetPhoneEntry(const std::string& folder, const CPhoneFileEntry& entry, const std::string& localPath,
                   TransferTally& tally);
// Stores a local file or folder (recursively) in the phone folder (made when missing).
bool PutLocalEntry(const std::string& phoneFolder, const std::string& localPath, TransferTally& tally);
// Deletes a phone file, or a folder with everything in it.
bool DeletePhoneEntry(const std::string& folder, const CPhoneFileEntry& entry, TransferTally& tally);
