#pragma once
// Where a folder or file dialog starts: the folder the user last chose for the same purpose, read
// back with Settings::RememberedFolder.
#include <string>

#include "host/Settings.h"

// Remembers a chosen folder (a trailing "/" is dropped).
void RememberFolder(Settings::Folder purpose, const std::string& folder);
// Remembers the folder a chosen file lies in.
void RememberFolderOf(Settings::Folder purpose, const std::string& file);
