#pragma once
#include <cstddef>
#include <string>

// Maps a whole file into memory. Read only: the existing file, its size into size; null when it is
// missing or empty. Otherwise the file is created (an existing one replaced) with size bytes and
// mapped for reading and writing. The mapping stays until UnmapFile.
void* MapFile(const std::string& path, bool readOnly, size_t& size);
void UnmapFile(void* address, size_t size);
