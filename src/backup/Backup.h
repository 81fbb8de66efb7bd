#pragma once
// The backup of everything on the phone into a new dated folder, for calyxa-cli and the desktop
// program alike: device.json, contacts.vcf/.csv, messages.xml/.csv, notes.vnt, calendar.vcs and
// calendar.ics, files/, and MANIFEST.sha256. The folder is built under a hidden temporary name,
// read back against its manifest, and only then renamed to calyxa-backup-YYYYMMDD-HHMMSS.
#include <cstddef>
#include <functional>
#include <string>

#include "filemanager/TransferQuestions.h"

struct BackupCounts {
    size_t contacts = 0, messages = 0, files = 0, events = 0, tasks = 0;
};

enum class BackupError {
    None,
    Folder,    // the chosen folder or the backup's folder could not be made
    Phone,     // the phone did not give a part (the questions were told why)
    Write,     // a file could not be written or read back
    Cancelled, // the step callback said stop
};

struct BackupResult {
    BackupError error = BackupError::None;
    std::string folder; // the finished backup (the final name); empty unless error is None
    std::string failed; // the part that failed: "contacts", "files", "manifest" ...
    std::string reason; // what the system said when a part could not be written, when it said
    BackupCounts counts;
};

// Called before each step with its name (core text); answering false cancels the backup.
using BackupStep = std::function<bool(const std::string& what)>;

class CPhoneLink;
class CPhoneSession;
class CProgressDlg;
// Makes the backup under dir (made when missing). Connects to the phone first. Inside a progress
// dialog's task (dialog given) the files are copied in that dialog, else in one of their own; a
// file that cannot be copied is put to `questions`, and so is why a part of the phone failed.
BackupResult MakeBackup(CPhoneSession& session, const std::string& dir, const BackupStep& step,
                        TransferQuestions& questions, CProgressDlg* dialog = nullptr);

// One IrMC store whole as the phone gives it (kIrmcCalendar: telecom/cal.vcs); the link connected.
bool ReadWholeStore(CPhoneLink& link, int store, std::string& text);
// This moment in UTC as iCalendar writes it: "20261213T102000Z".
std::string UtcStampNow();

// Every file of a backup folder against MANIFEST.sha256: each listed file's sum holds and no file
// is missing from the list. False, with the first bad name, otherwise.
bool CheckBackupManifest(const std::string& folder, std::string& badName);

// What a finished backup folder holds, read from its files.
BackupCounts CountBackup(const std::string& folder);
