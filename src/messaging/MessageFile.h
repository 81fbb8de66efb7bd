#pragma once
// Message files ("*.sml") that the user picks: record stores of 196-byte message records. A file
// of another kind is refused here rather than handed to the record store, which ends the program
// on a header it cannot use.
#include <string>
#include <vector>

#include "host/Host.h"

// "短消息列表文件(*.sml)|*.sml||"
std::vector<FileFilter> MessageFileFilters();
// A record store of message records (header sound, record size 196, our version).
bool IsMessageFile(const std::string& path);
// Before saving over path: a file that is not a message file is emptied (the user chose to replace
// it), so that the store starts afresh. False when it cannot be emptied.
bool PrepareMessageFile(const std::string& path);
