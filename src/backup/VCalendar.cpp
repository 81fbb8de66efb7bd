/*
 * Reads vCalendar text into entries. ParseProperties splits the lines, ParseVCalendar follows
 * BEGIN and END to collect each VEVENT or VTODO, and ParseCalendarTime reads the date-time values.
 * Ended entries wait in a pending list until their VCALENDAR closes, so an X-IRMC-LUID written
 * after END:VEVENT still reaches them.
 */
#include "backup/VCalendar.h"

#include <cctype>

#include "contacts/VProperty.h"

namespace {
// Reads exactly count decimal digits starting at `at`. It fails when the text is too short or
// holds a non-digit; a count of 0 gives 0 and true.
bool Digits(std::string_view text, size_t at, size_t count, int& value)
{
    if (at + count > text.size()) return false;
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// The value's components joined again: DecodeComponent splits at every unescaped ";".
std::string WholeValue(const VPropertyLine& line)
{
    // Counts components by unescaped semicolons and skips the byte after each backslash: "a\;b;c"
    // counts 2, and the decoded parts are joined again with ";".
    int components = 1;
    for (size_t i = 0; i < line.value.size(); ++i) {
        if (line.value[i] == '\\') ++i;
        else if (line.value[i] == ';') ++components;
    }
    std::string out;
    for (int c = 0; c < components; ++c) out += (c ? ";" : "") + DecodeComponent(line, c);
    return out;
}

std::string Upper(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
} // namespace

bool ParseCalendarTime(std::string_view text, CalendarTime& out)
{
    CalendarTime t;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    // Fields sit at fixed positions. In "20261214T013000Z" the year is at 0, the month at 4 and
    // the day at 6; the hour is at 9, the minute at 11 and the second at 13; a 'Z' at 15 marks
    // UTC. Only the lengths 8, 15 and 16 (with Z) pass.
    if (!Digits(text, 0, 4, t.year) || !Digits(text, 4, 2, t.month) || !Digits(text, 6, 2, t.day)) return false;
    if (text.size() == 8) {
        t.dateOnly = true;
    } else {
        if (text.size() < 15 || text[8] != 'T' || !Digits(text, 9, 2, t.hour) || !Digits(text, 11, 2, t.minute) ||
            !Digits(text, 13, 2, t.second))
            return false;
        if (text.size() == 16 && (text[15] == 'Z' || text[15] == 'z')) t.utc = true;
        else if (text.size() != 15) return false;
    }
    // Each field is checked alone: the day may be 1 to 31 in any month, and the second may be up
    // to 60.
    if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 || t.minute > 59 || t.second > 60)
        return false;
    t.set = true;
    // out is written only on success, so a value that fails to parse leaves the caller's field
    // unset.
    out = t;
    return true;
}

std::vector<CalendarEntry> ParseVCalendar(std::string_view text)
{
    std::vector<CalendarEntry> entries;
    std::vector<CalendarEntry> pending; // entries of the open VCALENDAR, for its X-IRMC-LUID
    bool inEntry = false;
    CalendarEntry entry;
    for (const VPropertyLine& line : ParseProperties(text)) {
        // Only BEGIN and END values are upper-cased, so object names match in any case while
        // property names must match exactly.
        const std::string value = line.name == "BEGIN" || line.name == "END" ? Upper(line.value) : std::string();
        if (line.name == "BEGIN") {
            if (value == "VEVENT" || value == "VTODO") {
                inEntry = true; // a second BEGIN drops the unended entry before it
                entry = CalendarEntry{};
                entry.todo = value == "VTODO";
            } else if (value == "VCALENDAR") {
                inEntry = false;
                entries.insert(entries.end(), pending.begin(), pending.end());
                pending.clear();
            }
            continue;
        }
        if (line.name == "END") {
            // An entry is kept only when END names its own kind; any END clears inEntry, so a
            // mismatched END drops the entry.
            if (inEntry && value == (entry.todo ? "VTODO" : "VEVENT")) pending.push_back(entry);
            if (value == "VCALENDAR") {
                entries.insert(entries.end(), pending.begin(), pending.end());
                pending.clear();
            }
            inEntry = false;
            continue;
        }
        // Inside an entry the LUID belongs to that entry; outside one it is given to every pending
        // entry of the open VCALENDAR and replaces any LUID they had.
        if (line.name == "X-IRMC-LUID") {
            // written after END:VEVENT by phones, which keep one entry in each object
            if (inEntry) entry.luid = line.value;
            else
                for (CalendarEntry& e : pending) e.luid = line.value;
            continue;
        }
        // Other properties that appear outside an entry are ignored.
        if (!inEntry) continue;
        if (line.name == "SUMMARY") entry.summary = WholeValue(line);
        else if (line.name == "LOCATION") entry.location = WholeValue(line);
        else if (line.name == "DESCRIPTION") entry.description = WholeValue(line);
        else if (line.name == "CATEGORIES") entry.categories = WholeValue(line);
        else if (line.name == "STATUS") entry.status = Upper(WholeValue(line));
        else if (line.name == "RRULE") entry.rrule = line.value;
        else if (line.name == "PRIORITY") {
            int p = 0;
            // Only a single digit is accepted. For any other length, count 0 makes Digits succeed,
            // but the size test fails, so the priority stays 0.
            if (Digits(line.value, 0, line.value.size() == 1 ? 1 : 0, p) && line.value.size() == 1) entry.priority = p;
        } else if (line.name == "DTSTART") ParseCalendarTime(line.value, entry.start);
        else if (line.name == "DTEND") ParseCalendarTime(line.value, entry.end);
        else if (line.name == "DUE") ParseCalendarTime(line.value, entry.due);
        else if (line.name == "COMPLETED") ParseCalendarTime(line.value, entry.completed);
        else if (line.name == "AALARM" || (line.name == "DALARM" && !entry.alarm.set)) {
            // AALARM:20261214T091500;PT5M;2;beep.wav: the run time is the first component
            const size_t semi = line.value.find(';');
            // With no ';', find gives npos and substr takes the whole value.
            ParseCalendarTime(std::string_view(line.value).substr(0, semi), entry.alarm);
        }
    }
    // Entries of a VCALENDAR that never closed are still returned.
    entries.insert(entries.end(), pending.begin(), pending.end());
    return entries;
}
