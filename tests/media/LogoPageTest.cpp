// The picture page: views, grid rendering, paging, the picture menu and the screen capture's file.
#include "MediaFixture.h"
#include "media/CaptureGeometry.h"
#include "media/LogoPage.h"
#include "media/MediaGrid.h"

namespace {
class LogoPageTest : public MediaTest {
protected:
    // Reads the value of a group at index 0 as text.
    std::string Text(int group)
    {
        Variant v;
        page.GetValue(group, 0, v);
        return v.AsText();
    }
    // Renders the current page; answers the names shown, in order.
    std::vector<std::string> Render()
    {
        // Recorded calls are cleared first, so only this render's aP calls are returned; args[2]
        // holds the name shown.
        t.host.scriptCalls.clear();
        Variant v;
        page.GetValue(0, 0, v);
        std::vector<std::string> names;
        for (const RecordedScriptCall& c : Calls("aP")) names.push_back(c.args[2].text);
        return names;
    }
    // Writes p00.jpg, p01.jpg and so on; folder must end with a separator because the name is
    // appended directly.
    void Pictures(const std::string& folder, int count)
    {
        for (int i = 0; i < count; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "p%02d.jpg", i);
            WriteBytes(folder + name, "jpeg");
        }
    }
    CLogoPage page{session};
};
} // namespace

TEST_F(LogoPageTest, PageLevelValues)
{
    Variant v;
    page.GetValue(kGroupBodyScript, 0, v);
    EXPECT_EQ(v.AsInt(), 348);
    EXPECT_EQ(Text(kGroupTitle), "图片\n收藏夹\n本地\n网站\n屏幕抓拍");
    EXPECT_EQ(Text(kGroupCommands), "首页\n上页\n下页\n末页");
    EXPECT_EQ(Text(kGroupStatusText), "无图片");
    EXPECT_STREQ(page.GetKey(), "logo");
}

TEST_F(LogoPageTest, BitmapsFirstThenGifsThenJpegs)
{
    const std::string folder = DataFolder("Pictures");
    for (const char* name : {"a.jpg", "b.bmp", "c.gif", "d.png", "e.JPG"}) WriteBytes(folder + name, "x");
    // d.png is left out, the upper-case JPG is accepted, and bitmaps come before GIFs before
    // JPEGs.
    EXPECT_EQ(Render(), (std::vector<std::string>{"b.bmp", "c.gif", "a.jpg", "e.JPG"}));
    const std::vector<RecordedScriptCall> calls = Calls("aP");
    ASSERT_EQ(calls.size(), 4u);
    // args[0] is the position on the page, args[1] the full path, args[3] the size text, and
    // args[4] is expected to equal the column count of an 800 by 600 client.
    EXPECT_EQ(calls[0].args[0].number, 0);
    EXPECT_EQ(calls[0].args[1].text, folder + "b.bmp");
    EXPECT_EQ(calls[0].args[3].text, "1 字节");
    EXPECT_EQ(calls[3].args[0].number, 3);
    EXPECT_EQ(calls[3].args[4].number, GridFromClient(800, 600).columns);
}

TEST_F(LogoPageTest, ThirteenPicturesAtTwelveAPageGiveTwoPages)
{
    t.host.clientWidth = 600;
    t.host.clientHeight = 500; // 3 rows of 4
    Pictures(DataFolder("Pictures"), 13);
    EXPECT_EQ(Render().size(), 12u);
    EXPECT_EQ(Text(kGroupStatusText), "共13张图片，第1/2页");
    // menu=3 jumps to the last page and returns 1; menu=2 on the last page stays there and returns
    // 0.
    EXPECT_EQ(page.HandleLink("menu=3", ""), 1);
    EXPECT_EQ(page.m_page, 2);
    EXPECT_EQ(page.HandleLink("menu=2", ""), 0);
    EXPECT_EQ(page.m_page, 2);
    const std::vector<std::string> second = Render();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0], "p12.jpg");
    // Positions restart at 0 on every page.
    EXPECT_EQ(Calls("aP")[0].args[0].number, 0);
    EXPECT_EQ(Text(kGroupStatusText), "共13张图片，第2/2页");
    EXPECT_EQ(page.HandleLink("menu=0", ""), 1);
    EXPECT_EQ(page.m_page, 1);
}

TEST_F(LogoPageTest, ResizeGoesBackToPageOneAndRecomputesTheGrid)
{
    Pictures(DataFolder("Pictures"), 30);
    t.host.clientWidth = 600;
    t.host.clientHeight = 500;
    Render();
    page.HandleLink("menu=2", "");
    // A resize returns 1 and moves back from page 2 to page 1.
    EXPECT_EQ(page.OnViewResize(), 1);
    EXPECT_EQ(page.m_page, 1);
    t.host.clientWidth = 1000;
    t.host.clientHeight = 800;
    // The expression is 30: a 5 by 7 grid holds 35, so all 30 pictures fit on one page.
    EXPECT_EQ(Render().size(), 35u > 30u ? 30u : 35u); // 5 rows of 7: all 30 on one page
    EXPECT_EQ(page.Grid().rows, 5);
    EXPECT_EQ(page.Grid().columns, 7);
    t.host.mainViewUrl = "http://example.com/";
    // With a web address in the main view the resize returns 0.
    EXPECT_EQ(page.OnViewResize(), 0);
    EXPECT_TRUE(Render().empty()); // a web page in the main view: nothing rendered
}

TEST_F(LogoPageTest, ChosenFolderAndCancelledChoice)
{
    const std::string folder = t.host.tempFolder + "/chosen";
    Pictures(folder + "/", 2);
    // The queued answer is what the folder dialog returns; the page keeps it with a trailing
    // separator.
    t.host.folderAnswers.push_back(folder);
    EXPECT_EQ(page.HandleLink("index=1", ""), 1);
    EXPECT_EQ(page.m_index, 1u);
    EXPECT_EQ(page.m_folder, folder + "/");
    EXPECT_EQ(Render().size(), 2u);
    // Cancelled: the folder is emptied, the view stays, nothing is shown.
    EXPECT_EQ(page.HandleLink("index=1", ""), 0);
    EXPECT_EQ(page.m_index, 1u);
    EXPECT_EQ(page.m_folder, "");
    EXPECT_TRUE(Render().empty());
    EXPECT_EQ(Text(kGroupStatusText), "无图片");
    // An index past the last view returns 0, while a link the page does not handle returns 1.
    EXPECT_EQ(page.HandleLink("index=7", ""), 0);
    EXPECT_EQ(page.HandleLink("other", ""), 1);
}

TEST_F(LogoPageTest, FolderChoiceStartsWhereThePagesLastChoiceEnded)
{
    const std::string folder = t.host.tempFolder + "/chosen";
    Pictures(folder + "/", 1);
    t.host.folderAnswers.push_back(folder);
    EXPECT_EQ(page.HandleLink("index=1", ""), 1);
    // The chosen folder is remembered in the profile under Folders/logo, without the trailing
    // separator.
    EXPECT_EQ(t.host.GetProfileString("Folders", "logo", ""), folder);
    EXPECT_EQ(page.HandleLink("index=1", ""), 0); // cancelled from the folder shown
    t.host.folderAnswers.push_back(folder);
    EXPECT_EQ(page.HandleLink("index=1", ""), 1); // nothing shown: the remembered folder
    // The dialog starts with no folder, then at the folder shown (with its separator), then, with
    // nothing shown, at the remembered folder.
    EXPECT_EQ(t.host.dialogFolders, (std::vector<std::string>{"", folder + "/", folder}));
    EXPECT_EQ(t.host.GetProfileString("Folders", "ringtone", ""), ""); // each purpose its own
}

TEST_F(LogoPageTest, WebCatalogueFromTheProfile)
{
    // Both calls return 0 and navigate: first to the built-in catalogue address, then to the one
    // set in the profile.
    EXPECT_EQ(page.HandleLink("index=2", ""), 0);
    t.host.WriteProfileString("Settings", "PictureCatalogue", "http://127.0.0.1:8000/t610/logo.asp");
    EXPECT_EQ(page.HandleLink("index=2", ""), 0);
    EXPECT_EQ(t.host.navigations,
              (std::vector<std::string>{"http://www.orvelle.com/t610/logo.asp", "http://127.0.0.1:8000/t610/logo.asp"}));
}

TEST_F(LogoPageTest, PictureMenuOffersWhatFitsThePicture)
{
    const std::string favourites = DataFolder("Pictures");
    const struct {
        unsigned view;
        std::string folder; // the chosen folder, the captured file
        std::string shown;  // the main view's address
        std::string src;
        std::vector<std::string> items;
    } cases[] = {
        {2, "", "http://example.com/cat.asp", "http://example.com/pics/sun%20set.gif?size=1",
         {"保存图片: sun set.gif 到图片收藏夹", "上传图片: sun set.gif 到手机"}},
        {0, "", "res:///300", "file://" + favourites + "a.jpg", {"上传图片: a.jpg 到手机", "", "从收藏夹删除"}},
        {3, favourites + "261213.bmp", "res:///300", "file://" + favourites + "261213.bmp",
         {"上传图片: 261213.bmp 到手机", "", "从收藏夹删除"}},
        {1, "/home/me/", "res:///300", "file:///home/me/b.bmp", {"保存图片: b.bmp 到图片收藏夹", "上传图片: b.bmp 到手机"}},
    };
    for (const auto& c : cases) {
        page.m_index = c.view;
        page.m_folder = c.folder;
        t.host.mainViewUrl = c.shown;
        // Answer 0 dismisses the menu, so each case only checks the items offered; an empty item
        // is the separator.
        t.host.menuAnswers.push_back(0); // dismissed: nothing happens
        EXPECT_EQ(page.OnImageContextMenu({c.src, ""}), 1) << c.src;
        ASSERT_FALSE(t.host.menus.empty());
        EXPECT_EQ(t.host.menus.back(), c.items) << c.src;
    }
    // No message box was shown for any of the cases.
    EXPECT_TRUE(t.host.boxes.empty());
}

// A web page that covers itself with local pictures gets no local-file action (upload of a local
// file, removal of a favourite of the same name); on our own page only the pictures the page shows
// have a menu.
TEST_F(LogoPageTest, AWebPagesLocalPicturesGetNoMenu)
{
    const std::string favourites = DataFolder("Pictures");
    WriteBytes(favourites + "a.jpg", "favourite");
    const struct {
        unsigned view;
        std::string shown, src;
    } cases[] = {
        {0, "http://127.0.0.1:8000/cat.html", "file://" + favourites + "a.jpg"},
        {2, "http://127.0.0.1:8000/cat.html", "file:///etc/passwd"},
        {2, "https://127.0.0.1:8000/cat.html", "data:image/gif;base64,R0lGODlh"},
        {2, "http://127.0.0.1:8000/cat.html", "/etc/hostname"},
        {0, "res:///300", "file:///etc/passwd"},
        {0, "res:///300", "file://" + favourites + "../a.jpg"},
        {0, "res:///300", "http://127.0.0.1:8000/a.jpg"},
        {1, "res:///300", "file://" + favourites + "a.jpg"}, // the chosen folder is empty: none shown
    };
    for (const auto& c : cases) {
        page.m_index = c.view;
        page.m_folder.clear();
        t.host.mainViewUrl = c.shown;
        // The menu count before the call; a refused picture must return 0 and add no menu.
        const size_t menus = t.host.menus.size();
        EXPECT_EQ(page.OnImageContextMenu({c.src, ""}), 0) << c.src;
        EXPECT_EQ(t.host.menus.size(), menus) << c.src;
    }
    // The favourite of the same name is left untouched by every case.
    EXPECT_EQ(ReadBytes(favourites + "a.jpg"), "favourite");
}

TEST_F(LogoPageTest, OwnPicturesKeepTheViewsMenu)
{
    // Addresses with the res scheme, in any case, return 0 so the view's own menu is shown.
    EXPECT_EQ(page.OnImageContextMenu({"res:///usr/bin/calyxa/383", ""}), 0);
    EXPECT_EQ(page.OnImageContextMenu({"RES://x/384", ""}), 0);
}

TEST_F(LogoPageTest, SaveIntoTheFavouritesAndRemove)
{
    // The downloader stub succeeds only for this one address and then writes the file itself.
    t.host.downloader = [](const std::string& url, const std::string& path) {
        if (url != "http://example.com/logo.gif") return false;
        WriteBytes(path, "GIF89a");
        return true;
    };
    page.m_index = 2;
    t.host.mainViewUrl = "http://example.com/cat.asp"; // the catalogue
    // Answer 1 picks the first item, the save.
    t.host.menuAnswers.push_back(1); // save
    page.OnImageContextMenu({"http://example.com/logo.gif", ""});
    EXPECT_EQ(ReadBytes(DataFolder("Pictures") + "logo.gif"), "GIF89a");
    EXPECT_TRUE(Warnings().empty());

    t.host.menuAnswers.push_back(1);
    page.OnImageContextMenu({"http://example.com/missing.gif", ""});
    // A failed download gives one warning and leaves no file behind.
    EXPECT_EQ(Warnings(), std::vector<std::string>{"获取图片失败。"});
    EXPECT_FALSE(std::filesystem::exists(DataFolder("Pictures") + "missing.gif"));

    page.m_index = 0;
    t.host.mainViewUrl = "res:///300";
    t.host.menuAnswers.push_back(3); // the removal, after the upload and the separator
    page.OnImageContextMenu({"file://" + DataFolder("Pictures") + "logo.gif", ""});
    EXPECT_FALSE(std::filesystem::exists(DataFolder("Pictures") + "logo.gif"));
    ASSERT_FALSE(t.host.navigations.empty());
    // After the removal the page navigates back to the /300 view.
    EXPECT_NE(t.host.navigations.back().find("/300"), std::string::npos);
}

TEST_F(LogoPageTest, CaptureWritesTheBitmapAndTheViewShowsIt)
{
    // The fields are year, month, day of week, day, hour, minute, second and milliseconds, so the
    // file name is 26 12 13 02 15 09: two-digit year, month, day, hour, minute, second.
    t.host.fixedLocalTime = SystemTime{2026, 12, 0, 13, 2, 15, 9, 0};
    std::vector<uint8_t> pixels(kCaptureSide * kCaptureSide * 3, 0x40);
    t.host.capturePixels = pixels;
    // The link returns 0 after a question box; the capture's file becomes m_folder and view 3 is
    // selected.
    EXPECT_EQ(page.HandleLink("index=3", ""), 0);
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].icon, BoxIcon::Question);
    EXPECT_EQ(page.m_index, 3u);
    EXPECT_EQ(page.m_folder, DataFolder("Pictures") + "261213021509.bmp");
    // The written bitmap must have exactly kCaptureFileSize bytes for the kCaptureSide square.
    EXPECT_EQ(std::filesystem::file_size(page.m_folder), kCaptureFileSize);
    EXPECT_EQ(t.host.refreshCount, 1);
    EXPECT_EQ(Render(), std::vector<std::string>{"261213021509.bmp"});
    // The capture view lays its single picture out in one column.
    EXPECT_EQ(Calls("aP")[0].args[4].number, 1);
    EXPECT_EQ(Text(kGroupStatusText), "共1张图片，第1/1页");

    // Cancelled (right click, Escape): no file, nothing shown.
    t.host.capturePixels.reset();
    // One second later, so a file left by this attempt would have a different name from the first.
    t.host.fixedLocalTime = SystemTime{2026, 12, 0, 13, 2, 16, 0, 0};
    page.HandleLink("index=3", "");
    EXPECT_EQ(page.m_folder, "");
    EXPECT_FALSE(std::filesystem::exists(DataFolder("Pictures") + "261213021600.bmp"));
    EXPECT_TRUE(Render().empty());

    // Answered No: nothing starts.
    t.host.boxAnswers.push_back(IDNO);
    page.m_index = 0;
    page.HandleLink("index=3", "");
    // Two captures were started by the earlier links; the No answer starts none and leaves the
    // view at 0.
    EXPECT_EQ(t.host.capturesStarted, 2);
    EXPECT_EQ(page.m_index, 0u);
}
