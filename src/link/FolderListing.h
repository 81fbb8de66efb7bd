#pragma once
// The phone's folder listing (x-obex/folder-listing, XML in UTF-8), read with an XML parser:
//   <folder name="Sounds"/>                    -> folder "Sounds", size 0
//   <file name="a.jpg" size="1234" .../>       -> file "a.jpg", 1234 bytes
// Line ends, line breaks inside elements, attribute order and quotes are the XML's own business;
// character and entity references in names are decoded ("R&amp;B" is "R&B"). Other elements
// (the header, the parent folder) are skipped; names are GBK text.
#include <string_view>
#include <vector>

#include "link/PhoneFileEntry.h"

std::vector<CPhoneFileEntry> ParseFolderListing(std::string_view text);
