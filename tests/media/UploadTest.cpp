// Uploads to the virtual phone: pictures (bitmaps as JPEG) land in its Pictures folder and tunes in
// Sounds, byte for byte; failures and a dismissed menu show the page's texts or nothing at all.
#include "MediaFixture.h"
#include "media/BitmapToJpeg.h"
#include "media/LogoPage.h"
#include "media/RingtonePage.h"

namespace {
std::string Photo()
{
    return MakeBitmap({24, 64, 48, false, {}, [](int x, int y) {
                           return static_cast<uint32_t>(x * 4) << 16 | static_cast<uint32_t>(y * 5) << 8 | 0x80;
                       }});
}
} // namespace

TEST_F(MediaTest, BitmapIsUploadedAsJpegAndGifAsItIs)
{
    StartPhone();
    const std::string folder = DataFolder("Pictures");
    WriteBytes(folder + "photo.BMP", Photo());
    WriteBytes(folder + "logo.gif", "GIF89a\x01\x00\x01\x00 the rest");
    CLogoPage page(session);
    t.host.menuAnswers = {1, 1}; // the upload (first item in the favourites view)
    EXPECT_EQ(page.OnImageContextMenu({"file://" + folder + "photo.BMP", ""}), 1);
    EXPECT_EQ(page.OnImageContextMenu({"file://" + folder + "logo.gif", ""}), 1);
    EXPECT_TRUE(t.host.boxes.empty()) << t.host.boxes[0].text;

    ASSERT_TRUE(ConvertBitmapToJpeg(folder + "photo.BMP", t.host.tempFolder + "/expected.jpg"));
    EXPECT_EQ(PhoneFile("Pictures/photo.jpg"), ReadBytes(t.host.tempFolder + "/expected.jpg"));
    EXPECT_FALSE(PhoneHas("Pictures/photo.BMP"));
    EXPECT_EQ(PhoneFile("Pictures/logo.gif"), ReadBytes(folder + "logo.gif"));
    // The progress went to the status line, which is empty again at the end.
    bool progress = false;
    for (const std::string& s : t.host.statusTexts) progress |= s.rfind("保存图片 ", 0) == 0;
    EXPECT_TRUE(progress);
    EXPECT_EQ(t.host.LastStatus(), "");
}

TEST_F(MediaTest, TuneIsUploadedUnchanged)
{
    StartPhone();
    const std::string tune = t.host.tempFolder + "/web/ring.mid";
    const std::string midi = MakeMidi(40, 48);
    WriteBytes(tune, midi);
    t.host.downloader = [&](const std::string& url, const std::string& path) {
        if (url != "http://127.0.0.1/t610/ring.mid") return false;
        WriteBytes(path, midi);
        return true;
    };
    CRingtonePage page(session);
    t.host.menuAnswers = {4, 4}; // upload: from the local folder view, from the web
    page.m_index = 1;
    page.PlayMidi("file://" + tune);
    EXPECT_EQ(PhoneFile("Sounds/ring.mid"), midi);
    std::filesystem::remove(t.host.tempFolder + "/phone/fs/Sounds/ring.mid");
    page.m_index = 0;
    page.PlayMidi("http://127.0.0.1/t610/ring.mid");
    EXPECT_EQ(PhoneFile("Sounds/ring.mid"), midi);
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST_F(MediaTest, UploadFailuresShowThePagesTexts)
{
    const std::string folder = DataFolder("Pictures");
    WriteBytes(folder + "deep.bmp", MakeBitmap({24, 4, 4, false, {}, [](int, int) { return 0u; }}).replace(28, 2, std::string("\x10\x00", 2)));
    WriteBytes(folder + "fine.gif", "GIF89a");

    const struct {
        const char* name;
        std::string url;
        std::vector<std::string> errorCommands;
        const char* warning;
    } cases[] = {
        {"a 16-bit bitmap is not convertible", "file://" + folder + "deep.bmp", {}, "转换图片失败。"},
        {"a missing file cannot be fetched", "file://" + folder + "gone.jpg", {}, "获取图片失败。"},
        {"the phone refuses OBEX", "file://" + folder + "fine.gif", {"*EOBEX"}, "保存图片失败。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::PhoneOptions options;
        options.errorCommands = c.errorCommands;
        StartPhone(options);
        t.host.boxes.clear();
        CLogoPage page(session);
        t.host.menuAnswers = {1};
        page.OnImageContextMenu({c.url, ""});
        EXPECT_EQ(Warnings(), std::vector<std::string>{c.warning});
        EXPECT_FALSE(PhoneHas("Pictures/deep.jpg"));
        EXPECT_FALSE(PhoneHas("Pictures/fine.gif"));
    }

    // A dismissed menu (the user cancelled) sends nothing and says nothing.
    StartPhone();
    t.host.boxes.clear();
    CRingtonePage tunes(session);
    t.host.menuAnswers = {0};
    tunes.PlayMidi("file://" + folder + "fine.gif");
    EXPECT_TRUE(t.host.boxes.empty());
    EXPECT_FALSE(PhoneHas("Pictures/fine.gif"));

    // No phone at all: the connection step tells the user, and nothing else follows.
    session.Link().Disconnect();
    t.host.WriteProfileInt("Settings", "Device", 3);
    t.host.WriteProfileString("Ports", "COM3", t.host.tempFolder + "/no-such-port");
    t.host.boxes.clear();
    CRingtonePage again(session);
    t.host.menuAnswers = {4}; // play, separator, save, upload
    again.m_index = 1;
    again.PlayMidi("file://" + folder + "fine.gif");
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_NE(t.host.boxes[0].text, "保存铃声失败。");
}
