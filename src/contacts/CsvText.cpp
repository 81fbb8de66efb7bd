/*
 * Reads and writes the phonebook's CSV as GBK text: it splits a file into lines and cells, matches
 * a heading row against labels, and writes quoted cells. A cell that would start like a
 * spreadsheet formula is written with a leading "'", and reading strips that mark again, so a
 * round trip gives back the value. Comparison folds ASCII letters only and compares double-byte
 * characters whole.
 */
#include "contacts/CsvText.h"

#include "host/CodePage.h"

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

char FoldLatin(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The phonebook's mark: a formula start, or "'" before a text that carries the mark itself.
bool NeedsMark(std::string_view value)
{
    size_t quotes = 0;
    // Leading quotes are skipped, so "'=1" needs a mark too. It is written as "''=1", and reading
    // strips one quote back to "'=1".
    while (quotes < value.size() && value[quotes] == '\'')
        ++quotes;
    return CsvFormulaStart(value.substr(quotes));
}

void AppendDoubled(std::string& out, std::string_view value)
{
    for (char c : value) {
        // Every quote is doubled: a"b becomes a""b.
        if (c == '"') out += '"';
        out += c;
    }
}
} // namespace

bool CsvFormulaStart(std::string_view value)
{
    if (value.empty()) return false;
    const char c = value[0];
    // =, @, a tab or a CR at the start counts as a formula start.
    if (c == '=' || c == '@' || c == '\t' || c == '\r') return true;
    if (c != '+' && c != '-') return false;
    if (value.size() == 1) return true;
    // A lone + or -, or one followed by anything but digits, counts as a formula start: "-12" is a
    // plain number, but "+1-2" is not.
    for (size_t i = 1; i < value.size(); ++i)
        if (value[i] < '0' || value[i] > '9') return true;
    return false;
}

std::string TrimSpaces(std::string_view text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin]))
        ++begin;
    while (end > begin && IsSpace(text[end - 1]))
        --end;
    return std::string(text.substr(begin, end - begin));
}

int CompareNoCaseMb(std::string_view a, std::string_view b)
{
    size_t i = 0;
    while (i < a.size() && i < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        // Compared whole only when both sides have a lead byte with a trail byte after it;
        // otherwise the byte is folded alone.
        if (IsLeadByte(ca) && i + 1 < a.size() && IsLeadByte(cb) && i + 1 < b.size()) {
            // a double-byte character is compared whole, its trail byte never folded
            const unsigned wa = ca << 8 | static_cast<unsigned char>(a[i + 1]);
            const unsigned wb = cb << 8 | static_cast<unsigned char>(b[i + 1]);
            if (wa != wb)
                return wa < wb ? -1 : 1;
            i += 2;
            continue;
        }
        const auto fa = static_cast<unsigned char>(FoldLatin(a[i]));
        const auto fb = static_cast<unsigned char>(FoldLatin(b[i]));
        if (fa != fb)
            return fa < fb ? -1 : 1;
        ++i;
    }
    // On an equal prefix the shorter text comes first: "ab" before "abc".
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::vector<std::string> SplitCsvLines(std::string_view text)
{
    // The text is cut at the first NUL byte.
    const size_t nul = text.find('\0');
    if (nul != std::string_view::npos)
        text = text.substr(0, nul);
    // A file written with LF alone (as most programs here write) would otherwise be one line.
    const char lineEnd = text.find('\r') == std::string_view::npos ? '\n' : '\r';

    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        // Skips any run of line ends, so blank lines and the LF of a CRLF never make lines of
        // their own.
        while (pos < text.size() && (text[pos] == '\r' || text[pos] == '\n'))
            ++pos;
        if (pos >= text.size())
            break;
        size_t end = text.find(lineEnd, pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(pos, end - pos));
        // A stray line end left inside the line becomes a space.
        for (char& c : line)
            if (c == '\n' || c == '\r')
                c = ' ';
        pos = end;
        line = TrimSpaces(line);
        if (!line.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> SplitCsvCells(std::string_view line)
{
    std::vector<std::string> cells;
    size_t start = 0;
    while (start < line.size()) {
        // the cell ends at the first comma with an even number of quotes before it in the cell
        size_t end = start;
        int quotes = 0;
        for (; end < line.size(); ++end) {
            if (line[end] == '"')
                ++quotes;
            else if (line[end] == ',' && quotes % 2 == 0)
                break;
        }
        std::string cell;
        int open = 0;
        for (size_t i = start; i < end; ++i) {
            if (line[i] != '"') {
                cell += line[i];
            } else if (open % 2 == 1 && i + 1 < end && line[i + 1] == '"') {
                cell += '"'; // a doubled quote inside quotes
                ++i;
            } else {
                // Each other quote becomes a space and is counted as opening or closing. "x"
                // becomes " x ", and the trim below leaves x.
                cell += ' ';
                ++open;
            }
        }
        cell = TrimSpaces(cell);
        // The mark is stripped only when the rest would need one: "'=1" reads back as "=1", while
        // "'abc" keeps its quote.
        if (!cell.empty() && cell[0] == '\'' && NeedsMark(std::string_view(cell).substr(1))) cell.erase(0, 1);
        cells.push_back(std::move(cell));
        // A trailing comma adds no empty last cell: "a," gives one cell.
        start = end + 1;
    }
    return cells;
}

CsvHeading ReadCsvHeading(const std::vector<std::string>& cells,
                          const std::array<const char*, kCsvFieldCount>& labels)
{
    CsvHeading heading;
    heading.columns.fill(-1);
    heading.badList = "指定的CSV文件中有以下字段无效：\r\n\r\n";
    for (size_t column = 0; column < cells.size(); ++column) {
        bool known = false;
        for (int field = 0; field < kCsvFieldCount; ++field)
            if (CompareNoCaseMb(cells[column], labels[static_cast<size_t>(field)]) == 0) {
                // A later column with the same label replaces the earlier one.
                heading.columns[static_cast<size_t>(field)] = static_cast<int>(column); // a later duplicate wins
                known = true;
            }
        if (known) {
            ++heading.matched;
            continue;
        }
        ++heading.bad;
        // Up to nine unknown names are listed, then "..." once.
        if (heading.bad <= 9)
            heading.badList += "  " + cells[column] + "\r\n";
        else if (heading.bad == 10)
            heading.badList += "  ...\r\n";
    }
    return heading;
}

void WriteCsvCell(std::string& out, std::string_view value, bool first)
{
    if (!first)
        out += ',';
    std::string trimmed(value);
    for (char& c : trimmed)
        if (c == '\r' || c == '\n') c = ' ';
    trimmed = TrimSpaces(trimmed);
    // An empty value writes only its comma, leaving an empty cell.
    if (trimmed.empty()) return;
    out += '"';
    if (NeedsMark(trimmed)) out += '\'';
    AppendDoubled(out, trimmed);
    out += '"';
}

std::string CsvCell(std::string_view value)
{
    std::string out = "\"";
    // Unlike WriteCsvCell, the value is not trimmed and is marked by CsvFormulaStart alone, so
    // "'=1" gets no extra quote.
    if (CsvFormulaStart(value)) out += '\'';
    AppendDoubled(out, value);
    return out + '"';
}
