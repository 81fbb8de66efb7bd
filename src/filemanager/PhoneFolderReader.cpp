#include "filemanager/PhoneFolderReader.h"

#include "host/LastError.h"
#include "link/PhoneSession.h"

LinkResult<std::vector<CPhoneFileEntry>> ListPhoneFolder(CPhoneSession& session, const std::string& path)
{
    CPhoneLink& link = session.Link();
    if (!session.EnsureConnected()) return Fail(LinkError(LinkFault::kNotConnected));
    if (!link.OpenObex(kObexFolderBrowsing)) return Fail(LinkError::From(GetLastError()));
    std::vector<CPhoneFileEntry> listing;
    const bool ok = link.SetFolder(path, false) && link.ListFolder(listing);
    link.CloseObex();
    if (!ok) return Fail(LinkError(LinkFault::kNotSupported));
    return listing;
}
