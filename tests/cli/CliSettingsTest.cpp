// The typed settings through the command line's own profile file: written by one run, read by the
// next, in the file format the desktop program shares; and --port standing in for the entries.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestHost.h"
#include "cli/CliHost.h"
#include "cli/CliOptions.h"
#include "host/Settings.h"

namespace {

// Makes a command-line host the process's host for a scope, as calyxa-cli does for a run.
class AsHost {
public:
    AsHost(Host& mine, Host& before) : m_before(before) { SetHost(&mine); }
    ~AsHost() { SetHost(&m_before); }

private:
    Host& m_before;
};

std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(CliSettings, ValuesSurviveTheProfileFileUnderTheirOldNames)
{
    ScopedTestHost scoped;
    const std::string path = scoped.host.tempFolder + "/Calyxa.conf";
    {
        CliHost first(path, scoped.host.tempFolder);
        ASSERT_TRUE(first.LoadProfile());
        AsHost as(first, scoped.host);
        Settings::SetDevice(5);
        Settings::SetPortPath(5, "/dev/ttyUSB3");
        Settings::SetSmsReference(200);
        Settings::SetRecipient(1, "10086");
        Settings::SetRememberedFolder(Settings::Folder::Copy, "/home/u/copies");
    }
    const std::string text = FileText(path);
    for (const char* line : {"Device=5", "COM5=/dev/ttyUSB3", "SmsReference=200", "num2=10086", "copy=/home/u/copies"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    for (const char* section : {"[Settings]", "[Ports]", "[Recipients]", "[Folders]"})
        EXPECT_NE(text.find(section), std::string::npos) << section;

    {
        CliHost second(path, scoped.host.tempFolder);
        ASSERT_TRUE(second.LoadProfile());
        AsHost as(second, scoped.host);
        EXPECT_EQ(Settings::Device(), 5);
        EXPECT_EQ(Settings::PortPath(5), "/dev/ttyUSB3");
        EXPECT_EQ(Settings::PortPath(3), "/dev/rfcomm0");
        EXPECT_EQ(Settings::SmsReference(), 200);
        EXPECT_EQ(Settings::Recipient(1), "10086");
        EXPECT_EQ(Settings::RememberedFolder(Settings::Folder::Copy), "/home/u/copies");
        EXPECT_EQ(Settings::BaudRate(), Settings::kDefaultBaudRate);
    }
}

TEST(CliSettings, PortOptionStandsInForTheDeviceForOneRun)
{
    ScopedTestHost scoped;
    const std::string path = scoped.host.tempFolder + "/Calyxa.conf";
    struct Case {
        const char* port;
        bool accepted;
        int device;
        const char* com3;
    };
    const Case cases[] = {
        {"COM7", true, 7, "/dev/rfcomm0"},
        {"com10", true, 10, "/dev/rfcomm0"},
        {"COM11", false, 0, ""},
        {"COM2", false, 0, ""},
        {"irda", true, 0, "/dev/rfcomm0"},
        {"/dev/ttyUSB4", true, 3, "/dev/ttyUSB4"},
        {"bluetooth:00:1a:2b:3c:4d:5e", true, 3, "bluetooth:00:1A:2B:3C:4D:5E"},
    };
    for (const Case& c : cases) {
        CliHost host(path, scoped.host.tempFolder);
        AsHost as(host, scoped.host);
        Settings::SetDevice(9); // the profile's own choice, which --port overrides
        std::vector<ProfileOverride> overrides;
        ASSERT_EQ(PortOverrides(c.port, overrides), c.accepted) << c.port;
        if (!c.accepted) continue;
        for (const ProfileOverride& o : overrides) host.Override(o.key.section, o.key.entry, o.value);
        EXPECT_EQ(Settings::Device(), c.device) << c.port;
        EXPECT_EQ(Settings::PortPath(3), c.com3) << c.port;
    }
    // overrides live for the run only: the file keeps the profile's choice
    CliHost later(path, scoped.host.tempFolder);
    ASSERT_TRUE(later.LoadProfile());
    AsHost as(later, scoped.host);
    EXPECT_EQ(Settings::Device(), 9);
}

} // namespace
