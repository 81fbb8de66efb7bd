#include "filemanager/PhoneFolderReader.h"

#include "filemanager/TransferTask.h"
#include "host/LastError.h"
#include "link/PhoneSession.h"

LinkResult<std::vector<CPhoneFileEntry>> ListPhoneFolder(CPhoneSession& session, const std::string& path)
{
    CPhoneLink& link = session.Link();
    if (!session.EnsureConnected()) return Fail(LinkError(LinkFault::kNotConnected));
    if (!link.OpenObex(kObexFolderBrowsing)) return Fail(LinkError::From(GetLastError()));
    std::vector<CPhoneFileEntry> listing;
    const bool ok = link.SetFolder(path, false) && link.ListFolder(listing);
    const uint32_t error = ok ? 0 : GetLastError();
    link.CloseObex();
    // A folder the phone will not enter or list is one it does not offer; a line that broke on
    // the way is said as such.
    if (!ok) return Fail(transfer::LineLost(error) ? LinkError::From(error) : LinkError(LinkFault::kNotSupported));
    return listing;
}
