/*
 * Gives every profile entry its section, name, default and accepted range, and reads or writes it
 * through TheHost()'s profile calls. Integer entries pass through Read, which turns any value
 * outside [low, high] back into the fallback. Numbered lists (ports, recipients, typed URLs) name
 * their entries as a prefix plus a one-based number. Each list accessor rejects an index outside
 * its range before touching the profile.
 */
#include "host/Settings.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "host/Host.h"

namespace Settings {
namespace {
constexpr const char* kSettings = "Settings";

// An integer entry and the values it takes; a stored value outside them reads as the default.
struct IntEntry {
    const char* section;
    const char* entry;
    int fallback;
    int low;
    int high;
};

// With the full int range Read never rejects a value, and Device reads through Stored instead of
// Read.
constexpr IntEntry kDevice{kSettings, "Device", 0, -2147483647 - 1, 2147483647};
constexpr IntEntry kBaudRate{kSettings, "BaudRate", kDefaultBaudRate, 300, 460800};
constexpr IntEntry kFlowControl{kSettings, "FlowControl", 1, -2147483647 - 1, 2147483647};
constexpr IntEntry kTimePort{kSettings, "TimePort", kDefaultTimePort, 1, 65535};
// The fallback 0 lies outside 1..255, so an absent or out-of-range reference reads as 0, the value
// for none sent.
constexpr IntEntry kSmsReference{kSettings, "SmsReference", 0, 1, 255};
constexpr IntEntry kMaxJarBytes{kSettings, "MaxJarBytes", int(kDefaultMaxJarBytes), int(kMinMaxJarBytes),
                                int(kMaxMaxJarBytes)};

struct TextEntry {
    const char* section;
    const char* entry;
    const char* fallback;
};

constexpr TextEntry kTimeServer{kSettings, "TimeServer", kDefaultTimeServer};
constexpr TextEntry kStoreKey{kSettings, "StoreKey", kDefaultStoreKeyHex};
constexpr TextEntry kPictureCatalogue{kSettings, "PictureCatalogue", "http://www.orvelle.com/t610/logo.asp"};
constexpr TextEntry kRingtoneCatalogue{kSettings, "RingtoneCatalogue", "http://www.orvelle.com/t610/ringtone.asp"};
constexpr TextEntry kWindowPlacement{kSettings, "WindowPlacement", ""};

// Numbered entries: "<prefix><n>" in their own section.
constexpr const char* kPortsSection = "Ports";
constexpr const char* kPortPrefix = "COM";
constexpr const char* kRecipientsSection = "Recipients";
constexpr const char* kRecipientPrefix = "num";
constexpr const char* kTypedUrlsSection = "TypedURLs";
constexpr const char* kTypedUrlPrefix = "url";
constexpr const char* kFoldersSection = "Folders";

// Bluetooth serial links first (the phone's usual way in), then USB modems and USB cables.
constexpr const char* kDefaultPorts[] = {
    "/dev/rfcomm0", // COM3
    "/dev/ttyACM0", // COM4
    "/dev/ttyUSB0", // COM5
    "/dev/rfcomm1", // COM6
    "/dev/ttyACM1", // COM7
    "/dev/ttyUSB1", // COM8
    "/dev/ttyS0",   // COM9
    "/dev/ttyS1",   // COM10
};
// Keeps the table in step with the port range: COM3..COM10 is eight ports, so there must be eight
// paths.
static_assert(std::size(kDefaultPorts) == kLastSerialPort - kFirstSerialPort + 1);

std::optional<int> Stored(const IntEntry& e)
{
    // Two different defaults tell an absent entry from a stored one, whatever the host's sentinel.
    Host& host = TheHost();
    const int a = host.GetProfileInt(e.section, e.entry, 0);
    if (a != 0) return a;
    // Example: a stored 5 answers 5 on the first read; a stored 0 answers 0 to both defaults, so
    // 0; an absent entry answers 0 and then 1, so nullopt.
    if (host.GetProfileInt(e.section, e.entry, 1) == 0) return 0;
    return std::nullopt;
}

int Read(const IntEntry& e)
{
    const int value = TheHost().GetProfileInt(e.section, e.entry, e.fallback);
    // Example: a BaudRate of 999999 lies above 460800 and reads as 115200; a TimePort of 0 reads
    // as 13.
    return value >= e.low && value <= e.high ? value : e.fallback;
}

void Write(const IntEntry& e, int value) { TheHost().WriteProfileInt(e.section, e.entry, value); }

std::string Read(const TextEntry& e) { return TheHost().GetProfileString(e.section, e.entry, e.fallback); }

void Write(const TextEntry& e, const std::string& value) { TheHost().WriteProfileString(e.section, e.entry, value); }

// Example: prefix "num" and n 1 give "num1"; callers pass index + 1, so entries start at 1.
std::string Numbered(const char* prefix, size_t n) { return prefix + std::to_string(n); }

bool IsHexKey(const std::string& text)
{
    // Exactly 32 hex digits of either case; anything else, an empty entry included, makes
    // StoreKeyHex use the built-in key.
    if (text.size() != 32) return false;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

const char* FolderEntry(Folder purpose)
{
    switch (purpose) {
    case Folder::Copy: return "copy";
    case Folder::Upload: return "upload";
    case Folder::Logo: return "logo";
    case Folder::Ringtone: return "ringtone";
    case Folder::Book: return "book";
    }
    return "copy";
}
} // namespace

ProfileKey DeviceKey() { return {kDevice.section, kDevice.entry}; }
std::optional<int> ChosenDevice() { return Stored(kDevice); }
// An absent entry gives 0 (infrared); any stored value is returned without a range check.
int Device() { return ChosenDevice().value_or(kDevice.fallback); }
void SetDevice(int device) { Write(kDevice, device); }

ProfileKey PortKey(int port) { return {kPortsSection, kPortPrefix + std::to_string(port)}; }

std::string DefaultPortPath(int port)
{
    // The table starts at COM3, so port 5 gives kDefaultPorts[2]; ports outside 3..10 give an
    // empty path.
    return IsSerialPort(port) ? kDefaultPorts[port - kFirstSerialPort] : std::string();
}

std::string PortPath(int port)
{
    if (!IsSerialPort(port)) return {};
    const ProfileKey key = PortKey(port);
    // The port's default path is passed as the fallback, to be used when the entry is absent.
    return TheHost().GetProfileString(key.section, key.entry, DefaultPortPath(port));
}

void SetPortPath(int port, const std::string& path)
{
    if (!IsSerialPort(port)) return;
    const ProfileKey key = PortKey(port);
    TheHost().WriteProfileString(key.section, key.entry, path);
}

int BaudRate()
{
    // Read has already confined the value to 300..460800; the switch also drops rates outside the
    // standard list, so 1000 gives 115200.
    switch (const int baud = Read(kBaudRate)) {
    case 300: case 1200: case 2400: case 4800: case 9600: case 19200: case 38400: case 57600:
    case 115200: case 230400: case 460800: return baud;
    default: return kDefaultBaudRate;
    }
}

bool FlowControl() { return Read(kFlowControl) != 0; }

std::string TimeServer()
{
    std::string server = Read(kTimeServer);
    // An entry stored as empty text is not replaced by the fallback in Read, so it is replaced
    // here.
    return server.empty() ? kDefaultTimeServer : server;
}

int TimePort() { return Read(kTimePort); }

int SmsReference() { return Read(kSmsReference); }
void SetSmsReference(int reference) { Write(kSmsReference, reference); }

std::string Recipient(size_t index)
{
    if (index >= kRecipientCount) return {};
    // Index 0 reads num1 and index 24 reads num25; a larger index gives an empty string without
    // reading the profile.
    return TheHost().GetProfileString(kRecipientsSection, Numbered(kRecipientPrefix, index + 1), "");
}

void SetRecipient(size_t index, const std::string& number)
{
    if (index < kRecipientCount)
        TheHost().WriteProfileString(kRecipientsSection, Numbered(kRecipientPrefix, index + 1), number);
}

std::string StoreKeyHex()
{
    const std::string key = Read(kStoreKey);
    return IsHexKey(key) ? key : kDefaultStoreKeyHex;
}

size_t MaxJarBytes()
{
    // Unlike the other numbers a limit out of range is clamped: the user asked for "larger" or "smaller".
    const int value = TheHost().GetProfileInt(kMaxJarBytes.section, kMaxJarBytes.entry, kMaxJarBytes.fallback);
    // Example: 0 or -5 gives 64000; 8000 is raised to 16000 and 9000000 is cut to 4096000.
    if (value <= 0) return kDefaultMaxJarBytes;
    return static_cast<size_t>(std::clamp(value, kMaxJarBytes.low, kMaxJarBytes.high));
}

std::string PictureCatalogue() { return Read(kPictureCatalogue); }
std::string RingtoneCatalogue() { return Read(kRingtoneCatalogue); }

std::string WindowPlacement() { return Read(kWindowPlacement); }
void SetWindowPlacement(const std::string& text) { Write(kWindowPlacement, text); }

std::string TypedUrl(size_t index)
{
    if (index >= kTypedUrlCount) return {};
    return TheHost().GetProfileString(kTypedUrlsSection, Numbered(kTypedUrlPrefix, index + 1), "");
}

void SetTypedUrl(size_t index, const std::string& address)
{
    if (index < kTypedUrlCount)
        TheHost().WriteProfileString(kTypedUrlsSection, Numbered(kTypedUrlPrefix, index + 1), address);
}

std::string RememberedFolder(Folder purpose) { return TheHost().GetProfileString(kFoldersSection, FolderEntry(purpose), ""); }

void SetRememberedFolder(Folder purpose, const std::string& folder)
{
    TheHost().WriteProfileString(kFoldersSection, FolderEntry(purpose), folder);
}

} // namespace Settings
