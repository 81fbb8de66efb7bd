#include "filemanager/PhoneFolderReader.h"

#include "link/PhoneSession.h"
#include "shell/MessageBoxes.h"

bool ReadPhoneFolder(CPhoneSession& session, const std::string& path, std::vector<CPhoneFileEntry>& listing)
{
    listing.clear();
    CPhoneLink& link = session.Link();
    if (!session.EnsureConnected() || !link.OpenObex(kObexFolderBrowsing)) return false;
    const bool ok = link.SetFolder(path, false) && link.ListFolder(listing);
    if (!ok) {
        listing.clear();
        ShowNotSupported();
    }
    link.CloseObex();
    return ok;
}
