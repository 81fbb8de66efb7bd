/*
 * Tells message files apart by their record store header and readies a path before a message file
 * is saved over it, using POSIX calls directly.
 */
#include "messaging/MessageFile.h"

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "contacts/RecordFileHeader.h"
#include "messaging/SmsRecord.h"
#include "host/FileSystemPath.h"

std::vector<FileFilter> MessageFileFilters() { return {{"短消息列表文件(*.sml)", "*.sml"}}; }

bool IsMessageFile(const std::string& path)
{
    const int fd = ::open(FileSystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    uint8_t bytes[kRecordFileHeaderSize];
    struct stat st {};
    // A file shorter than the header, or not a regular file, fails the read and so is not a
    // message file.
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      ::pread(fd, bytes, sizeof bytes, 0) == static_cast<ssize_t>(sizeof bytes);
    ::close(fd);
    if (!read) return false;
    const RecordFileHeader h = RecordFileHeader::Decode(bytes);
    // All four header fields must match: the magic, the record file version, the message record
    // size and the slot size derived from it.
    return std::memcmp(h.Magic.data(), "CXDB", 4) == 0 && h.Version == kRecordFileVersion &&
           h.DataSize == kSmsRecordSize && h.SlotSize == SlotSizeFor(kSmsRecordSize);
}

// A missing path is fine (the store creates it), a directory or other non-regular file refuses, an
// empty file or a message file stays as it is, and any other file is cut to zero length.
bool PrepareMessageFile(const std::string& path)
{
    struct stat st {};
    if (::stat(FileSystemPath(path).c_str(), &st) != 0) return true; // a new file
    if (!S_ISREG(st.st_mode)) return false;
    if (st.st_size == 0 || IsMessageFile(path)) return true;
    return ::truncate(FileSystemPath(path).c_str(), 0) == 0;
}
