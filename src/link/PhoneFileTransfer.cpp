// Phone file access over OBEX: storing and fetching objects.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "host/LastError.h"
#include "link/LinkErrors.h"
#include "link/ObexPacket.h"
#include "link/PhoneLink.h"
#include "host/FileSystemPath.h"
#include "base/PagedBuffer.h"

namespace {
constexpr unsigned kTextPages = 100;

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

// 02 .. 01 <name> C3 <length> then the body. Empty data still makes an (empty) object: only
// DeletePhoneFile sends a PUT without a body.
bool CPhoneLink::PutData(const std::string& name, const uint8_t* data, uint32_t length)
{
    if (!Line()) return false;
    static const uint8_t kNothing = 0;
    CObexPacket request(kObexPut);
    if (!Parsed(request.AddName(name.c_str()) && request.AddHeader(kHeaderLength, nullptr, length))) return false;
    return m_channel->ObexPut(request, data ? data : &kNothing, length, nullptr);
}

bool CPhoneLink::PutObject(CObexPacket& request, const uint8_t* data, uint32_t length, std::vector<uint8_t>& response)
{
    response.clear();
    if (!Line()) return false;
    if (!m_channel->ObexPut(request, data, length, nullptr)) return false;
    // The last answer is still in the channel's buffer: its declared length, within the buffer.
    const uint8_t* answer = m_channel->ObexResponse();
    const size_t declared = std::min(size_t(answer[1]) << 8 | answer[2], kResponseBufferSize);
    response.assign(answer, answer + declared);
    return true;
}

// The file under its own name, with its size and its local modification time "20040506T123456".
bool CPhoneLink::PutFile(const std::string& localPath)
{
    if (!Line()) return false;
    std::FILE* file = std::fopen(FileSystemPath(localPath).c_str(), "rb");
    if (!file) {
        SetLastError(kErrorFileNotFound);
        return false;
    }
    struct stat st{};
    std::tm tm{};
    char time[16];
    bool ok = fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= 0xFFFFFFFFLL &&
              localtime_r(&st.st_mtime, &tm) && std::strftime(time, sizeof time, "%Y%m%dT%H%M%S", &tm) == 15;
    if (ok) {
        const auto length = static_cast<uint32_t>(st.st_size);
        CObexPacket request(kObexPut);
        ok = Parsed(request.AddName(BaseName(localPath).c_str()) && request.AddHeader(kHeaderLength, nullptr, length) &&
                    request.AddHeader(kHeaderTime, time, 15)) &&
             m_channel->ObexPut(request, nullptr, length, file);
    } else {
        SetLastError(kErrorGenFailure);
    }
    std::fclose(file);
    return ok;
}

// A failed or cancelled transfer leaves the partial file for the caller to deal with.
bool CPhoneLink::GetFile(const std::string& name, const std::string& localPath)
{
    if (!Line()) return false;
    std::FILE* file = std::fopen(FileSystemPath(localPath).c_str(), "wb");
    if (!file) {
        SetLastError(kErrorFileNotFound);
        return false;
    }
    CObexPacket request(kObexGet);
    uint32_t received = 0;
    bool ok = Parsed(request.AddName(name.c_str())) && m_channel->ObexGet(request, nullptr, 0, received, file);
    const uint32_t error = GetLastError();
    ok = std::fclose(file) == 0 && ok;
    SetLastError(error);
    return ok;
}

bool CPhoneLink::GetToMemory(const std::string& name, CPagedBuffer& buffer, uint32_t& length)
{
    length = 0;
    if (!Line()) return false;
    CObexPacket request(kObexGet);
    return Parsed(request.AddName(name.c_str())) && m_channel->ObexGetToMemory(request, buffer, length);
}

bool CPhoneLink::GetText(const std::string& name, std::string& text)
{
    CPagedBuffer buffer(kTextPages);
    uint32_t length = 0;
    if (!GetToMemory(name, buffer, length)) return false;
    text.assign(reinterpret_cast<const char*>(buffer.Data()));
    return true;
}
