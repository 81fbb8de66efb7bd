/*
 * Makes output files appear whole or not at all. ReplaceFileWhole writes the bytes to a freshly
 * created hidden ".NAME.partial" beside the target, flushes them to disk and renames that file
 * over the target, returning 0 or an errno. WriteOutputFile prints that errno as text.
 * ExistingMode reads a regular file's permission bits.
 */
#include "backup/OutputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// ".NAME.partial" in the same folder.
std::string PartialName(const std::string& path)
{
    // Example: "out/a.xml" gives folder "out/" and name "a.xml", so "out/.a.xml.partial"; "a.xml"
    // gives ".a.xml.partial" in the current folder.
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".partial";
}
} // namespace

int ReplaceFileWhole(const std::string& path, const std::string& bytes, mode_t mode, bool exactMode)
{
    const std::string partial = PartialName(path);
    ::unlink(partial.c_str()); // a leftover (or a planted link) goes; a new file takes its name
    // O_EXCL with O_NOFOLLOW makes open fail, rather than write through, if anything is back under
    // the name after the unlink; the umask trims mode here.
    const int fd = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return errno;
    int error = 0;
    // fchmod ignores the umask, so exactMode leaves exactly mode on the file.
    if (exactMode && ::fchmod(fd, mode) != 0) error = errno;
    size_t done = 0;
    while (done < bytes.size() && error == 0) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno != EINTR) error = errno;
        else if (n > 0) done += static_cast<size_t>(n);
    }
    // The bytes reach the disk before the rename can put the file under path.
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(partial.c_str(), path.c_str()) != 0) error = errno;
    // Any failure removes the partial file; path only changes once rename succeeded.
    if (error != 0) ::unlink(partial.c_str());
    return error;
}

bool WriteOutputFile(const std::string& path, const std::string& bytes, mode_t mode)
{
    const int error = ReplaceFileWhole(path, bytes, mode, false);
    if (error != 0) std::fprintf(stderr, "calyxa-cli: cannot write %s: %s\n", path.c_str(), std::strerror(error));
    return error == 0;
}

mode_t ExistingMode(const std::string& path, mode_t fallback)
{
    struct stat st {};
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : fallback;
}
