// The small controls and rules: masked edit, skinned frame hit test, typed addresses, the engine
// check at start-up, the file dialog's filters and the progress window.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSettings>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <thread>

#include "DesktopFixture.h"
#include "desktop/DemoSession.h"
#include "desktop/FileDialogEx.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/MaskedEdit.h"
#include "desktop/ProgressWindowQt.h"
#include "desktop/QtHost.h"
#include "desktop/SkinFrame.h"
#include "desktop/TypedUrlList.h"

// Each case types a string into an edit of one mask kind and checks what remains. Any dropped
// character costs exactly one beep and sets the balloon, whose text ends with the kind's name.
TEST(MaskedEdit, KeepsWhatEachKindAccepts)
{
    struct Case {
        int kind;
        const char* typed;
        const char* kept;
        const char* name;
    };
    const Case cases[] = {
        {CMaskedEdit::Digits, "12a3", "123", "数字"},
        {CMaskedEdit::Alphanumeric, "ab-12 ", "ab12", "数字和字母"},
        {CMaskedEdit::Letters, "ab1c", "abc", "字母"},
        {CMaskedEdit::Printable, "a b~", "a b~", "数字、字母或者符号"},
        {CMaskedEdit::Printable, "张三", "", "数字、字母或者符号"},
        {CMaskedEdit::PhoneNumber, "+86#*12", "+86#*12", "电话号码"},
        {CMaskedEdit::PhoneNumber, "a", "", "电话号码"},
        {CMaskedEdit::PhoneNumber, "13张9", "139", "电话号码"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CMaskedEdit edit;
        edit.SetMaskKind(c.kind);
        // The count is read before typing, so only the beeps of this setText are compared; a text
        // kept whole must add none.
        const int beeps = edit.beeps;
        edit.setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.kept));
        // The UTF-8 literals are compared as bytes: "13张9" kept as "139" counts as changed and
        // expects a beep, while "a b~" kept whole expects none.
        const bool changed = std::string(c.typed) != c.kept;
        EXPECT_EQ(edit.beeps - beeps, changed ? 1 : 0);
        if (changed) {
            EXPECT_EQ(edit.lastBalloonTitle, QStringLiteral("输入无效:"));
            EXPECT_EQ(edit.lastBalloonText, QStringLiteral("请输入有效的") + QString::fromUtf8(c.name));
        }
    }
}

TEST(MaskedEdit, FilterDropsWholeDoubleByteCharacters)
{
    // "a张b" in GBK: the two bytes of 张 go together, a stray high byte alone goes too.
    EXPECT_EQ(CMaskedEdit::Filter("a\xD5\xC5" "b", CMaskedEdit::Printable), "ab");
    // A lead byte with no second byte at the end is dropped as well, leaving only the digit.
    EXPECT_EQ(CMaskedEdit::Filter("1\x81", CMaskedEdit::Digits), "1");
}

// The cases pin each area's edges. Unmaximised, the icon covers 4..20 and x 21 is caption, and the
// caption ends between y 23 and 24. Maximised, (5,5) is caption while (10,10) is still the icon,
// and the caption reaches y 26.
TEST(SkinFrame, HitTestFollowsTheCaptionAndIconRules)
{
    struct Case {
        int x, y;
        bool maximised;
        CSkinFrame::HitArea area;
    };
    const Case cases[] = {
        {10, 10, false, CSkinFrame::HitArea::SystemMenu},
        {4, 4, false, CSkinFrame::HitArea::SystemMenu},
        {20, 20, false, CSkinFrame::HitArea::SystemMenu},
        {21, 10, false, CSkinFrame::HitArea::Caption},
        {300, 10, false, CSkinFrame::HitArea::Caption},
        {300, 23, false, CSkinFrame::HitArea::Caption},
        {300, 24, false, CSkinFrame::HitArea::Client},
        {2, 200, false, CSkinFrame::HitArea::Client},
        {5, 5, true, CSkinFrame::HitArea::Caption},
        {10, 10, true, CSkinFrame::HitArea::SystemMenu},
        {300, 26, true, CSkinFrame::HitArea::Caption},
        {300, 27, true, CSkinFrame::HitArea::Client},
    };
    for (const Case& c : cases) {
        // The trace names the point and the state, so a failing case shows which one failed.
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.maximised ? " maximised" : ""));
        EXPECT_EQ(CSkinFrame::HitTest(QPoint(c.x, c.y), c.maximised), c.area);
    }
}

TEST(TypedUrlList, NormalisesAndKeepsTwentyFive)
{
    EXPECT_EQ(CTypedUrlList::Normalise("  example.com "), "http://example.com");
    // An address that already has a scheme keeps its case, and text of spaces alone gives an empty
    // result.
    EXPECT_EQ(CTypedUrlList::Normalise("HTTP://Example.com"), "HTTP://Example.com");
    EXPECT_EQ(CTypedUrlList::Normalise("   "), "");
    CTypedUrlList list;
    // 26 additions into a list of 25, newest first: s0, the oldest, falls off, and s1 ends up
    // last.
    for (int i = 0; i < 26; ++i) list.Add("http://s" + std::to_string(i));
    EXPECT_EQ(list.Entries()[0], "http://s25");
    EXPECT_EQ(list.Entries()[24], "http://s1");
    // Re-adding an entry that differs only in case moves it to the front under its new spelling
    // and drops the old one. The list stays at 25, so s1 is still last.
    list.Add("HTTP://S10");
    EXPECT_EQ(list.Entries()[0], "HTTP://S10");
    EXPECT_EQ(list.Entries()[24], "http://s1");
    int count10 = 0;
    for (const auto& e : list.Entries()) count10 += (e == "http://s10" || e == "HTTP://S10");
    EXPECT_EQ(count10, 1);
}

// A version led by 4 fails and versions led by 5 or 6 pass; empty text fails, and the version of
// the engine in use must pass.
TEST(StartUp, EngineVersionMustBeAboveFour)
{
    EXPECT_FALSE(CCalyxaApp::EngineVersionPasses("4.72.3110.8"));
    EXPECT_FALSE(CCalyxaApp::EngineVersionPasses(""));
    EXPECT_TRUE(CCalyxaApp::EngineVersionPasses("5.00.2614.3500"));
    EXPECT_TRUE(CCalyxaApp::EngineVersionPasses("6.0.2800.1106"));
    EXPECT_TRUE(CCalyxaApp::EngineVersionPasses(CCalyxaApp::EngineVersion()));
}

// The description's bracketed pattern is replaced by the semicolon list written with spaces: "文本文件
// (*.txt)" with "*.txt;*.htm" becomes "文本文件 (*.txt *.htm)". A description with no space before its
// bracket gains one.
TEST(FileDialogEx, FiltersBecomeQtFilters)
{
    EXPECT_EQ(CFileDialogEx::QtFilter({ToGbk(QStringLiteral("文本文件 (*.txt)")), "*.txt;*.htm"}),
              QStringLiteral("文本文件 (*.txt *.htm)"));
    EXPECT_EQ(CFileDialogEx::QtFilter({ToGbk(QStringLiteral("所有文件(*.*)")), "*.*"}), QStringLiteral("所有文件 (*.*)"));
    // The save dialog takes "csv" as its default suffix, asks before overwriting and accepts a
    // file that does not exist yet. The open dialog below accepts existing files only.
    CFileDialogEx save(false, QStringLiteral("保存"), {}, true, QStringLiteral("a.csv"), QStringLiteral("*.csv"), nullptr);
    EXPECT_EQ(save.Dialog().defaultSuffix(), QStringLiteral("csv"));
    EXPECT_FALSE(save.Dialog().testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(save.Dialog().fileMode(), QFileDialog::AnyFile);
    CFileDialogEx open(true, QStringLiteral("打开"), {}, true, QString(), QString(), nullptr);
    EXPECT_EQ(open.Dialog().fileMode(), QFileDialog::ExistingFiles);
}

TEST_F(DesktopTest, ProgressWindowShowsLinesBarsAndCancels)
{
    CProgressWindowQt window(false, &Frame());
    bool cancelled = false, opened = false;
    bool stop = false;
    // Posted with a zero delay, so it runs only once RunModal's loop is turning.
    QTimer::singleShot(0, [&] {
        // The worker's calls arrive from another thread.
        std::thread worker([&] {
            window.SetCaption(ToGbk(QStringLiteral("正在复制")));
            window.SetLine(0, ToGbk(QStringLiteral("复制到手机")), false);
            // Too long for the label: the check below expects an ellipsis in the text with the
            // file name kept at the end.
            window.SetLine(1, "/a/very/long/path/that/does/not/fit/into/the/line/of/the/progress/window/picture.jpg", true);
            // 1000 of 4000 is a quarter, which the bar shows as 250.
            window.SetBar(0, 4000, 1000);
            window.ShowBar(1, false);
        });
        // join holds the GUI thread until the worker ends, so the setters must return without
        // waiting for that thread. Their effects are checked 300 ms after the window opens.
        worker.join();
    });
    // RunModal takes an opening callback, a cancel callback and a third callback that here reports
    // the stop flag the cancel callback sets.
    window.RunModal(
        [&] {
            opened = true;
            QTimer::singleShot(300, [&] {
                EXPECT_EQ(window.windowTitle(), QStringLiteral("正在复制"));
                EXPECT_EQ(window.Line(0)->text(), QStringLiteral("复制到手机"));
                EXPECT_TRUE(window.Line(1)->text().contains(QStringLiteral("…")));
                EXPECT_TRUE(window.Line(1)->text().endsWith(QStringLiteral("picture.jpg")));
                EXPECT_EQ(window.Bar(0)->value(), 250);
                EXPECT_TRUE(window.Bar(1)->isHidden());
                SaveScreenshot(&window, QStringLiteral("progress-window"));
                window.CancelButton()->click();
                window.Close(); // the task has seen the stop flag and finishes
            });
        },
        [&] {
            cancelled = true;
            stop = true;
            // The disabled cancel button is what the last check sees after RunModal returns.
            window.EnableCancel(false);
        },
        [&] { return stop; });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(window.CancelButton()->isEnabled());
}

TEST(DemoSession, StartsTheVirtualPhoneSelectsItAndStopsIt)
{
    QString link, profileFile;
    {
        // The session lives only inside this block, so its destructor has run before the final
        // check.
        CDemoSession demo;
        ASSERT_TRUE(demo.IsValid());
        QString error;
        ASSERT_TRUE(demo.StartPhone(error)) << error.toStdString();
        link = demo.LinkPath();
        profileFile = demo.ProfileFile();
        // The link names the phone's pseudo-terminal, and the profile selects it as COM3.
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_TRUE(QFileInfo(link).symLinkTarget().startsWith(QStringLiteral("/dev/pts/")));
        QSettings profile(profileFile, QSettings::IniFormat);
        EXPECT_EQ(profile.value(QStringLiteral("Ports/COM3")).toString(), link);
        EXPECT_EQ(profile.value(QStringLiteral("Settings/Device")).toInt(), 3);
    }
    // Gone with the session: the phone and the temporary folder.
    EXPECT_FALSE(QFileInfo::exists(profileFile));
}

TEST_F(DesktopTest, HostKeepsProfileTextsReadsHtmlTextAndFolders)
{
    QtHost& host = App().Host();
    const std::string name = ToGbk(QStringLiteral("张三"));
    // The name is stored as GBK bytes and must read back byte for byte; a missing key gives back
    // the default passed in.
    host.WriteProfileString("Recipients", "num1", name);
    EXPECT_EQ(host.GetProfileString("Recipients", "num1", ""), name);
    EXPECT_EQ(host.GetProfileString("Recipients", "num2", "x"), "x");
    host.WriteProfileInt("Settings", "Device", 5);
    EXPECT_EQ(host.GetProfileInt("Settings", "Device", -1), 5);
    EXPECT_EQ(host.GetProfileInt("Settings", "Missing", -1), -1);

    ASSERT_TRUE(host.DocumentsFolder().has_value());
    EXPECT_TRUE(QFileInfo(FromGbk(*host.DocumentsFolder())).isDir());
    EXPECT_FALSE(host.TempFolder().empty());
    // The temporary folder has no trailing slash, so the path below is joined through QDir.
    EXPECT_EQ(host.TempFolder().back() == '/', false);

    // The text of an HTML file, without its markup and without running its scripts.
    const QString path = QDir(FromGbk(host.TempFolder())).filePath(QStringLiteral("calyxa-loader-test.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<html><body><p>第一段</p><script>document.write('脚本')</script><p>second</p></body></html>").toUtf8());
    file.close();
    std::string text;
    // The path goes in as GBK and the text comes back as GBK. The paragraphs' text stays, while
    // what the script would have written is absent.
    ASSERT_TRUE(host.LoadHtmlText(ToGbk(path), text));
    const QString plain = FromGbk(text);
    EXPECT_TRUE(plain.contains(QStringLiteral("第一段")));
    EXPECT_TRUE(plain.contains(QStringLiteral("second")));
    EXPECT_FALSE(plain.contains(QStringLiteral("脚本")));
    QFile::remove(path);

    // A dialog model of a kind the host does not know is refused with false instead of being
    // shown.
    struct UnknownModel : DialogModel {
        const char* Kind() const override { return "nothing"; }
    } model;
    EXPECT_FALSE(host.RunDialog(model));
}
