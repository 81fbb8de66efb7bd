// Phone file access over OBEX: the connection, folders, listings, deleting, and key lookup.
#include "link/FolderListing.h"
#include "link/ObexPacket.h"
#include "link/PhoneLink.h"
#include "shell/PagedBuffer.h"

namespace {
constexpr unsigned kTextPages = 100; // 409,600 bytes for listings and texts
// "x-obex/folder-listing" with its NUL: 22 bytes.
constexpr char kFolderListingType[] = "x-obex/folder-listing";
} // namespace

bool CPhoneLink::OpenObex(int target) { return Line() && m_channel->EnterObex(target); }

bool CPhoneLink::CloseObex() { return Line() && m_channel->LeaveObex(); }

// "/Pictures/Holiday": SETPATH to the root, then to each folder in turn.
bool CPhoneLink::SetFolder(const std::string& path, bool create)
{
    if (!Line()) return false;
    size_t at = 0;
    if (!path.empty() && path[0] == '/') {
        if (!m_channel->ObexSetPath(nullptr, false)) return false;
        at = 1;
    }
    while (at < path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        if (end > at && !m_channel->ObexSetPath(path.substr(at, end - at).c_str(), create)) return false;
        at = end + 1;
    }
    return true;
}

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
