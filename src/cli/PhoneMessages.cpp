/*
 * Reads the messages of one storage (SIM or phone) through the link and decodes each PDU. Parts of
 * a concatenated message are joined into one PhoneMessage. Single messages are appended in listing
 * order. A long message gets a placeholder at the position of its first listed part, and the
 * placeholder is filled once every listed part has been read. MessageMillis turns a message time
 * into local epoch milliseconds.
 */
#include "cli/PhoneMessages.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <tuple>

#include "link/EnsureConnected.h"
#include "messaging/SmsPdu.h"
#include "shell/MessageBoxes.h"

namespace {
struct Part {
    unsigned index, status, number;
    CSmsPdu pdu;
};
} // namespace

bool ReadPhoneMessages(int storage, std::vector<PhoneMessage>& messages)
{
    CPhoneLink& link = TheLink();
    if (!link.SelectMessageStorage(storage) || !link.ListMessages(4)) {
        ShowWarning("读取短信失败。");
        return false;
    }
    const char* name = storage == kStorageSim ? "SM" : "ME";
    // Parts of long messages wait here, by sender, reference and part count.
    std::map<std::tuple<std::string, unsigned, unsigned, unsigned>, std::vector<Part>> longMessages;
    // Each long message takes the place of its first part in the list.
    std::vector<std::pair<std::tuple<std::string, unsigned, unsigned, unsigned>, size_t>> order;
    unsigned index = 0, status = 0;
    std::string hex;
    while (link.NextListedMessage(index, status, hex)) {
        Part part{index, status, 1, CSmsPdu()};
        // A PDU that does not load is dropped without a message.
        if (!part.pdu.LoadHex(hex, static_cast<int32_t>(index), static_cast<int32_t>(status))) continue;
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
            m.storage = name;
            m.indices = {index};
            m.status = status;
            m.address = part.pdu.GetAddress();
            m.text = part.pdu.GetText();
            m.time = part.pdu.GetTime();
            m.hasTime = m.time.wYear != 0;
            messages.push_back(std::move(m));
            continue;
        }
        // Status 0 and 1 share a key, and any other status gets its own. Parts with the same
        // sender, reference and count but statuses on both sides become two messages.
        const auto key = std::make_tuple(part.pdu.GetAddress(), reference, total, status <= 1 ? 0u : 1u);
        if (longMessages.find(key) == longMessages.end()) {
            order.emplace_back(key, messages.size());
            messages.emplace_back();
        }
        longMessages[key].push_back(std::move(part));
    }
    for (const auto& [key, slot] : order) {
        std::vector<Part>& parts = longMessages[key];
        // Stable sorting keeps listing order for duplicate part numbers. Missing parts simply
        // leave partsFound below parts.
        std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.number < b.number; });
        PhoneMessage m;
        m.storage = name;
        m.address = std::get<0>(key);
        m.parts = std::get<2>(key);
        m.partsFound = static_cast<unsigned>(parts.size());
        // Status and time come from the lowest-numbered part present.
        m.status = parts.front().status;
        m.time = parts.front().pdu.GetTime();
        m.hasTime = m.time.wYear != 0;
        for (const Part& p : parts) {
            m.indices.push_back(p.index);
            m.text += p.pdu.GetText();
            if (p.status == 0) m.status = 0; // one unread part leaves the message unread
        }
        messages[slot] = std::move(m);
    }
    return true;
}

long long MessageMillis(const PhoneMessage& message)
{
    if (!message.hasTime) return 0;
    std::tm tm = SystemTimeToTm(message.time);
    // -1 lets mktime decide daylight saving for this local time. A message without a time, or one
    // mktime rejects, gives 0.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    return t == static_cast<std::time_t>(-1) ? 0 : static_cast<long long>(t) * 1000;
}
