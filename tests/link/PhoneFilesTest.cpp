// File operations of the link: folder walks, stored files, listings and key lookup.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>

#include "ObexScript.h"
#include "host/LastError.h"
#include "link/FolderListing.h"
#include "link/LinkErrors.h"
#include "link/ObexSession.h"

namespace {

const std::string kRootSetPath = ObexBytes(kObexSetPath, std::string("\x02\x00\x01\x00\x03", 5));

std::string SetPathTo(const std::string& utf16, char flags)
{
    return ObexBytes(kObexSetPath, std::string{flags, 0} + ObexHeader(kHeaderName, utf16 + std::string(2, '\0')));
}

const std::string kUpSetPath = ObexBytes(kObexSetPath, std::string("\x03\x00", 2));

std::string Utf16(const std::string& ascii)
{
    std::string out;
    for (char c : ascii) out += std::string{'\0', c};
    return out;
}

// A session starts at the root and remembers where it stands: each change takes the fewest SETPATHs.
TEST_F(ObexScriptTest, SetFolderMovesFromWhereTheSessionStands)
{
    Open();
    struct Step { const char* path; std::vector<std::string> sent; };
    const std::vector<Step> steps = {
        {"/Pictures/Holiday", {SetPathTo(Utf16("Pictures"), 2), SetPathTo(Utf16("Holiday"), 2)}},
        {"/Pictures/Holiday", {}},
        {"/Pictures/Other", {kUpSetPath, SetPathTo(Utf16("Other"), 2)}},
        {"/Pictures", {kUpSetPath}},
        {"Other", {SetPathTo(Utf16("Other"), 2)}}, // relative: down from here
        {"/Music", {kRootSetPath, SetPathTo(Utf16("Music"), 2)}}, // the root is nearer than two ups
        {"/Music/Pop", {SetPathTo(Utf16("Pop"), 2)}},
        {"/", {kRootSetPath}},
        {"/", {}},
    };
    size_t seen = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.path);
        ASSERT_TRUE(link.SetFolder(step.path, false));
        const auto sent = Sent();
        EXPECT_EQ(std::vector<std::string>(sent.begin() + static_cast<long>(seen), sent.end()), step.sent);
        seen = sent.size();
    }
}

TEST_F(ObexScriptTest, SetFolderRootAloneAndEmptyComponents)
{
    Open();
    ASSERT_TRUE(link.SetFolder("/", false));
    EXPECT_TRUE(Sent().empty()); // a new session is at the root
    ASSERT_TRUE(link.SetFolder("//a/", true));
    EXPECT_EQ(Sent(), std::vector<std::string>{SetPathTo(std::string("\0a", 2), 0)});
    ASSERT_TRUE(link.SetFolder("", false));
    EXPECT_EQ(Sent().size(), 1u);
}

// After a failed SETPATH the session's folder is unknown: the next change starts from the root.
TEST_F(ObexScriptTest, SetFolderStopsAtTheFirstFailure)
{
    rule = [](const std::string& p) {
        return ObexBytes(p.find(std::string("\0b", 2)) != std::string::npos ? 0xC4 : kObexSuccess);
    };
    Open();
    EXPECT_FALSE(link.SetFolder("/a/b/c", false));
    EXPECT_EQ(Sent().size(), 2u);
    ASSERT_TRUE(link.SetFolder("/a", false));
    EXPECT_EQ(Sent().size(), 4u);
    EXPECT_EQ(Sent()[2], kRootSetPath);
}

// A new session starts again at the root.
TEST_F(ObexScriptTest, ANewSessionStandsAtTheRoot)
{
    Open();
    ASSERT_TRUE(link.SetFolder("/a", false));
    link.CloseObex();
    ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
    ASSERT_TRUE(link.SetFolder("/a", false));
    const auto sent = Sent();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent.back(), SetPathTo(Utf16("a"), 2));
    EXPECT_EQ(sent[sent.size() - 2][0], static_cast<char>(kObexConnect));
}

TEST_F(ObexScriptTest, PutFileSendsNameSizeAndLocalTime)
{
    char dir[] = "/tmp/calyxa-putfile-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    const std::string path = std::string(dir) + "/photo.jpg";
    std::ofstream(path) << "12345";
    std::tm tm{};
    tm.tm_year = 104;
    tm.tm_mon = 4;
    tm.tm_mday = 6;
    tm.tm_hour = 12;
    tm.tm_min = 34;
    tm.tm_sec = 56;
    tm.tm_isdst = -1;
    const timespec times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    Open();
    ASSERT_TRUE(link.PutFile(path));
    const std::string name = std::string("\0p\0h\0o\0t\0o\0.\0j\0p\0g\0\0", 20);
    EXPECT_EQ(Sent(), std::vector<std::string>{ObexBytes(kObexPutFinal, ObexHeader(kHeaderName, name) + ObexLengthHeader(5) +
                                                                             ObexHeader(kHeaderTime, "20040506T123456") +
                                                                             ObexHeader(kHeaderEndOfBody, "12345"))});
    unlink(path.c_str());
    rmdir(dir);
}

TEST_F(ObexScriptTest, ChineseNameTravelsAsUtf16)
{
    Open();
    ASSERT_TRUE(link.DeletePhoneFile("图片"));
    EXPECT_EQ(Sent()[0].substr(3), ObexHeader(kHeaderName, std::string("\x56\xFE\x72\x47\x00\x00", 6)));
}

TEST_F(ObexScriptTest, GetTextAndDeviceInformation)
{
    rule = [](const std::string& p) {
        if (p.find(std::string("\0t\0e\0l\0e\0c\0o\0m\0/", 16)) == std::string::npos) return ObexBytes(0xC4);
        return ObexBytes(kObexSuccess, ObexHeader(kHeaderEndOfBody, "MANU:Sony Ericsson\r\nSN:123\r\n"));
    };
    Open(kObexDefault);
    std::string text, value;
    ASSERT_TRUE(link.GetText("telecom/devinfo.txt", text));
    EXPECT_TRUE(CPhoneLink::FindKeyValue(text, "SN", value));
    EXPECT_EQ(value, "123");
    EXPECT_FALSE(link.GetText("other.txt", text));
}

TEST_F(ObexScriptTest, ListFolderAsksForTheListingType)
{
    rule = [](const std::string&) {
        return ObexBytes(kObexSuccess, ObexHeader(kHeaderEndOfBody, "<folder name=\"Sounds\"/>\r\n<file name=\"a.jpg\" size=\"9\"/>"));
    };
    Open();
    std::vector<CPhoneFileEntry> entries(3);
    ASSERT_TRUE(link.ListFolder(entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(Sent()[0], ObexBytes(kObexGet, ObexHeader(kHeaderType, std::string("x-obex/folder-listing", 22))));
}

struct ListingCase {
    const char* line;
    bool listed;
    const char* name;
    int folder;
    int32_t size;
};

TEST(FolderListing, LinesToEntries)
{
    const ListingCase cases[] = {
        {"<folder name=\"Sounds\"/>", true, "Sounds", 1, 0},
        {"\n<file name=\"a.jpg\" size=\"1234\" modified=\"20040506T123456\"/>", true, "a.jpg", 0, 1234},
        {"<file name=\"b.txt\"/>", true, "b.txt", 0, 0},
        {"<file name=\"&amp;.txt\" size=\"1\"/>", true, "&.txt", 0, 1},
        {"<file name=\"a&#47;&lt;&#x4E2D;&apos;.txt\" size=\"1\"/>", true, "a/<\xD6\xD0'.txt", 0, 1},
        // XML: an entity nobody defined, or a reference to NUL, breaks the document
        {"<file name=\"&bogus;.txt\" size=\"1\"/>", false, "", 0, 0},
        {"<file name=\"&#0;.txt\" size=\"1\"/>", false, "", 0, 0},
        // attributes in any order and quoted either way, elements over several lines
        {"<file size='7' modified=\"20040506T123456\"\n  name='size.txt'/>", true, "size.txt", 0, 7},
        {"<file\n name=\"folder name.txt\"\n size=\"5\"\n/>", true, "folder name.txt", 0, 5},
        // a control character a hostile phone writes is kept for the caller to judge
        {"<file name=\"c\x01.txt\"/>", true, "c\x01.txt", 0, 0},
        {"<file name=\"\xE5\x9B\xBE\xE7\x89\x87.jpg\" size=\"2\"/>", true, "图片.jpg", 0, 2},
        {"<file name=a.jpg size=1/>", false, "", 0, 0}, // no quotes: no value, no entry
        {"<file name=\"unclosed/>", false, "", 0, 0},
        {"<parent-folder/>", false, "", 0, 0},
        {"<?xml version=\"1.0\"?>", false, "", 0, 0},
        {"<file name=\"\" size=\"3\"/>", true, "", 0, 3},
        // beyond GBK kept (GB18030), broken UTF-8 a "?"
        {"<file name=\"a\xF0\x9F\x98\x80" "b\xFF" ".txt\"/>", true, "a\x94\x39\xFC\x36" "b?.txt", 0, 0},
    };
    for (const auto& c : cases) {
        const auto entries = ParseFolderListing(c.line);
        ASSERT_EQ(entries.size(), c.listed ? 1u : 0u) << c.line;
        if (!c.listed) continue;
        EXPECT_EQ(entries[0].name, c.name) << c.line;
        EXPECT_EQ(entries[0].folder, c.folder) << c.line;
        EXPECT_EQ(entries[0].size, c.size) << c.line;
    }
}

TEST(FolderListing, WholeListingInOrder)
{
    std::ifstream in(std::string(CALYXA_SOURCE_DIR) + "/tests/data/link/listing-pictures.xml", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto entries = ParseFolderListing(text);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Holiday");
    EXPECT_EQ(entries[1].name, "sun.jpg");
    EXPECT_EQ(entries[2].size, 20480);
}

struct KeyCase {
    const char* key;
    bool found;
    const char* value;
};

TEST(FindKeyValue, KeysAndValues)
{
    const std::string text = "MANU:Sony Ericsson\r\nSN:123\r\nSW-DATE:2004:05\r\nKEYONLY\r\nSP: x \r\n";
    const KeyCase cases[] = {
        {"SN", true, "123"},        {"MANU", true, "Sony Ericsson"}, {"SW-DATE", true, "2004"},
        {"sn", false, ""},          {"MOD", false, ""},              {"KEYONLY", true, ""},
        {"SP", true, " x "},
    };
    for (const auto& c : cases) {
        std::string value = "old";
        EXPECT_EQ(CPhoneLink::FindKeyValue(text, c.key, value), c.found) << c.key;
        EXPECT_EQ(value, c.value) << c.key;
    }
}

// A job's session: the steps that open their own join it; one CONNECT, one DISCONNECT, no AT
// probe in between, and the folder kept from step to step.
TEST_F(ObexScriptTest, AJobConnectsOnce)
{
    Open();
    link.CloseObex();
    const size_t atBefore = phone->AtLines().size();
    const size_t before = phone->ObexPackets().size();
    {
        CObexSession session(link, kObexFolderBrowsing);
        ASSERT_TRUE(session.IsOpen());
        for (int step = 0; step < 2; ++step) {
            ASSERT_TRUE(link.IsAlive());
            ASSERT_TRUE(link.OpenObex(kObexFolderBrowsing));
            ASSERT_TRUE(link.SetFolder("/a", false));
            ASSERT_TRUE(link.CloseObex());
        }
        EXPECT_FALSE(link.OpenObex(kObexIrmcSync)); // another target while the job's is open
        EXPECT_EQ(GetLastError(), kErrorBusy);
    }
    const auto packets = phone->ObexPackets();
    std::vector<uint8_t> opcodes;
    for (size_t i = before; i < packets.size(); ++i) opcodes.push_back(static_cast<uint8_t>(packets[i][0]));
    EXPECT_EQ(opcodes, (std::vector<uint8_t>{kObexConnect, kObexSetPath, kObexDisconnect}));
    // The question that settles the line after the earlier session, AT*EOBEX, and no probe; the
    // line is settled after this DISCONNECT when it is next used.
    const auto at = phone->AtLines();
    EXPECT_EQ(std::vector<std::string>(at.begin() + static_cast<long>(atBefore), at.end()),
              (std::vector<std::string>{"AT+CSQ\r", "AT*EOBEX\r"}));
}

} // namespace
