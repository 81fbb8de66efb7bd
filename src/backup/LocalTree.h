#pragma once
// Walking a local folder tree: every entry under a root (the root first), each with its lstat.
// Symbolic links are reported as links and never followed; folders that cannot be read are
// skipped. The walk keeps its state in the call, so walks may run side by side.
#include <functional>
#include <string>
#include <sys/stat.h>

void ForEachUnder(const std::string& root, const std::function<void(const std::string& path, const struct stat& st)>& visit);
