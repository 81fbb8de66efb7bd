/*
 * Finds which process holds a serial device by scanning /proc. It first checks the fd links of
 * each readable process, then matches /proc/locks by device and inode, and as a last guess checks
 * whether a process named ModemManager runs. It also builds a udev ignore rule from USB ids found
 * by walking up sysfs from the tty. The last busy device path is kept per thread for later
 * messages.
 */
#include "host/PortHolder.h"

#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {
// A /proc entry names a process only when it is all digits; an empty name is refused.
bool IsPidName(const char* name)
{
    if (!*name) return false;
    for (const char* p = name; *p; ++p)
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    return true;
}

std::string ReadFirstLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// comm holds the program's short name on its first line.
std::string ProgramOf(int pid) { return ReadFirstLine("/proc/" + std::to_string(pid) + "/comm"); }

// Calls f with each process id except our own and stops as soon as f answers true; without /proc
// nothing is visited.
template <class F>
void ForEachProcess(F&& f)
{
    DIR* proc = opendir("/proc");
    if (!proc) return;
    const int self = getpid();
    while (dirent* e = readdir(proc)) {
        if (!IsPidName(e->d_name)) continue;
        const int pid = std::atoi(e->d_name);
        if (pid != self && f(pid)) break;
    }
    closedir(proc);
}

// A process with a descriptor on the device (readable for our own processes only).
int FindByOpenFile(const std::string& resolved)
{
    // found records the pid, and the lambda's result stops the process walk at the first match.
    int found = 0;
    ForEachProcess([&](int pid) {
        const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
        DIR* fds = opendir(dir.c_str());
        // A process whose fd folder cannot be opened is skipped, and the walk goes on.
        if (!fds) return false;
        while (dirent* e = readdir(fds)) {
            if (!IsPidName(e->d_name)) continue;
            char target[PATH_MAX];
            // readlink does not terminate its result, so one byte is kept free for the terminator;
            // links that fail or are empty are skipped.
            const ssize_t n = readlink((dir + "/" + e->d_name).c_str(), target, sizeof target - 1);
            if (n <= 0) continue;
            target[n] = '\0';
            // The link target is compared with the device's resolved path, so a device given
            // through a symlink still matches.
            if (resolved == target) {
                found = pid;
                break;
            }
        }
        closedir(fds);
        return found != 0;
    });
    return found;
}

// /proc/locks: "1: FLOCK  ADVISORY  WRITE 1234 00:05:87 0 EOF" (pid, then major:minor:inode of
// the file system the device node lives on).
int FindByLock(const struct stat& st)
{
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        std::istringstream in(line);
        std::string number, kind, mode, access, id;
        int pid = 0;
        if (!(in >> number >> kind)) continue;
        // A waiting lock has an extra "->" token after the number, so one more token is read to
        // reach the kind and keep the later fields aligned.
        if (kind == "->") in >> kind; // a waiting lock
        if (!(in >> mode >> access >> pid >> id)) continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        // The major and minor are hex and the inode is decimal: "00:05:87" gives major 0, minor 5,
        // inode 87.
        if (std::sscanf(id.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
        // Our own locks are excluded so this process never names itself.
        if (inode == st.st_ino && makedev(major, minor) == st.st_dev && pid != getpid()) return pid;
    }
    return 0;
}

bool ModemManagerRuns()
{
    bool runs = false;
    // The assignment inside the return records the answer and stops the walk at the first process
    // named ModemManager.
    ForEachProcess([&](int pid) { return runs = ProgramOf(pid) == "ModemManager"; });
    return runs;
}

// The USB device above a tty in sysfs holds idVendor and idProduct.
bool UsbIds(const std::string& kernelName, std::string& vendor, std::string& product)
{
    char resolved[PATH_MAX];
    const std::string link = "/sys/class/tty/" + kernelName + "/device";
    if (!realpath(link.c_str(), resolved)) return false;
    std::string dir = resolved;
    // Walks up one folder at a time until a folder has both ids; cutting "/sys" at its slash
    // leaves an empty path, which ends the loop.
    while (dir.size() > 1) {
        vendor = ReadFirstLine(dir + "/idVendor");
        product = ReadFirstLine(dir + "/idProduct");
        if (!vendor.empty() && !product.empty()) return true;
        dir.erase(dir.rfind('/'));
    }
    return false;
}

// Only letters, digits, '_' and '-' pass, so a value copied between the quotes of the udev rule
// cannot contain quotes or other rule syntax.
bool IsPlainName(const std::string& s)
{
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}
} // namespace

PortHolder FindPortHolder(const std::string& devicePath)
{
    PortHolder holder;
    char resolved[PATH_MAX];
    struct stat st{};
    // A path that does not resolve or cannot be stat'ed gives an empty holder.
    if (!realpath(devicePath.c_str(), resolved) || stat(resolved, &st) != 0) return holder;
    int pid = FindByOpenFile(resolved);
    // Locks are checked second because /proc/locks lists every user's processes, while fd folders
    // show only the ones we can read.
    if (!pid) pid = FindByLock(st);
    if (pid) {
        holder.pid = pid;
        holder.program = ProgramOf(pid);
        return holder;
    }
    // Without a pid, a running ModemManager is only a guess, so pid stays 0.
    if (ModemManagerRuns()) holder.program = "ModemManager";
    return holder;
}

std::string ModemManagerIgnoreRule(const std::string& devicePath)
{
    char resolved[PATH_MAX];
    std::string kernelName;
    if (realpath(devicePath.c_str(), resolved)) {
        const std::string full = resolved;
        // The kernel name is the last component of the resolved path, e.g. /dev/ttyUSB1 gives
        // ttyUSB1.
        kernelName = full.substr(full.rfind('/') + 1);
    }
    std::string vendor, product;
    if (IsPlainName(kernelName) && UsbIds(kernelName, vendor, product) && IsPlainName(vendor) &&
        IsPlainName(product))
        return "ATTRS{idVendor}==\"" + vendor + "\", ATTRS{idProduct}==\"" + product +
               "\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"";
    // When the path does not resolve to a plain name, the rule falls back to ttyUSB0.
    if (!IsPlainName(kernelName)) kernelName = "ttyUSB0";
    return "KERNEL==\"" + kernelName + "\", ENV{ID_MM_DEVICE_IGNORE}=\"1\"";
}

namespace {
// thread_local, so each thread reads back only the device it noted itself.
thread_local std::string t_busyDevice;
}

void NoteBusyDevice(const std::string& devicePath) { t_busyDevice = devicePath; }
std::string LastBusyDevice() { return t_busyDevice; }
