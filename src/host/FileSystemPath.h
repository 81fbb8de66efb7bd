#pragma once
#include <string>

// Paths from the file dialogs are GBK like all core text; the file system names files in UTF-8.
// The path to hand to open, fopen or MapFile (the path itself when it does not convert).
std::string FileSystemPath(const std::string& path);
// The other way: a path the file system (or a command line) gives, as core text.
std::string CorePath(const std::string& path);

// The whole file at a core path into bytes; false (bytes empty) when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::string& bytes);
