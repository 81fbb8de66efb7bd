/*
 * Table-driven checks of the calendar conversions. The time parser accepts only local, Z-suffixed
 * or date-only forms. The vCalendar recurrence translator maps basic rules to iCalendar RRULE
 * text, or gives empty text when it cannot. The vCalendar parser yields one entry per finished
 * VEVENT or VTODO. The iCalendar writer produces all-day dates, relative alarm triggers, an
 * extension property for rules it cannot translate, and lines folded at 75 octets without
 * splitting UTF-8.
 */
#include <gtest/gtest.h>

#include "backup/ICalendar.h"
#include "backup/VCalendar.h"

namespace {
// One parse input, with the fields expected when ok is true; utc, dateOnly and hour are not
// checked for rejected texts.
struct TimeCase {
    const char* name;
    const char* text;
    bool ok, utc, dateOnly;
    int hour;
};
// A trailing blank is tolerated but an explicit offset is not, so only Z marks UTC; a date alone
// parses with hour 0.
const TimeCase kTimes[] = {
    {"local", "20261214T093000", true, false, false, 9},
    {"utc", "20261215T013000Z", true, true, false, 1},
    {"date alone", "20261225", true, false, true, 0},
    {"trailing blank", "20261214T093000 ", true, false, false, 9},
    {"month 13", "20261314T093000", false, false, false, 0},
    {"hour 24", "20261214T243000", false, false, false, 0},
    {"cut short", "20261214T0930", false, false, false, 0},
    {"other zone", "20261214T093000+0800", false, false, false, 0},
    {"letters", "2026121AT093000", false, false, false, 0},
    {"empty", "", false, false, false, 0},
};

TEST(CalendarTime, ReadsThePhonesForms)
{
    for (const TimeCase& c : kTimes) {
        CalendarTime t;
        EXPECT_EQ(ParseCalendarTime(c.text, t), c.ok) << c.name;
        if (!c.ok) continue;
        EXPECT_EQ(t.utc, c.utc) << c.name;
        EXPECT_EQ(t.dateOnly, c.dateOnly) << c.name;
        EXPECT_EQ(t.hour, c.hour) << c.name;
    }
}

struct RuleCase {
    const char* vcal;
    const char* ical; // "" when it cannot be translated
};
// Rules follow the vCalendar basic grammar: a frequency letter and interval, optional modifiers,
// then either #count (#0 meaning no end) or an end time. Here "1-" and "LD" both name the month's
// last day, and an interval of 0, a missing interval or 99999 is refused.
const RuleCase kRules[] = {
    {"D1 #0", "FREQ=DAILY;INTERVAL=1"},
    {"D2 #5", "FREQ=DAILY;INTERVAL=2;COUNT=5"},
    {"W1 MO TH #0", "FREQ=WEEKLY;INTERVAL=1;BYDAY=MO,TH"},
    {"W1 #0", "FREQ=WEEKLY;INTERVAL=1"},
    {"W2 TU 20270101T000000", "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU;UNTIL=20270101T000000"},
    {"MD1 15 #0", "FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=15"},
    {"MD1 LD #0", "FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=-1"},
    {"MD1 1- #0", "FREQ=MONTHLY;INTERVAL=1;BYMONTHDAY=-1"},
    {"MP1 1+ MO #0", "FREQ=MONTHLY;INTERVAL=1;BYDAY=1MO"},
    {"MP1 1- FR #3", "FREQ=MONTHLY;INTERVAL=1;BYDAY=-1FR;COUNT=3"},
    {"YM1 6 #0", "FREQ=YEARLY;INTERVAL=1;BYMONTH=6"},
    {"YD1 100 #0", "FREQ=YEARLY;INTERVAL=1;BYYEARDAY=100"},
    {"D1", "FREQ=DAILY;INTERVAL=1;COUNT=2"}, // no end: two occurrences
    {"W1 XX #0", ""},
    {"D1 1200 #0", ""}, // times of day
    {"MP1 MO #0", ""},  // a weekday without its week
    {"Q1 #0", ""},
    {"W0 #0", ""},
    {"W #0", ""},
    {"", ""},
    {"W99999 #0", ""},
};

TEST(CalendarRecurrence, TranslatesTheBasicRules)
{
    for (const RuleCase& c : kRules) EXPECT_EQ(TranslateRecurrence(c.vcal), c.ical) << c.vcal;
}

TEST(VCalendar, EntriesOfSeveralObjectsWithTheirLuids)
{
    // Two VCALENDAR objects. The LUID line comes after END:VEVENT yet still belongs to that event,
    // the first summary is quoted-printable UTF-8, and the second summary's escaped semicolon must
    // come back unescaped.
    const char* text =
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nDTSTART:20261214T093000\r\nDTEND:20261214T110000\r\n"
        "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=91=A8=E4=BC=9A\r\nAALARM:20261214T091500;;;\r\n"
        "END:VEVENT\r\nX-IRMC-LUID:7\r\nEND:VCALENDAR\r\n"
        "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nDUE:20261220T170000Z\r\nSUMMARY:a\\;b\r\n"
        "PRIORITY:2\r\nSTATUS:COMPLETED\r\nEND:VTODO\r\nBEGIN:VEVENT\r\nDTSTART:20261225\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    const auto entries = ParseVCalendar(text);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_FALSE(entries[0].todo);
    EXPECT_EQ(entries[0].luid, "7");
    EXPECT_EQ(entries[0].summary, "周会");
    // The alarm's minute comes from the AALARM time that precedes its empty ;;; fields.
    EXPECT_EQ(entries[0].alarm.minute, 15);
    EXPECT_TRUE(entries[1].todo);
    EXPECT_TRUE(entries[1].due.utc);
    EXPECT_EQ(entries[1].summary, "a;b");
    EXPECT_EQ(entries[1].priority, 2);
    EXPECT_EQ(entries[1].status, "COMPLETED");
    // A DTSTART holding only a date marks the third entry as date-only.
    EXPECT_TRUE(entries[2].start.dateOnly);
}

TEST(VCalendar, UnendedOrWronglyNestedEntriesAreSkipped)
{
    // No text here leaves a complete entry: input cut before its END, a mismatched BEGIN/END pair,
    // an END with no BEGIN, or nothing at all.
    const char* cases[] = {
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:cut",
        "BEGIN:VEVENT\r\nBEGIN:VTODO\r\nEND:VEVENT\r\n",
        "BEGIN:VTODO\r\nEND:VEVENT\r\n",
        "END:VEVENT\r\nEND:VCALENDAR\r\n",
        "",
    };
    for (const char* text : cases) EXPECT_TRUE(ParseVCalendar(text).empty()) << text;
}

TEST(ICalendar, AllDayAlarmRuleAndFolding)
{
    CalendarEntry day;
    ParseCalendarTime("20261231T000000", day.start);
    ParseCalendarTime("20261231T235900", day.end);
    day.summary = std::string(60, 'x') + "，" + std::string(40, 'y'); // a wide character near the fold
    CalendarEntry weekly;
    ParseCalendarTime("20261215T013000Z", weekly.start);
    ParseCalendarTime("20261215T011500Z", weekly.alarm);
    weekly.rrule = "W1 TU #0";
    CalendarEntry odd;
    ParseCalendarTime("20261215T013000", odd.start);
    odd.rrule = "Q9 ?";
    // The all-day entry ending at 23:59 on 31 December is written with an exclusive DTEND on the
    // next day, crossing into the next year. The 01:15 alarm against the 01:30 start gives the
    // -PT15M trigger.
    const std::string ics = WriteICalendar({day, weekly, odd}, "20261213T000000Z");
    EXPECT_NE(ics.find("DTSTART;VALUE=DATE:20261231\r\nDTEND;VALUE=DATE:20270101\r\n"), std::string::npos);
    EXPECT_NE(ics.find("RRULE:FREQ=WEEKLY;INTERVAL=1;BYDAY=TU\r\n"), std::string::npos);
    EXPECT_NE(ics.find("TRIGGER:-PT15M\r\n"), std::string::npos);
    // Q9 cannot be translated, so the raw rule is kept in an extension property instead of being
    // dropped.
    EXPECT_NE(ics.find("X-CALYXA-VCAL-RRULE:Q9 ?\r\n"), std::string::npos);
    // Checks every CRLF-ended line: at most 75 octets before the break, and a continuation's first
    // byte after its leading space must not be a UTF-8 continuation byte (10xxxxxx).
    for (size_t at = 0, end; (end = ics.find("\r\n", at)) != std::string::npos; at = end + 2) {
        EXPECT_LE(end - at, 75u);
        // a continuation never starts inside a UTF-8 character
        if (ics[at] == ' ') {
            EXPECT_NE(static_cast<unsigned char>(ics[at + 1]) & 0xC0, 0x80);
        }
    }
}
} // namespace
