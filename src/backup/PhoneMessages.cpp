/*
 * Turns SMS PDUs, listed from a phone storage through the message service or read from the archive
 * file, into PhoneMessage values. Both readers collect Part entries and hand them to JoinParts. It
 * emits single messages as it meets them and reserves a slot for each long message at its first
 * part. It fills that slot once all the message's parts are gathered and sorted by part number.
 * MessageMillis turns a message's stamp into milliseconds in local time.
 */
#include "backup/PhoneMessages.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <tuple>

#include "link/PhoneLink.h"
#include "messaging/MessageArchive.h"
#include "messaging/MessageService.h"
#include "messaging/SmsPdu.h"
#include "messaging/SmsRecord.h"

namespace {
struct Part {
    // number is the part's place in a long message; it stays 1 unless a concatenation header sets
    // it.
    unsigned index, status, number;
    CSmsPdu pdu;
};

// Appends the messages of one storage, the parts of each long message joined in the place of the
// first one found. Parts belong together by sender, reference, part count and direction.
void JoinParts(const char* storage, std::vector<Part>& listed, std::vector<PhoneMessage>& messages)
{
    using Key = std::tuple<std::string, unsigned, unsigned, unsigned>;
    std::map<Key, std::vector<Part>> longMessages;
    // Each long message's key with its reserved slot, in order of first appearance, because the
    // map iterates in key order.
    std::vector<std::pair<Key, size_t>> order;
    for (Part& part : listed) {
        std::vector<SmsHeaderElement> elements;
        part.pdu.ListHeaderElements(elements);
        unsigned reference = 0, total = 1;
        for (const SmsHeaderElement& e : elements)
            if ((e.id == 0x00 || e.id == 0x08) && e.second >= 2) {
                reference = e.value;
                total = e.second;
                part.number = e.third;
            }
        if (total < 2) {
            PhoneMessage m;
            m.storage = storage;
            m.indices = {part.index};
            m.status = part.status;
            m.address = part.pdu.GetAddress();
            m.text = part.pdu.GetText();
            m.time = part.pdu.GetTime();
            // A zero year means the PDU carried no stamp.
            m.hasTime = m.time.wYear != 0;
            m.records = {MakeSmsRecord(part.pdu, ArchivedStatus(static_cast<int32_t>(part.status)))};
            messages.push_back(std::move(m));
            continue;
        }
        // Statuses 0 and 1 are received and 2 and 3 outgoing, so a received and a sent message
        // sharing a reference stay apart. Example: received part 2 of 3 from "10086" with
        // reference 5 has the key ("10086", 5, 3, 0).
        const Key key = std::make_tuple(part.pdu.GetAddress(), reference, total, part.status <= 1 ? 0u : 1u);
        if (longMessages.find(key) == longMessages.end()) {
            order.emplace_back(key, messages.size());
            // An empty placeholder keeps the message at its first part's position until it is
            // filled below.
            messages.emplace_back();
        }
        longMessages[key].push_back(std::move(part));
    }
    for (const auto& [key, slot] : order) {
        std::vector<Part>& parts = longMessages[key];
        // stable_sort keeps the listing order among parts with the same number.
        std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.number < b.number; });
        PhoneMessage m;
        m.storage = storage;
        m.address = std::get<0>(key);
        m.parts = std::get<2>(key);
        // A missing part leaves partsFound below parts, and the text is only the found parts
        // joined.
        m.partsFound = static_cast<unsigned>(parts.size());
        // The first part in part order gives the starting status and the time.
        m.status = parts.front().status;
        m.time = parts.front().pdu.GetTime();
        m.hasTime = m.time.wYear != 0;
        for (const Part& p : parts) {
            m.indices.push_back(p.index);
            m.text += p.pdu.GetText();
            m.records.push_back(MakeSmsRecord(p.pdu, ArchivedStatus(static_cast<int32_t>(p.status))));
            if (p.status == 0) m.status = 0; // one unread part leaves the message unread
        }
        messages[slot] = std::move(m);
    }
}
} // namespace

LinkResult<void> ReadStorageMessages(CPhoneLink& link, int storage, std::vector<PhoneMessage>& messages)
{
    CMessageService service(link);
    auto read = service.Read(storage);
    if (!read) return Fail(read.error());
    std::vector<Part> listed;
    for (ListedMessage& m : *read) {
        // A PDU that did not decode is dropped, so its slot is in no message.
        if (!m.decoded) continue;
        const auto index = static_cast<unsigned>(m.pdu.GetIndex());
        const auto status = static_cast<unsigned>(m.pdu.GetStatus());
        listed.push_back(Part{index, status, 1, std::move(m.pdu)});
    }
    JoinParts(storage == kStorageSim ? "SM" : "ME", listed, messages);
    return {};
}

LinkResult<void> ReadArchivedMessages(std::vector<PhoneMessage>& messages)
{
    auto read = ReadMessageStore(MessageStoreFile::Archive());
    if (!read) return Fail(read.error());
    std::vector<Part> listed;
    for (CSmsPdu& pdu : *read) {
        const auto slot = static_cast<unsigned>(pdu.GetIndex());
        // Out-of-range archive statuses are clamped into the 0 to 3 range that PhoneMessage uses.
        const auto status = static_cast<unsigned>(std::clamp(pdu.GetStatus(), 0, 3));
        listed.push_back(Part{slot, status, 1, std::move(pdu)});
    }
    JoinParts("archive", listed, messages);
    return {};
}

long long MessageMillis(const PhoneMessage& message)
{
    if (!message.hasTime) return 0;
    std::tm tm = SystemTimeToTm(message.time);
    // -1 lets mktime decide whether daylight saving applies to that date.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    // A time mktime cannot represent gives 0, the same as no time.
    return t == static_cast<std::time_t>(-1) ? 0 : static_cast<long long>(t) * 1000;
}
