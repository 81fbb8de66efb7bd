#pragma once
// Local names for phone entries. A name listed by the phone is outside input: it must never lead a
// download out of the folder it goes into, hide in a terminal, pass the file system's name limit or
// overwrite another file of the same download.
#include <set>
#include <string>

// The longest local name we make, in bytes of its UTF-8 form: below the file systems' 255, so that
// a " (2)" to make it unique still fits.
constexpr size_t kMaxLocalNameBytes = 240;

// The phone name (GBK) as a safe local name: "/", "\" and control characters become "_", characters
// that do not convert become "_", a longer name is cut at a character boundary (keeping a short
// extension). Empty when the name is refused: empty, "." or "..".
std::string SafeLocalName(const std::string& phoneName);

// True when the phone name can name one phone folder in a path ("a/b" would name two).
bool IsSinglePhoneName(const std::string& phoneName);

// The local names one transfer has written, so that two phone names that end up the same (after
// the replacements above, or differing only in case) get different files: "a.txt", "a (2).txt".
class CUniqueNames {
public:
    // The name to use in the folder; remembers it.
    std::string Claim(const std::string& folder, const std::string& name);

private:
    std::set<std::string> m_claimed; // folder + "/" + name, ASCII letters folded to lower case
};
