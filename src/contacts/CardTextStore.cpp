/*
 * Keeps each phone card's full text in a record file, split over fixed 1024-byte records tagged
 * with the card's LUID. An in-memory map holds, for each LUID, the text and the slots that carry
 * it. Open rebuilds the map from every record, Find answers from the map alone, and Put erases the
 * old slots before appending new parts. A LUID whose parts are incomplete stays in the map with
 * empty text but with its slots, so a later Put or Erase frees them.
 */
#include "contacts/CardTextStore.h"

#include <algorithm>
#include <cstring>

#include "contacts/FixedField.h"

namespace {
constexpr size_t kPartAt = CCardTextStore::kLuidWidth;
// After the LUID come three little-endian words (part, parts, bytes used), so the text begins 6
// bytes later.
constexpr size_t kTextAt = kPartAt + 6;

// Little-endian: the bytes 0x34, 0x12 give 0x1234.
uint16_t Word(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

void PutWord(uint8_t* p, size_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

struct Parts {
    std::vector<std::string> texts;
    std::vector<bool> seen;
    std::vector<int32_t> slots;
    bool consistent = true;
};
} // namespace

bool CCardTextStore::Open(const std::string& name, bool readOnly)
{
    m_cards.clear();
    if (!m_file.Open(name, readOnly, kRecordSize, false)) return false;
    std::map<std::string, Parts> found;
    std::vector<uint8_t> record(kRecordSize);
    int32_t cursor = 0;
    while (m_file.ReadNext(cursor, record)) {
        const std::string luid = ReadFixedField(record.data(), 0, kLuidWidth);
        const size_t part = Word(&record[kPartAt]);
        const size_t parts = Word(&record[kPartAt + 2]);
        // Clamped, so a bad length never reads past the record.
        const size_t used = std::min<size_t>(Word(&record[kPartAt + 4]), kPartBytes);
        Parts& p = found[luid];
        // The slot is taken as cursor - 1. Every record is remembered, even an inconsistent one,
        // so that it can be erased later.
        p.slots.push_back(cursor - 1);
        // A part count of zero, a part index at or past the count, or a count that differs from an
        // earlier record of the same LUID marks the card inconsistent.
        if (parts == 0 || part >= parts || (!p.texts.empty() && p.texts.size() != parts)) {
            p.consistent = false;
            continue;
        }
        if (p.texts.empty()) {
            p.texts.resize(parts);
            p.seen.resize(parts);
        }
        p.texts[part].assign(reinterpret_cast<const char*>(&record[kTextAt]), used);
        p.seen[part] = true;
    }
    for (auto& [luid, p] : found) {
        // A card is whole only if it is consistent, has a LUID and all parts 0 to parts-1 were
        // seen. With parts 3 and only 0 and 2 read, its text stays empty.
        const bool whole = p.consistent && !luid.empty() && !p.texts.empty() &&
                           std::all_of(p.seen.begin(), p.seen.end(), [](bool b) { return b; });
        Card& card = m_cards[luid];
        card.slots = std::move(p.slots);
        if (!whole) continue; // its slots are kept so that the next Put of that LUID frees them
        for (const std::string& t : p.texts) card.text += t;
    }
    return true;
}

const std::string* CCardTextStore::Find(const std::string& luid) const
{
    const auto it = m_cards.find(luid);
    // A LUID kept only for its slots has empty text and reads as absent.
    return it == m_cards.end() || it->second.text.empty() ? nullptr : &it->second.text;
}

bool CCardTextStore::Erase(const std::string& luid)
{
    const auto it = m_cards.find(luid);
    // An unknown LUID leaves nothing to erase.
    if (it == m_cards.end()) return true;
    for (int32_t slot : it->second.slots)
        if (!m_file.Erase(slot)) return false;
    m_cards.erase(it);
    return true;
}

bool CCardTextStore::Put(const std::string& luid, const std::string& text)
{
    if (!Erase(luid)) return false;
    // The old copy is already erased here. An empty text, an oversized text or an unfit LUID
    // stores nothing but still counts as success.
    if (luid.empty() || luid.size() > kLuidWidth || text.empty() || text.size() > kMaxCard) return true;
    Card card;
    // Ceiling division: with kPartBytes 954, a text of 2000 bytes takes 3 parts (954, 954, 92).
    const size_t parts = (text.size() + kPartBytes - 1) / kPartBytes;
    std::vector<uint8_t> record(kRecordSize);
    for (size_t part = 0; part < parts; ++part) {
        // Zeroed for each part, so the previous part's bytes never linger in the padding.
        std::fill(record.begin(), record.end(), 0);
        std::memcpy(record.data(), luid.data(), luid.size());
        const size_t at = part * kPartBytes;
        const size_t n = std::min(kPartBytes, text.size() - at);
        PutWord(&record[kPartAt], part);
        PutWord(&record[kPartAt + 2], parts);
        PutWord(&record[kPartAt + 4], n);
        std::memcpy(&record[kTextAt], text.data() + at, n);
        int32_t slot = -1;
        if (!m_file.Append(record, slot)) {
            // The slots written so far stay in the map with no text.
            m_cards[luid].slots = card.slots; // what was written is freed by the next Put or Erase
            return false;
        }
        card.slots.push_back(slot);
    }
    card.text = text;
    m_cards[luid] = std::move(card);
    return true;
}

bool CCardTextStore::Clear()
{
    m_cards.clear();
    return m_file.Clear();
}
