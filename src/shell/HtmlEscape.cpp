/*
 * Escapes text one character at a time. Spaces become non-breaking entities, so runs of spaces
 * stay visible on the page, and each CR, LF or CR LF pair becomes a single "<br>".
 */
#include "shell/HtmlEscape.h"

std::string HtmlEscape(const std::string& text)
{
    std::string out;
    // Reserves a quarter extra as a first guess, since entities lengthen the text; the string
    // still grows past this when needed.
    out.reserve(text.size() + text.size() / 4);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case ' ': out += "&nbsp;"; break;
        case '\r':
            out += "<br>";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i; // CR LF is one break
            break;
        case '\n': out += "<br>"; break;
        default: out += c; break;
        }
    }
    return out;
}
