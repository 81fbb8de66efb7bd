/*
 * Builds IrMC object names from a table of stores and reads or writes them over the link. Reads
 * fetch text with GetText. Writes build an OBEX PUT in PutWithCounter with Name, Length and
 * Application Parameters headers, and send it with PutObject. The response then goes through
 * ParseIrmcPutAnswer, which moves the caller's change counter on. An unknown store or an unusable
 * LUID gives an empty name, and every read and write fails on that without contacting the phone.
 */
#include "link/IrmcAccess.h"

#include <algorithm>
#include <cstdio>

#include "link/IrmcPutAnswer.h"
#include "link/ObexPacket.h"
#include "link/PhoneLink.h"
#include "base/AtoL.h"

namespace {
struct StoreName {
    int index;
    const char* name;
    const char* extension;
};
// FindStore searches this table; a store index that is not in it gives null.
constexpr StoreName kStores[] = {
    {kIrmcPhonebook, "pb", ".vcf"},
    {kIrmcCalendar, "cal", ".vcs"},
    {kIrmcNotes, "nt", ".vnt"},
};

const StoreName* FindStore(int store)
{
    for (const StoreName& s : kStores)
        if (s.index == store) return &s;
    return nullptr;
}

// "telecom/<store><rest>"
std::string StorePath(int store, const std::string& rest)
{
    const StoreName* s = FindStore(store);
    return s ? std::string("telecom/") + s->name + rest : std::string();
}

std::string Extension(int store)
{
    const StoreName* s = FindStore(store);
    return s ? s->extension : "";
}

bool GetObjectText(CPhoneLink& link, const std::string& name, std::string& text)
{
    text.clear();
    // An empty name fails at once, with text left empty.
    return !name.empty() && link.GetText(name, text);
}

// A PUT of a record object with application parameters; data null and length 0 for a delete.
// The counter moves on to what the phone answers (one more when it answers none).
bool PutWithCounter(CPhoneLink& link, const std::string& name, bool hardDelete, const uint8_t* data,
                    uint32_t length, uint32_t& counter, std::string* newLuid)
{
    if (name.empty()) return false;
    // The phone must expect one change more than the last known counter: with counter 58 the
    // header carries "59".
    const std::vector<uint8_t> parameters = IrmcAppParameters(counter + 1, hardDelete);
    CObexPacket request(kObexPut);
    if (!request.AddName(name.c_str())) return false;
    // A delete carries no Length header; a create or update always does, even with length 0.
    if (!hardDelete && !request.AddHeader(kHeaderLength, nullptr, length)) return false;
    if (!request.AddHeader(kHeaderAppParameters, parameters.data(), static_cast<uint32_t>(parameters.size())))
        return false;
    static const uint8_t kNothing = 0;
    std::vector<uint8_t> response;
    // A create or update with null data gets the address of a zero byte, so PutObject never sees a
    // null body; a delete sends no body.
    if (!link.PutObject(request, hardDelete ? nullptr : (data ? data : &kNothing), length, response)) return false;
    const IrmcPutAnswer answer = ParseIrmcPutAnswer(response.data(), response.size());
    // The phone answers 60, so counter becomes 60; with no counter in the answer, 58 becomes 59.
    counter = answer.hasCounter ? answer.counter : counter + 1;
    // Left empty when the phone named no LUID.
    if (newLuid) *newLuid = answer.luid;
    return true;
}
} // namespace

bool IsUsableLuid(const std::string& luid)
{
    if (luid.empty() || luid.size() > 64 || luid == "." || luid == "..") return false;
    for (unsigned char c : luid)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    return true;
}

std::string IrmcInfoName(int store) { return StorePath(store, "/info.log"); }
std::string IrmcCounterName(int store) { return StorePath(store, "/luid/cc.log"); }

std::string IrmcChangeLogName(int store, uint32_t since)
{
    return StorePath(store, "/luid/" + std::to_string(since) + ".log");
}

std::string IrmcRecordName(int store, const std::string& luid)
{
    // The LUID is checked first, so UpdateRecord and DeleteRecord fail on an unusable one.
    if (!IsUsableLuid(luid)) return {};
    return StorePath(store, "/luid/" + luid + Extension(store));
}

// "telecom/pb/luid/.vcf": a record without a LUID, which tells the phone to create one.
std::string IrmcNewRecordName(int store) { return StorePath(store, "/luid/" + Extension(store)); }
// "telecom/pb.vcf" for the phonebook.
std::string IrmcWholeStoreName(int store) { return StorePath(store, Extension(store)); }

std::vector<uint8_t> IrmcAppParameters(uint32_t expectedCounter, bool hardDelete)
{
    const std::string digits = std::to_string(expectedCounter);
    std::vector<uint8_t> bytes;
    // Four more bytes cover the two tag and length pairs. A uint32 has at most 10 digits, so the
    // length byte never overflows.
    bytes.reserve(digits.size() + 4);
    bytes.push_back(0x11);
    bytes.push_back(static_cast<uint8_t>(digits.size()));
    for (char d : digits)
        bytes.push_back(static_cast<uint8_t>(d));
    if (hardDelete) {
        bytes.push_back(0x12);
        bytes.push_back(0x00);
    }
    return bytes;
}

bool ReadStoreInfo(CPhoneLink& link, int store, int& used, int& capacity, int& free)
{
    used = 0;
    free = 0;
    capacity = store == kIrmcPhonebook ? 512 : store == kIrmcCalendar ? 380 : 0;
    std::string text;
    if (!GetObjectText(link, IrmcInfoName(store), text)) return false;
    std::string value;
    // A key that is missing leaves its count at 0.
    if (link.FindKeyValue(text, "Free-Records", value)) free = static_cast<int>(AtoL(value));
    if (link.FindKeyValue(text, "Total-Records", value)) used = static_cast<int>(AtoL(value));
    return true;
}

bool ReadChangeCounter(CPhoneLink& link, int store, uint32_t& counter)
{
    std::string text;
    const bool ok = GetObjectText(link, IrmcCounterName(store), text);
    // The counter is set from whatever text was read, even when the fetch failed.
    counter = ParseChangeCounter(text);
    return ok;
}

bool ReadChangeLog(CPhoneLink& link, int store, uint32_t since, ChangeLogInfo& info, std::vector<ChangeEntry>* entries)
{
    info = ChangeLogInfo{};
    // Cleared because ParseChangeLog only appends.
    if (entries) entries->clear();
    std::string text;
    if (!GetObjectText(link, IrmcChangeLogName(store, since), text)) return false;
    ParseChangeLog(text, info, entries);
    return true;
}

bool ReadRecords(CPhoneLink& link, int store, const char* luid, std::string& text)
{
    return GetObjectText(link, luid ? IrmcRecordName(store, luid) : IrmcWholeStoreName(store), text);
}

bool CreateRecord(CPhoneLink& link, int store, const uint8_t* data, uint32_t length, uint32_t& counter,
                  std::string* newLuid)
{
    return PutWithCounter(link, IrmcNewRecordName(store), false, data, length, counter, newLuid);
}

bool UpdateRecord(CPhoneLink& link, int store, const std::string& luid, const uint8_t* data, uint32_t length,
                  uint32_t& counter)
{
    return PutWithCounter(link, IrmcRecordName(store, luid), false, data, length, counter, nullptr);
}

bool DeleteRecord(CPhoneLink& link, int store, const std::string& luid, uint32_t& counter)
{
    return PutWithCounter(link, IrmcRecordName(store, luid), true, nullptr, 0, counter, nullptr);
}
