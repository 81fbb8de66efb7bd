#include "filemanager/PhoneFolderPane.h"

#include "filemanager/PhoneFolderReader.h"
#include "shell/MessageBoxes.h"

bool ReadPhoneFolder(CPhoneSession& session, const std::string& path, std::vector<CPhoneFileEntry>& listing)
{
    auto listed = ListPhoneFolder(session, path);
    listing.clear();
    if (!listed) {
        // A connection that could not be made has been shown by the connection step; a line that
        // broke on the way is said with its cause.
        const LinkError& error = listed.error();
        if (error.fault == LinkFault::kNotSupported) ShowNotSupported();
        else if (error.fault != LinkFault::kNotConnected && !error.Cause().empty()) ShowWarning(error.Cause());
        return false;
    }
    listing = std::move(*listed);
    return true;
}
