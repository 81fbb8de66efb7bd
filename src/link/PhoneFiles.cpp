// Phone file access over OBEX: the connection, folders, listings, deleting, and key lookup.
#include <cstdint>

#include "host/LastError.h"
#include "link/FolderListing.h"
#include "link/LinkErrors.h"
#include "link/ObexPacket.h"
#include "link/PhoneLink.h"
#include "base/PagedBuffer.h"

namespace {
constexpr unsigned kTextPages = 100; // 409,600 bytes for listings and texts
// "x-obex/folder-listing" with its NUL: 22 bytes.
constexpr char kFolderListingType[] = "x-obex/folder-listing";
} // namespace

bool CPhoneLink::OpenObex(int target)
{
    if (!Line()) return false;
    if (m_obexDepth > 0) {
        if (target != m_obexTarget) {
            SetLastError(kErrorBusy);
            return false;
        }
        ++m_obexDepth;
        return true;
    }
    if (!m_channel->EnterObex(target)) return false;
    m_obexDepth = 1;
    m_obexTarget = target;
    return true;
}

bool CPhoneLink::CloseObex()
{
    if (!Line()) return false;
    if (m_obexDepth > 1) {
        --m_obexDepth;
        return true;
    }
    m_obexDepth = 0;
    return m_channel->LeaveObex();
}

// "/Pictures/Holiday" from "/Pictures/Other": up one level and down to "Holiday". A path that
// shares little with where the session stands (or a session whose folder is unknown) starts from
// the root instead, whichever takes fewer SETPATHs. A path without the leading "/" goes down from
// where the session stands.
bool CPhoneLink::SetFolder(const std::string& path, bool create)
{
    if (!Line()) return false;
    std::vector<std::string> names;
    for (size_t at = 0; at < path.size();) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        if (end > at) names.push_back(path.substr(at, end - at));
        at = end + 1;
    }
    std::vector<std::string> current;
    const bool known = m_channel->ObexFolder(current);
    size_t keep = 0; // the leading names of current that stay
    if (path.empty() || path[0] != '/') {
        keep = current.size();
    } else if (known) {
        while (keep < current.size() && keep < names.size() && current[keep] == names[keep]) ++keep;
        // Up and down against the root and down; the root on a tie, as it depends on nothing.
        if ((current.size() - keep) + (names.size() - keep) >= 1 + names.size()) keep = SIZE_MAX;
    } else {
        keep = SIZE_MAX;
    }
    size_t from = 0; // the first name of names still to go down into
    if (keep == SIZE_MAX) {
        if (!m_channel->ObexSetPath(nullptr, false)) return false;
    } else if (path.empty() || path[0] != '/') {
        from = 0;
    } else {
        for (size_t up = current.size() - keep; up > 0; --up)
            if (!m_channel->ObexSetPathUp()) return false;
        from = keep;
    }
    for (size_t i = from; i < names.size(); ++i)
        if (!m_channel->ObexSetPath(names[i].c_str(), create)) return false;
    return true;
}

bool CPhoneLink::UpFolder() { return Line() && m_channel->ObexSetPathUp(); }

bool CPhoneLink::ListFolder(std::vector<CPhoneFileEntry>& entries)
{
    entries.clear();
    if (!Line()) return false;
    CObexPacket request(kObexGet);
    request.AddHeader(kHeaderType, kFolderListingType, sizeof kFolderListingType);
    CPagedBuffer buffer(kTextPages);
    uint32_t received = 0;
    if (!m_channel->ObexGetToMemory(request, buffer, received)) return false;
    entries = ParseFolderListing(
        std::string_view(reinterpret_cast<const char*>(buffer.Data()), received));
    return true;
}

// 82 00 0E 01 00 0B 00 61 00 2E 00 62 00 00 ("a.b"): a final PUT with a name and no body.
bool CPhoneLink::DeletePhoneFile(const std::string& name)
{
    if (!Line()) return false;
    CObexPacket request(kObexPut);
    return Parsed(request.AddName(name.c_str())) && m_channel->ObexPut(request, nullptr, 0, nullptr);
}

// "MANU:Sony Ericsson\r\nSN:123\r\n": the value between the first and the second colon of the
// first line whose key is exactly the given one.
bool CPhoneLink::FindKeyValue(const std::string& text, const std::string& key, std::string& value)
{
    value.clear();
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\r', start);
        std::string line = text.substr(start, (end == std::string::npos ? text.size() : end) - start);
        start = end == std::string::npos ? text.size() + 1 : end + 1;
        std::erase(line, '\n');
        const size_t colon = line.find(':');
        if (line.compare(0, colon, key) != 0) continue;
        if (colon == std::string::npos) return true; // the whole line is the key: no value
        const size_t second = line.find(':', colon + 1);
        value = line.substr(colon + 1, second == std::string::npos ? std::string::npos : second - colon - 1);
        return true;
    }
    return false;
}
