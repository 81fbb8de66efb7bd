// The profile's entries: each read through its typed getter from the names profiles have always
// had (the literal sections and entries below are the stored format and must not change), with
// its default, its range and what a value outside it gives; and each setter read back.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "TestHost.h"
#include "host/Settings.h"

namespace {

// Renders an integer getter's result as decimal text, so every case compares strings; for example,
// 115200 becomes "115200".
std::string Text(int v) { return std::to_string(v); }

// One read check: the text placed under section and entry before the getter runs, and the text the
// getter must then give back.
struct ReadCase {
    const char* section;
    const char* entry;
    std::optional<std::string> stored; // nothing: the entry is absent
    // The getter under test, wrapped so that its result, whatever its type, comes back as text.
    std::function<std::string()> read;
    std::string expected;
};

TEST(Settings, EachEntryReadsItsDefaultAndKeepsToItsRange)
{
    // Device() gives a plain number. An absent entry reads as 0, and any stored number comes back
    // unchanged, even one such as 42 that is not a serial port.
    const auto device = [] { return Text(Settings::Device()); };
    // ChosenDevice tells absence apart from a stored 0: an absent entry gives "none", while "0"
    // and "-1" come back as numbers. This lets a caller see whether a device was ever stored.
    const auto chosen = [] {
        const auto d = Settings::ChosenDevice();
        return d ? Text(*d) : std::string("none");
    };
    // Only the rates the getter knows are kept: 9600 and 460800 pass, while 12345, 921600 and an
    // absent entry all give 115200.
    const auto baud = [] { return Text(Settings::BaudRate()); };
    // A stored 0 is kept, but 2 falls back to the default 1, as absence does.
    const auto flow = [] { return Text(Settings::FlowControl()); };
    // An empty stored server counts as absent and gives the default.
    const auto server = [] { return Settings::TimeServer(); };
    // A stored 1313 is kept, while 0 and 65536 both fall back to 13.
    const auto port = [] { return Text(Settings::TimePort()); };
    // The reference must lie between 0 and 255: 255 is kept, and 256 or -3 give 0.
    const auto reference = [] { return Text(Settings::SmsReference()); };
    // Only a stored text of 32 hex digits is kept, and it is returned in the case it was stored
    // in. Thirty-one digits, a non-hex 'g' or free text give the built-in key instead.
    const auto key = [] { return Settings::StoreKeyHex(); };
    // Outside its bounds, a positive value is clamped rather than defaulted: 10 becomes 16000 and
    // 99999999 becomes 4096000. A value of 0 or a negative one gives the default 64000.
    const auto jar = [] { return std::to_string(Settings::MaxJarBytes()); };
    const auto picture = [] { return Settings::PictureCatalogue(); };
    const auto ringtone = [] { return Settings::RingtoneCatalogue(); };
    const auto placement = [] { return Settings::WindowPlacement(); };
    // Each of these returns a reader bound to one port number, index or folder, so every case
    // carries its own getter.
    const auto com = [](int n) { return [n] { return Settings::PortPath(n); }; };
    // The index is zero-based while the entry names count from one: index 0 reads num1 and index
    // 24 reads num25. Index 25 reads "" even when num26 is stored.
    const auto recipient = [](size_t i) { return [i] { return Settings::Recipient(i); }; };
    const auto url = [](size_t i) { return [i] { return Settings::TypedUrl(i); }; };
    const auto folder = [](Settings::Folder f) { return [f] { return Settings::RememberedFolder(f); }; };
    // What the key getter must return when the stored key is absent or malformed; it is compared
    // as text only.
    const std::string builtInKey = "7A3C9E51D20B46F88C1E5A9037D4B26F";

    // Absent ports COM3 to COM10 have built-in paths, and a stored path wins over them. COM2 and
    // COM11 read "" even with a path stored, because they lie outside the serial range.
    const ReadCase cases[] = {
        {"Settings", "Device", std::nullopt, device, "0"},
        {"Settings", "Device", "5", device, "5"},
        {"Settings", "Device", "0", device, "0"},
        {"Settings", "Device", "42", device, "42"}, // not a serial port: infrared, as it always was
        {"Settings", "Device", std::nullopt, chosen, "none"},
        {"Settings", "Device", "0", chosen, "0"},
        {"Settings", "Device", "-1", chosen, "-1"},
        {"Settings", "BaudRate", std::nullopt, baud, "115200"},
        {"Settings", "BaudRate", "9600", baud, "9600"},
        {"Settings", "BaudRate", "460800", baud, "460800"},
        {"Settings", "BaudRate", "12345", baud, "115200"}, // no such rate
        {"Settings", "BaudRate", "921600", baud, "115200"},
        {"Settings", "FlowControl", std::nullopt, flow, "1"},
        {"Settings", "FlowControl", "0", flow, "0"},
        {"Settings", "FlowControl", "2", flow, "1"},
        {"Settings", "TimeServer", std::nullopt, server, "time.nist.gov"},
        {"Settings", "TimeServer", "", server, "time.nist.gov"},
        {"Settings", "TimeServer", "127.0.0.1", server, "127.0.0.1"},
        {"Settings", "TimePort", std::nullopt, port, "13"},
        {"Settings", "TimePort", "1313", port, "1313"},
        {"Settings", "TimePort", "0", port, "13"},
        {"Settings", "TimePort", "65536", port, "13"},
        {"Settings", "SmsReference", std::nullopt, reference, "0"},
        {"Settings", "SmsReference", "255", reference, "255"},
        {"Settings", "SmsReference", "256", reference, "0"},
        {"Settings", "SmsReference", "-3", reference, "0"},
        {"Settings", "StoreKey", std::nullopt, key, builtInKey},
        {"Settings", "StoreKey", "00112233445566778899aabbccddeeff", key, "00112233445566778899aabbccddeeff"},
        {"Settings", "StoreKey", "not a key", key, builtInKey},
        {"Settings", "StoreKey", "00112233445566778899aabbccddeef", key, builtInKey}, // 31 digits
        {"Settings", "StoreKey", "00112233445566778899aabbccddeefg", key, builtInKey},
        {"Settings", "MaxJarBytes", std::nullopt, jar, "64000"},
        {"Settings", "MaxJarBytes", "100000", jar, "100000"},
        {"Settings", "MaxJarBytes", "10", jar, "16000"},         // clamped, not the default
        {"Settings", "MaxJarBytes", "99999999", jar, "4096000"}, // clamped
        {"Settings", "MaxJarBytes", "0", jar, "64000"},
        {"Settings", "MaxJarBytes", "-5", jar, "64000"},
        {"Settings", "PictureCatalogue", std::nullopt, picture, "http://www.orvelle.com/t610/logo.asp"},
        {"Settings", "PictureCatalogue", "http://127.0.0.1:8000/p", picture, "http://127.0.0.1:8000/p"},
        {"Settings", "RingtoneCatalogue", std::nullopt, ringtone, "http://www.orvelle.com/t610/ringtone.asp"},
        {"Settings", "WindowPlacement", std::nullopt, placement, ""},
        {"Settings", "WindowPlacement", "10,20,800,600,1", placement, "10,20,800,600,1"},
        {"Ports", "COM3", std::nullopt, com(3), "/dev/rfcomm0"},
        {"Ports", "COM4", std::nullopt, com(4), "/dev/ttyACM0"},
        {"Ports", "COM5", std::nullopt, com(5), "/dev/ttyUSB0"},
        {"Ports", "COM10", std::nullopt, com(10), "/dev/ttyS1"},
        {"Ports", "COM7", "/dev/pts/9", com(7), "/dev/pts/9"},
        {"Ports", "COM2", "/dev/ttyS9", com(2), ""}, // outside COM3 .. COM10
        {"Ports", "COM11", "/dev/ttyS9", com(11), ""},
        {"Recipients", "num1", std::nullopt, recipient(0), ""},
        {"Recipients", "num1", "10086", recipient(0), "10086"},
        {"Recipients", "num25", "10010", recipient(24), "10010"},
        {"Recipients", "num26", "10010", recipient(25), ""},
        {"TypedURLs", "url1", "http://a.example", url(0), "http://a.example"},
        {"TypedURLs", "url25", "http://b.example", url(24), "http://b.example"},
        {"TypedURLs", "url26", "http://c.example", url(25), ""},
        {"Folders", "copy", std::nullopt, folder(Settings::Folder::Copy), ""},
        {"Folders", "copy", "/home/u/copies", folder(Settings::Folder::Copy), "/home/u/copies"},
        {"Folders", "upload", "/u", folder(Settings::Folder::Upload), "/u"},
        {"Folders", "logo", "/l", folder(Settings::Folder::Logo), "/l"},
        {"Folders", "ringtone", "/r", folder(Settings::Folder::Ringtone), "/r"},
        {"Folders", "book", "/b", folder(Settings::Folder::Book), "/b"},
    };
    // Each case gets a fresh ScopedTestHost, so entries from an earlier case cannot leak in. The
    // entry is written only when stored holds a value, which is how absence is tested.
    for (const ReadCase& c : cases) {
        ScopedTestHost t;
        if (c.stored) t.host.profile[c.section][c.entry] = *c.stored;
        // The failure message names the entry and the stored text, or "(absent)".
        EXPECT_EQ(c.read(), c.expected) << c.section << "/" << c.entry << " = " << c.stored.value_or("(absent)");
    }
}

// One write check: the setter to call, the section and entry it must land in, the exact text
// stored there, and a getter to read it back through.
struct WriteCase {
    std::function<void()> write;
    const char* section;
    const char* entry;
    std::string stored;
    std::function<std::string()> read;
};

TEST(Settings, EachSetterStoresUnderTheOldNameAndReadsBack)
{
    // Writing 0 and reading it through ChosenDevice with value_or(-1) shows that a written 0
    // counts as a chosen device, not as absence.
    const WriteCase cases[] = {
        {[] { Settings::SetDevice(7); }, "Settings", "Device", "7", [] { return Text(Settings::Device()); }},
        {[] { Settings::SetDevice(0); }, "Settings", "Device", "0",
         [] { return Text(Settings::ChosenDevice().value_or(-1)); }},
        {[] { Settings::SetPortPath(4, "bluetooth:00:1A:2B:3C:4D:5E"); }, "Ports", "COM4", "bluetooth:00:1A:2B:3C:4D:5E",
         [] { return Settings::PortPath(4); }},
        {[] { Settings::SetSmsReference(17); }, "Settings", "SmsReference", "17", [] { return Text(Settings::SmsReference()); }},
        {[] { Settings::SetRecipient(0, "+8613912345678"); }, "Recipients", "num1", "+8613912345678",
         [] { return Settings::Recipient(0); }},
        {[] { Settings::SetRecipient(24, "10086"); }, "Recipients", "num25", "10086", [] { return Settings::Recipient(24); }},
        {[] { Settings::SetTypedUrl(0, "http://example.com"); }, "TypedURLs", "url1", "http://example.com",
         [] { return Settings::TypedUrl(0); }},
        {[] { Settings::SetTypedUrl(24, "http://e.example"); }, "TypedURLs", "url25", "http://e.example",
         [] { return Settings::TypedUrl(24); }},
        {[] { Settings::SetWindowPlacement("1,2,800,600,0"); }, "Settings", "WindowPlacement", "1,2,800,600,0",
         [] { return Settings::WindowPlacement(); }},
        {[] { Settings::SetRememberedFolder(Settings::Folder::Book, "/books"); }, "Folders", "book", "/books",
         [] { return Settings::RememberedFolder(Settings::Folder::Book); }},
        {[] { Settings::SetRememberedFolder(Settings::Folder::Upload, "/up"); }, "Folders", "upload", "/up",
         [] { return Settings::RememberedFolder(Settings::Folder::Upload); }},
    };
    for (const WriteCase& c : cases) {
        ScopedTestHost t;
        c.write();
        // The stored text must match exactly, since it is the format that profiles keep.
        EXPECT_EQ(t.host.profile[c.section][c.entry], c.stored) << c.section << "/" << c.entry;
        EXPECT_EQ(c.read(), c.stored) << c.section << "/" << c.entry;
        // Counting the entries of every section shows that a setter writes one entry and nothing
        // beside it.
        size_t entries = 0;
        for (const auto& section : t.host.profile) entries += section.second.size();
        EXPECT_EQ(entries, 1u) << "one entry written for " << c.entry;
    }
}

// Writes outside the numbered ranges are dropped without a trace. COM11 and COM2 lie outside the
// serial ports, and an index equal to the count is one past the last slot. Not even a section is
// created, so the profile stays empty.
TEST(Settings, WritesOutsideTheNumberedRangesAreDropped)
{
    ScopedTestHost t;
    Settings::SetPortPath(11, "/dev/ttyS9");
    Settings::SetPortPath(2, "/dev/ttyS9");
    Settings::SetRecipient(Settings::kRecipientCount, "10086");
    Settings::SetTypedUrl(Settings::kTypedUrlCount, "http://x.example");
    EXPECT_TRUE(t.host.profile.empty());
}

// A key renders as "section/entry". IsSerialPort includes both kFirstSerialPort and
// kLastSerialPort, and a port past the last has no default path.
TEST(Settings, KeysNameTheStoredEntries)
{
    EXPECT_EQ(Settings::DeviceKey().Path(), "Settings/Device");
    EXPECT_EQ(Settings::PortKey(3).Path(), "Ports/COM3");
    EXPECT_EQ(Settings::PortKey(10).Path(), "Ports/COM10");
    EXPECT_FALSE(Settings::IsSerialPort(Settings::kFirstSerialPort - 1));
    EXPECT_TRUE(Settings::IsSerialPort(Settings::kFirstSerialPort));
    EXPECT_TRUE(Settings::IsSerialPort(Settings::kLastSerialPort));
    EXPECT_FALSE(Settings::IsSerialPort(Settings::kLastSerialPort + 1));
    EXPECT_EQ(Settings::DefaultPortPath(Settings::kLastSerialPort + 1), "");
}

} // namespace
