#pragma once
// Folders of our own that the program makes, reuses or empties. Paths are core text.
#include <string>

// Makes the folder with mode 0700, or reuses the one there when it is a real folder (not a link)
// of this user that no one else may write into; one that others may read is made 0700. False for
// a link, a file, another user's folder, or one that others can write into (they could have put
// links of their own in it).
bool MakePrivateFolder(const std::string& folder);

// The folder when it is a real folder, not a link to one (a trailing "/" is ignored).
bool IsRealFolder(const std::string& folder);

// Removes what a folder holds, never following a link: links are removed themselves, never the
// folders they point to. The folder stays.
void EmptyFolder(const std::string& folder);
