#pragma once
// Every entry of the profile: where it sits (section and entry), its type, its default and the
// values it may take. Nothing else in the program names a section or an entry; callers ask here.
// The names are the ones profiles have always had, so a user's profile keeps working.
// Texts are GBK, as everywhere in the core; the entries are read and written through TheHost().
#include <cstddef>
#include <optional>
#include <string>

// Where an entry sits in the profile, for code that must write the file itself (the demo's
// profile before the host opens it, the command line's overrides for one run).
struct ProfileKey {
    std::string section;
    std::string entry;
    std::string Path() const { return section + "/" + entry; } // the form QSettings takes
};

namespace Settings {

// ---- the connection ----

// Settings/Device: 3 to 10 a serial port COM3 to COM10, anything else the infrared socket.
constexpr int kFirstSerialPort = 3;
constexpr int kLastSerialPort = 10;
constexpr bool IsSerialPort(int device) { return device >= kFirstSerialPort && device <= kLastSerialPort; }
ProfileKey DeviceKey();
// Nothing when no device was ever chosen.
std::optional<int> ChosenDevice();
// The chosen device, 0 (infrared) when none was.
int Device();
void SetDevice(int device);

// Ports/COM3 .. Ports/COM10: the device path (or "bluetooth:<address>") behind each serial port;
// without an entry the port's default path. Ports outside the range have neither.
ProfileKey PortKey(int port);
std::string DefaultPortPath(int port);
std::string PortPath(int port);
void SetPortPath(int port, const std::string& path);

// Settings/BaudRate: a rate a port can be set to, 115,200 by default; any other value gives the
// default.
constexpr int kDefaultBaudRate = 115200;
int BaudRate();

// Settings/FlowControl: RTS/CTS on serial ports, on (1) by default; 0 turns it off.
bool FlowControl();

// ---- the phone's clock ----

// Settings/TimeServer and Settings/TimePort: the daytime server, "time.nist.gov" port 13 by
// default; an empty name or a port outside 1 to 65535 gives the default.
constexpr const char* kDefaultTimeServer = "time.nist.gov";
constexpr int kDefaultTimePort = 13;
std::string TimeServer();
int TimePort();

// ---- messages ----

// Settings/SmsReference: the concatenation reference of the last long message sent, 1 to 255;
// 0 when none was sent (or the entry holds anything else).
int SmsReference();
void SetSmsReference(int reference);

// Recipients/num1 .. num25: the numbers last sent to, most recent first; empty where none.
constexpr size_t kRecipientCount = 25;
std::string Recipient(size_t index);
void SetRecipient(size_t index, const std::string& number);

// ---- local stores ----

// Settings/StoreKey: the record stores' key as 32 hex digits; a missing or malformed entry gives
// the built-in key.
constexpr const char* kDefaultStoreKeyHex = "7A3C9E51D20B46F88C1E5A9037D4B26F";
std::string StoreKeyHex();

// ---- e-books ----

// Settings/MaxJarBytes: the largest archive the phone installs, 64,000 bytes by default (the
// T610's published limit). A value of 0 or below gives the default; others are clamped to
// 16,000 .. 4,096,000 (below, a volume holds little more than the reader; above it no phone of
// the family goes).
constexpr size_t kDefaultMaxJarBytes = 64000;
constexpr size_t kMinMaxJarBytes = 16000;
constexpr size_t kMaxMaxJarBytes = 4096000;
size_t MaxJarBytes();

// ---- the web catalogues ----

// Settings/PictureCatalogue and Settings/RingtoneCatalogue: the pages 图片 → 网站 and 铃声 → 网站 open.
std::string PictureCatalogue();
std::string RingtoneCatalogue();

// ---- the desktop ----

// Settings/WindowPlacement: "left,top,width,height,maximised" of the main window; empty when none.
std::string WindowPlacement();
void SetWindowPlacement(const std::string& text);

// TypedURLs/url1 .. url25: the addresses typed into the address bar, most recent first.
constexpr size_t kTypedUrlCount = 25;
std::string TypedUrl(size_t index);
void SetTypedUrl(size_t index, const std::string& address);

// Folders/<purpose>: the folder a folder or file dialog last chose for the purpose; empty when none.
enum class Folder {
    Copy,     // 拷贝文件
    Upload,   // files to upload (文件上传, 添加…)
    Logo,     // the picture page's own folder
    Ringtone, // the ringtone page's own folder
    Book,     // the e-book's text
};
std::string RememberedFolder(Folder purpose);
void SetRememberedFolder(Folder purpose, const std::string& folder);

} // namespace Settings
