/*
 * Creates a pseudo-terminal whose slave starts in raw mode and whose master does not block. It can
 * also point a symbolic link at the slave by swapping in a new link.
 */
#include "sim/PtyLink.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace sim {

bool OpenPtyLink(PtyLink& link)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return false;
    char name[256];
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
        // close may change errno, so the failing call's value is restored for the caller.
        const int e = errno;
        close(master);
        errno = e;
        return false;
    }
    // Raw 8N1 from the start, so that a client that only opens the port already gets raw bytes.
    const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave >= 0) {
        termios tio{};
        if (tcgetattr(slave, &tio) == 0) {
            cfmakeraw(&tio);
            tcsetattr(slave, TCSANOW, &tio);
        }
        close(slave);
    }
    // With a non-blocking master, a read with nothing pending returns at once instead of waiting.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    link.master = master;
    link.slavePath = name;
    return true;
}

bool PointSymlink(const std::string& linkPath, const std::string& target)
{
    const std::string temp = linkPath + ".calyxa-new";
    unlink(temp.c_str());
    if (symlink(target.c_str(), temp.c_str()) != 0) return false;
    // rename replaces an existing link in one step, so the path never goes missing in between.
    if (rename(temp.c_str(), linkPath.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    return true;
}

} // namespace sim
