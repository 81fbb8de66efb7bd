/*
 * Converts between Unicode and the GSM default alphabet with its escape-prefixed extension, and
 * packs and unpacks septets. Two tables drive everything: kDefault is indexed by septet, and
 * kExtension is searched linearly in both directions. Decoding goes from septets to code points,
 * then to ANSI text through UnicodeToAnsi, so a character the code page lacks ends up as that
 * conversion's "?".
 */
#include "messaging/SmsSeptets.h"

#include "messaging/SmsUcs2.h"

namespace {
// The default alphabet by septet. 0x09 is the capital C with cedilla the standard's table shows.
constexpr char16_t kDefault[128] = {
    u'@',    u'\u00A3', u'$',     u'\u00A5', u'\u00E8', u'\u00E9', u'\u00F9', u'\u00EC', // 00
    u'\u00F2', u'\u00C7', u'\n',  u'\u00D8', u'\u00F8', u'\r',     u'\u00C5', u'\u00E5', // 08
    u'\u0394', u'_',    u'\u03A6', u'\u0393', u'\u039B', u'\u03A9', u'\u03A0', u'\u03A8', // 10
    u'\u03A3', u'\u0398', u'\u039E', u'\u00A0', u'\u00C6', u'\u00E6', u'\u00DF', u'\u00C9', // 18
    u' ',    u'!',     u'"',     u'#',     u'\u00A4', u'%',     u'&',     u'\'',     // 20
    u'(',    u')',     u'*',     u'+',     u',',      u'-',     u'.',     u'/',      // 28
    u'0',    u'1',     u'2',     u'3',     u'4',      u'5',     u'6',     u'7',      // 30
    u'8',    u'9',     u':',     u';',     u'<',      u'=',     u'>',     u'?',      // 38
    u'\u00A1', u'A',   u'B',     u'C',     u'D',      u'E',     u'F',     u'G',      // 40
    u'H',    u'I',     u'J',     u'K',     u'L',      u'M',     u'N',     u'O',      // 48
    u'P',    u'Q',     u'R',     u'S',     u'T',      u'U',     u'V',     u'W',      // 50
    u'X',    u'Y',     u'Z',     u'\u00C4', u'\u00D6', u'\u00D1', u'\u00DC', u'\u00A7', // 58
    u'\u00BF', u'a',   u'b',     u'c',     u'd',      u'e',     u'f',     u'g',      // 60
    u'h',    u'i',     u'j',     u'k',     u'l',      u'm',     u'n',     u'o',      // 68
    u'p',    u'q',     u'r',     u's',     u't',      u'u',     u'v',     u'w',      // 70
    u'x',    u'y',     u'z',     u'\u00E4', u'\u00F6', u'\u00F1', u'\u00FC', u'\u00E0', // 78
};

// One entry of the extension table: the septet that follows the escape, and the character it
// stands for.
struct Extension {
    uint8_t septet;
    char16_t code;
};
constexpr Extension kExtension[] = {
    {0x0A, u'\f'}, {0x14, u'^'}, {0x28, u'{'}, {0x29, u'}'}, {0x2F, u'\\'},
    {0x3C, u'['},  {0x3D, u'~'}, {0x3E, u']'}, {0x40, u'|'}, {0x65, u'\u20AC'},
};
} // namespace

char32_t GsmSeptetToUnicode(uint8_t septet) { return kDefault[septet & 0x7F]; }

char32_t GsmExtensionToUnicode(uint8_t septet)
{
    // The ten entries are searched in order. No entry holds character 0, so a 0 result can only
    // mean a miss.
    for (const Extension& e : kExtension)
        if (e.septet == (septet & 0x7F)) return e.code;
    return 0;
}

unsigned UnicodeToGsm(char32_t code, uint8_t septets[2])
{
    if (code == 0 || code == 0xA0) return 0; // the escape septet is no character of its own
    if (code == u'\u00E7') code = u'\u00C7'; // senders write the small c with cedilla for 0x09
    // The default table is tried first, and a character found there costs one septet. '{' is
    // absent here, so it comes back as the escape 0x1B followed by 0x28.
    for (uint8_t s = 0; s < 128; ++s)
        if (kDefault[s] == code) {
            septets[0] = s;
            return 1;
        }
    for (const Extension& e : kExtension)
        if (e.code == code) {
            septets[0] = kGsmEscape;
            septets[1] = e.septet;
            return 2;
        }
    return 0;
}

std::string GsmSeptetsToAnsi(const uint8_t* septets, size_t count)
{
    std::u32string text;
    for (size_t i = 0; i < count; ++i) {
        // The high bit is dropped, so octets taken straight from user data read as septets.
        const uint8_t s = septets[i] & 0x7F;
        if (s != kGsmEscape) {
            text.push_back(GsmSeptetToUnicode(s));
            continue;
        }
        // An escape as the last septet is dropped without output.
        if (i + 1 == count) break;
        const uint8_t next = septets[++i] & 0x7F;
        if (next == kGsmEscape) {
            text.push_back(U' '); // reserved for a further table: shown as a space
            continue;
        }
        const char32_t extended = GsmExtensionToUnicode(next);
        // The extension septet 0x65 gives the euro sign. 0x41, which the extension lacks, falls
        // back to the default 'A'.
        text.push_back(extended ? extended : GsmSeptetToUnicode(next));
    }
    return UnicodeToAnsi(text);
}

std::vector<uint8_t> PackSeptets(const std::vector<uint8_t>& septets, unsigned firstBit)
{
    firstBit &= 7;
    // The octet count rounds the bit count up. For example, 8 septets from bit 0 take 56 bits,
    // which is 7 octets; one septet from bit 1 takes 8 bits, which is 1 octet.
    const size_t bits = firstBit + septets.size() * 7;
    std::vector<uint8_t> out((bits + 7) / 8, 0);
    size_t bit = firstBit;
    for (uint8_t s : septets) {
        const unsigned v = s & 0x7F;
        const size_t octet = bit / 8;
        const unsigned shift = bit % 8;
        out[octet] |= static_cast<uint8_t>(v << shift);
        // A septet starting at bit s fills bits s to s+6, so it crosses into the next octet only
        // when s is 2 or more. At s = 7, one bit stays here and six go on. The rounded-up size
        // ensures that next octet exists.
        if (shift > 1) out[octet + 1] |= static_cast<uint8_t>(v >> (8 - shift));
        bit += 7;
    }
    return out;
}

std::vector<uint8_t> UnpackSeptets(const uint8_t* octets, size_t size, size_t count)
{
    // The count is capped by what the octets hold: 7 octets fit 8 septets, and 1 octet fits one.
    // With that cap, the read of the next octet below never passes size.
    const size_t fit = size * 8 / 7;
    if (count > fit) count = fit;
    std::vector<uint8_t> out;
    out.reserve(count);
    size_t bit = 0;
    for (size_t i = 0; i < count; ++i, bit += 7) {
        const size_t octet = bit / 8;
        const unsigned shift = bit % 8;
        // The low bits come from this octet, shifted down. When the septet began at bit 2 or
        // later, the rest comes from the next octet's low bits.
        unsigned v = octets[octet] >> shift;
        if (shift > 1) v |= static_cast<unsigned>(octets[octet + 1]) << (8 - shift);
        out.push_back(static_cast<uint8_t>(v & 0x7F));
    }
    return out;
}
