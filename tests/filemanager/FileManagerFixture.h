#pragma once
// The file manager's operations against the virtual phone, connected in-process, with a local
// folder to download into and helpers to read both sides.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "TestHost.h"
#include "host/CodePage.h"
#include "link/PhoneSession.h"
#include "link/SerialPort.h"
#include "sim/VirtualPhone.h"

namespace fmtest {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteBytes(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every regular file below a folder: relative UTF-8 path -> bytes.
inline std::map<std::string, std::string> Tree(const fs::path& root)
{
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file()) files[fs::relative(it->path(), root).string()] = ReadBytes(it->path());
    return files;
}

class FileManagerTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_state = t.host.tempFolder + "/phone";
        local = t.host.tempFolder + "/local";
        fs::create_directories(local);
        t.host.WriteProfileInt("Settings", "Device", 3);
        // COM3 leads nowhere: the link is connected in-process before each use.
        t.host.WriteProfileString("Ports", "COM3", t.host.tempFolder + "/no-such-port");
    }
    void TearDown() override
    {
        session.Link().Disconnect();
        phone.reset();
    }

    void StartPhone(const sim::PhoneOptions& options = {}, sim::Seed seed = sim::Seed::Default)
    {
        session.Link().Disconnect();
        phone.reset();
        phone = std::make_unique<sim::VirtualPhone>(m_state, options, seed);
        ASSERT_TRUE(session.Link().Connect(std::make_unique<CSerialPort>(phone->OpenInProcess())));
    }

    // The phone's file system folder on disk.
    fs::path PhoneRoot()
    {
        return phone->WithState([](sim::PhoneState& s) { return s.Files().Root(); });
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const RecordedBox& b : t.host.boxes) texts.push_back(b.text);
        return texts;
    }

    // The last text of a line of the last progress window.
    std::string Line(int index)
    {
        if (t.host.progressWindows.empty()) return "<no window>";
        auto& w = *t.host.progressWindows.back();
        std::lock_guard lock(w.mutex);
        return w.lines[index];
    }

    ScopedTestHost t;
    CPhoneSession session;
    std::unique_ptr<sim::VirtualPhone> phone;
    std::string local; // GBK = UTF-8 here: ASCII

private:
    std::string m_state;
};

} // namespace fmtest
