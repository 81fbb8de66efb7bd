/*
 * Makes local file names from GBK phone names and checks phone folder names. SafeLocalName splits
 * the name into GBK characters with CharLength, replaces unwanted ones with "_", and records each
 * piece's UTF-8 length so that a long name is cut at piece boundaries against kMaxLocalNameBytes.
 * CUniqueNames keeps a set of folder-qualified names with ASCII letters lower-cased, and Claim
 * returns a numbered variant when a name is already taken in that folder.
 */
#include "filemanager/TransferNames.h"

#include <vector>

#include "host/CodePage.h"

namespace {

// One GB18030 character starting at text[at]: its length in bytes (1, 2 or 4), 0 when cut short.
size_t CharLength(const std::string& text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    // Bytes below 0x81, and 0xFF, stand alone; a lead byte from 0x81 to 0xFE starts a two- or
    // four-byte character.
    if (lead < 0x81 || lead == 0xFF) return 1;
    if (at + 1 >= text.size()) return 0;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    // A second byte from '0' to '9' marks a four-byte character, which needs text[at + 3] to
    // exist; for example, at = 0 in a three-byte string gives 0.
    if (second >= 0x30 && second <= 0x39) return at + 3 < text.size() ? 4 : 0;
    return 2;
}

struct Piece {
    std::string bytes;
    size_t utf8 = 0; // length of its UTF-8 form
};

std::string Join(const std::vector<Piece>& pieces, size_t from, size_t to)
{
    std::string out;
    for (size_t i = from; i < to; ++i) out += pieces[i].bytes;
    return out;
}

std::string FoldCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

std::string SafeLocalName(const std::string& phoneName)
{
    std::vector<Piece> pieces;
    size_t at = 0;
    while (at < phoneName.size()) {
        const size_t n = CharLength(phoneName, at);
        // A cut-short character takes the rest of the string as one piece, and the loop ends after
        // it.
        const std::string one = phoneName.substr(at, n == 0 ? std::string::npos : n);
        at = n == 0 ? phoneName.size() : at + n;
        const auto c = static_cast<unsigned char>(one[0]);
        // Lone bytes that are controls, DEL, "/", "\" or 0x80 and above (a lead byte left by
        // itself) each become one "_".
        if (one.size() == 1 && (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c >= 0x80)) {
            pieces.push_back({"_", 1});
            continue;
        }
        const std::string utf8 = one.size() == 1 ? one : GbkToUtf8(one);
        // U+0080 to U+009F are control characters too (C2 80 to C2 9F in UTF-8).
        const bool c1 = utf8.size() == 2 && static_cast<unsigned char>(utf8[0]) == 0xC2 &&
                        static_cast<unsigned char>(utf8[1]) < 0xA0;
        // A piece that GbkToUtf8 cannot convert (empty result), a cut-short tail or a C1 control
        // becomes "_", counted as one UTF-8 byte.
        if (utf8.empty() || n == 0 || c1) pieces.push_back({"_", 1});
        else pieces.push_back({one, utf8.size()});
    }
    const std::string whole = Join(pieces, 0, pieces.size());
    // Checked after replacement, so "/" becomes "_" and is kept, while "." and ".." are refused.
    if (whole.empty() || whole == "." || whole == "..") return std::string();

    size_t total = 0;
    for (const Piece& p : pieces) total += p.utf8;
    if (total <= kMaxLocalNameBytes) return whole;

    // Too long: keep an extension of up to 16 bytes, cut the stem.
    size_t dot = pieces.size();
    // Finds the last "." piece but never index 0, so a leading dot belongs to the stem.
    for (size_t i = pieces.size(); i-- > 1;)
        if (pieces[i].bytes == ".") {
            dot = i;
            break;
        }
    size_t extension = 0;
    for (size_t i = dot; i < pieces.size(); ++i) extension += pieces[i].utf8;
    // An extension longer than 16 bytes, such as an 18-byte one, is not kept apart; it is cut
    // along with the stem.
    if (extension > 16) {
        dot = pieces.size();
        extension = 0;
    }
    size_t stem = 0, kept = 0;
    while (kept < dot && stem + pieces[kept].utf8 + extension <= kMaxLocalNameBytes) stem += pieces[kept++].utf8;
    return Join(pieces, 0, kept) + Join(pieces, dot, pieces.size());
}

bool IsSinglePhoneName(const std::string& phoneName)
{
    if (phoneName.empty() || phoneName == "." || phoneName == "..") return false;
    for (char c : phoneName)
        if (c == '/' || c == '\0') return false;
    return true;
}

std::string CUniqueNames::Claim(const std::string& folder, const std::string& name)
{
    const size_t dot = name.rfind('.');
    // dot > 0 means ".bashrc" has no extension, and its variants are ".bashrc (2)" and so on.
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    std::string candidate = name;
    // insert fails for a key already claimed, so numbering from 2 goes on until one is free:
    // "a.txt", "a (2).txt", "a (3).txt". Keys are case-folded, so "A.TXT" collides with "a.txt".
    for (int n = 2; !m_claimed.insert(FoldCase(folder + "/" + candidate)).second; ++n)
        candidate = stem + " (" + std::to_string(n) + ")" + extension;
    return candidate;
}
