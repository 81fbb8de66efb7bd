/*
 * Converts core text to UTF-8 and then escapes, byte by byte, whatever a terminal could take as a
 * control; ShownText chains the two steps.
 */
#include "backup/TerminalText.h"

#include <cstdio>

#include "host/CodePage.h"

std::string TerminalText(const std::string& coreText)
{
    // An empty conversion is taken as failure, so the original bytes are passed on unchanged.
    const std::string utf8 = GbkToUtf8(coreText);
    return utf8.empty() ? coreText : utf8;
}

std::string VisibleControls(const std::string& utf8, bool keepLineBreaks)
{
    std::string out;
    char escape[16];
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The lead byte sets the sequence length: 1 below 0x80, then 2, 3 or 4 for C2–DF, E0–EF
        // and F0–F4; C0, C1, F5–FF and stray continuation bytes get 0.
        size_t length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        // Each following byte must lie inside the text and have the form 10xxxxxx; otherwise only
        // the lead byte is escaped and the scan goes on at the next byte.
        for (size_t k = 1; k < length; ++k)
            if (i + k >= utf8.size() || (static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) length = 0;
        if (length == 0) {
            // not UTF-8: a terminal in another code page could take the byte for a control
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            out += escape;
            ++i;
        } else if (c == '\n' && keepLineBreaks) {
            out += '\n';
            ++i;
        } else if (c < 0x20 || c == 0x7F) {
            switch (c) {
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: std::snprintf(escape, sizeof escape, "\\x%02x", c); out += escape;
            }
            ++i;
        } else if (length == 2 && c == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0) {
            // U+0080..U+009F, the C1 controls (CSI, OSC among them)
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned char>(utf8[i + 1]));
            out += escape;
            i += 2;
        } else {
            out.append(utf8, i, length);
            i += length;
        }
    }
    return out;
}

std::string ShownText(const std::string& coreText) { return VisibleControls(TerminalText(coreText), false); }
