#pragma once
// A pseudo-terminal for tests that need a real terminal device: the master stays here (or is
// handed to a scripted phone), the slave's path is what a serial port opens.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

struct PtyPair {
    int master = -1;
    std::string slavePath;

    PtyPair()
    {
        master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        char name[128];
        if (ptsname_r(master, name, sizeof name) == 0) slavePath = name;
    }
    ~PtyPair()
    {
        if (master >= 0) close(master);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;
};
