// The phone's stores as plain classes: file system, IrMC stores, message storages, settings.
#include <gtest/gtest.h>

#include "SimTestSupport.h"
#include "sim/IrmcObjects.h"
#include "sim/PhoneState.h"
#include "sim/VObjectText.h"

using namespace simtest;

namespace {

// IsSafePath refuses parent steps, absolute paths, empty or "." segments, a trailing slash,
// backslashes and embedded NULs, but accepts the empty path (the root) and names that merely
// contain "..".
TEST(PhoneFileSystem, RefusesPathsThatLeaveTheRoot)
{
    const char* bad[] = {"..", "../x", "a/../b", "/abs", "a//b", "a/", ".", "a\\b"};
    for (const char* p : bad) EXPECT_FALSE(sim::PhoneFileSystem::IsSafePath(p)) << p;
    // Built with an explicit length so the NUL stays inside the string instead of ending the
    // literal.
    EXPECT_FALSE(sim::PhoneFileSystem::IsSafePath(std::string("a\0b", 3)));
    const char* good[] = {"", "Pictures", "Pictures/a b.jpg", "x/y/z", "..a", "a.."};
    for (const char* p : good) EXPECT_TRUE(sim::PhoneFileSystem::IsSafePath(p)) << p;

    TempFolder folder;
    sim::PhoneFileSystem fs(folder.Path());
    // A path refused by IsSafePath is also refused by WriteFile, and WriteFile needs the parent
    // folder to exist already, while MakeFolder creates "A" and "B" in one call.
    EXPECT_FALSE(fs.WriteFile("../outside.txt", "x"));
    EXPECT_FALSE(fs.WriteFile("missing/a.txt", "x")); // no folder is made on the way
    ASSERT_TRUE(fs.MakeFolder("A/B"));
    ASSERT_TRUE(fs.WriteFile("A/B/c.txt", "data"));
    // Remove deletes a folder only once it is empty; afterwards List on the parent succeeds with
    // no entries.
    EXPECT_FALSE(fs.Remove("A/B")); // not empty
    EXPECT_TRUE(fs.Remove("A/B/c.txt"));
    EXPECT_TRUE(fs.Remove("A/B"));
    std::vector<sim::PhoneFileEntry> entries;
    ASSERT_TRUE(fs.List("A", entries));
    EXPECT_TRUE(entries.empty());
}

// A store with room for three records: LUIDs count up from "1" and are never reused, and Add
// returns "" once the store is full. Counting changes: two adds, an update, a remove and two more
// adds give 6, while the failed remove and the refused add count nothing.
TEST(IrmcStore, KeepsRecordsCounterAndLogAcrossReloads)
{
    TempFolder folder;
    {
        sim::IrmcStore store("pb", ".vcf", 3, folder.Path());
        EXPECT_EQ(store.Add("A"), "1");
        EXPECT_EQ(store.Add("B"), "2");
        EXPECT_TRUE(store.Update("1", "A2"));
        EXPECT_TRUE(store.Remove("2"));
        EXPECT_FALSE(store.Remove("2"));
        EXPECT_EQ(store.Add("C"), "3"); // LUIDs are never reused
        EXPECT_EQ(store.Add("D"), "4");
        EXPECT_EQ(store.Add("E"), ""); // full
    }
    // A second store over the same folder sees nothing until Load reads the records, the counter
    // and the log back.
    sim::IrmcStore again("pb", ".vcf", 3, folder.Path());
    again.Load();
    ASSERT_EQ(again.Records().size(), 3u);
    EXPECT_EQ(again.Find("1")->text, "A2");
    EXPECT_EQ(again.ChangeCounter(), 6u);
    ASSERT_EQ(again.ChangeLog().size(), 6u);
    // Entry 3 of the log is the fourth change, the deletion of "2", logged with kind 'D'.
    EXPECT_EQ(again.ChangeLog()[3].kind, 'D');
    EXPECT_EQ(again.ChangeLog()[3].luid, "2");
    // The reloaded store is still full, so it refuses a fourth record.
    EXPECT_EQ(again.Add("F"), "");
    EXPECT_EQ(sim::IrmcInfoLog(again).substr(0, 36), "Total-Records:3\r\nLast-Used-Index:3\r\n");
}

// Each name maps to a kind, a store, a LUID and a change-log start. "pb" with ".vcs" is refused
// while "cal" with it is taken, and a non-numeric log, an unknown store, an unknown file or a
// missing "telecom/" prefix all fail.
TEST(IrmcObjects, NamesAreTakenApart)
{
    struct Case {
        const char* name;
        bool ok;
        sim::IrmcName::Kind kind;
        const char* store;
        const char* luid;
        uint32_t since;
    } cases[] = {
        {"telecom/pb/info.log", true, sim::IrmcName::Kind::Info, "pb", "", 0},
        {"telecom/pb/luid/cc.log", true, sim::IrmcName::Kind::Counter, "pb", "", 0},
        {"telecom/pb/luid/57.log", true, sim::IrmcName::Kind::ChangeLog, "pb", "", 57},
        {"telecom/pb/luid/12.vcf", true, sim::IrmcName::Kind::Record, "pb", "12", 0},
        {"telecom/nt/luid/.vnt", true, sim::IrmcName::Kind::NewRecord, "nt", "", 0},
        {"telecom/cal.vcs", true, sim::IrmcName::Kind::WholeStore, "cal", "", 0},
        {"telecom/pb.vcs", false, sim::IrmcName::Kind::Info, "", "", 0},
        {"telecom/pb/luid/x.log", false, sim::IrmcName::Kind::Info, "", "", 0},
        {"telecom/xx/info.log", false, sim::IrmcName::Kind::Info, "", "", 0},
        {"telecom/devinfo.txt", false, sim::IrmcName::Kind::Info, "", "", 0},
        {"pb/info.log", false, sim::IrmcName::Kind::Info, "", "", 0},
    };
    for (const auto& c : cases) {
        sim::IrmcName n;
        ASSERT_EQ(sim::ParseIrmcName(c.name, n), c.ok) << c.name;
        // The fields after a failed parse are not checked.
        if (!c.ok) continue;
        EXPECT_EQ(n.kind, c.kind) << c.name;
        EXPECT_EQ(n.store, c.store) << c.name;
        EXPECT_EQ(n.luid, c.luid) << c.name;
        EXPECT_EQ(n.since, c.since) << c.name;
    }
    sim::IrmcPutParams p;
    // The first parameter list yields both an expected counter of 58 and hard delete; the second
    // is one the parser must refuse.
    ASSERT_TRUE(sim::ParseIrmcPutParams(std::string("\x11\x02\x35\x38\x12\x00", 6), p));
    EXPECT_TRUE(p.hasExpected);
    EXPECT_EQ(p.expected, 58u);
    EXPECT_TRUE(p.hardDelete);
    EXPECT_FALSE(sim::ParseIrmcPutParams(std::string("\x11\x05\x35", 3), p));
}

// Add takes a status and a PDU and returns the lowest free 1-based index, or -1 when all three
// slots are used, so after removing 2 the next message lands in 2 again.
TEST(MessageStorage, FillsTheLowestFreeIndexAndKeepsToItsCapacity)
{
    TempFolder folder;
    // The file lies in a subfolder that does not exist yet in the fresh folder; the reload below
    // shows the saves reached it.
    const std::string file = folder.Path() + "/sms/ME.txt";
    {
        sim::MessageStorage me("ME", 3, file);
        EXPECT_EQ(me.Add(0, "a"), 1);
        EXPECT_EQ(me.Add(1, "b"), 2);
        EXPECT_EQ(me.Add(2, "c"), 3);
        EXPECT_EQ(me.Add(3, "d"), -1);
        EXPECT_TRUE(me.Remove(2));
        // A PDU holding a NUL and a 0xFF byte must come back byte for byte after the reload,
        // together with its status.
        EXPECT_EQ(me.Add(3, std::string("\x00\xFF", 2)), 2);
    }
    sim::MessageStorage again("ME", 3, file);
    again.Load();
    ASSERT_EQ(again.Used(), 3);
    EXPECT_EQ(again.Find(2)->pdu, std::string("\x00\xFF", 2));
    EXPECT_EQ(again.Find(2)->status, 3);
}

// FromText takes back what ToText writes, including a negative time zone and one battery detail,
// and passes over a malformed line and an unknown key.
TEST(PhoneSettings, TextRoundTrip)
{
    sim::PhoneSettings s;
    s.imsi = "123";
    s.timeZone = -20;
    s.batteryDetails[26] = 99;
    sim::PhoneSettings back;
    back.FromText(s.ToText() + "garbage line\nunknown=1\n");
    EXPECT_EQ(back.imsi, "123");
    EXPECT_EQ(back.timeZone, -20);
    EXPECT_EQ(back.batteryDetails[26], 99u);
}

// The clock is set two seconds before midnight on a leap day; the checks allow the running clock
// to have moved the day on.
TEST(PhoneState, ClockFollowsWhatWasSet)
{
    TempFolder folder;
    sim::PhoneState state(folder.Path());
    SystemTime t;
    t.wYear = 2004;
    t.wMonth = 2;
    t.wDay = 29;
    t.wHour = 23;
    t.wMinute = 59;
    t.wSecond = 58;
    state.SetClock(t);
    const SystemTime now = state.Clock();
    EXPECT_EQ(now.wYear, 2004);
    EXPECT_EQ(now.wMonth, 2);
    EXPECT_GE(now.wDay, 29);
}

// Values with non-ASCII text get a UTF-7 charset with quoted-printable encoding, plain ASCII stays
// bare, and a semicolon inside a value is escaped. WithLuid puts the LUID line before the last END
// line, so in a calendar it goes after the event and inside VCALENDAR.
TEST(VObjectText, ChineseValuesGoOutAsUtf7AndQuotedPrintable)
{
    EXPECT_EQ(sim::VObjectLine("N", {U8(u8"张"), U8(u8"三")}), "N;CHARSET=UTF-7;ENCODING=QUOTED-PRINTABLE:+XyA-;+Tgk-\r\n");
    EXPECT_EQ(sim::VObjectLine("N", {"Smith", "John"}), "N:Smith;John\r\n");
    EXPECT_EQ(sim::VObjectLine("ORG", {"A;B"}), "ORG:A\\;B\r\n");
    EXPECT_EQ(sim::WithLuid("BEGIN:VCARD\r\nN:A\r\nEND:VCARD\r\n", "7"),
              "BEGIN:VCARD\r\nN:A\r\nX-IRMC-LUID:7\r\nEND:VCARD\r\n");
    EXPECT_EQ(sim::WithLuid("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n", "3"),
              "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nEND:VEVENT\r\nX-IRMC-LUID:3\r\nEND:VCALENDAR\r\n");
}

} // namespace
