#pragma once
// Moving files between the PC and the phone's file system, and deleting phone files. Each operation
// runs as the task of a modal progress dialog, opens its own OBEX connection to the folder-browsing
// service and closes it at its end. Phone paths use "/"; local paths are GBK, "/" separated.
#include <optional>
#include <string>
#include <vector>

#include "filemanager/TransferQuestions.h"
#include "link/PhoneFileEntry.h"

class CPhoneSession;

// Every transfer asks `questions` when a step fails or a local file is in the way.
// Uploads local files and whole folders into the phone folder (none: the folder the browsing
// service starts in). Returns when the dialog has closed: true when it ended without an abort, a
// cancel or a lost connection.
bool UploadFiles(CPhoneSession& session, const std::optional<std::string>& phoneFolder,
                 const std::vector<std::string>& localPaths, TransferQuestions& questions);
// The paths of files dropped from the desktop, uploaded into the phone folder.
bool UploadDroppedFiles(CPhoneSession& session, const std::string& phoneFolder,
                        const std::vector<std::string>& droppedPaths, TransferQuestions& questions);
// Downloads phone entries (files and whole folders) of one phone folder into a local folder; true
// when it ended without an abort, a cancel or a lost connection.
bool DownloadEntries(CPhoneSession& session, const std::string& phoneFolder, const std::string& localFolder,
                     const std::vector<CPhoneFileEntry>& entries, TransferQuestions& questions);
// The same download inside a progress dialog that is already up (a longer task's own): its lines
// and bars show the transfer, its Cancel stops it. Runs on the dialog's job thread.
class CProgressDlg;
bool DownloadEntriesIn(CPhoneSession& session, CProgressDlg& dlg, const std::string& phoneFolder,
                       const std::string& localFolder, const std::vector<CPhoneFileEntry>& entries,
                       TransferQuestions& questions);
// Everything under a phone folder into a local folder that exists, in one walk through the phone's
// folders: each is entered once (down by name, and up again on the way to the next), listed, its
// files copied, then its folders in turn. The total shown grows as the folders are read. False when
// the phone folder cannot be read, or as DownloadEntries. The second form inside a dialog that is
// up already, on its job thread.
bool DownloadTree(CPhoneSession& session, const std::string& phoneFolder, const std::string& localFolder,
                  TransferQuestions& questions);
bool DownloadTreeIn(CPhoneSession& session, CProgressDlg& dlg, const std::string& phoneFolder,
                    const std::string& localFolder, TransferQuestions& questions);
// Asks, then deletes the phone files; false when the user declined.
bool DeletePhoneFiles(CPhoneSession& session, const std::string& phoneFolder, const std::vector<CPhoneFileEntry>& files,
                      TransferQuestions& questions);

// The folder through which phone entries are dragged out to the desktop: "<temp>/calyxa~/".
std::string GetTransferTempFolder();
// Makes that folder, private to the user (0700); false when it cannot be made or is not a private
// folder of ours (a link planted in a shared temporary folder is not followed, see MakePrivateFolder).
bool CreateTransferTempFolder();
// Removes what earlier drags left in that folder, when it is ours (else false, and nothing is removed).
bool EmptyTransferTempFolder();
// Deletes a local folder with everything in it (links inside are removed, never followed); a link
// given as the folder is left alone.
void DeleteFolderTree(const std::string& folder);
