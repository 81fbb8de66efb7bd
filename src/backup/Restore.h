#pragma once
// Putting a backup folder back, each part chosen: the contacts onto the phone (a card of the same
// phone updates its record by LUID, any other is added; cards the phone holds already are left)
// and/or into the local phonebook; the messages into the archive sms.dat (a message the archive
// holds already is never added twice); the files into the phone's folders. Plan() reads the backup
// and what it goes to and counts what will change; Apply() makes exactly those changes.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backup/ContactFiles.h"
#include "filemanager/TransferQuestions.h"
#include "link/PhoneFileEntry.h"
#include "messaging/SmsRecord.h"

struct SyncPair;

struct RestoreParts {
    bool contacts = false, messages = false, files = false;
    bool contactsToPhone = true, contactsToLocal = false;
};

struct RestorePlan {
    bool samePhone = false; // the backup was made of the connected phone (its serial number)
    size_t phoneAdd = 0, phoneUpdate = 0, phoneSame = 0;
    size_t localAdd = 0, localSame = 0;
    size_t messagesAdd = 0, messagesPresent = 0;
    size_t filesAdd = 0, filesReplace = 0, filesSame = 0;
};

enum class RestoreError {
    None,
    NotABackup, // no manifest, or a file that does not match it (badName says which)
    Phone,      // the phone could not be read or written (the questions were told why)
    Local,      // the local phonebook or the archive could not be read or written (told too)
};

class CPhoneSession;

class CRestore {
public:
    // folder: the backup as the file system names it (UTF-8 bytes). Why a step failed is told to
    // `questions`, and a file that cannot be stored on the phone is put to it.
    CRestore(CPhoneSession& session, std::string folder, RestoreParts parts, TransferQuestions& questions);
    ~CRestore();

    RestoreError Plan(RestorePlan& plan);
    // After Plan: makes the changes it counted. The contacts and messages may go on a page task's
    // thread; the files are sent in progress dialogs of their own, from the user-interface thread.
    RestoreError Apply();
    RestoreError ApplyRecords();
    RestoreError ApplyFiles();
    const std::string& BadName() const { return m_badName; }

private:
    struct UploadFolder {
        std::string phoneFolder;          // core text, "/Pictures"
        std::vector<std::string> locals;  // core paths of the files to send there
    };
    RestoreError PlanContacts(RestorePlan& plan);
    RestoreError PlanMessages(RestorePlan& plan);
    RestoreError PlanFiles(RestorePlan& plan);
    bool PlanFolder(const std::string& local, const std::string& phoneFolder, bool listed, RestorePlan& plan);
    // The failure told to the questions, and returned.
    RestoreError Told(RestoreError error, const std::string& text);
    // A phone folder's listing; a folder the phone cannot list is told as not supported, a line
    // that broke meanwhile with its cause (a failed connection has been told by the session).
    std::optional<std::vector<CPhoneFileEntry>> ListFolder(const std::string& phoneFolder);

    CPhoneSession& m_session;
    TransferQuestions& m_questions;
    std::string m_folder;
    RestoreParts m_parts;
    std::string m_badName;
    CardList m_cards;                                 // the backup's cards
    std::vector<std::unique_ptr<SyncPair>> m_toPhone; // cards to add or update on the phone
    CardList m_toLocal;                               // copies of cards to add locally
    std::vector<SmsRecord> m_toArchive;
    std::vector<UploadFolder> m_uploads;
};
