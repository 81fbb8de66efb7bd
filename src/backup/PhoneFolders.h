#pragma once
// The phone's files from the command line, over the file manager's listing and transfers. Phone
// paths are core text ("/Pictures/a.jpg"); local paths are the command line's (UTF-8 bytes).
#include <cstdint>
#include <string>
#include <vector>

#include "filemanager/TransferQuestions.h"
#include "link/PhoneFileEntry.h"

class CPhoneLink;
class CPhoneSession;

struct PhonePath {
    std::string folder; // "/Pictures" ("" for the root)
    std::string name;   // "a.jpg" ("" for the root)
};
// "/Pictures/a.jpg", "Pictures/a.jpg/" -> {"/Pictures", "a.jpg"}. False for a path with "." or
// ".." parts or control characters.
bool SplitPhonePath(const std::string& path, PhonePath& out);
std::string JoinPhonePath(const std::string& folder, const std::string& name);

// The entry a path names, from its folder's listing (a folder for the root); false when the phone
// does not list it or the folder cannot be read.
bool FindPhoneEntry(CPhoneSession& session, const PhonePath& path, CPhoneFileEntry& entry);

// Fetches entries of one phone folder with the file manager's download into the local folder
// `into`. With a new name, the one entry (or, for a whole folder's entries, a folder holding them)
// takes that name in `into`; it is built in a hidden folder beside it and appears only when whole.
// False when the download was aborted, cancelled or lost its line; `questions` answers failures.
bool FetchPhoneEntries(CPhoneSession& session, const std::string& phoneFolder,
                       const std::vector<CPhoneFileEntry>& entries, const std::string& into,
                       const std::string& newName, bool wholeFolder, TransferQuestions& questions);

// Files and bytes under a local path (the path itself when it is a file).
struct LocalTally {
    uint64_t files = 0, bytes = 0;
};
LocalTally CountLocal(const std::string& path);

// Deletes a phone file, or a folder with everything in it, in the folder the OBEX folder-browsing
// session (opened by the caller) can reach. Counts what went.
bool DeletePhoneEntry(CPhoneLink& link, const std::string& folder, const CPhoneFileEntry& entry, uint64_t& files, uint64_t& folders);
