/*
 * Maps whole files with a shared mmap: read-only mappings take their size from the existing file,
 * while writable ones create or truncate the file and extend it to the requested size first.
 */
#include "host/MapFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

void* MapFile(const std::string& path, bool readOnly, size_t& size)
{
    const int fd = readOnly ? open(path.c_str(), O_RDONLY | O_CLOEXEC)
                            : open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return nullptr;
    if (readOnly) {
        struct stat st {};
        // An empty file is refused because a zero-length mapping cannot be made.
        if (fstat(fd, &st) != 0 || st.st_size <= 0) {
            close(fd);
            return nullptr;
        }
        size = static_cast<size_t>(st.st_size);
    } else if (size == 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
        close(fd);
        return nullptr;
    }
    void* address = mmap(nullptr, size, readOnly ? PROT_READ : PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd); // the mapping keeps the file
    return address == MAP_FAILED ? nullptr : address;
}

void UnmapFile(void* address, size_t size)
{
    // A null address is accepted, so a failed MapFile result can be passed straight in.
    if (address) munmap(address, size);
}
