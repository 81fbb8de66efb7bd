/*
 * Keeps fixed-size records in separately enciphered slots of one file. Open resolves the path,
 * opens or creates the file, and locks it for a writer. It then either writes a fresh header or
 * checks the stored one against the record size and version. The slot methods find each slot by
 * its offset from the header and take the slot count from the file size. Append skips the slots
 * known to be in use through m_firstMaybeFree.
 */
#include "contacts/RecordFile.h"
#include "host/FileSystemPath.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "contacts/SlotCipher.h"
#include "host/LastError.h"
#include "shell/DataFolder.h"

namespace {
// Records are a few hundred bytes; a bound keeps a bad size from asking for huge buffers.
constexpr uint32_t kMaxRecordSize = 1u << 20;
// The state byte of a used slot; Erase writes a zeroed slot, so any other value reads as free.
constexpr uint8_t kSlotInUse = 1;

bool ReadAll(int fd, uint64_t offset, uint8_t* data, size_t size)
{
    const ssize_t n = ::pread(fd, data, size, static_cast<off_t>(offset));
    return n >= 0 && static_cast<size_t>(n) == size;
}

bool WriteAll(int fd, uint64_t offset, const uint8_t* data, size_t size)
{
    const ssize_t n = ::pwrite(fd, data, size, static_cast<off_t>(offset));
    return n >= 0 && static_cast<size_t>(n) == size;
}

// Opens for writing, creating the file when it is missing; created tells which happened.
int OpenForWriting(const std::string& path, bool& created)
{
    created = false;
    // Two rounds: open an existing file, or else create it exclusively; if another process created
    // it in between (EEXIST), the second round opens that one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(FileSystemPath(path).c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT) return fd;
        // O_EXCL makes created true only for the opener that really made the file, and that
        // decides whether Open writes a fresh header.
        const int made = ::open(FileSystemPath(path).c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (made >= 0) {
            created = true;
            return made;
        }
        if (errno != EEXIST) return -1; // EEXIST: made by someone else meanwhile; open that
    }
    return -1;
}
} // namespace

CRecordFile::CRecordFile() : CRecordFile(LoadStoreKey()) {}

CRecordFile::CRecordFile(const StoreKey& key) : m_cipher(std::make_unique<CSlotCipher>(key)) {}

CRecordFile::~CRecordFile() { Close(); }

void CRecordFile::Close()
{
    if (m_fd >= 0) ::close(m_fd); // also drops the writer's lock
    m_fd = -1;
    m_slotCount = 0;
    m_firstMaybeFree = 0;
}

const char* RecordFileFaultText(RecordFileFault fault)
{
    switch (fault) {
    case RecordFileFault::kDamaged: return "数据文件损坏！";
    case RecordFileFault::kWrongVersion: return "无法读取数据文件：版本错误！";
    default: return "";
    }
}

// A store that does not read is left as it is (nothing is written to it) for the caller to report.
bool CRecordFile::Fail(RecordFileFault fault)
{
    Close();
    m_fault = fault;
    return false;
}

bool CRecordFile::Open(const std::string& name, bool readOnly, uint32_t recordSize, bool fullPath)
{
    Close();
    // Every early failure below keeps kCannotOpen unless Fail sets another fault; only full
    // success resets it to kNone.
    m_fault = RecordFileFault::kCannotOpen;
    if (recordSize == 0 || recordSize > kMaxRecordSize) return false;
    if (fullPath) {
        m_path = name;
    } else {
        const std::optional<std::string> data = GetDataFolder(std::string(), !readOnly);
        if (!data) return false; // no documents folder: no store, and none made elsewhere
        m_path = *data + name;
    }

    bool created = false;
    const int fd = readOnly ? ::open(FileSystemPath(m_path).c_str(), O_RDONLY | O_CLOEXEC) : OpenForWriting(m_path, created);
    if (fd < 0) return false;
    struct stat st {};
    bool usable = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // One writer at a time; readers may look on while it writes.
    if (usable && !readOnly && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        // A lock held by another writer makes the store unusable and sets the in-use error; other
        // flock errors let the open go on.
        SetLastError(kErrorInUse);
        usable = false;
    }
    if (!usable) {
        ::close(fd);
        return false;
    }
    m_fd = fd;

    // An empty file is one whose creation was cut short before its header was written.
    if (created || st.st_size == 0) {
        // A read-only open cannot finish an interrupted creation, so it fails rather than write.
        if (readOnly) {
            Close();
            return false;
        }
        m_header = RecordFileHeader::ForRecordSize(recordSize);
        if (!WriteHeader()) {
            Close();
            return false;
        }
    } else {
        uint8_t bytes[kRecordFileHeaderSize];
        if (!ReadAll(fd, 0, bytes, sizeof bytes)) return Fail(RecordFileFault::kDamaged);
        m_header = RecordFileHeader::Decode(bytes);
        const RecordFileHeader& h = m_header;
        // Example: recordSize 300 needs DataSize 300 and a SlotSize equal to SlotSizeFor(300) that
        // is a nonzero multiple of 16; a file made for another record size reads as damaged.
        const bool sound = std::memcmp(h.Magic.data(), "CXDB", 4) == 0 && h.SlotSize != 0 &&
                           h.DataSize == recordSize && h.SlotSize >= h.DataSize && h.SlotSize % 16 == 0 &&
                           h.SlotSize == SlotSizeFor(h.DataSize);
        if (!sound) return Fail(RecordFileFault::kDamaged);
        // Checking the version after the layout fields makes a garbled header report damage, not a
        // wrong version.
        if (h.Version != kRecordFileVersion) return Fail(RecordFileFault::kWrongVersion);
    }
    if (!UpdateSlotCount()) return Fail(RecordFileFault::kCannotOpen);
    m_fault = RecordFileFault::kNone;
    return true;
}

uint64_t CRecordFile::SlotOffset(int32_t slot) const
{
    // Example: with SlotSize 304, slot 2 starts at 60 + 2 * 305 = 670; the 64-bit product avoids
    // overflow.
    return kRecordFileHeaderSize + static_cast<uint64_t>(slot) * SlotBytes();
}

bool CRecordFile::UpdateSlotCount()
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) return false;
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    // A partial slot at the end is not counted, and the count is capped at INT32_MAX.
    const uint64_t slots = size < kRecordFileHeaderSize ? 0 : (size - kRecordFileHeaderSize) / SlotBytes();
    m_slotCount = static_cast<int32_t>(std::min<uint64_t>(slots, INT32_MAX));
    return true;
}

bool CRecordFile::ReadState(int32_t slot, uint8_t& state) const
{
    return ReadAll(m_fd, SlotOffset(slot), &state, 1);
}

bool CRecordFile::WriteSlot(int32_t slot, std::span<const uint8_t> data)
{
    // The slot is built whole in memory (state byte, data, zero padding), so one positioned write
    // replaces it.
    std::vector<uint8_t> buffer(SlotBytes(), 0);
    buffer[0] = kSlotInUse;
    std::copy_n(data.begin(), m_header.DataSize, buffer.begin() + 1);
    // The cipher gets the slot number along with the bytes; ReadNext passes the same number when
    // deciphering.
    if (!m_cipher->Encrypt(static_cast<uint32_t>(slot), buffer.data() + 1, m_header.SlotSize)) return false;
    return WriteAll(m_fd, SlotOffset(slot), buffer.data(), buffer.size());
}

bool CRecordFile::ReadNext(int32_t& cursor, std::span<uint8_t> out)
{
    if (!IsOpen() || cursor < 0 || out.size() < m_header.DataSize) return false;
    std::vector<uint8_t> buffer(SlotBytes());
    for (int32_t i = cursor; i < m_slotCount; ++i) {
        if (!ReadAll(m_fd, SlotOffset(i), buffer.data(), buffer.size())) return false;
        if (buffer[0] != kSlotInUse) continue;
        if (!m_cipher->Decrypt(static_cast<uint32_t>(i), buffer.data() + 1, m_header.SlotSize)) return false;
        std::copy_n(buffer.begin() + 1, m_header.DataSize, out.begin());
        // Calling again with the advanced cursor continues the scan; starting at 0 visits every
        // used slot in slot order.
        cursor = i + 1;
        return true;
    }
    return false;
}

bool CRecordFile::Append(std::span<const uint8_t> data, int32_t& slot)
{
    if (!IsOpen() || data.size() < m_header.DataSize) return false;
    // If no slot from m_firstMaybeFree on is free, target ends at m_slotCount and the write
    // extends the file by one slot.
    int32_t target = m_firstMaybeFree;
    for (; target < m_slotCount; ++target) {
        uint8_t state = 0;
        if (!ReadState(target, state)) return false;
        if (state != kSlotInUse) break;
    }
    if (target == INT32_MAX || !WriteSlot(target, data)) return false;
    slot = target;
    m_firstMaybeFree = target + 1;
    return UpdateSlotCount();
}

bool CRecordFile::Replace(int32_t slot, std::span<const uint8_t> data)
{
    // slot may equal m_slotCount, which adds one slot at the end; higher numbers are refused, so
    // the file gets no gaps.
    if (!IsOpen() || slot < 0 || slot > m_slotCount || slot == INT32_MAX || data.size() < m_header.DataSize)
        return false;
    return WriteSlot(slot, data) && UpdateSlotCount();
}

bool CRecordFile::Erase(int32_t slot)
{
    if (!IsOpen() || slot < 0 || slot >= m_slotCount) return false;
    // A freed slot is all zeros, which overwrites its enciphered bytes; the file keeps its length
    // until TrimFreeTail.
    const std::vector<uint8_t> freeSlot(SlotBytes(), 0);
    if (!WriteAll(m_fd, SlotOffset(slot), freeSlot.data(), freeSlot.size())) return false;
    m_firstMaybeFree = std::min(m_firstMaybeFree, slot);
    return true;
}

bool CRecordFile::TrimFreeTail()
{
    if (!IsOpen()) return false;
    int32_t keep = m_slotCount;
    // Example: slot states 1,0,1,0,0 stop the scan with keep 3, and the file is cut after slot 2.
    while (keep > 0) {
        uint8_t state = 0;
        if (!ReadState(keep - 1, state)) return false;
        if (state == kSlotInUse) break;
        --keep;
    }
    if (keep < m_slotCount && ::ftruncate(m_fd, static_cast<off_t>(SlotOffset(keep))) != 0) return false;
    m_slotCount = keep;
    m_firstMaybeFree = std::min(m_firstMaybeFree, keep);
    return true;
}

bool CRecordFile::Clear()
{
    if (!IsOpen() || ::ftruncate(m_fd, kRecordFileHeaderSize) != 0) return false;
    m_slotCount = 0;
    m_firstMaybeFree = 0;
    return true;
}

bool CRecordFile::WriteHeader()
{
    if (!IsOpen()) return false;
    uint8_t bytes[kRecordFileHeaderSize];
    m_header.Encode(bytes);
    return WriteAll(m_fd, 0, bytes, sizeof bytes);
}
