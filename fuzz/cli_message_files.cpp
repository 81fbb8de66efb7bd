// The writers of outside text into files: whatever a message or a contact field holds, the message
// XML parses (expat) with every attribute the text itself or U+FFFD where XML allows no character;
// a message CSV cell reads back (RFC 4180) as the text or "'" and the text; a phonebook CSV cell
// reads back through the phonebook's own import as the text (trimmed, line breaks as spaces).
#include <expat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "backup/MessageFiles.h"
#include "contacts/CsvText.h"

namespace {
void Check(bool ok)
{
    if (!ok) std::abort();
}

// The attribute value XML gives back for text: each UTF-8 character XML allows, else U+FFFD.
std::string XmlReadBack(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t n = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
        for (size_t k = 1; k < n; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                n = 0;
                break;
            }
            cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        if (n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) n = 0; // overlong, a surrogate
        if (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) n = 0;
        if (n == 0 || !XmlAllows(cp)) {
            out += "\xEF\xBF\xBD";
            i += n == 0 ? 1 : n;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

struct Read {
    std::vector<std::string> bodies;
};

// RFC 4180 cells of one record, quotes undoubled.
std::vector<std::string> Rfc4180Cells(const std::string& line)
{
    std::vector<std::string> cells(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') cells.back() += line[++i];
        else if (c == '"') quoted = !quoted;
        else if (c == ',' && !quoted) cells.emplace_back();
        else cells.back() += c;
    }
    return cells;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The XML attribute, read back by expat.
    Read read;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &read);
    XML_SetStartElementHandler(parser, [](void* user, const XML_Char*, const XML_Char** attributes) {
        for (int i = 0; attributes[i]; i += 2) static_cast<Read*>(user)->bodies.push_back(attributes[i + 1]);
    });
    const std::string xml = "<sms body=\"" + XmlAttribute(text) + "\"/>";
    Check(XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK);
    XML_ParserFree(parser);
    Check(read.bodies.size() == 1 && read.bodies[0] == XmlReadBack(text));

    // A message CSV cell.
    const std::vector<std::string> cells = Rfc4180Cells(CsvCell(text) + "," + CsvCell("x"));
    Check(cells.size() == 2 && cells[1] == "x");
    Check(cells[0] == (CsvFormulaStart(text) ? "'" + text : text));

    // A phonebook CSV cell, through the phonebook's import.
    std::string line;
    WriteCsvCell(line, "a", true);
    WriteCsvCell(line, text, false);
    WriteCsvCell(line, "z", false);
    std::string flat = text;
    for (char& c : flat)
        if (c == '\r' || c == '\n') c = ' ';
    const std::vector<std::string> back = SplitCsvCells(line);
    Check(back.size() == 3 && back[0] == "a" && back[1] == TrimSpaces(flat) && back[2] == "z");
    return 0;
}
