#include "backup/MessageMove.h"

#include <fstream>
#include <iterator>

#include "backup/OutputFile.h"
#include "link/PhoneSession.h"

namespace {
bool SameMessage(const PhoneMessage& a, const PhoneMessage& b)
{
    // the status is left out: listing a message marks it read
    return a.storage == b.storage && a.indices == b.indices && a.address == b.address && a.text == b.text &&
           a.hasTime == b.hasTime && a.parts == b.parts && a.partsFound == b.partsFound &&
           (!a.hasTime || (a.time.wYear == b.time.wYear && a.time.wMonth == b.time.wMonth && a.time.wDay == b.time.wDay &&
                           a.time.wHour == b.time.wHour && a.time.wMinute == b.time.wMinute &&
                           a.time.wSecond == b.time.wSecond));
}
} // namespace

bool DeleteSavedMessages(CPhoneLink& link, const std::vector<PhoneMessage>& saved, MoveOutcome& outcome)
{
    for (const char* name : {"ME", "SM"}) {
        const int storage = std::string(name) == "SM" ? kStorageSim : kStoragePhone;
        bool any = false;
        for (const PhoneMessage& m : saved) any = any || m.storage == name;
        if (!any) continue;
        // Read again just before deleting: a slot emptied and filled by a new message since the
        // export no longer matches what was saved.
        std::vector<PhoneMessage> now;
        if (!ReadPhoneMessages(link, storage, now)) return false;
        for (const PhoneMessage& m : saved) {
            if (m.storage != name) continue;
            bool unchanged = false;
            for (const PhoneMessage& n : now) unchanged = unchanged || SameMessage(m, n);
            if (!unchanged || m.partsFound < m.parts) {
                ++outcome.kept;
                continue;
            }
            // ReadPhoneMessages left this storage selected for reading and deleting
            for (unsigned index : m.indices)
                if (!link.DeleteMessage(index)) return false;
            ++outcome.deleted;
        }
    }
    return true;
}

bool WriteAndReadBack(const std::string& path, const std::string& bytes)
{
    if (!WriteOutputFile(path, bytes)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return !in.bad() && back == bytes;
}
