#pragma once
// The x-obex/folder-listing object of a folder, one element a line in the "crlf" shape:
//   <folder name="Pictures" size="0" modified="20261212T101500" user-perm="RWD"/>
//   <file name="海滩.jpg" size="2741" modified="20261207T093320" user-perm="RWD"/>
// Other shapes, as other phones write it: "lf" (LF-only line ends), "spread" (every attribute on a
// line of its own), "reordered" (attributes in another order, in apostrophes), "entities" (names
// with every character outside ASCII as a numeric reference).
#include <string>
#include <vector>

#include "sim/PhoneFileSystem.h"

namespace sim {

std::string FolderListing(const std::vector<PhoneFileEntry>& entries, bool withParent,
                          const std::string& shape = "crlf");
std::string XmlEscape(const std::string& text);

} // namespace sim
