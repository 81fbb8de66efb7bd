// The ringtone page: 16 tunes a page, only "*.mid" listed, and the tune menu for every MIDI link.
#include "MediaFixture.h"
#include "media/RingtonePage.h"

namespace {
class RingtonePageTest : public MediaTest {
protected:
    std::string Status()
    {
        Variant v;
        page.GetValue(kGroupStatusText, 0, v);
        return v.AsText();
    }
    // The recorded calls are cleared first, so only the "aR" rows of this render are counted;
    // asking for group 0 makes the page emit them.
    std::vector<RecordedScriptCall> Render()
    {
        t.host.scriptCalls.clear();
        Variant v;
        page.GetValue(0, 0, v);
        return Calls("aR");
    }
    // Names run t00, t01, ... so they sort in creation order; each tune is four notes of 48 ticks.
    void Tunes(const std::string& folder, int count, const char* ext = ".mid")
    {
        for (int i = 0; i < count; ++i) {
            char name[24];
            std::snprintf(name, sizeof name, "t%02d%s", i, ext);
            WriteBytes(folder + name, MakeMidi(4, 48));
        }
    }
    CRingtonePage page{session};
};
} // namespace

TEST_F(RingtonePageTest, PageLevelValues)
{
    Variant v;
    page.GetValue(kGroupBodyScript, 0, v);
    EXPECT_EQ(v.AsInt(), 349);
    page.GetValue(kGroupTitle, 0, v);
    EXPECT_EQ(v.AsText(), "铃声\n收藏夹\n本地\n网站");
    EXPECT_EQ(Status(), "无铃声");
    EXPECT_STREQ(page.GetKey(), "ringtone");
}

TEST_F(RingtonePageTest, SeventeenTunesGiveTwoPages)
{
    // With 16 tunes a page, 17 tunes give one full page and one page holding a single tune.
    Tunes(DataFolder("Ringtones"), 17);
    EXPECT_EQ(Render().size(), 16u);
    EXPECT_EQ(Status(), "共17个铃声，第1/2页");
    // "menu=2" moves to the next page and answers 1; once on the last page the same link answers 0
    // because nothing changes.
    EXPECT_EQ(page.HandleLink("menu=2", ""), 1);
    const std::vector<RecordedScriptCall> second = Render();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].args[0].number, 0);
    EXPECT_EQ(second[0].args[1].text, DataFolder("Ringtones") + "t16.mid");
    EXPECT_EQ(second[0].args[2].text, "t16.mid");
    EXPECT_EQ(Status(), "共17个铃声，第2/2页");
    EXPECT_EQ(page.HandleLink("menu=2", ""), 0);
    // "menu=1" goes back a page, which m_page shows as page 1.
    EXPECT_EQ(page.HandleLink("menu=1", ""), 1);
    EXPECT_EQ(page.m_page, 1);
}

TEST_F(RingtonePageTest, OnlyMidFilesAreListed)
{
    // The folder sits outside the data folder, so it is reached only through the local-folder
    // view.
    const std::string folder = t.host.tempFolder + "/tunes/";
    Tunes(folder, 3, ".midi");
    WriteBytes(folder + "ring.MID", MakeMidi(2, 48));
    WriteBytes(folder + "notes.txt", "x");
    // "index=1" switches to the local-folder view, which asks for a folder; the host answers with
    // the one queued here.
    t.host.folderAnswers.push_back(folder);
    ASSERT_EQ(page.HandleLink("index=1", ""), 1);
    const std::vector<RecordedScriptCall> rows = Render();
    ASSERT_EQ(rows.size(), 1u);
    // Only "ring.MID" is listed: ".midi" and ".txt" files are left out, while the extension's case
    // does not matter.
    EXPECT_EQ(rows[0].args[2].text, "ring.MID");
    EXPECT_EQ(page.m_count, 1);
}

TEST_F(RingtonePageTest, TuneMenuOffersWhatFitsTheTune)
{
    const struct {
        unsigned view;
        const char* url;
        std::vector<std::string> items;
    } cases[] = {
        // a ".midi" link still opens the menu; a web tune offers saving and uploading, never removal
        {0, "http://127.0.0.1/t610/ring%20one.midi?x=1",
         {"播放铃声", "", "保存铃声: ring one.midi 到铃声收藏夹", "上传铃声: ring one.midi 到手机"}},
        {0, "HTTPS://example.com/a.mid", {"播放铃声", "", "保存铃声: a.mid 到铃声收藏夹", "上传铃声: a.mid 到手机"}},
        // a local file in the favourites view offers removal, not saving
        {0, "file:///x/Ringtones/b.mid", {"播放铃声", "", "上传铃声: b.mid 到手机", "", "从收藏夹删除"}},
        // in the local-folder view a local file is no favourite
        {1, "file:///home/me/c.mid", {"播放铃声", "", "保存铃声: c.mid 到铃声收藏夹", "上传铃声: c.mid 到手机"}},
    };
    for (const auto& c : cases) {
        // View 0 is the favourites and view 1 the local folder; the same address gives a different
        // menu in each.
        page.m_index = c.view;
        // Answer 0 dismisses the menu, so each case only checks what was offered; empty items are
        // separators.
        t.host.menuAnswers.push_back(0);
        page.PlayMidi(c.url);
        ASSERT_FALSE(t.host.menus.empty());
        EXPECT_EQ(t.host.menus.back(), c.items) << c.url;
    }
    // A dismissed menu shows no box and calls no script.
    EXPECT_TRUE(t.host.boxes.empty());
    EXPECT_TRUE(t.host.scriptCalls.empty());
}

TEST_F(RingtonePageTest, PlayCallsTheNavigationBarWithTheDecodedAddress)
{
    // Answer 1 is the first item, "播放铃声".
    t.host.menuAnswers.push_back(1);
    page.PlayMidi("file:///home/me/my%20tune.mid");
    ASSERT_EQ(t.host.scriptCalls.size(), 1u);
    const RecordedScriptCall& call = t.host.scriptCalls[0];
    EXPECT_EQ(call.view, PageView::Navbar);
    // The navigation bar's "pS" receives the percent-decoded address and the bare file name.
    EXPECT_EQ(call.function, "pS");
    EXPECT_EQ(call.args[0].text, "file:///home/me/my tune.mid");
    EXPECT_EQ(call.args[1].text, "my tune.mid");
}

TEST_F(RingtonePageTest, SaveAndRemoveInTheFavourites)
{
    const std::string source = t.host.tempFolder + "/web/tune.mid";
    WriteBytes(source, MakeMidi(3, 48));
    page.m_index = 1;
    // In the local-folder view, item 3 is the save (play, separator, save, upload).
    t.host.menuAnswers.push_back(3); // save
    page.PlayMidi("file://" + source);
    EXPECT_EQ(ReadBytes(DataFolder("Ringtones") + "tune.mid"), ReadBytes(source));

    page.m_index = 0;
    // In the favourites view, item 5 is the removal (play, separator, upload, separator, remove).
    t.host.menuAnswers.push_back(5); // remove
    page.PlayMidi("file://" + DataFolder("Ringtones") + "tune.mid");
    EXPECT_FALSE(std::filesystem::exists(DataFolder("Ringtones") + "tune.mid"));
    // Removal deletes only the favourite copy and leaves the file it was saved from.
    EXPECT_TRUE(std::filesystem::exists(source));

    t.host.menuAnswers.push_back(3);
    page.m_index = 1;
    // Port 1 with no downloader set makes the fetch fail, which gives the single warning below.
    page.PlayMidi("http://127.0.0.1:1/none.mid"); // no downloader: the fetch fails
    EXPECT_EQ(Warnings(), std::vector<std::string>{"获取铃声失败。"});
}

// A tune saved from a web page never silently replaces a favourite of the same name: the file
// manager's question; No keeps the favourite, Yes replaces it. A failed download keeps it too.
TEST_F(RingtonePageTest, ASavedWebTuneAsksBeforeReplacingAFavourite)
{
    const std::string favourite = DataFolder("Ringtones") + "tune.mid";
    WriteBytes(favourite, "my own tune");
    t.host.downloader = [](const std::string& url, const std::string& path) {
        if (url != "http://127.0.0.1:8000/t610/tune.mid") return false;
        WriteBytes(path, "the web's tune");
        return true;
    };
    // View 2 here holds a web address whose saved name matches an existing favourite.
    page.m_index = 2;
    const std::string question = "文件已经存在，是否覆盖:\r\n" + favourite;
    t.host.menuAnswers.push_back(3); // save
    // IDNO answers the overwrite question, so the favourite keeps its own bytes.
    t.host.boxAnswers.push_back(IDNO);
    page.PlayMidi("http://127.0.0.1:8000/t610/tune.mid");
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].text, question);
    EXPECT_EQ(ReadBytes(favourite), "my own tune");

    t.host.menuAnswers.push_back(3);
    t.host.boxAnswers.push_back(IDYES);
    // Even with IDYES queued, a failed download leaves the favourite as it was and only warns.
    page.PlayMidi("http://127.0.0.1:8000/t610/none/tune.mid"); // the download fails
    EXPECT_EQ(ReadBytes(favourite), "my own tune");
    EXPECT_EQ(Warnings(), std::vector<std::string>{"获取铃声失败。"});

    t.host.menuAnswers.push_back(3);
    t.host.boxAnswers.push_back(IDYES);
    page.PlayMidi("http://127.0.0.1:8000/t610/tune.mid");
    EXPECT_EQ(ReadBytes(favourite), "the web's tune");
    EXPECT_EQ(t.host.boxes.back().text, question);
    // Only the favourite is left in the folder, so the download leaves no partial file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DataFolder("Ringtones")), {}), 1) << "no part file left";
}

TEST_F(RingtonePageTest, WebCatalogueFromTheProfile)
{
    t.host.WriteProfileString("Settings", "RingtoneCatalogue", "http://127.0.0.1:8000/t610/ringtone.asp");
    // "index=2" answers 0 and navigates to the catalogue address taken from the profile.
    EXPECT_EQ(page.HandleLink("index=2", ""), 0);
    EXPECT_EQ(t.host.navigations, std::vector<std::string>{"http://127.0.0.1:8000/t610/ringtone.asp"});
}
