#pragma once
// The phone's calendar as it gives it over IrMC (telecom/cal.vcs): vCalendar 1.0 objects, one or
// more VEVENT and VTODO entries in each, texts in UTF-7 or UTF-8, often quoted-printable.
//   BEGIN:VCALENDAR / VERSION:1.0 / BEGIN:VEVENT / DTSTART:20261214T093000 /
//   DTEND:20261214T110000 / SUMMARY:Weekly / RRULE:W1 MO #0 / AALARM:20261214T091500 /
//   END:VEVENT / X-IRMC-LUID:000003 / END:VCALENDAR
#include <string>
#include <string_view>
#include <vector>

// A date and time as the phone writes it: "20261214T093000" (local), "20261214T013000Z" (UTC) or
// "20261214" (a date alone).
struct CalendarTime {
    bool set = false;
    bool utc = false;
    bool dateOnly = false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// False for anything else (out-of-range fields too).
bool ParseCalendarTime(std::string_view text, CalendarTime& out);

struct CalendarEntry {
    bool todo = false; // VTODO; else VEVENT
    std::string luid;
    std::string summary, location, description, categories; // core text (GB18030)
    std::string status;                                     // "NEEDS ACTION", "COMPLETED" ...
    int priority = 0;                                       // 0 none
    CalendarTime start, end, due, completed, alarm;         // alarm: AALARM's (else DALARM's) run time
    std::string rrule;                                      // as the phone wrote it: "W1 MO #0"
};

// Every VEVENT and VTODO of the text (any number of VCALENDAR objects); entries nested wrongly
// or not ended are skipped. Never reads past the text.
std::vector<CalendarEntry> ParseVCalendar(std::string_view text);
