#include "backup/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// ".NAME.partial" in the same folder.
std::string PartialName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".partial";
}
} // namespace

bool WriteOutputFile(const std::string& path, const std::string& bytes)
{
    const std::string partial = PartialName(path);
    int error = 0;
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
    } else {
        size_t done = 0;
        while (done < bytes.size() && error == 0) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno != EINTR) error = errno;
            else if (n > 0) done += static_cast<size_t>(n);
        }
        if (error == 0 && ::fsync(fd) != 0) error = errno;
        if (::close(fd) != 0 && error == 0) error = errno;
        if (error == 0 && ::rename(partial.c_str(), path.c_str()) != 0) error = errno;
        if (error != 0) ::unlink(partial.c_str());
    }
    if (error != 0) std::fprintf(stderr, "calyxa-cli: cannot write %s: %s\n", path.c_str(), std::strerror(error));
    return error == 0;
}
