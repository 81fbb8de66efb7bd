/*
 * Converts paths between core text and file-system names, using the unconverted path whenever a
 * conversion comes back empty, and reads whole files through that conversion in 64 KiB chunks.
 */
#include "host/FileSystemPath.h"

#include <fcntl.h>
#include <unistd.h>

#include "host/CodePage.h"

std::string FileSystemPath(const std::string& path)
{
    const std::string utf8 = GbkToUtf8(path);
    return utf8.empty() ? path : utf8;
}

std::string CorePath(const std::string& path)
{
    const std::string core = Utf8ToGbk(path);
    return core.empty() ? path : core;
}

bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    const int fd = ::open(FileSystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    // A read error discards any partial bytes; only reaching end of file (n == 0) counts as
    // success.
    if (n < 0) bytes.clear();
    return n == 0;
}
