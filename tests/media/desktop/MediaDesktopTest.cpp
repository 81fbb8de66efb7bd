// The picture and ringtone pages in the running application against the virtual phone: real
// thumbnails and names, paging, the picture menu on a catalogue served from 127.0.0.1, a screen
// capture, a tune played; the capture window and the tune player on their own. Screenshots of each.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

#include "DesktopTestMain.h"
#include "DesktopWait.h"
#include "MediaSamples.h"
#include "PageScript.h"
#include "PhoneDesktopTest.h"
#include "Screenshot.h"
#include "desktop/CalyxaView.h"
#include "desktop/CaptureWnd.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/MidiPlayer.h"
#include "desktop/NavbarView.h"
#include "desktop/QtHost.h"
#include "media/CaptureGeometry.h"
#include "media/LogoPage.h"
#include "media/MediaGrid.h"
#include "media/RingtonePage.h"
#include "shell/CalyxaDoc.h"

namespace {
// Chooses the item of the next pop-up menu whose text begins with prefix (empty: dismisses it), as
// the keyboard would, so that the menu answers that item.
void AnswerMenu(const QString& prefix, QStringList* shown = nullptr)
{
    // The menu opens only in the call made after this returns, so the choice is deferred; the
    // timer fires while that call still shows the menu, as the tests check its result straight
    // after the call.
    QTimer::singleShot(200, [prefix, shown] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // An assertion here ends only this lambda; the test itself fails through the recorded
        // failure.
        ASSERT_NE(menu, nullptr);
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            // Every non-separator item is collected, even when the menu is then dismissed.
            if (shown && !action->isSeparator()) shown->append(action->text());
            // The first item whose text starts with the prefix wins; an empty prefix matches
            // nothing.
            if (!chosen && !prefix.isEmpty() && action->text().startsWith(prefix)) chosen = action;
        }
        // Closing without a choice is what the page sees as a dismissed menu.
        if (!chosen) {
            menu->close();
            return;
        }
        menu->setActiveAction(chosen);
        QTest::keyClick(menu, Qt::Key_Return);
    });
}

// A 24-bit colour that tells where on the screen a pixel was: 16-pixel blocks.
QRgb PatternAt(int x, int y) { return qRgb((x / 16 * 23) & 0xFF, (y / 16 * 37) & 0xFF, ((x / 16 + y / 16) * 11) & 0xFF); }

// A frameless, always-on-top widget painted with PatternAt, so any pixel grabbed from the screen
// can be checked against its position.
class PatternWidget : public QWidget {
public:
    PatternWidget() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {}
    void paintEvent(QPaintEvent*) override
    {
        QImage image(size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, PatternAt(x, y));
        QPainter(this).drawImage(0, 0, image);
    }
};

class MediaDesktop : public PhoneDesktopTest {
protected:
    void SetUp() override
    {
        PhoneDesktopTest::SetUp();
        // The data folder path ends in "/", so picture and tune paths are appended to it directly.
        data = documents + "/Calyxa for T610/";
    }
    void TearDown() override
    {
        // The player is a single shared instance, so a tune still playing is stopped before the
        // next test.
        CMidiPlayer::Instance().Stop();
        PhoneDesktopTest::TearDown();
    }

    void WritePicture(const QString& path, const QColor& colour, int index)
    {
        // A 96 by 72 picture in one colour with its index in white, so screenshots tell the
        // pictures apart; 96 is the natural width the thumbnail check waits for.
        QImage image(96, 72, QImage::Format_RGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.setPen(Qt::white);
        painter.setFont(QFont(QStringLiteral("sans"), 20, QFont::Bold));
        painter.drawText(image.rect(), Qt::AlignCenter, QString::number(index));
        painter.end();
        QDir().mkpath(QFileInfo(path).path());
        // QImage picks the format from the suffix, so ".bmp" paths become real bitmaps and ".jpg"
        // paths real JPEGs.
        ASSERT_TRUE(image.save(path));
    }

    QString data;
};
} // namespace

TEST_F(MediaDesktop, PicturePageShowsThumbnailsPagesAndUploads)
{
    const QColor colours[] = {Qt::darkRed, Qt::darkGreen, Qt::darkBlue, Qt::darkCyan, Qt::darkMagenta, Qt::darkYellow};
    // Indices 00, 03, 06, ... (i % 3 == 0) are bitmaps and the rest JPEGs; colours repeat every
    // six pictures.
    for (int i = 0; i < 20; ++i)
        WritePicture(data + QStringLiteral("Pictures/图片%1.%2").arg(i, 2, 10, QLatin1Char('0')).arg(i % 3 ? "jpg" : "bmp"),
                     colours[i % 6], i);
    OpenPage("logo", QStringLiteral("图片"));
    // The grid is the one the page laid out for the actual view size, so the counts below follow
    // the window.
    const GridSize& grid = static_cast<CLogoPage&>(*app->Doc().Module(kModuleLogo)).Grid();
    const int perPage = grid.rows * grid.columns;
    ASSERT_GT(perPage, 1);
    // At least two cells and fewer than 20 a page, so there are at least two pages and the last
    // page differs from the first.
    ASSERT_LT(perPage, 20) << "the view is larger than the test assumes";
    EXPECT_EQ(InView("d.querySelectorAll('td.pic').length").toInt(), perPage);
    // Waits until every image has loaded and the first thumbnail has the written width of 96, not
    // a placeholder.
    ASSERT_TRUE(WaitUntil([this] {
        return InView("Array.prototype.every.call(d.images,function(i){return i.complete;}) && "
                      "d.querySelector('td.pic img').naturalWidth").toInt() == 96;
    }));
    // Names sort in index order, so the first cell shows 图片00.bmp.
    EXPECT_EQ(InView("d.querySelector('td.pic div.name').textContent").toString(), QStringLiteral("图片00.bmp"));
    // Rounds up: with 12 cells a page, 20 pictures give 2 pages, and 8 of them are on the last.
    const int pages = (20 + perPage - 1) / perPage;
    EXPECT_EQ(Status(), QStringLiteral("共20张图片，第1/%1页").arg(pages));
    SaveScreenshot(&app->Frame(), "media-pictures-page1");
    ClickAndReload(ByText(QStringLiteral("末页")));
    EXPECT_EQ(Status(), QStringLiteral("共20张图片，第%1/%1页").arg(pages));
    // The last page holds only the rest, e.g. 20 - 12 = 8 with 12 cells a page.
    EXPECT_EQ(InView("d.querySelectorAll('td.pic').length").toInt(), 20 - (pages - 1) * perPage);
    WaitUntil([this] { return InView("Array.prototype.every.call(d.images,function(i){return i.complete;})").toBool(); });
    SaveScreenshot(&app->Frame(), "media-pictures-last");

    // The picture menu on a thumbnail of the favourites: upload (the bitmap goes as JPEG).
    ClickAndReload(ByText(QStringLiteral("首页")));
    const QString src = InView("d.querySelector('td.pic img').src").toString();
    ASSERT_TRUE(src.startsWith("file:///")) << src.toStdString();
    QStringList items;
    AnswerMenu(QStringLiteral("上传图片"), &items);
    // The page expects GBK text, so the file address is converted before it reaches the document.
    ImageElement element{ToGbk(QUrl(src).toString()), ""};
    app->Doc().OnImageContextMenu(element);
    // A favourite offers upload and removal but no save.
    EXPECT_EQ(items, (QStringList{QStringLiteral("上传图片: 图片00.bmp 到手机"), QStringLiteral("从收藏夹删除")}));
    EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
    QFile sent(root->filePath(QStringLiteral("phone/fs/Pictures/图片00.jpg")));
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    // FF D8 is the JPEG start-of-image marker: the bitmap was converted, and it arrives under a
    // ".jpg" name.
    EXPECT_TRUE(sent.readAll().startsWith("\xFF\xD8"));
}

TEST_F(MediaDesktop, WebCatalogueSavesAndUploadsPictures)
{
    // The catalogue page, "/t610/logo.asp/" served by python's http.server from a folder.
    QTemporaryDir site;
    // A folder named "logo.asp" with an index.html, so http.server serves the catalogue at
    // ".../logo.asp/".
    QDir().mkpath(site.filePath("t610/logo.asp"));
    WritePicture(site.filePath("t610/sun.jpg"), Qt::darkYellow, 1);
    WritePicture(site.filePath("t610/sea.jpg"), Qt::darkBlue, 2);
    QFile page(site.filePath("t610/logo.asp/index.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h3>Catalogue</h3><img id='a' src='../sun.jpg'> <img id='b' src='../sea.jpg'></body></html>");
    page.close();
    QProcess server;
    server.setWorkingDirectory(site.path());
    server.setProcessChannelMode(QProcess::MergedChannels);
    // "-u" keeps the output unbuffered so the banner arrives at once; port 0 lets the system pick
    // a free port.
    server.start("python3", {"-u", "-m", "http.server", "--bind", "127.0.0.1", "0"});
    ASSERT_TRUE(server.waitForStarted());
    QString banner;
    ASSERT_TRUE(WaitUntil([&] {
        banner += QString::fromUtf8(server.readAll());
        return banner.contains(" port ");
    }));
    // The port is the first word after " port " in the server's banner.
    const QString port = banner.section(" port ", 1).section(' ', 0, 0);
    const QString catalogue = "http://127.0.0.1:" + port + "/t610/logo.asp/";
    // The picture page's "网站" link reads this catalogue address from the profile.
    app->Host().WriteProfileString("Settings", "PictureCatalogue", ToGbk(catalogue));

    OpenPage("logo", QStringLiteral("图片"));
    InView("(function(){Array.prototype.find.call(d.getElementsByTagName('a'),function(a){return a.textContent=='网站';}).click();return 1;})()");
    ASSERT_TRUE(WaitUntil([&] { return View()->url().toString() == catalogue; })) << View()->url().toString().toStdString();
    // The second image being complete means both pictures have loaded.
    ASSERT_TRUE(WaitUntil([&] { return RunJs(View(), "document.images.length && document.images[1].complete").toBool(); }));
    Pause(700); // let the engine paint the page before the screenshot
    SaveScreenshot(&app->Frame(), "media-picture-catalogue");
    const QString sun = RunJs(View(), "document.getElementById('a').src").toString();
    const QString sea = RunJs(View(), "document.getElementById('b').src").toString();

    QStringList items;
    AnswerMenu(QStringLiteral("保存图片"), &items);
    app->Doc().OnImageContextMenu({ToGbk(sun), ""});
    // A web picture offers save and upload, never removal.
    EXPECT_EQ(items, (QStringList{QStringLiteral("保存图片: sun.jpg 到图片收藏夹"), QStringLiteral("上传图片: sun.jpg 到手机")}));
    QFile saved(data + "Pictures/sun.jpg"), original(site.filePath("t610/sun.jpg"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    // The saved favourite is byte for byte the served file.
    EXPECT_EQ(saved.readAll(), original.readAll());

    AnswerMenu(QStringLiteral("上传图片"));
    app->Doc().OnImageContextMenu({ToGbk(sea), ""});
    QFile uploaded(root->filePath("phone/fs/Pictures/sea.jpg")), source(site.filePath("t610/sea.jpg"));
    ASSERT_TRUE(uploaded.open(QIODevice::ReadOnly) && source.open(QIODevice::ReadOnly));
    // A JPEG from the web is uploaded as it is, without conversion.
    EXPECT_EQ(uploaded.readAll(), source.readAll());
    EXPECT_TRUE(boxes.empty()) << boxes.front().toStdString();
    server.kill();
    server.waitForFinished();
}

TEST_F(MediaDesktop, RingtonePagePagesAndPlaysWithoutBlocking)
{
    for (int i = 0; i < 17; ++i) {
        const QString path = data + QStringLiteral("Ringtones/铃声%1.mid").arg(i, 2, 10, QLatin1Char('0'));
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 16 notes of 96 ticks at 0.5 s a quarter note last 8 s, long enough to be still playing
        // during the checks below.
        const std::string midi = MakeMidi(16, 96); // 8 s
        file.write(midi.data(), static_cast<qint64>(midi.size()));
    }
    OpenPage("ringtone", QStringLiteral("铃声"));
    EXPECT_EQ(InView("d.querySelectorAll('a.tune').length").toInt(), 16);
    EXPECT_EQ(Status(), QStringLiteral("共17个铃声，第1/2页"));
    SaveScreenshot(&app->Frame(), "media-ringtones-page1");
    ClickAndReload(ByText(QStringLiteral("下页")));
    EXPECT_EQ(InView("d.querySelectorAll('a.tune').length").toInt(), 1);
    EXPECT_EQ(InView("d.querySelector('a.tune').textContent").toString(), QStringLiteral("♫ 铃声16.mid"));
    SaveScreenshot(&app->Frame(), "media-ringtones-page2");

    // A click on the tune opens the menu; "播放铃声" plays it through the navigation bar.
    QStringList items;
    AnswerMenu(QStringLiteral("播放铃声"), &items);
    // The user's own click: a script's click() on a tune link opens no menu.
    const QVariantList at = InView("(function(){var r=d.querySelector('a.tune').getBoundingClientRect(),"
                                   "f=w.frameElement?w.frameElement.getBoundingClientRect():{left:0,top:0};"
                                   "return [f.left+r.left+4,f.top+r.top+4];})()").toList();
    ASSERT_EQ(at.size(), 2);
    // The click goes to the view's focus proxy, the widget that receives its mouse input.
    QTest::mouseClick(app->Frame().MainView()->focusProxy(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(at[0].toInt(), at[1].toInt()));
    // A filled list means the menu was shown and answered by AnswerMenu.
    ASSERT_TRUE(WaitUntil([&] { return !items.isEmpty(); }));
    // Separators are not collected; in the favourites view the tune offers play, upload and
    // removal, no save.
    EXPECT_EQ(items, (QStringList{QStringLiteral("播放铃声"), QStringLiteral("上传铃声: 铃声16.mid 到手机"),
                                  QStringLiteral("从收藏夹删除")}));
    // Playback starts asynchronously, so the test waits for it; any box text is printed on
    // failure.
    ASSERT_TRUE(WaitUntil([&] { return CMidiPlayer::Instance().IsPlaying(); })) << (boxes.empty() ? "" : boxes.front().toStdString());
    // While the tune plays, the page's value query answers.
    EXPECT_EQ(InView("w.external(-3, 0)").toString(), QStringLiteral("ringtone"));
    EXPECT_TRUE(CMidiPlayer::Instance().IsPlaying());
    // The navigation bar's first item shows the tune being played.
    EXPECT_EQ(RunJs(app->Frame().NavbarView(), "document.getElementById('i0').textContent").toString(),
              QStringLiteral("♫ 铃声16.mid"));
    SaveScreenshot(&app->Frame(), "media-ringtone-playing");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MediaDesktop, CaptureHidesTheWindowAndThePageShowsThePicture)
{
    PatternWidget pattern;
    // The pattern covers the frame's screen, so whatever the capture grabs has known colours.
    pattern.setGeometry(app->Frame().screen()->geometry());
    OpenPage("logo", QStringLiteral("图片"));
    CCaptureWnd* shown = nullptr;
    bool hidden = false;
    // Called when the capture window appears; it records whether the main frame was already hidden
    // then.
    app->Host().captureHook = [&](CCaptureWnd* window) {
        shown = window;
        hidden = !app->Frame().isVisible();
    };
    pattern.show();
    WaitUntil([&] { return pattern.isVisible(); });
    Pause(300); // painted
    InView("(function(){Array.prototype.find.call(d.getElementsByTagName('a'),function(a){return a.textContent=='屏幕抓拍';}).click();return 1;})()");
    ASSERT_TRUE(WaitUntil([&] { return shown != nullptr; }));
    EXPECT_TRUE(hidden);
    // Exactly one box is shown, the capture instructions.
    ASSERT_TRUE(boxes.size() == 1 && boxes[0].startsWith(QStringLiteral("屏幕抓拍说明")));
    // At scale 1 the 128-pixel square centred on (500, 400) spans x 436 to 563 and y 336 to 463.
    shown->PlaceAt(QPoint(500, 400));
    Pause(100);
    SaveScreenshot(shown, "media-capture-window");
    // A left click takes the capture, and the main frame comes back.
    QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, QPoint(500, 400));
    ASSERT_TRUE(WaitUntil([&] { return app->Frame().isVisible(); }));
    pattern.hide();
    CLogoPage& logo = static_cast<CLogoPage&>(*app->Doc().Module(kModuleLogo));
    // View 3 shows the captured picture, and m_folder names the file it was saved to.
    ASSERT_EQ(logo.m_index, 3u);
    QFile file(FromGbk(logo.m_folder));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 54 header bytes plus 128 × 128 × 3 pixel bytes = 49206.
    ASSERT_EQ(bytes.size(), 49206);
    // Bottom row first: the file's first pixel is the square's bottom-left corner (436, 463).
    const QRgb corner = PatternAt(436, 463);
    // Pixels are stored blue, green, red.
    EXPECT_EQ(uint8_t(bytes[54]), qBlue(corner));
    EXPECT_EQ(uint8_t(bytes[55]), qGreen(corner));
    EXPECT_EQ(uint8_t(bytes[56]), qRed(corner));
    // The page now lists one picture, the capture.
    ASSERT_TRUE(WaitUntil([this] { return InView("d.querySelectorAll('td.pic').length").toInt() == 1; }));
    WaitUntil([this] { return InView("d.querySelector('td.pic img').complete").toBool(); });
    SaveScreenshot(&app->Frame(), "media-capture-shown");
}

TEST(MediaCapture, SquareAtAKnownPlaceAndScale)
{
    PatternWidget pattern;
    QScreen* screen = QGuiApplication::primaryScreen();
    pattern.setGeometry(screen->geometry());
    pattern.show();
    WaitUntil([&] { return pattern.isVisible(); });
    Pause(300); // painted
    // The screen is grabbed once with the pattern showing; every case below works on this shot,
    // not the live screen.
    const QImage shot = screen->grabWindow(0).toImage();
    pattern.hide();
    // Guards against a screen that does not show the pattern, where every later comparison would
    // be meaningless.
    ASSERT_EQ(QColor(shot.pixel(700, 300)).rgb(), PatternAt(700, 300)) << "the screen does not show the pattern";

    struct Case {
        int x, y, pageUps;
        float scale;
    } cases[] = {{500, 400, 0, 1.0f}, {640, 512, 2, 2.0f}, {300, 300, 25, 10.0f}};
    for (const Case& c : cases) {
        std::vector<uint8_t> got;
        bool called = false;
        // The callback gets the captured pixels, or null when the capture is cancelled.
        auto* window = new CCaptureWnd(shot, [&](const std::vector<uint8_t>* pixels) {
            called = true;
            if (pixels) got = *pixels;
        });
        window->setGeometry(screen->geometry());
        window->show();
        window->PlaceAt(QPoint(c.x, c.y));
        for (int i = 0; i < c.pageUps; ++i) QTest::keyClick(window, Qt::Key_PageUp);
        EXPECT_FLOAT_EQ(window->Scale(), c.scale);
        const CaptureRect frame = CaptureFrame(c.x, c.y, c.scale);
        EXPECT_EQ(window->Frame(), frame);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(c.x, c.y));
        ASSERT_TRUE(WaitUntil([&] { return called; }));
        // The raw capture is 128 × 128 pixels of 3 bytes each, before any headers.
        ASSERT_EQ(got.size(), 128u * 128u * 3u);
        const std::vector<uint8_t> file = CaptureBitmapBytes(got);
        ASSERT_EQ(file.size(), 49206u);
        EXPECT_EQ(std::string(file.begin(), file.begin() + 2), "BM");
        auto le = [&](size_t at) { return uint32_t(file[at]) | uint32_t(file[at + 1]) << 8 | uint32_t(file[at + 2]) << 16 | uint32_t(file[at + 3]) << 24; };
        EXPECT_EQ(le(2), 49206u);
        EXPECT_EQ(le(10), 54u);
        EXPECT_EQ(le(14), 40u);
        EXPECT_EQ(le(18), 128u);
        EXPECT_EQ(le(22), 128u);
        // Planes (1) and bit count (24) are two 16-bit fields read here as one 32-bit value.
        EXPECT_EQ(le(26), 1u | 24u << 16);
        // Compression 0: uncompressed pixels.
        EXPECT_EQ(le(30), 0u);
        // Each block of the pattern is 16 screen pixels: compare the middle of every captured block.
        const int side = CaptureSourceSide(c.scale);
        int compared = 0, wrong = 0;
        for (int oy = 0; oy < 128; ++oy)
            for (int ox = 0; ox < 128; ++ox) {
                // The centre of output pixel (ox, oy) mapped back to its screen position within
                // the frame.
                const double sx = frame.left + (ox + 0.5) * side / 128.0, sy = frame.top + (oy + 0.5) * side / 128.0;
                // Skips points near block edges, where scaling may blend neighbouring blocks: the
                // margin is 2 at scale 1, 3 at scale 2 and 6 at scale 10.
                const int margin = std::min(6, int(c.scale) / 2 + 2);
                const int px = int(sx), py = int(sy);
                // Beyond the screen the capture holds black, which the pattern does not describe.
                if (px < 0 || py < 0 || px >= shot.width() || py >= shot.height()) continue; // beyond the screen: black
                if (px % 16 < margin || px % 16 >= 16 - margin || py % 16 < margin || py % 16 >= 16 - margin) continue;
                const QRgb expected = PatternAt(px, py);
                // In the file, row oy is stored 127 - oy rows after the headers, blue first.
                const size_t at = 54 + (size_t(127 - oy) * 128 + size_t(ox)) * 3;
                ++compared;
                // Each channel may differ by up to 8 to allow for rounding in the scaling.
                if (std::abs(int(file[at]) - qBlue(expected)) > 8 || std::abs(int(file[at + 1]) - qGreen(expected)) > 8 ||
                    std::abs(int(file[at + 2]) - qRed(expected)) > 8)
                    ++wrong;
            }
        // At least 100 compared points, so the test cannot pass by skipping them all.
        EXPECT_GT(compared, 100) << "scale " << c.scale;
        EXPECT_EQ(wrong, 0) << "scale " << c.scale;
    }

    // A right click and Escape cancel.
    for (int way = 0; way < 2; ++way) {
        // captured starts true, so only the callback's null pointer makes it false.
        bool called = false, captured = true;
        auto* window = new CCaptureWnd(shot, [&](const std::vector<uint8_t>* pixels) {
            called = true;
            captured = pixels != nullptr;
        });
        window->show();
        if (way == 0) QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        else QTest::keyClick(window, Qt::Key_Escape);
        ASSERT_TRUE(WaitUntil([&] { return called; }));
        EXPECT_FALSE(captured);
    }
}

TEST(MediaPlayer, RendersTheTuneAudiblyForAboutItsLength)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tune.mid");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Eight notes of 48 ticks (an eighth note) at 0.5 s a quarter note last 0.25 s each: 2 s.
    const std::string midi = MakeMidi(8, 48); // 8 notes of an eighth at 120 a minute: 2 s
    file.write(midi.data(), qint64(midi.size()));
    file.close();
    std::vector<int16_t> samples;
    int rate = 0;
    // The samples are counted in pairs below, two channels per frame, when turned into seconds.
    ASSERT_EQ(CMidiPlayer::Render(path, samples, rate), TuneResult::Playing);
    // The sound ends with the tune (the last note's release aside); the player may run on a little.
    size_t last = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs(int(samples[i])) > 64) last = i;
    const double audible = double(last) / 2.0 / rate, rendered = double(samples.size()) / 2.0 / rate;
    // About the tune's 2 s of sound, with room for the last note's release; the whole render stays
    // under 6 s.
    EXPECT_GT(audible, 1.9);
    EXPECT_LT(audible, 3.0);
    EXPECT_LT(rendered, 2.0 + 4.0);
    double sum = 0;
    int peak = 0;
    for (int16_t s : samples) {
        sum += double(s) * s;
        peak = std::max(peak, std::abs(int(s)));
    }
    // RMS above 300 and a peak above 3000, so the output is not near-silence.
    EXPECT_GT(std::sqrt(sum / double(samples.size())), 300.0);
    EXPECT_GT(peak, 3000);

    // Not a tune, and no sound font: the answers the user is told about.
    QFile text(dir.filePath("notes.mid"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a tune");
    text.close();
    // Both rendering and playing reject a file that is not MIDI.
    EXPECT_EQ(CMidiPlayer::Render(dir.filePath("notes.mid"), samples, rate), TuneResult::Unplayable);
    EXPECT_EQ(CMidiPlayer::Instance().Play(dir.filePath("notes.mid")), TuneResult::Unplayable);
    // A sound font path that does not exist gives NoSoundFont; the variable is removed again so
    // later tests find the default.
    qputenv("CALYXA_SOUNDFONT", "/nonexistent/none.sf2");
    EXPECT_EQ(CMidiPlayer::Render(path, samples, rate), TuneResult::NoSoundFont);
    qunsetenv("CALYXA_SOUNDFONT");
}

int main(int argc, char** argv)
{
    // No sound card under Xvfb: the player writes through FluidSynth's file driver, at the tune's pace.
    QTemporaryDir audio;
    // Set before any test runs, so the player writes to a raw file in a temporary folder that
    // lasts until main returns.
    qputenv("CALYXA_AUDIO_DRIVER", "file");
    qputenv("CALYXA_AUDIO_FILE", audio.filePath("played.raw").toUtf8());
    return RunDesktopTests(argc, argv);
}
