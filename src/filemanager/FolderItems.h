#pragma once
// The rules of the folder tree and the file list, without the widgets: which entries they show,
// the path of a tree item, the size column, the sort order and the status line.
#include <cstdint>
#include <string>
#include <vector>

#include "link/PhoneFileEntry.h"

// The phone path of a tree item from the labels of the items below the root down to it:
// {} -> "/", {"Pictures", "Holiday"} -> "/Pictures/Holiday".
std::string FolderItemPath(const std::vector<std::string>& labels);

// The child folders a tree item gets from its listing, sorted by label: "telecom" (any case) is
// hidden at the root, and a name that cannot name one folder ("", ".", "..", "a/b") is left out.
std::vector<std::string> FolderChildren(const std::vector<CPhoneFileEntry>& listing, bool isRoot);

// The indices of the listing's entries the list shows for the folder path ("telecom" hidden at "/").
std::vector<size_t> ListedEntries(const std::vector<CPhoneFileEntry>& listing, const std::string& path);

// Column 1: kilobytes rounded up, thousands separated: 0 -> "0 KB", 1025 -> "2 KB", 1234567 -> "1,206 KB".
std::string FileSizeText(int32_t size);

// Compares two entries by a list column (0 name, folders first; 1 size; 2 type name), negated when
// descending; negative when a comes first.
int CompareListed(const CPhoneFileEntry& a, const CPhoneFileEntry& b, const std::string& typeA,
                  const std::string& typeB, int column, bool ascending);

// "选定 3 个对象" with a selection, "10 个对象" without.
std::string ListStatusText(int selected, int count);
