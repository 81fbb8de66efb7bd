// Uploading the book to the virtual phone: the archive arrives byte for byte in the phone's current
// folder under the time's name; failures say so, a cancel says nothing.
#include <filesystem>
#include <random>

#include "BookPageFixture.h"
#include "ebook/BookVolumes.h"
#include "link/PhoneSession.h"
#include "link/SerialPort.h"
#include "shell/SimpleProgressDlg.h"
#include "base/SizeText.h"
#include "sim/VirtualPhone.h"

namespace {

class BookUploadTest : public BookPageTest {
protected:
    void SetUp() override
    {
        // With the clock fixed, every upload gets the same name, 240309142537.jar, or that name
        // with -01, -02 and so on for volumes.
        t.host.fixedLocalTime = At(2024, 3, 9, 14, 25, 37);
        t.host.WriteProfileInt("Settings", "Device", 3);
        t.host.WriteProfileString("Ports", "COM3", t.host.tempFolder + "/no-such-port");
    }
    void TearDown() override
    {
        // The link is closed before the phone it runs to is destroyed.
        session.Link().Disconnect();
        m_phone.reset();
    }

    sim::VirtualPhone& StartPhone(const sim::PhoneOptions& options = {})
    {
        // Seed::Empty gives a phone whose root folder PhoneFiles finds empty before an upload, as
        // the checks on its size rely on.
        m_phone = std::make_unique<sim::VirtualPhone>(t.host.tempFolder + "/phone", options, sim::Seed::Empty);
        EXPECT_TRUE(session.Link().Connect(std::make_unique<CSerialPort>(m_phone->OpenInProcess())));
        return *m_phone;
    }

    // The files in the phone's root folder: name -> bytes.
    std::map<std::string, std::string> PhoneFiles()
    {
        std::map<std::string, std::string> files;
        // WithState hands the phone's state to the callback. Only the root folder's files are
        // read, never its folders.
        m_phone->WithState([&](sim::PhoneState& s) {
            std::vector<sim::PhoneFileEntry> entries;
            s.Files().List("", entries);
            for (const auto& e : entries)
                if (!e.folder) s.Files().ReadFile(e.name, files[e.name]);
        });
        return files;
    }

    std::string BookText() const
    {
        std::string text = "第一章 上传\r\n";
        // 400 numbered lines, the same on every call, so an upload can be compared with an archive
        // built from the same text.
        for (int i = 0; i < 400; ++i) text += "天地玄黄，宇宙洪荒。The quick brown fox " + std::to_string(i) + "\r\n";
        return text;
    }

    std::unique_ptr<sim::VirtualPhone> m_phone;
};

// A book larger than the phone's limit goes as volumes, together, under names that sort in order.
TEST_F(BookUploadTest, VolumesArriveTogether)
{
    StartPhone();
    // A limit of 16000 bytes forces volumes, and each volume is checked against it below.
    t.host.WriteProfileInt("Settings", "MaxJarBytes", 16000);
    std::string text;
    uint32_t seed = 7;
    for (int i = 0; i < 12000; ++i) { // varied Chinese text that deflate cannot shrink much
        // A linear congruential step from a fixed seed gives the same text on every run.
        seed = seed * 1103515245u + 12345u;
        text += static_cast<char>(0xB0 + (seed >> 8) % 24);
        text += static_cast<char>(0xA1 + (seed >> 16) % 94);
        // A line break after every 40 pairs.
        if (i % 40 == 39) text += "\r\n";
    }
    ASSERT_EQ(Open({Write("分卷.txt", text)}), 1);
    // menu=1 builds and uploads. HandleLink gives 1 whether or not the upload worked, as the
    // failure tests show.
    EXPECT_EQ(page.HandleLink("menu=1", ""), 1);
    const int volumes = page.m_volumeCount;
    ASSERT_GT(volumes, 1);
    EXPECT_EQ(Value("分卷"), std::to_string(volumes) + " 卷");
    const auto files = PhoneFiles();
    ASSERT_EQ(files.size(), static_cast<size_t>(volumes));
    // The expected volumes, built from the file name without .txt, the fixed time, the same units
    // and the same limit.
    const BookVolumes book = BuildBookVolumes("分卷", At(2024, 3, 9, 14, 25, 37), Units(text), 16000);
    size_t i = 0;
    // std::map orders by name, so the -NN suffix lines up with volume i + 1.
    for (const auto& [name, bytes] : files) { // in the order of their names
        char expected[32];
        // %02zu makes the first volume 240309142537-01.jar.
        std::snprintf(expected, sizeof expected, "240309142537-%02zu.jar", i + 1);
        EXPECT_EQ(name, expected);
        EXPECT_EQ(bytes, book.volumes[i].bytes) << name;
        EXPECT_LE(bytes.size(), 16000u);
        ++i;
    }
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST_F(BookUploadTest, TheArchiveArrivesByteForByte)
{
    StartPhone();
    const std::string text = BookText();
    ASSERT_EQ(Open({Write("上传.txt", text)}), 1);
    const std::string counted = Value("字数<br>");
    EXPECT_EQ(page.HandleLink("menu=1", ""), 1);
    const auto files = PhoneFiles();
    ASSERT_EQ(files.size(), 1u);
    ASSERT_EQ(files.begin()->first, "240309142537.jar");
    // The archive is built under the file's name without its .txt extension.
    EXPECT_EQ(files.begin()->second, BuildBytes(Units(text), "上传", At(2024, 3, 9, 14, 25, 37)));
    EXPECT_TRUE(t.host.boxes.empty());
    // the dialog's texts, and the figures stay as they were
    ASSERT_FALSE(t.host.progressWindows.empty());
    EXPECT_EQ(t.host.progressWindows.back()->caption, "上传电子书");
    EXPECT_EQ(t.host.progressWindows.back()->lines[0], "上传电子书...");
    EXPECT_EQ(Value("字数<br>"), counted);
    // The dialog pointer is cleared once the upload ends.
    EXPECT_EQ(page.m_uploadDlg.load(), nullptr);
    EXPECT_EQ(t.host.LastStatus(), ""); // the status line is cleared at the end
    // a second upload shows the same figures too
    EXPECT_EQ(page.HandleLink("menu=1", ""), 1);
    EXPECT_EQ(Value("字数<br>"), counted);
}

TEST_F(BookUploadTest, AFailedUploadSaysSo)
{
    StartPhone();
    // a folder with the archive's name: the phone refuses the file
    m_phone->WithState([](sim::PhoneState& s) { s.Files().MakeFolder("240309142537.jar"); });
    ASSERT_EQ(Open({Write("book.txt", BookText())}), 1);
    EXPECT_EQ(page.HandleLink("menu=1", ""), 1);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"上传电子书失败。"});
}

TEST_F(BookUploadTest, ACancelShowsNothing)
{
    sim::PhoneOptions slow;
    // At 20000 bytes a second the transfer lasts long enough to be cancelled from the progress
    // hook.
    slow.bytesPerSecond = 20000;
    StartPhone(slow);
    std::string text;
    std::mt19937 random(5);
    for (int i = 0; i < 100000; ++i) { // little to compress: many packets
        text += static_cast<char>(0xB0 + random() % 0x28);
        text += static_cast<char>(0xA1 + random() % 0x5E);
    }
    ASSERT_EQ(Open({Write("book.txt", text)}), 1);
    // The hook presses Cancel when the progress window opens. The phone then has no archive, and
    // no box appears.
    t.host.progressHook = [](TestProgressWindow& w) { w.PressCancel(); };
    EXPECT_EQ(page.HandleLink("menu=1", ""), 1);
    EXPECT_TRUE(t.host.boxes.empty());
    EXPECT_EQ(PhoneFiles().count("240309142537.jar"), 0u);
}

TEST_F(BookUploadTest, ABookTooLargeUploadsNothing)
{
    StartPhone();
    std::string text;
    std::mt19937 random(9);
    for (int i = 0; i < 3'000'000; ++i) {
        text += static_cast<char>(0xB0 + random() % 0x28);
        text += static_cast<char>(0xA1 + random() % 0x5E);
    }
    // The path is set directly, without Open, so the size is first checked when the upload starts.
    page.m_bookPath = Write("big.txt", text);
    EXPECT_EQ(page.HandleLink("menu=1", ""), 1);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings()[0].find("电子书太大"), std::string::npos);
    EXPECT_TRUE(PhoneFiles().empty());
}

TEST_F(BookUploadTest, SpeedAndRemainingTimeWhileUploading)
{
    t.host.fixedTick = 10000;
    CSimpleProgressDlg* none = nullptr;
    EXPECT_EQ(page.OnProgress(0, 100), 0); // no dialog: cancel
    page.m_uploadDlg = none;
    CSimpleProgressDlg dialog(session.Worker());
    dialog.m_task = [&](CSimpleProgressDlg& d) {
        page.m_uploadDlg = &d;
        EXPECT_EQ(page.OnProgress(0, 4000), 1);
        // Two seconds, 2000 ticks, after the start.
        t.host.fixedTick = 12000;
        EXPECT_EQ(page.OnProgress(1000, 4000), 1); // 500 bytes a second, 6 seconds left
        page.m_uploadDlg = nullptr;
        d.Finish();
    };
    dialog.DoModal();
    auto& lines = t.host.progressWindows.back()->lines;
    // 1000 bytes over the 2000 ticks from 10000 to 12000 make 500 a second. The remaining 3000
    // bytes at that rate take 6 seconds.
    EXPECT_EQ(lines[1], "传输速度:\t500 字节/秒");
    EXPECT_EQ(lines[2], std::string("估计剩余时间:\t6 秒 (1000 字节/") + FormatSize(4000) + ")");
    // The bar's range and position: 4000 bytes in all, 1000 of them done.
    EXPECT_EQ(t.host.progressWindows.back()->bars[0], std::make_pair(4000u, 1000u));
}

} // namespace
