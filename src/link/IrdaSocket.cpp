#include "link/IrdaSocket.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "host/EmulatedIrda.h"
#include "host/LastError.h"
#include "link/LinkErrors.h"

namespace {
constexpr size_t kMaxDevices = 5;
constexpr int kIasOctetSequence = 2;

// Steps shared by both streams: a socket, the first device in range, nine-wire IrCOMM for the AT
// stream, then the connection to the service by name. Answers the socket or -1.
int OpenStream(const std::string& service, bool nineWire)
{
    const int fd = IrdaSocket();
    if (fd < 0) {
        SetLastError(kErrorNoSocket);
        return -1;
    }
    const auto fail = [fd] {
        SetLastError(LastErrorFromErrno(errno));
        close(fd);
        return -1;
    };
    std::vector<IrdaDeviceInfo> devices;
    if (!IrdaEnumDevices(devices, kMaxDevices) || devices.empty()) return fail();
    const uint32_t id = devices.front().id; // no choice among several phones
    if (nineWire) {
        int type = 0;
        std::string value;
        if (!IrdaIasQuery(id, "IrDA:IrCOMM", "Parameters", type, value)) return fail();
        if (type != kIasOctetSequence || value.size() < 3 || !OffersNineWire(value)) {
            errno = ECONNREFUSED;
            return fail();
        }
        if (!IrdaSetNineWire(fd)) return fail();
    }
    if (!IrdaConnect(fd, id, service)) return fail();
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) != 0) return fail();
    return fd;
}
} // namespace

bool OffersNineWire(std::string_view parameters)
{
    size_t at = 0;
    // Each triple needs its identifier and length bytes; a value byte is read only when present.
    while (at + 1 < parameters.size()) {
        const auto id = static_cast<unsigned char>(parameters[at]);
        const auto length = static_cast<unsigned char>(parameters[at + 1]);
        if (id == 0 && length >= 1 && at + 2 < parameters.size() &&
            (static_cast<unsigned char>(parameters[at + 2]) & 0x04) != 0)
            return true;
        at += 2 + length;
    }
    return false;
}

CIrdaSocket::CIrdaSocket()
{
    m_at = OpenStream("IrDA:IrCOMM", true);
    if (m_at >= 0) m_obex = OpenStream("OBEX", false);
}

CIrdaSocket::~CIrdaSocket()
{
    if (m_at >= 0) close(m_at);
    if (m_obex >= 0) close(m_obex);
    m_at = m_obex = -1;
}

bool CIrdaSocket::ReadObex(void* buffer, size_t size, int timeoutMs, bool waitAll, size_t& count)
{
    count = 0;
    if (m_obex < 0) {
        SetLastError(kErrorInvalidHandle);
        return false;
    }
    return ReadStream(m_obex, buffer, size, timeoutMs, waitAll, count);
}

bool CIrdaSocket::WriteObex(const void* data, size_t length)
{
    if (m_obex < 0) {
        SetLastError(kErrorInvalidHandle);
        return false;
    }
    return WriteStream(m_obex, data, length);
}
