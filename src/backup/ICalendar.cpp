/*
 * Turns the phone's calendar entries into an iCalendar 2.0 text. WriteICalendar writes each entry
 * as a VEVENT or VTODO through Line, which folds every content line, while Escape makes core text
 * into escaped UTF-8. Seconds measures times on one scale so that all-day detection, end checks
 * and relative alarms can subtract them. TranslateRecurrence rewrites the phone's vCalendar rule
 * into an RRULE, and a rule it cannot translate is kept under an X- property.
 */
#include "backup/ICalendar.h"

#include <cstdio>
#include <ctime>
#include <sstream>

#include "host/CodePage.h"

namespace {
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

bool IsWeekday(const std::string& w)
{
    static const char* const kDays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    for (const char* d : kDays)
        if (w == d) return true;
    return false;
}

// "1", "15", "3-" (the third from the end), "LD" (the last day); false for anything else.
bool Ordinal(const std::string& w, std::string& out)
{
    if (w == "LD") {
        out = "-1";
        return true;
    }
    size_t digits = 0;
    while (digits < w.size() && digits < 3 && w[digits] >= '0' && w[digits] <= '9') ++digits;
    // At most three digits may lead, then at most one sign: "12ab" fails on its two extra bytes,
    // and "1234" stops at three digits, then fails because the fourth is neither + nor -.
    if (digits == 0 || digits + 1 < w.size()) return false;
    const std::string n = w.substr(0, digits);
    if (digits == w.size() || w[digits] == '+') out = n;
    else if (w[digits] == '-') out = "-" + n;
    else return false;
    return true;
}

std::string TimeText(const CalendarTime& t)
{
    char buf[32];
    // A date-only time drops its clock fields; otherwise a UTC time gets the trailing Z and a
    // local one has none.
    if (t.dateOnly) std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year, t.month, t.day);
    else
        std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02d%s", t.year, t.month, t.day, t.hour, t.minute,
                      t.second, t.utc ? "Z" : "");
    return buf;
}

std::string DateText(const CalendarTime& t)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year, t.month, t.day);
    return buf;
}

std::tm ToTm(const CalendarTime& t)
{
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;
    return tm;
}

// Seconds of a time on one scale (UTC, or the wall clock for a local time) for differences.
long long Seconds(const CalendarTime& t)
{
    std::tm tm = ToTm(t);
    // timegm reads even a local time as if it were UTC, so two local times differ by their
    // wall-clock distance with no daylight-saving jump between them.
    return static_cast<long long>(timegm(&tm));
}

CalendarTime NextDay(const CalendarTime& t)
{
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day + 1;
    // timegm normalises the overflowing day: 31 December plus one becomes 1 January of the next
    // year.
    timegm(&tm);
    CalendarTime next = t;
    next.year = tm.tm_year + 1900;
    next.month = tm.tm_mon + 1;
    next.day = tm.tm_mday;
    next.dateOnly = true;
    return next;
}

// A date alone, or a local day from 00:00 to 23:59 (or to 00:00 of the next day).
bool IsAllDay(const CalendarEntry& e)
{
    if (e.start.dateOnly) return true;
    // A timed all-day entry needs a start and an end, both local: a UTC time is a fixed instant,
    // not a day of the phone's clock.
    if (!e.start.set || !e.end.set || e.start.utc || e.end.utc) return false;
    if (e.start.hour || e.start.minute || e.start.second) return false;
    const long long length = Seconds(e.end) - Seconds(e.start);
    // The length must be 86340 to 86400 seconds: 00:00 to 23:59:00 gives 86340 with end hour 23,
    // 00:00 to 23:59:30 gives 86370 and also passes, 00:00 to 23:30 fails.
    return length >= 23 * 3600 + 59 * 60 && length <= 24 * 3600 && (length == 24 * 3600 || e.end.hour == 23);
}

std::string Escape(const std::string& coreText)
{
    std::string out;
    for (char c : GbkToUtf8(coreText)) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ';': out += "\\;"; break;
        case ',': out += "\\,"; break;
        case '\n': out += "\\n"; break;
        case '\r': break;
        default:
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

// One content line, folded before 75 octets and never inside a UTF-8 character.
void Line(std::string& out, const std::string& line)
{
    size_t at = 0, width = 75;
    while (line.size() - at > width) {
        // line[cut] is the first byte of the next piece; stepping back past continuation bytes
        // (10xxxxxx) keeps each character whole on one side of the fold.
        size_t cut = at + width;
        while (cut > at && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;
        if (cut == at) cut = at + width; // no character start in reach: not UTF-8, cut anyway
        out += line.substr(at, cut - at) + "\r\n ";
        at = cut;
        // Example: a 100-octet ASCII line gives 75 octets, CR LF, then a space and the last 25.
        width = 74; // the space that starts a continuation counts
    }
    out += line.substr(at) + "\r\n";
}

std::string Duration(long long seconds)
{
    std::string sign = seconds < 0 ? "-" : "";
    if (seconds < 0) seconds = -seconds;
    // Whole days use the day form: 86400 gives P1D and -172800 gives -P2D, while 90000 is not
    // whole days and gives PT25H.
    if (seconds % 86400 == 0 && seconds) return sign + "P" + std::to_string(seconds / 86400) + "D";
    std::string out = sign + "PT";
    if (seconds >= 3600) out += std::to_string(seconds / 3600) + "H";
    if (seconds % 3600 >= 60) out += std::to_string(seconds % 3600 / 60) + "M";
    // Seconds are written when there are any, or when the duration is zero (PT0S); 5400 gives
    // PT1H30M and -900 gives -PT15M.
    if (seconds % 60 || seconds == 0) out += std::to_string(seconds % 60) + "S";
    return out;
}

void Alarm(std::string& out, const CalendarEntry& e)
{
    // A to-do's alarm is measured from its due time, an event's from its start.
    const CalendarTime& anchor = e.todo ? e.due : e.start;
    Line(out, "BEGIN:VALARM");
    Line(out, "ACTION:DISPLAY");
    Line(out, "DESCRIPTION:" + (e.summary.empty() ? std::string("Reminder") : Escape(e.summary)));
    // A relative trigger needs both times on the same scale and both with a time of day, so that
    // Seconds gives a true difference; RELATED=END ties a to-do's offset to its DUE.
    if (anchor.set && anchor.utc == e.alarm.utc && !anchor.dateOnly && !e.alarm.dateOnly) {
        Line(out, std::string("TRIGGER") + (e.todo ? ";RELATED=END" : "") + ":" +
                      Duration(Seconds(e.alarm) - Seconds(anchor)));
    } else {
        // an absolute trigger is always UTC: a local alarm time is taken on this computer's clock
        CalendarTime at = e.alarm;
        if (!at.utc) {
            std::tm tm = ToTm(at);
            // mktime reads the local time in this computer's zone, and gmtime_r gives that same
            // instant in UTC.
            const std::time_t t = std::mktime(&tm);
            std::tm utc{};
            gmtime_r(&t, &utc);
            at = CalendarTime{true, true, false, utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                              utc.tm_hour, utc.tm_min, utc.tm_sec};
        }
        at.dateOnly = false;
        Line(out, "TRIGGER;VALUE=DATE-TIME:" + TimeText(at));
    }
    Line(out, "END:VALARM");
}
} // namespace

std::string TranslateRecurrence(const std::string& vcalRule)
{
    std::vector<std::string> words = Words(vcalRule);
    if (words.empty()) return {};
    const std::string& head = words.front();
    // The kind is the leading capitals, at most two: "MD1" gives MD with interval 1, and "W2"
    // gives W with 2.
    size_t letters = 0;
    while (letters < head.size() && letters < 2 && head[letters] >= 'A' && head[letters] <= 'Z') ++letters;
    const std::string kind = head.substr(0, letters);
    const std::string interval = head.substr(letters);
    // The interval must be one to four digits and not zero; "W01" is accepted and comes out as
    // INTERVAL=1.
    if (interval.empty() || interval.size() > 4 || interval.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(interval) == 0)
        return {};

    // the end: "#n" occurrences (#0 for ever), an end time, or (none given) two occurrences
    std::string end = ";COUNT=2";
    size_t last = words.size();
    if (words.size() > 1) {
        const std::string& w = words.back();
        CalendarTime until;
        if (w.size() > 1 && w[0] == '#' && w.size() <= 6 && w.find_first_not_of("0123456789", 1) == std::string::npos) {
            // "#5" gives COUNT=5; the size check keeps the count to at most five digits.
            end = w == "#0" ? "" : ";COUNT=" + std::to_string(std::stoi(w.substr(1)));
            --last;
        } else if (ParseCalendarTime(w, until)) {
            end = ";UNTIL=" + TimeText(until);
            --last;
        }
    }

    std::string by;
    auto add = [&by](const std::string& item) { by += (by.empty() ? "" : ",") + item; };
    std::string rule;
    if (kind == "D" || kind == "W") {
        rule = kind == "D" ? "FREQ=DAILY" : "FREQ=WEEKLY";
        for (size_t i = 1; i < last; ++i) {
            if (kind == "D" || !IsWeekday(words[i])) return {}; // D: times of day are not kept by RRULE
            add(words[i]);
        }
        if (!by.empty()) by = ";BYDAY=" + by;
    } else if (kind == "MD" || kind == "YD" || kind == "YM") {
        rule = kind == "MD" ? "FREQ=MONTHLY" : "FREQ=YEARLY";
        for (size_t i = 1; i < last; ++i) {
            std::string n;
            // A negative ordinal is refused for YM because BYMONTH takes no negative values.
            if (!Ordinal(words[i], n) || (kind == "YM" && n[0] == '-')) return {};
            add(n);
        }
        if (!by.empty()) by = (kind == "MD" ? ";BYMONTHDAY=" : kind == "YD" ? ";BYYEARDAY=" : ";BYMONTH=") + by;
    } else if (kind == "MP") {
        rule = "FREQ=MONTHLY";
        std::string ordinal;
        for (size_t i = 1; i < last; ++i) {
            if (IsWeekday(words[i])) {
                if (ordinal.empty()) return {};
                // An ordinal stays in force for every weekday after it: "MP1 1+ MO TU 2- FR" gives
                // BYDAY=1MO,1TU,-2FR.
                add(ordinal + words[i]);
            } else if (!Ordinal(words[i], ordinal) || words[i] == "LD") {
                return {};
            }
        }
        if (!by.empty()) by = ";BYDAY=" + by;
    } else {
        return {};
    }
    return rule + ";INTERVAL=" + std::to_string(std::stoi(interval)) + by + end;
}

std::string WriteICalendar(const std::vector<CalendarEntry>& entries, const std::string& stamp)
{
    std::string out;
    Line(out, "BEGIN:VCALENDAR");
    Line(out, "VERSION:2.0");
    Line(out, "PRODID:-//Calyxa//Calyxa for T610//ZH");
    Line(out, "CALSCALE:GREGORIAN");
    // index counts every entry from 1, with or without a LUID, so a fallback UID follows the
    // entry's place in the list.
    int index = 0;
    for (const CalendarEntry& e : entries) {
        ++index;
        Line(out, e.todo ? "BEGIN:VTODO" : "BEGIN:VEVENT");
        // the LUID names the entry on its phone; the number keeps entries without one apart
        Line(out, "UID:" + (e.luid.empty() ? "entry-" + std::to_string(index) : "luid-" + Escape(e.luid)) +
                      "@calyxa");
        Line(out, "DTSTAMP:" + stamp);
        if (!e.todo && IsAllDay(e)) {
            Line(out, "DTSTART;VALUE=DATE:" + DateText(e.start));
            // A date DTEND is exclusive: a date-only end after the start is kept, and anything
            // else gives the day after the start.
            CalendarTime end = e.end.set && e.end.dateOnly && Seconds(e.end) > Seconds(e.start) ? e.end
                                                                                                   : NextDay(e.start);
            // A timed end at 00:00 gives its own date, so an entry from a date to 00:00 three days
            // later keeps all three days; an end at 23:59 keeps the day after the start.
            if (e.end.set && !e.end.dateOnly && e.end.hour == 0 && e.end.minute == 0) end = e.end;
            Line(out, "DTEND;VALUE=DATE:" + DateText(end));
        } else {
            if (e.start.set) Line(out, std::string("DTSTART") + (e.start.dateOnly ? ";VALUE=DATE:" : ":") + TimeText(e.start));
            if (!e.todo && e.end.set && Seconds(e.end) >= Seconds(e.start))
                Line(out, std::string("DTEND") + (e.end.dateOnly ? ";VALUE=DATE:" : ":") + TimeText(e.end));
        }
        if (e.todo && e.due.set) Line(out, std::string("DUE") + (e.due.dateOnly ? ";VALUE=DATE:" : ":") + TimeText(e.due));
        if (!e.summary.empty()) Line(out, "SUMMARY:" + Escape(e.summary));
        if (!e.location.empty()) Line(out, "LOCATION:" + Escape(e.location));
        if (!e.description.empty()) Line(out, "DESCRIPTION:" + Escape(e.description));
        if (!e.categories.empty()) Line(out, "CATEGORIES:" + Escape(e.categories));
        if (e.priority > 0) Line(out, "PRIORITY:" + std::to_string(e.priority));
        if (e.todo) {
            const bool done = e.status == "COMPLETED" || e.completed.set;
            Line(out, std::string("STATUS:") + (done ? "COMPLETED" : "NEEDS-ACTION"));
            // RFC 5545 requires COMPLETED in UTC, so a local completion time is not written.
            if (e.completed.set && e.completed.utc) Line(out, "COMPLETED:" + TimeText(e.completed));
        }
        if (!e.rrule.empty() && (e.start.set || e.due.set)) {
            const std::string rule = TranslateRecurrence(e.rrule);
            if (!rule.empty()) Line(out, "RRULE:" + rule);
            else Line(out, "X-CALYXA-VCAL-RRULE:" + Escape(e.rrule)); // kept for a reader that knows it
        }
        if (e.alarm.set) Alarm(out, e);
        Line(out, e.todo ? "END:VTODO" : "END:VEVENT");
    }
    Line(out, "END:VCALENDAR");
    return out;
}
