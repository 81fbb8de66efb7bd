#pragma once
// Reading one phone folder's listing for the folder tree, on the user-interface thread.
#include <string>
#include <vector>

#include "link/PhoneFileEntry.h"

class CPhoneSession;

// Connects if needed, opens the folder-browsing service, enters the folder and lists it. A folder
// that cannot be entered or listed shows "您的手机不支持该功能。"; a failed connection shows the
// connection's own messages. False in both cases.
bool ReadPhoneFolder(CPhoneSession& session, const std::string& path, std::vector<CPhoneFileEntry>& listing);
