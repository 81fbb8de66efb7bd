#pragma once
// Output files appear whole or not at all: the bytes go to a hidden temporary name beside the
// final one, which is renamed over it only once everything is written and flushed. Paths are the
// command line's (UTF-8 bytes, used as they are).
#include <string>

// Writes bytes to path; on failure prints "calyxa-cli: cannot write PATH: reason" and leaves
// neither the temporary file nor a partial file under path.
bool WriteOutputFile(const std::string& path, const std::string& bytes);
