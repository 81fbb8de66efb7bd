/*
 * Converts the fixed 60-byte store header between its byte form and the RecordFileHeader fields,
 * and gives the two sync fields as text. Decode and Encode use fixed offsets, with integers
 * little-endian through GetLe32 and PutLe32, so the layout is the same on any host. Bytes 16 to 23
 * are skipped by Decode and written as zero by Encode.
 */
#include "contacts/RecordFileHeader.h"

#include <algorithm>
#include <cstring>

namespace {
uint32_t GetLe32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void PutLe32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

std::string FieldText(const std::array<char, 16>& field)
{
    // A field with no zero byte gives all 16 bytes as text.
    return std::string(field.data(), std::find(field.begin(), field.end(), '\0'));
}

void SetFieldText(std::array<char, 16>& field, std::string_view text)
{
    field.fill('\0');
    // Keeps text up to its first NUL or 15 bytes, whichever is shorter, because find gives npos
    // when there is none; the fill leaves the last byte zero.
    text = text.substr(0, std::min(text.find('\0'), field.size() - 1));
    std::copy(text.begin(), text.end(), field.begin());
}
} // namespace

RecordFileHeader RecordFileHeader::ForRecordSize(uint32_t dataSize)
{
    RecordFileHeader h;
    h.DataSize = dataSize;
    // For dataSize 612 this is (612 + 15) & ~15 = 624.
    h.SlotSize = SlotSizeFor(dataSize);
    return h;
}

RecordFileHeader RecordFileHeader::Decode(const uint8_t* bytes)
{
    RecordFileHeader h;
    std::memcpy(h.Magic.data(), bytes, 4);
    h.Version = GetLe32(bytes + 4);
    h.DataSize = GetLe32(bytes + 8);
    h.SlotSize = GetLe32(bytes + 12);
    std::memcpy(h.SyncSerial.data(), bytes + 24, 16);
    std::memcpy(h.SyncDatabaseId.data(), bytes + 40, 16);
    h.SyncChangeCounter = GetLe32(bytes + 56);
    return h;
}

void RecordFileHeader::Encode(uint8_t* bytes) const
{
    std::memset(bytes, 0, kRecordFileHeaderSize);
    std::memcpy(bytes, Magic.data(), 4);
    PutLe32(bytes + 4, Version);
    PutLe32(bytes + 8, DataSize);
    PutLe32(bytes + 12, SlotSize);
    std::memcpy(bytes + 24, SyncSerial.data(), 16);
    std::memcpy(bytes + 40, SyncDatabaseId.data(), 16);
    PutLe32(bytes + 56, SyncChangeCounter);
}

std::string RecordFileHeader::GetSyncSerial() const { return FieldText(SyncSerial); }
void RecordFileHeader::SetSyncSerial(std::string_view text) { SetFieldText(SyncSerial, text); }
std::string RecordFileHeader::GetSyncDatabaseId() const { return FieldText(SyncDatabaseId); }
void RecordFileHeader::SetSyncDatabaseId(std::string_view text) { SetFieldText(SyncDatabaseId, text); }
