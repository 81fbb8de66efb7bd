#pragma once
// Where a folder or file dialog starts: the folder the user last chose for the same purpose
// ("copy" for 拷贝文件, a page's key for that page's choices), kept in the profile section
// "Folders" under the purpose's name.
#include <string>

// The folder last chosen for the purpose; empty when there is none.
std::string RememberedFolder(const char* purpose);
// Remembers a chosen folder (a trailing "/" is dropped).
void RememberFolder(const char* purpose, const std::string& folder);
// Remembers the folder a chosen file lies in.
void RememberFolderOf(const char* purpose, const std::string& file);
