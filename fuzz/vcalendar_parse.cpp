// The phone's calendar text into entries and iCalendar: every read stays inside the input, and
// what is written is whole lines of the iCalendar object.
#include <cstddef>
#include <cstdint>
#include <string>

#include "backup/ICalendar.h"
#include "backup/VCalendar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CalendarTime t;
    ParseCalendarTime(text, t);
    TranslateRecurrence(text);
    const std::string ics = WriteICalendar(ParseVCalendar(text), "20261213T102000Z");
    if (ics.rfind("BEGIN:VCALENDAR\r\n", 0) != 0 || ics.size() < 15 ||
        ics.compare(ics.size() - 15, 15, "END:VCALENDAR\r\n") != 0)
        __builtin_trap();
    // folded lines stay within 75 octets
    for (size_t at = 0, end; (end = ics.find("\r\n", at)) != std::string::npos; at = end + 2)
        if (end - at > 75) __builtin_trap();
    return 0;
}
