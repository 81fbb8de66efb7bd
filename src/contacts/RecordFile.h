#pragma once
// A file of numbered slots, each holding one fixed-size record enciphered on its own, so a
// record can be read, replaced or freed in place. Layout: the 60-byte header, then slot i at
// 60 + i * (SlotSize + 1): a state byte (1 = in use) and SlotSize enciphered bytes.
// Every write is one positioned write of a whole slot (or of the header), so an interrupted
// operation never touches another slot.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "contacts/RecordFileHeader.h"
#include "contacts/StoreKey.h"

class CSlotCipher;

// Why the last Open failed.
enum class RecordFileFault { kNone, kCannotOpen, kDamaged, kWrongVersion };
// The user's words for a store that does not read ("数据文件损坏！"); empty for the other faults.
const char* RecordFileFaultText(RecordFileFault fault);

class CRecordFile {
public:
    CRecordFile();                             // the key of the profile (see StoreKey.h)
    explicit CRecordFile(const StoreKey& key);
    ~CRecordFile();
    CRecordFile(const CRecordFile&) = delete;
    CRecordFile& operator=(const CRecordFile&) = delete;

    // name is a file of the data folder, or a full path when fullPath is set. A missing file is
    // created unless readOnly. False, without a message, when the file cannot be opened (or is
    // held for writing by another handle), or when its header is damaged, gives a record size
    // other than the file's, or another version: Fault() then tells which, for the caller to show.
    bool Open(const std::string& name, bool readOnly, uint32_t recordSize, bool fullPath);
    RecordFileFault Fault() const { return m_fault; }
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

    // From slot cursor on, reads the next slot in use into out (DataSize bytes); cursor then
    // is the slot after it. False when no used slot is left or a read fails.
    bool ReadNext(int32_t& cursor, std::span<uint8_t> out);
    // Writes data (DataSize bytes) into the first free slot, or after the last one.
    bool Append(std::span<const uint8_t> data, int32_t& slot);
    // Writes data into slot (an existing one, or the one just after the last).
    bool Replace(int32_t slot, std::span<const uint8_t> data);
    bool Erase(int32_t slot);
    // Cuts the free slots off the end of the file.
    bool TrimFreeTail();
    // Keeps only the header.
    bool Clear();
    // Writes the header kept in memory (after a change of the sync fields).
    bool WriteHeader();

    int32_t SlotCount() const { return m_slotCount; }
    RecordFileHeader& Header() { return m_header; }
    const RecordFileHeader& Header() const { return m_header; }
    const std::string& Path() const { return m_path; }

private:
    uint64_t SlotOffset(int32_t slot) const;
    uint32_t SlotBytes() const { return m_header.SlotSize + 1; }
    bool WriteSlot(int32_t slot, std::span<const uint8_t> data);
    bool ReadState(int32_t slot, uint8_t& state) const;
    bool UpdateSlotCount();
    bool Fail(RecordFileFault fault);

    std::unique_ptr<CSlotCipher> m_cipher;
    RecordFileHeader m_header;
    std::string m_path;
    int m_fd = -1;
    int32_t m_slotCount = 0;
    RecordFileFault m_fault = RecordFileFault::kNone;
    int32_t m_firstMaybeFree = 0; // every slot below it is known to be in use (Append's scan starts here)
};
