#pragma once
// Reading one phone folder's listing: for the folder tree, calyxa-cli, the backup and the restore.
#include <string>
#include <vector>

#include "link/LinkError.h"
#include "link/PhoneFileEntry.h"

class CPhoneSession;

// Connects if needed, opens the folder-browsing service, enters the folder and lists it. A failed
// connection is kNotConnected (the connection step has said why); a folder that cannot be entered
// or listed is kNotSupported: the phone does not offer it; a line that broke meanwhile is kLineLost
// or kTimeout.
LinkResult<std::vector<CPhoneFileEntry>> ListPhoneFolder(CPhoneSession& session, const std::string& path);
