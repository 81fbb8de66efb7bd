#pragma once
// The phone's IrMC object stores over an OBEX connection with the "IRMC-SYNC" target: store
// information, change counter, change log, single records and the whole store, and new, updated
// and deleted records. Free functions over the one link; the caller connects and opens OBEX.
#include <cstdint>
#include <string>
#include <vector>

#include "link/ChangeLog.h"

class CPhoneLink;

// Store indices: 2 phonebook "pb" (.vcf), 3 calendar "cal" (.vcs), 4 notes "nt" (.vnt).
enum IrmcStoreIndex { kIrmcPhonebook = 2, kIrmcCalendar = 3, kIrmcNotes = 4 };

// Object names ("telecom/pb/luid/cc.log" ...); empty for an unknown store or an unusable LUID.
std::string IrmcInfoName(int store);
std::string IrmcCounterName(int store);
std::string IrmcChangeLogName(int store, uint32_t since);
std::string IrmcRecordName(int store, const std::string& luid);
std::string IrmcNewRecordName(int store);
std::string IrmcWholeStoreName(int store);
// A LUID as the phone gives it is only used in an object name when it cannot leave the store's
// "luid" folder: not empty, at most 64 bytes, no "/", "\", control bytes, and not "." or "..".
bool IsUsableLuid(const std::string& luid);

// used/free from "Total-Records"/"Free-Records"; capacity 512 for the phonebook, 380 for the
// calendar, 0 otherwise (set before the fetch).
bool ReadStoreInfo(CPhoneLink& link, int store, int& used, int& capacity, int& free);
bool ReadChangeCounter(CPhoneLink& link, int store, uint32_t& counter);
bool ReadChangeLog(CPhoneLink& link, int store, uint32_t since, ChangeLogInfo& info, std::vector<ChangeEntry>* entries);
// One record, or the whole store when luid is null.
bool ReadRecords(CPhoneLink& link, int store, const char* luid, std::string& text);
// Writes. The phone refuses a write whose max-expected change counter (0x11) is below the counter
// the write makes, so every PUT carries `counter` + 1, where `counter` is the store's change counter
// as last known (read with ReadChangeCounter before a batch). After each write `counter` is what the
// phone answered (0x02), or one more when it answered none: a batch of creates, updates and deletes
// stays in step without reading the counter again. The new record's LUID, when the phone gave it,
// goes to `newLuid`.
bool CreateRecord(CPhoneLink& link, int store, const uint8_t* data, uint32_t length, uint32_t& counter,
                  std::string* newLuid = nullptr);
bool UpdateRecord(CPhoneLink& link, int store, const std::string& luid, const uint8_t* data, uint32_t length,
                  uint32_t& counter);
bool DeleteRecord(CPhoneLink& link, int store, const std::string& luid, uint32_t& counter);

// Application parameters of an update or delete: 11 <n> <n ASCII digits of the counter>, and for
// a hard delete 12 00.   counter 58 -> 11 02 35 38
std::vector<uint8_t> IrmcAppParameters(uint32_t expectedCounter, bool hardDelete);
