#pragma once
// Reads values out of one AT answer line the way the scan formats of the phone services
// describe them ("%u,%u", "\"%[^\"]\",%u" ...), never past the end of the line.
#include <cstdint>
#include <string>
#include <string_view>

// The white space of C's isspace in the "C" locale, which AT answers are trimmed of.
constexpr bool IsAtSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

class AtScanner {
public:
    explicit AtScanner(std::string_view text) : m_text(text) {}

    // %u: white space, an optional sign, decimal digits (at least one). A negative number wraps
    // as the C conversion does; a number too large for 32 bits keeps its low bits.
    bool Unsigned(uint32_t& value);
    // A signed decimal number: white space, an optional sign, decimal digits.
    bool Signed(int32_t& value);
    // A literal character, matched exactly (no white space is skipped).
    bool Literal(char c);
    // %N[^stop]: one to maxLength characters up to (not including) stop.
    bool Until(char stop, size_t maxLength, std::string& out);

    bool AtEnd() const { return m_pos >= m_text.size(); }

private:
    std::string_view m_text;
    size_t m_pos = 0;

    void SkipSpace();
    bool Digits(bool& negative, uint64_t& magnitude);
};
