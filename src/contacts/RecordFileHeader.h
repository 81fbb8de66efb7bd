#pragma once
// The 60-byte header of a record store file (numbers little-endian):
//   43 58 44 42 | 00 10 00 00 | 64 02 00 00 | 70 02 00 00 | 8 zero bytes
//   "CXDB"        version 4096  DataSize 612  SlotSize 624
//   SyncSerial (16) | SyncDatabaseId (16) | SyncChangeCounter (4)
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t kRecordFileHeaderSize = 60;
constexpr uint32_t kRecordFileVersion = 0x1000;

struct RecordFileHeader {
    std::array<char, 4> Magic{'C', 'X', 'D', 'B'};
    uint32_t Version = kRecordFileVersion;
    uint32_t DataSize = 0;
    uint32_t SlotSize = 0;
    std::array<char, 16> SyncSerial{};     // IrMC "SN", at most 15 bytes, zero-padded
    std::array<char, 16> SyncDatabaseId{}; // IrMC "DID", at most 15 bytes, zero-padded
    uint32_t SyncChangeCounter = 0;

    // A fresh header for records of dataSize bytes.
    static RecordFileHeader ForRecordSize(uint32_t dataSize);
    static RecordFileHeader Decode(const uint8_t* bytes); // kRecordFileHeaderSize bytes
    void Encode(uint8_t* bytes) const;                     // kRecordFileHeaderSize bytes

    // The sync fields as texts (set cuts at 15 bytes).
    std::string GetSyncSerial() const;
    void SetSyncSerial(std::string_view text);
    std::string GetSyncDatabaseId() const;
    void SetSyncDatabaseId(std::string_view text);
};

// DataSize rounded up to whole 16-byte cipher blocks.
constexpr uint32_t SlotSizeFor(uint32_t dataSize) { return (dataSize + 15u) & ~15u; }
