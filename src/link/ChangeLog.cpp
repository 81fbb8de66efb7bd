/*
 * Reads the IrMC change counter and change log texts that a phone answers. ParseChangeLog clears
 * the header info and cuts the text at its first NUL byte. It then splits the rest into CR-ended
 * lines and splits each line into colon-separated fields with SplitFields. Header keys fill
 * ChangeLogInfo, and M, D and H lines become ChangeEntry records. All numbers go through
 * ReadNumber, so they follow AtoL.
 */
#include "link/ChangeLog.h"

#include "base/AtoL.h"

namespace {

// The line's fields between ":" separators.
std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    // "M:58::12" gives "M", "58", "" and "12"; a line without a colon gives one field holding the
    // whole line.
    for (;;) {
        const size_t colon = line.find(':', start);
        if (colon == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, colon - start));
        start = colon + 1;
    }
}

// Numbers in IrMC texts are read as atol reads them.
long ReadNumber(std::string_view text) { return AtoL(std::string(text)); }

} // namespace

uint32_t ParseChangeCounter(std::string_view text)
{
    return static_cast<uint32_t>(ReadNumber(text));
}

void ParseChangeLog(std::string_view text, ChangeLogInfo& info, std::vector<ChangeEntry>* entries)
{
    info = ChangeLogInfo{};
    // Anything after a NUL byte is ignored.
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);

    size_t start = 0;
    // "<=" also handles the piece after the last CR, which may be empty; start passes the size
    // only after the final piece.
    while (start <= text.size()) {
        size_t end = text.find('\r', start);
        if (end == std::string_view::npos)
            end = text.size();
        // Only CR ends a line; LF bytes are dropped wherever they stand, so CRLF line ends work.
        std::string line;
        for (char c : text.substr(start, end - start))
            if (c != '\n')
                line += c;
        start = end + 1;

        // Checked before the field count, because a "*" line has no colon and is skipped below.
        if (!line.empty() && line[0] == '*')
            info.overflow = true;
        const std::vector<std::string_view> fields = SplitFields(line);
        if (fields.size() < 2)
            continue;
        const std::string_view key = fields[0];
        const std::string_view value = fields[1];
        // "H" is counted as a deletion as well. The counter comes from the second field and the
        // LUID from the fourth.
        if (key == "M" || key == "D" || key == "H") {
            // "M:58::12": key, counter, an empty field, LUID
            if (entries && fields.size() >= 4)
                entries->push_back({std::string(fields[3]), key == "M" ? kChangeModified : kChangeDeleted,
                                    static_cast<uint32_t>(ReadNumber(value))});
        } else if (key == "SN") {
            info.serial = std::string(value);
        } else if (key == "DID") {
            info.databaseId = std::string(value);
        } else if (key == "Total-Records") {
            info.total = ReadNumber(value);
        } else if (key == "Maximum-Records") {
            info.maximum = ReadNumber(value);
        }
    }
}
