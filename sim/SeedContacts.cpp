/*
 * Fills the phonebook, calendar and notes with sample entries. They are vCards built from a table
 * of contacts, cards kept verbatim in a phone's own style, calendar events with a task, and two
 * notes. Each text is assembled as CRLF-terminated lines and handed to the matching store's Add.
 */
#include "sim/PhoneState.h"
#include "sim/SeedParts.h"
#include "sim/VObjectText.h"

namespace sim {
namespace {

// One table row, where an empty string means the contact has no such field.
struct SeedContact {
    const char* family;
    const char* given;
    const char* cell;
    const char* work;
    const char* home;
    const char* email;
};

// The rows mix full names, entries with only a given or only a family name, and single or several
// numbers. One row has no number at all.
const SeedContact kContacts[] = {
    {"张", "伟", "+8613901234567", "", "", ""},
    {"李", "娜", "13711112222", "", "", ""},
    {"刘", "洋", "+8615900001111", "", "+862187654321", ""},
    {"陈", "静", "+8613600002222", "", "", "chenjing@example.cn"},
    {"杨", "磊", "+8618611113333", "+861082223333", "", ""},
    {"赵", "敏", "13522224444", "", "", ""},
    {"黄", "丽", "+8613033335555", "", "", ""},
    {"周", "杰", "+8613144446666", "", "", "zhoujie@example.cn"},
    {"吴", "强", "+8618955557777", "", "+862066667777", ""},
    {"徐", "明", "+8613266668888", "", "", ""},
    {"孙", "丽娟", "+8613377779999", "+861068889999", "", ""},
    {"胡", "军", "15088880000", "", "", ""},
    {"朱", "琳", "+8613499991111", "", "", ""},
    {"高", "峰", "+8615000002222", "", "", "gaofeng@example.cn"},
    {"林", "晓东", "+8613711113333", "", "", ""},
    {"何", "欢", "+8613822224444", "", "", ""},
    {"郭", "涛", "+8613933335555", "+862155556666", "", ""},
    {"马", "超", "+8618044446666", "", "", ""},
    {"罗", "佳", "+8618155557777", "", "", ""},
    {"", "妈妈", "+8613900008888", "", "+861064321234", ""},
    {"", "公司前台", "", "+861065550000", "", ""},
    {"Smith", "John", "+447700900123", "", "", "john.smith@example.com"},
    {"Rossi", "Marco", "+393471234567", "", "", "marco@example.it"},
    {"Brown", "Emma", "+14155550123", "", "+14155550199", ""},
    {"Martin", "Sophie", "+33612345678", "", "", ""},
    {"Lee", "David", "+85291234567", "", "", "david.lee@example.hk"},
    {"Novak", "Peter", "+420601234567", "", "", ""},
    {"Li", "Wei", "+8613512340000", "", "", "li.wei@example.com"},
    {"", "Voicemail", "", "", "", ""},
    {"Taxi", "", "+861068373399", "", "", ""},
};

std::string Card(const SeedContact& c)
{
    // Every card is version 2.1 with an N line of family then given name, even when one half is
    // empty.
    std::string text = "BEGIN:VCARD\r\nVERSION:2.1\r\n";
    text += VObjectLine("N", {c.family, c.given});
    // Fields come out as EMAIL, then HOME, WORK and CELL, each only when set.
    if (*c.email) text += VObjectLine("EMAIL;INTERNET", {c.email});
    if (*c.home) text += VObjectLine("TEL;HOME", {c.home});
    if (*c.work) text += VObjectLine("TEL;WORK", {c.work});
    if (*c.cell) text += VObjectLine("TEL;CELL", {c.cell});
    // A contact with no number still gets one TEL line, with this fixed number.
    if (!*c.cell && !*c.work && !*c.home) text += VObjectLine("TEL", {"+8613800138000"});
    return text + "END:VCARD\r\n";
}

// Cards as a Sony Ericsson phone writes them: quoted-printable UTF-8 without a CHARSET parameter, a
// soft line break inside a UTF-8 sequence, empty EMAIL lines, several numbers of one kind, and
// fields the client's record does not hold (ADR, URL, BDAY, NOTE, X- fields).
const char* const kPhoneWrittenCards[] = {
    "BEGIN:VCARD\r\nVERSION:2.1\r\n"
    "N;ENCODING=QUOTED-PRINTABLE:=E7=8E=8B;=E8=8A=B3;;;\r\n"
    "TEL;CELL;PREF:+8613812345678\r\n"
    "TEL;WORK:+861065551234\r\n"
    "TEL;HOME:+861062001111\r\n"
    "TEL;HOME:+861062002222\r\n"
    "EMAIL;INTERNET:\r\n"
    "EMAIL;INTERNET:wangfang@example.cn\r\n"
    "EMAIL;INTERNET:fang.wang@example.com\r\n"
    "ADR;HOME;ENCODING=QUOTED-PRINTABLE:;;=E4=B8=AD=E5=85=B3=E6=9D=91=E5=A4=A7=E8=A1=9727=E5=8F=B7;=E5=8C=97=E4=\r\n"
    "=BA=AC;;100080;=E4=B8=AD=E5=9B=BD\r\n"
    "URL:http://example.cn/~wangfang\r\n"
    "BDAY:19850214\r\n"
    "X-SONYERICSSON-CATEGORY:2\r\n"
    "END:VCARD\r\n",
    "BEGIN:VCARD\r\nVERSION:2.1\r\n"
    "N:Berg;Anna\r\n"
    "TEL;CELL:+46701234567\r\n"
    "TEL;WORK:+4687654321\r\n"
    "EMAIL;INTERNET:\r\n"
    "ORG;ENCODING=QUOTED-PRINTABLE:Caf=C3=A9=20M=C3=\r\n"
    "=BCller\r\n"
    "END:VCARD\r\n",
};

std::string Event(const char* start, const char* end, const char* summary, const char* location)
{
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n";
    // Start and end carry no Z, so they are local times; the alarm goes off at the start time.
    text += std::string("DTSTART:") + start + "\r\nDTEND:" + end + "\r\n";
    text += VObjectLine("SUMMARY", {summary});
    // The LOCATION line is written only when a location is given.
    if (*location) text += VObjectLine("LOCATION", {location});
    text += "AALARM:" + std::string(start) + "\r\n";
    return text + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// The other kinds of calendar entry the phone writes: a weekly meeting kept in UTC, a whole day
// (the phone's all-day entry runs from 00:00 to 23:59 local time) and a task with its due time.
std::string RecurringEvent()
{
    // These times end in Z (UTC); the display alarm at 01:15 comes fifteen minutes before the
    // 01:30 start.
    return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nDTSTART:20261215T013000Z\r\nDTEND:20261215T023000Z\r\n" +
           VObjectLine("SUMMARY", {"部门例会"}) + "CATEGORIES:MEETING\r\nRRULE:W1 TU #0\r\n" +
           "DALARM:20261215T011500Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::string AllDayEvent()
{
    return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nDTSTART:20261225T000000\r\nDTEND:20261225T235900\r\n" +
           VObjectLine("SUMMARY", {"圣诞节"}) + "CATEGORIES:HOLIDAY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::string Task()
{
    // The alarm at 09:00 falls on the due day, eight hours before the 17:00 due time.
    return "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VTODO\r\nDUE:20261220T170000\r\n" +
           VObjectLine("SUMMARY", {"交电费"}) + "PRIORITY:1\r\nSTATUS:NEEDS ACTION\r\n" +
           "AALARM:20261220T090000\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

std::string Note(const char* body)
{
    // Notes are VNOTE 1.1, with the whole text on one BODY line.
    return "BEGIN:VNOTE\r\nVERSION:1.1\r\n" + VObjectLine("BODY", {body}) + "END:VNOTE\r\n";
}

} // namespace

void SeedContacts(PhoneState& state)
{
    // The phonebook gets the thirty generated cards first, then the two verbatim ones.
    for (const auto& c : kContacts) state.Phonebook().Add(Card(c));
    for (const char* card : kPhoneWrittenCards) state.Phonebook().Add(card);
    // Calendar entries are three plain events, then the recurring event, the all-day event and the
    // task.
    state.Calendar().Add(Event("20261214T093000", "20261214T110000", "项目周会", "三楼会议室"));
    state.Calendar().Add(Event("20261218T190000", "20261218T210000", "Dinner with Anna", "Old Town"));
    state.Calendar().Add(Event("20261224T080000", "20261224T083000", "给妈妈打电话", ""));
    state.Calendar().Add(RecurringEvent());
    state.Calendar().Add(AllDayEvent());
    state.Calendar().Add(Task());
    // Both notes go through Note, so each becomes its own VNOTE text.
    state.Notes().Add(Note("买牛奶和面包"));
    state.Notes().Add(Note("Wi-Fi password: garden42"));
}

} // namespace sim
