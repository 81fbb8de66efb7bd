#pragma once
// The comma-separated contact files the phonebook imports and exports: lines, cells, the heading
// check and the cell writer. Text only; the page does the file and store work.
#include <array>
#include <string>
#include <string_view>
#include <vector>

constexpr int kCsvFieldCount = 9;

// Lines of a file's text: runs of CR and LF end a line; a LF inside a CR-ended line becomes a
// space (a spreadsheet's line break inside a cell). A file without any CR ends its lines at LF.
// Lines are trimmed of spaces; empty lines are dropped. The text ends at its first zero byte.
std::vector<std::string> SplitCsvLines(std::string_view text);

// Cells of one line: a comma inside double quotes does not end a cell; a doubled quote inside
// quotes is one quote (RFC 4180), other quotes become spaces, and each cell is trimmed. A cell that
// WriteCsvCell marked with a leading "'" gets its value back.
std::vector<std::string> SplitCsvCells(std::string_view line);

// The heading line read against the field labels (compared without regard to Latin case).
struct CsvHeading {
    std::array<int, kCsvFieldCount> columns; // CSV column of each field, -1 when absent
    int matched = 0;                         // cells that named a field
    int bad = 0;                             // cells that named none
    std::string badList;                     // the question's text: the intro and up to nine bad cells
};
CsvHeading ReadCsvHeading(const std::vector<std::string>& cells,
                          const std::array<const char*, kCsvFieldCount>& labels);

// Appends one cell of the phonebook's CSV: "," unless first, then the value trimmed of spaces, in
// double quotes when something is left. Inside, quotes are doubled (RFC 4180) and line breaks become
// spaces (the import reads one contact a line); a value that a spreadsheet would run as a formula
// (CsvFormulaStart) gets a leading "'", which SplitCsvCells removes again, so the round trip keeps
// every value. A value that starts with "'" before such a start gets one more "'" for the same reason.
void WriteCsvCell(std::string& out, std::string_view value, bool first);

// One cell for CSV files that no import of ours reads back (the command line's message list):
// always quoted, quotes doubled, line breaks kept inside the quotes (RFC 4180), and a formula start
// neutralised with a leading "'", as spreadsheet advice has it.
std::string CsvCell(std::string_view value);

// True when a spreadsheet would take the text for a formula: it starts with "=", "+", "-", "@", a tab
// or a CR. A plain number with its sign ("+8613900000000", "-5") is a number to a spreadsheet and
// stays as it is, so that telephone numbers keep their form.
bool CsvFormulaStart(std::string_view value);

// Removes spaces and tabs at both ends.
std::string TrimSpaces(std::string_view text);

// Compares as _mbsicmp does for GBK: Latin letters without case, double-byte characters whole.
int CompareNoCaseMb(std::string_view a, std::string_view b);
