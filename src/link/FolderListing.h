#pragma once
// The phone's folder listing (x-obex/folder-listing, UTF-8) read line by line:
//   <folder name="Sounds"/>                    -> folder "Sounds", size 0
//   <file name="a.jpg" size="1234" .../>       -> file "a.jpg", 1234 bytes
// Character references in names are decoded ("R&amp;B" is "R&B"). Lines with neither element
// (the header, the parent folder, closing tags) are skipped.
#include <string_view>
#include <vector>

#include "link/PhoneFileEntry.h"

std::vector<CPhoneFileEntry> ParseFolderListing(std::string_view text);
