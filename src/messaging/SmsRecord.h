#pragma once
// The 196-byte message record of the archive "sms.dat" and of message files "*.sml" (numbers
// little-endian):
//   status (int32) | PDU length (int32) | file time (uint64) | PDU, 180 octets, zero-filled
// The file time holds the message's local date and time taken as if it were universal time; 0 when
// the message has none.
#include <array>
#include <cstdint>
#include <span>

#include "host/SystemTime.h"

class CSmsPdu;

constexpr uint32_t kSmsRecordSize = 196;
using SmsRecord = std::array<uint8_t, kSmsRecordSize>;

// The status a copied or saved message keeps: stored unsent becomes stored sent, unread becomes read.
int32_t ArchivedStatus(int32_t status);

// The record of a message with this status; the time comes from the message's time stamp.
SmsRecord MakeSmsRecord(const CSmsPdu& pdu, int32_t status);
// The same with a time of its own (the sending loop stamps the PC's time).
SmsRecord MakeSmsRecord(const uint8_t* octets, size_t count, int32_t status, const SystemTime& time);

// Fills pdu from a record read from slot. A PDU that does not decode still gives a message (it
// is listed as one without content); false only when the record is shorter than a record.
bool LoadSmsRecord(std::span<const uint8_t> record, int32_t slot, CSmsPdu& pdu);
