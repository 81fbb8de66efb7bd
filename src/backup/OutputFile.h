#pragma once
// Output files appear whole or not at all: the bytes go to a hidden temporary name beside the
// final one, which is renamed over it only once everything is written and flushed. Paths are the
// command line's (UTF-8 bytes, used as they are).
#include <string>
#include <sys/types.h>

// Writes bytes to path, a new file made with mode (less the umask); on failure prints "calyxa-cli:
// cannot write PATH: reason" and leaves neither the temporary file nor a partial file under path.
bool WriteOutputFile(const std::string& path, const std::string& bytes, mode_t mode = 0644);

// The same without a message: 0, or the errno of the failure. The file gets exactly `mode`. The
// temporary file is always a new one (a link or file planted under its name is removed, never
// written through).
int ReplaceFileWhole(const std::string& path, const std::string& bytes, mode_t mode, bool exactMode);

// The permission bits of an existing file (a rewrite keeps them), else fallback.
mode_t ExistingMode(const std::string& path, mode_t fallback);
