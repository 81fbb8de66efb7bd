#pragma once
// The x-obex/folder-listing object of a folder, one element a line:
//   <folder name="Pictures" size="0" modified="20261212T101500" user-perm="RWD"/>
//   <file name="海滩.jpg" size="2741" modified="20261207T093320" user-perm="RWD"/>
#include <string>
#include <vector>

#include "sim/PhoneFileSystem.h"

namespace sim {

std::string FolderListing(const std::vector<PhoneFileEntry>& entries, bool withParent);
std::string XmlEscape(const std::string& text);

} // namespace sim
