/*
 * Emulates IrDA discovery, IAS queries and service connections with a folder tree and Unix sockets
 * under IrdaRoot. A device is a folder named by its id in eight hex digits. It holds a name file,
 * ias/<class>/<attribute> files whose first byte is the attribute type, and svc/<service> socket
 * files. IrdaDeviceAdvert places and removes one device and listens on its services, while the
 * free functions list devices, read attributes and connect. Listing devices, making a socket and
 * placing a device each first check that the root belongs to this user and is writable by no one
 * else.
 */
#include "host/EmulatedIrda.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string DeviceDir(uint32_t id)
{
    char name[16];
    // Id 0x1A becomes the folder "0000001a", the form IrdaEnumDevices looks for.
    std::snprintf(name, sizeof name, "%08x", id);
    return IrdaRoot() + "/" + name;
}

bool IsDir(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The root is a shared temporary folder's entry: used only when it is a real folder (not a link)
// of this user that no one else may write into, so that no one else can place a device or plant a
// link that the removal of our own device would follow.
bool IsOwnRoot()
{
    struct stat st {};
    // lstat rather than stat, so a link standing as the root is refused; the 022 test rejects
    // group or other write permission.
    return lstat(IrdaRoot().c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 022) == 0;
}

// Class, attribute and service names become file names: no separators, nothing that climbs up.
bool IsSafeName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

bool ReadSmallFile(const std::string& path, std::string& out)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && out.size() < 65536) out.append(buf, n);
    std::fclose(f);
    return true;
}

bool WriteSmallFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is checked too, since buffered bytes reach the file only then.
    return std::fclose(f) == 0 && ok;
}

bool MakeDirs(const std::string& path)
{
    std::string partial;
    size_t start = 0;
    // Each prefix is created in turn: "/tmp/a/b" tries "/tmp", "/tmp/a" and "/tmp/a/b". The empty
    // prefix before a leading slash is skipped, and folders that already exist are accepted.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        partial = path.substr(0, slash == std::string::npos ? path.size() : slash);
        if (!partial.empty() && mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    // A file already standing at the path also gives EEXIST, so this final check makes sure it is
    // a folder.
    return IsDir(path);
}

void RemoveTree(const std::string& path)
{
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            const std::string child = path + "/" + name;
            struct stat st {};
            // a link is removed itself, never followed
            if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) RemoveTree(child);
            else unlink(child.c_str());
        }
        closedir(d);
    }
    // Removes the folder once it is emptied; failures along the way are ignored.
    rmdir(path.c_str());
}

bool ServiceAddress(uint32_t id, const std::string& service, sockaddr_un& addr)
{
    const std::string path = DeviceDir(id) + "/svc/" + service;
    // An unsafe service name is reported as ENAMETOOLONG too. The >= keeps room for the
    // terminating zero in sun_path.
    if (!IsSafeName(service) || path.size() >= sizeof addr.sun_path) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    return true;
}

} // namespace

std::string IrdaRoot()
{
    const char* env = std::getenv("CALYXA_IRDA_DIR");
    // A non-empty CALYXA_IRDA_DIR takes the place of the per-user folder under /tmp.
    if (env && *env) return env;
    return "/tmp/calyxa-irda-" + std::to_string(getuid());
}

int IrdaSocket()
{
    if (!IsOwnRoot()) {
        errno = ENODEV;
        return -1;
    }
    return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

bool IrdaEnumDevices(std::vector<IrdaDeviceInfo>& devices, size_t max)
{
    devices.clear();
    DIR* d = IsOwnRoot() ? opendir(IrdaRoot().c_str()) : nullptr;
    if (!d) {
        errno = ENODEV;
        return false;
    }
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        // Only names of exactly eight lower-case hex digits, as DeviceDir writes them, are
        // devices; ".", ".." and anything else are passed over.
        if (name.size() != 8 || name.find_first_not_of("0123456789abcdef") != std::string::npos) continue;
        IrdaDeviceInfo info;
        info.id = static_cast<uint32_t>(std::strtoul(name.c_str(), nullptr, 16));
        if (!ReadSmallFile(IrdaRoot() + "/" + name + "/name", info.name)) continue; // not fully placed yet
        devices.push_back(info);
    }
    closedir(d);
    std::sort(devices.begin(), devices.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    // Sorted by id before being cut to max, so the lowest ids are kept.
    if (devices.size() > max) devices.resize(max);
    // An empty list is a failure with ENODEV, the same as a missing root.
    if (devices.empty()) errno = ENODEV;
    return !devices.empty();
}

bool IrdaIasQuery(uint32_t id, const std::string& className, const std::string& attribute, int& type,
                  std::string& value)
{
    std::string bytes;
    if (!IsSafeName(className) || !IsSafeName(attribute) ||
        !ReadSmallFile(DeviceDir(id) + "/ias/" + className + "/" + attribute, bytes) || bytes.empty()) {
        errno = ENOENT;
        return false;
    }
    // The type is the file's first byte, from 0 to 255, as SetIasAttribute wrote it. An empty file
    // counts as missing.
    type = static_cast<unsigned char>(bytes[0]);
    value = bytes.substr(1);
    return true;
}

bool IrdaSetNineWire(int fd)
{
    // Nine-wire mode only matters to a real IrCOMM link; the emulated one carries bytes as they are.
    return fcntl(fd, F_GETFD) != -1;
}

bool IrdaConnect(int fd, uint32_t id, const std::string& service)
{
    sockaddr_un addr;
    if (!ServiceAddress(id, service, addr)) return false;
    return connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

IrdaDeviceAdvert::~IrdaDeviceAdvert() { Remove(); }

bool IrdaDeviceAdvert::Place(uint32_t id, const std::string& name)
{
    // Placing again first removes the device placed before, together with its listeners.
    Remove();
    const std::string dir = DeviceDir(id);
    // The root is created with mode 0700 when missing and then checked, so a root made or changed
    // by someone else stops the placing here.
    if (!MakeDirs(IrdaRoot()) || !IsOwnRoot()) return false;
    if (!MakeDirs(dir + "/ias") || !MakeDirs(dir + "/svc")) return false;
    // Recorded before the name is written, so that even after a failed write Remove still deletes
    // the folder.
    m_dir = dir;
    // The name file last: a device is listed only once it is there.
    return WriteSmallFile(dir + "/name", name);
}

void IrdaDeviceAdvert::SetIasAttribute(const std::string& className, const std::string& attribute, int type,
                                       const std::string& value)
{
    if (m_dir.empty() || !IsSafeName(className) || !IsSafeName(attribute)) return;
    const std::string dir = m_dir + "/ias/" + className;
    if (!MakeDirs(dir)) return;
    // The type is stored as one byte, so only its low eight bits are kept.
    WriteSmallFile(dir + "/" + attribute, std::string(1, static_cast<char>(type)) + value);
}

int IrdaDeviceAdvert::Listen(const std::string& service)
{
    if (m_dir.empty()) return -1;
    // The id is read back from the folder's last path part, the eight hex digits DeviceDir gave
    // it.
    const uint32_t id = static_cast<uint32_t>(std::strtoul(m_dir.substr(m_dir.rfind('/') + 1).c_str(), nullptr, 16));
    sockaddr_un addr;
    if (!ServiceAddress(id, service, addr)) return -1;
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // A socket file left by an earlier listener would make bind fail, so it is removed first.
    unlink(addr.sun_path);
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 4) != 0) {
        const int e = errno;
        close(fd);
        errno = e;
        return -1;
    }
    // Kept so that Remove closes it.
    m_listeners.push_back(fd);
    return fd;
}

void IrdaDeviceAdvert::Remove()
{
    for (int fd : m_listeners) close(fd);
    m_listeners.clear();
    // The whole device folder goes, socket files included, so listing no longer finds the device.
    if (!m_dir.empty()) RemoveTree(m_dir);
    m_dir.clear();
}
