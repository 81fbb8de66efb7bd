// A book larger than the phone takes in one suite, as volumes: each within the limit, each a suite
// whose reader (on the JVM over the recording stand-in) shows its part of the text and its volume
// number, and together the whole text in order.
#include <gtest/gtest.h>

#include <iterator>
#include <set>

#include "ArchiveFixture.h"
#include "TestHost.h"
#include "ZipReading.h"
#include "ebook/BookVolumes.h"
#include "ebook/PageIndex.h"

namespace {

// About 700 KB in the program's code page: paragraphs of Chinese characters drawn from the common
// GB2312 rows with Latin words among them, varied enough that deflate keeps most of their size.
std::string LongText()
{
    static const char* const kWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog",
                                          "river", "night", "lantern", "WiFi", "signal", "1990"};
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    std::string text = "第一章　长夜\r\n";
    while (text.size() < 700 * 1024) {
        text += "　　";
        for (int k = 0; k < 60; ++k) {
            if (next() % 5 == 0) {
                text += std::string(" ") + kWords[next() % std::size(kWords)] + " ";
            } else {
                text += static_cast<char>(0xB0 + next() % 24);
                text += static_cast<char>(0xA1 + next() % 94);
            }
        }
        text += "。\r\n";
        if (next() % 9 == 0) text += "\r\n";
    }
    return text;
}

TEST(BookVolumes, A700KilobyteTextBecomesVolumesThatEachRunOnTheReader)
{
    ScopedTestHost t;
    const std::vector<uint16_t> units = Units(LongText());
    const BookVolumes book = BuildBookVolumes("长夜", At(2024, 3, 9, 14, 25, 37), units, kDefaultMaxJarBytes);
    ASSERT_EQ(book.result, ArchiveResult::Built);
    ASSERT_GT(book.volumes.size(), 2u);
    EXPECT_EQ(book.pages, BuildPageIndex(units.data(), units.size())[0]);

    std::string command = std::string("'") + READER_JAVA + "' -cp '" + READER_CLASSPATH + "' ReaderHarness";
    size_t next = 0;
    uint32_t pages = 0;
    size_t total = 0;
    std::set<std::string> suiteNames;
    for (size_t i = 0; i < book.volumes.size(); ++i) {
        const BookVolume& v = book.volumes[i];
        SCOPED_TRACE("volume " + std::to_string(i + 1));
        EXPECT_LE(v.bytes.size(), kDefaultMaxJarBytes);
        EXPECT_EQ(v.firstUnit, next); // in order, nothing left out
        next = v.endUnit;
        pages += v.pages;
        total += v.bytes.size();
        const ReadArchive a = ReadZip(v.bytes);
        ASSERT_TRUE(a.ok) << a.error;
        ASSERT_NE(a.Find("v"), nullptr);
        const std::string number = a.Find("v")->data;
        EXPECT_EQ(number, std::string({static_cast<char>(i + 1), 0, static_cast<char>(book.volumes.size()), 0}));
        const std::string manifest = a.Find("META-INF/MANIFEST.MF")->data;
        suiteNames.insert(manifest.substr(manifest.find("MIDlet-Name:")));

        const std::string jar = t.host.tempFolder + "/v" + std::to_string(i) + ".jar";
        WriteFile(jar, v.bytes);
        std::string raw;
        for (size_t k = v.firstUnit; k < v.endUnit; ++k) {
            raw += static_cast<char>(units[k] & 0xFF);
            raw += static_cast<char>(units[k] >> 8);
        }
        const std::string part = t.host.tempFolder + "/v" + std::to_string(i) + ".utf16";
        WriteFile(part, raw);
        command += " '" + jar + "' '" + part + "'";
    }
    EXPECT_EQ(next, units.size());
    EXPECT_EQ(pages, book.pages);
    EXPECT_EQ(total, book.totalBytes);
    EXPECT_EQ(suiteNames.size(), book.volumes.size()); // every suite has a name of its own
    int status = 0;
    const std::string out = RunCommand(command + " 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out, "OK\n");
}

TEST(BookVolumes, ABookThatFitsIsOneArchiveAsBefore)
{
    ScopedTestHost t;
    const std::vector<uint16_t> units = Units("短篇\r\nA short story.\r\n");
    const BookVolumes book = BuildBookVolumes("短篇", At(2024, 3, 9, 14, 25, 37), units, kDefaultMaxJarBytes);
    ASSERT_EQ(book.result, ArchiveResult::Built);
    ASSERT_EQ(book.volumes.size(), 1u);
    EXPECT_EQ(book.volumes[0].bytes, BuildBytes(units, "短篇"));
    const ReadArchive a = ReadZip(book.volumes[0].bytes);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.Find("v"), nullptr);
    // The manifest names an icon the archive holds.
    EXPECT_NE(a.Find("META-INF/MANIFEST.MF")->data.find("MIDlet-1: Reader, /icon.png, Reader\r\n"), std::string::npos);
    ASSERT_NE(a.Find("icon.png"), nullptr);
    EXPECT_EQ(a.Find("icon.png")->data.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST(BookVolumes, NamesSortInOrderAndTheLimitIsASetting)
{
    EXPECT_EQ(VolumeUploadNames("240309142537.jar", 1), std::vector<std::string>{"240309142537.jar"});
    EXPECT_EQ(VolumeUploadNames("240309142537.jar", 3),
              (std::vector<std::string>{"240309142537-01.jar", "240309142537-02.jar", "240309142537-03.jar"}));
    EXPECT_NE(BookManifest("书", 3, 12).find("MIDlet-Name: \xE4\xB9\xA6 03\r\n"), std::string::npos); // UTF-8

    ScopedTestHost t;
    EXPECT_EQ(Settings::MaxJarBytes(), 64000u);
    t.host.WriteProfileInt("Settings", "MaxJarBytes", 100000);
    EXPECT_EQ(Settings::MaxJarBytes(), 100000u);
    t.host.WriteProfileInt("Settings", "MaxJarBytes", 10);
    EXPECT_EQ(Settings::MaxJarBytes(), kMinMaxJarBytes);
}

} // namespace
