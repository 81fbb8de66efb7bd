#include "filemanager/PhoneFolderPane.h"

#include "filemanager/PhoneFolderReader.h"
#include "shell/MessageBoxes.h"

bool ReadPhoneFolder(CPhoneSession& session, const std::string& path, std::vector<CPhoneFileEntry>& listing)
{
    auto listed = ListPhoneFolder(session, path);
    listing.clear();
    if (!listed) {
        if (listed.error().fault == LinkFault::kNotSupported) ShowNotSupported();
        return false;
    }
    listing = std::move(*listed);
    return true;
}
