/*
 * Packs a message into its 196-byte record and reads it back: little-endian status, PDU length and
 * file time, then the PDU octets from offset 16. MakeSmsRecord writes the record, and
 * LoadSmsRecord hands the stored octets to CSmsPdu and then lays the stored slot and time over
 * what decoding set.
 */
#include "messaging/SmsRecord.h"

#include <algorithm>
#include <cstring>

#include "messaging/SmsPdu.h"

namespace {
constexpr size_t kStatusOffset = 0;
constexpr size_t kLengthOffset = 4;
constexpr size_t kTimeOffset = 8;
constexpr size_t kPduOffset = 16;

void PutLe(uint8_t* out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint64_t GetLe(const uint8_t* in, int bytes)
{
    uint64_t value = 0;
    // Builds the value from the last byte down, so the first byte ends lowest: bytes 34 12 give
    // 0x1234.
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | in[i];
    return value;
}
} // namespace

int32_t ArchivedStatus(int32_t status)
{
    if (status == 2) return 3;
    if (status == 0) return 1;
    return status;
}

SmsRecord MakeSmsRecord(const uint8_t* octets, size_t count, int32_t status, const SystemTime& time)
{
    SmsRecord record{};
    // Capping at 180 keeps the copy inside the record, since 16 + 180 = 196.
    count = std::min(count, CSmsPdu::kMaxPdu);
    PutLe(&record[kStatusOffset], static_cast<uint32_t>(status), 4);
    PutLe(&record[kLengthOffset], static_cast<uint32_t>(count), 4);
    // A month of 0 marks a message with no time, stored as 0.
    PutLe(&record[kTimeOffset], time.wMonth != 0 ? SystemTimeToFileTime(time) : 0, 8);
    if (count) std::memcpy(&record[kPduOffset], octets, count);
    return record;
}

SmsRecord MakeSmsRecord(const CSmsPdu& pdu, int32_t status)
{
    return MakeSmsRecord(pdu.GetPdu(), pdu.GetLength(), status, pdu.GetTime());
}

bool LoadSmsRecord(std::span<const uint8_t> record, int32_t slot, CSmsPdu& pdu)
{
    if (record.size() < kSmsRecordSize) return false;
    const auto status = static_cast<int32_t>(GetLe(&record[kStatusOffset], 4));
    const auto length = static_cast<int32_t>(GetLe(&record[kLengthOffset], 4));
    const FileTime time = GetLe(&record[kTimeOffset], 8);
    const size_t count = length > 0 ? static_cast<size_t>(length) : 0; // LoadOctets refuses 0 and above 180
    pdu.LoadOctets(&record[kPduOffset], count, slot, status);
    pdu.SetIndex(slot);
    // A file time whose high 32 bits are zero, 0 included, counts as no time, so the time decoded
    // from the PDU is kept.
    if (time >> 32) pdu.SetTime(FileTimeToSystemTime(time));
    return true;
}
