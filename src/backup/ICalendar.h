#pragma once
// The phone's calendar entries as iCalendar 2.0 (RFC 5545), the form today's calendars import:
// local times stay floating (the phone's clock has no zone), UTC times keep their "Z", a date alone
// or a whole local day (00:00 to 23:59) is an all-day entry, the alarm is a VALARM, and the
// phone's recurrence becomes an RRULE.
#include <string>
#include <vector>

#include "backup/VCalendar.h"

// "W1 MO TH #0" -> "FREQ=WEEKLY;INTERVAL=1;BYDAY=MO,TH"; empty for a rule it cannot translate.
std::string TranslateRecurrence(const std::string& vcalRule);

// UTF-8 text, CR LF, lines folded at 75 octets. stamp: DTSTAMP of every entry, "20261213T102000Z".
std::string WriteICalendar(const std::vector<CalendarEntry>& entries, const std::string& stamp);
