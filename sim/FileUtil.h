#pragma once
// Whole-file reads and writes for the state folder, and hexadecimal text.
#include <string>

namespace sim {

bool ReadWholeFile(const std::string& path, std::string& bytes);
// Writes through a temporary file and a rename, so a reader never sees half a file.
bool WriteWholeFile(const std::string& path, const std::string& bytes);
// The suffix of a file being written; folder listings pass such files over.
inline constexpr const char* kPartialSuffix = ".calyxa-partial";
bool MakeFolders(const std::string& path);
void RemoveTree(const std::string& path);

std::string ToHex(const std::string& bytes); // upper case, two digits a byte
// False for an odd length or a character that is not a hexadecimal digit.
bool FromHex(const std::string& hex, std::string& bytes);

} // namespace sim
