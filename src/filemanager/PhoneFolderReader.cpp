#include "filemanager/PhoneFolderReader.h"

#include "link/EnsureConnected.h"
#include "shell/MessageBoxes.h"

bool ReadPhoneFolder(const std::string& path, std::vector<CPhoneFileEntry>& listing)
{
    listing.clear();
    CPhoneLink& link = TheLink();
    if (!EnsureConnected() || !link.OpenObex(kObexFolderBrowsing)) return false;
    const bool ok = link.SetFolder(path, false) && link.ListFolder(listing);
    if (!ok) {
        listing.clear();
        ShowNotSupported();
    }
    link.CloseObex();
    return ok;
}
