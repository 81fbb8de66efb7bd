#pragma once
// The phone's cards as they were last read, beside the mirror ("pb.cards" next to "pb.cache").
// A mirror record holds the nine fields the program shows; the phone's card holds more (several
// numbers and addresses, ADR, URL, BDAY, X- fields). An update to the phone is written over this
// text, so that what the program does not hold goes back as it came.
//
// A record store of its own (enciphered slots, as every store): a card takes one record or more,
//   LUID (64, zero-padded) | part (LE16) | parts (LE16) | bytes in this part (LE16) | text (954)
// A card whose parts are not all there (an interrupted write) is ignored, as if never read.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "contacts/RecordFile.h"

class CCardTextStore {
public:
    static constexpr uint32_t kRecordSize = 1024;
    static constexpr size_t kLuidWidth = 64;
    static constexpr size_t kPartBytes = kRecordSize - kLuidWidth - 6;
    // A card larger than this (no card of a T610) is not kept; an update then reads it afresh.
    static constexpr size_t kMaxCard = 256 * 1024;

    // name: a file of the data folder. False when it cannot be opened.
    bool Open(const std::string& name, bool readOnly);
    void Close() { m_file.Close(); }
    bool IsOpen() const { return m_file.IsOpen(); }

    // The card of that LUID, or null.
    const std::string* Find(const std::string& luid) const;
    bool Empty() const { return m_cards.empty(); }
    size_t Count() const { return m_cards.size(); }
    // Keeps (or replaces) the card of that LUID.
    bool Put(const std::string& luid, const std::string& text);
    bool Erase(const std::string& luid);
    bool Clear();

private:
    struct Card {
        std::string text;
        std::vector<int32_t> slots;
    };
    CRecordFile m_file;
    std::map<std::string, Card> m_cards;
};
