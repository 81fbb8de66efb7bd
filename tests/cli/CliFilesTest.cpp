// The command line's writers of outside text: the XML and CSV message files read back by real
// readers whatever a message holds, terminal text with its controls shown, private rewrites.
#include <gtest/gtest.h>

#include <expat.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "TestHost.h"
#include "cli/CliHost.h"
#include "cli/IniProfile.h"
#include "backup/MessageFiles.h"
#include "backup/OutputFile.h"
#include "host/CodePage.h"

namespace {
using Attributes = std::map<std::string, std::string>;

// Every <sms> element's attributes, by expat; false when the document does not parse.
bool ParseSmses(const std::string& xml, std::vector<Attributes>& out)
{
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &out);
    XML_SetStartElementHandler(parser, [](void* data, const XML_Char* name, const XML_Char** attributes) {
        if (std::string(name) != "sms") return;
        Attributes a;
        for (int i = 0; attributes[i]; i += 2) a[attributes[i]] = attributes[i + 1];
        static_cast<std::vector<Attributes>*>(data)->push_back(a);
    });
    const bool ok = XML_Parse(parser, xml.data(), static_cast<int>(xml.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    return ok;
}

std::string Utf8Of(char32_t c)
{
    std::string s;
    if (c < 0x80) s += static_cast<char>(c);
    else if (c < 0x800) s += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    else if (c < 0x10000)
        s += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    else
        s += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
              static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    return s;
}

PhoneMessage Message(const std::string& address, const std::string& text)
{
    PhoneMessage m;
    m.storage = "ME";
    m.indices = {1};
    m.status = 1;
    m.address = Utf8ToGbk(address);
    m.text = Utf8ToGbk(text);
    return m;
}
} // namespace

// One UCS2 message with U+FFFE or U+FFFF (or a control character) used to make the whole export
// unparseable. Every character XML 1.0 refuses becomes U+FFFD; all others come back as they were.
TEST(MessageFiles, XmlParsesBackWhateverTheMessagesHold)
{
    const std::string fffd = Utf8Of(0xFFFD);
    struct Case {
        std::string text, expected;
    } cases[] = {
        {"plain 你好", "plain 你好"},
        {"<b>&amp;\"quoted\" 'single'</b>", "<b>&amp;\"quoted\" 'single'</b>"},
        {"line\r\nbreak\ttab", "line\r\nbreak\ttab"},
        {"a" + Utf8Of(0xFFFE) + "b" + Utf8Of(0xFFFF) + "c", "a" + fffd + "b" + fffd + "c"},
        {"esc\x1b]0;title\x07 nul-free\x01\x1f", "esc" + fffd + "]0;title" + fffd + " nul-free" + fffd + fffd},
        {Utf8Of(0xD7FF) + Utf8Of(0xE000) + Utf8Of(0xFFFD) + Utf8Of(0x1F600) + Utf8Of(0x85),
         Utf8Of(0xD7FF) + Utf8Of(0xE000) + Utf8Of(0xFFFD) + Utf8Of(0x1F600) + Utf8Of(0x85)},
    };
    std::vector<PhoneMessage> messages;
    for (const Case& c : cases) messages.push_back(Message("+86139\x1b<&>\"", c.text));
    std::vector<Attributes> read;
    ASSERT_TRUE(ParseSmses(WriteMessagesXml(messages), read));
    ASSERT_EQ(read.size(), std::size(cases));
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i]["body"], cases[i].expected) << i;
        EXPECT_EQ(read[i]["address"], "+86139" + fffd + "<&>\"");
    }
}

// Bytes that are not UTF-8 (a cut sequence, a surrogate written as UTF-8) cannot break the file either.
TEST(MessageFiles, XmlAttributeOfAnyBytesParses)
{
    const std::string bytes[] = {"\xC3", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xC0\xAF", "a\xFF" "b", "\xE4\xBD"};
    for (const std::string& b : bytes) {
        std::vector<Attributes> read;
        EXPECT_TRUE(ParseSmses("<smses><sms body=\"" + XmlAttribute(b) + "\"/></smses>", read)) << b;
    }
}

TEST(MessageFiles, CsvCellsAreQuotedAndFormulaStartsNeutralised)
{
    const std::string csv = WriteMessagesCsv({Message("+8613900000000", "=HYPERLINK(\"x\")"),
                                              Message("@SUM(1)", "say \"hi\",\r\nok")});
    EXPECT_EQ(csv, "storage,index,status,address,date,text\r\n"
                   "\"ME\",\"1\",\"received\",\"+8613900000000\",\"\",\"'=HYPERLINK(\"\"x\"\")\"\r\n"
                   "\"ME\",\"1\",\"received\",\"'@SUM(1)\",\"\",\"say \"\"hi\"\",\r\nok\"\r\n");
}

TEST(TerminalText, ControlsAreShownEscapedOtherTextStays)
{
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"海滩.jpg", "海滩.jpg"},
        {"ctl\x01\x1b[2Jname\x7f.txt", "ctl\\x01\\x1b[2Jname\\x7f.txt"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"a\tb\r\nc", "a\\tb\\r\\nc"},
        {"csi\xC2\x9B" "2J", "csi\\u009b2J"}, // U+009B, the one-character CSI
        {"\xFF\x9B", "\\xff\\x9b"},             // bytes that are not UTF-8
        {"back\\slash", "back\\slash"},
    };
    for (const Case& c : cases) EXPECT_EQ(VisibleControls(c.text, false), c.shown) << c.shown;
    EXPECT_EQ(VisibleControls("one\ntwo\x1b", true), "one\ntwo\\x1b");
}

// The profile can hold the store key: a rewrite keeps the file's mode; a new profile is 0600.
TEST(IniProfile, RewriteKeepsTheModeNewFileIsPrivate)
{
    ScopedTestHost scoped;
    const std::string folder = scoped.host.tempFolder;
    const std::string path = folder + "/calyxa.conf";
    const mode_t old = ::umask(022);
    {
        CIniProfile profile(path);
        profile.Set("Settings", "Key", "1");
        ASSERT_TRUE(profile.Save());
    }
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    ::chmod(path.c_str(), 0640);
    {
        CIniProfile profile(path);
        profile.Load();
        profile.Set("Settings", "Key", "2");
        ASSERT_TRUE(profile.Save());
    }
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A link planted under the temporary name is replaced, never written through.
    const std::string target = folder + "/elsewhere";
    std::ofstream(target) << "untouched";
    ASSERT_EQ(::symlink(target.c_str(), (folder + "/.calyxa.conf.partial").c_str()), 0);
    ASSERT_TRUE(WriteOutputFile(path, "x", 0600));
    std::ifstream in(target);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "untouched");
    ::umask(old);
}
