// The reader inside an archive the application builds, run on the JVM over the recording stand-in:
// every page drawn is exactly its part of the text as the index cuts it, the last page is reached,
// the page number is right, a jump works, and the last page read comes back after a restart.
#include <gtest/gtest.h>

#include "ArchiveFixture.h"
#include "TestHost.h"

namespace {

std::string MixedText()
{
    std::string text = "第一章　相遇\r\n";
    for (int i = 0; i < 150; ++i) {
        text += "　　他在 " + std::to_string(1990 + i) + " 年来到这座城市，WiFi 信号很弱；";
        text += "The quick brown fox jumps over the lazy dog. 春眠不觉晓，处处闻啼鸟。\r\n";
        if (i % 7 == 0) text += "\r\n"; // an empty line
        if (i % 11 == 0) text += "Illllllllllllllllllllllllllllllllllllllllllllllll|WWWWWWWWWWWWWWW\n";
    }
    return text;
}

TEST(ReaderOnJvm, PagesThroughABookBuiltByTheApplication)
{
    ScopedTestHost t;
    const std::vector<uint16_t> units = Units(MixedText());
    ASSERT_GT(units.size(), 8192u); // more than one chunk
    const std::string jar = t.host.tempFolder + "/book.jar";
    WriteFile(jar, BuildBytes(units, "相遇"));
    std::string raw;
    for (uint16_t u : units) {
        raw += static_cast<char>(u & 0xFF);
        raw += static_cast<char>(u >> 8);
    }
    const std::string textFile = t.host.tempFolder + "/book.utf16";
    WriteFile(textFile, raw);
    int status = 0;
    const std::string out = RunCommand(std::string("'") + READER_JAVA + "' -cp '" + READER_CLASSPATH +
                                           "' ReaderHarness '" + jar + "' '" + textFile + "' 2>&1",
                                       status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "OK\n");
}

} // namespace
