// Phone text into cards and properties: every lookup stays inside the input, and what a card
// stores loads back to the same record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "contacts/ContactRecord.h"
#include "contacts/VCard.h"
#include "contacts/VNote.h"
#include "contacts/VProperty.h"

namespace {
const char* const kNames[] = {"N", "TEL;CELL", "TEL;OTHER", "X-IRMC-LUID", "BEGIN:VCARD", "ORG", ""};

bool IsPlainAscii(const std::string& s)
{
    for (unsigned char c : s)
        if (c == 0 || c == 0x01 || c >= 0x80) return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string value;
    for (int i = 0; const char* name : kNames) ReadProperty(text, name, i++ % 3, value);
    // Every line of a card from another phone, every component in its charset and encoding.
    for (const VPropertyLine& line : ParseProperties(text))
        for (int component = -1; component < 3; ++component) DecodeComponent(line, component);

    CVCard card;
    card.ParseText(text);
    const std::string written = card.ToText();
    CVCard reread;
    reread.ParseText(written);

    uint8_t record[kContactRecordSize];
    uint8_t again[kContactRecordSize];
    size_t length = sizeof record;
    if (!card.Store(record, length)) __builtin_trap();
    CVCard loaded;
    if (!loaded.Load(record, sizeof record) || !loaded.Store(again, length)) __builtin_trap();
    for (size_t i = 0; i < sizeof record; ++i)
        if (record[i] != again[i]) __builtin_trap();

    // An ASCII value written as a property reads back unchanged.
    if (IsPlainAscii(text)) {
        std::string line;
        WriteProperty("ORG", text, false, line);
        std::string back;
        if (!text.empty() && (!ReadProperty(line, "ORG", 0, back) || back != text)) __builtin_trap();
    }

    CVNote note;
    note.ParseText(text);
    note.ToText();
    return 0;
}
