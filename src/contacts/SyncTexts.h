#pragma once
// The user's words for a failed synchronisation step, with the cause where one is known. The
// page and the command line show the same text; neither decides anything from it.
#include <string>

#include "contacts/SyncService.h"

// `failure` is the caller's text for a copy or delete ("同步记录失败。"); the check's own steps
// have texts of their own.
std::string SyncFailureText(const SyncError& error, const std::string& failure);
