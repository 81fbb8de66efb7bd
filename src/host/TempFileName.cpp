/*
 * Makes an empty, uniquely named file with mkstemp in the host's temporary folder, closes it and
 * answers its path.
 */
#include "host/TempFileName.h"

#include <cstdlib>
#include <unistd.h>

#include "host/Host.h"

std::string MakeTempFileName()
{
    std::string path = TheHost().TempFolder();
    if (path.empty() || path.back() != '/') path += '/';
    path += "clxXXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0) return std::string();
    close(fd);
    return path;
}
