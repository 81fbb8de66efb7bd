#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "TestHost.h"
#include "contacts/RecordFile.h"

namespace {

std::string Hex(const std::string& text)
{
    std::string out;
    char buf[3];
    for (unsigned char c : text) {
        std::snprintf(buf, sizeof buf, "%02X", c);
        out += buf;
    }
    return out;
}

// The host of a real process: the message goes to stderr (as hex, so the GBK bytes stay out of
// the regular expression) and the process really ends.
class ExitingHost : public TestHost {
public:
    int MessageBox(const std::string& text, BoxIcon, BoxButtons) override
    {
        std::fprintf(stderr, "box:%s\n", Hex(text).c_str());
        return IDOK;
    }
    [[noreturn]] void EndProcess(int code) override
    {
        std::filesystem::remove_all(std::filesystem::path(*documentsFolder).parent_path()); // no destructor runs
        Host::EndProcess(code);
    }
};

void OpenWithRecordSize(const std::string& path, uint32_t size)
{
    ExitingHost host;
    SetHost(&host);
    CRecordFile store;
    store.Open(path, false, size, true);
    SetHost(nullptr);
}

TEST(RecordFileExit, WrongRecordSizeEndsProcessWithCode3)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string path =
        (std::filesystem::temp_directory_path() / ("calyxa-exit-" + std::to_string(getpid()) + ".dat")).string();
    {
        ScopedTestHost scoped;
        CRecordFile store;
        ASSERT_TRUE(store.Open(path, false, 612, true));
    }
    EXPECT_EXIT(OpenWithRecordSize(path, 196), ::testing::ExitedWithCode(3), "box:" + Hex("数据文件损坏！"));
    std::remove(path.c_str());
}

} // namespace
