#pragma once
// The file manager's folder tree reads a phone folder: a folder the phone cannot list is told
// with a message box.
#include <string>
#include <vector>

#include "link/PhoneFileEntry.h"

class CPhoneSession;

// ListPhoneFolder, with "您的手机不支持该功能。" shown for a folder that cannot be entered or listed
// and the cause for a line that broke meanwhile (a failed connection has shown its own messages).
// False in each case, with listing empty.
bool ReadPhoneFolder(CPhoneSession& session, const std::string& path, std::vector<CPhoneFileEntry>& listing);
