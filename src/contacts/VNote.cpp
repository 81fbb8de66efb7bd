/*
 * Writes a note's body as vNote 1.1 text. Parsing keeps the whole text as the body, while copying,
 * loading, storing and comparing do nothing.
 */
#include "contacts/VNote.h"

#include "contacts/VProperty.h"

void CVNote::CopyFrom(const CVObject&) {}

bool CVNote::Load(const uint8_t*, size_t) { return false; }

bool CVNote::ParseText(const std::string& text)
{
    Body = text;
    return true;
}

std::string CVNote::ToText() const
{
    std::string text;
    WriteProperty("BEGIN:VNOTE", std::nullopt, false, text);
    WriteProperty("VERSION", "1.1", false, text);
    // An empty body writes no BODY line, because always is false.
    WriteProperty("BODY", Body, false, text);
    WriteProperty("END:VNOTE", std::nullopt, false, text);
    return text;
}

bool CVNote::Store(uint8_t*, size_t&) const { return false; }

int CVNote::Compare(const CVObject&) const { return 0; }
