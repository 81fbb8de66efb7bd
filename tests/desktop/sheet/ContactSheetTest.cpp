// Every page and dialog of "calyxa --demo" at the window's start size and at the smallest size it
// allows: each must show its whole toolbar and search box. The pictures go into one contact sheet,
// screenshots/contact-sheet.png.
#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QWebEngineView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "AppStart.h"
#include "DesktopTestMain.h"
#include "DesktopWait.h"
#include "PageScript.h"
#include "Screenshot.h"
#include "desktop/CalyxaApp.h"
#include "desktop/CalyxaView.h"
#include "desktop/ChineseTranslations.h"
#include "desktop/FileBrowser.h"
#include "desktop/FolderView.h"
#include "desktop/FileView.h"
#include "desktop/MainFrame.h"
#include "desktop/NavbarView.h"
#include "desktop/ProgressWindowQt.h"
#include "desktop/QtHost.h"
#include "link/PhoneSession.h"
#include "shell/CalyxaDoc.h"

namespace {
// One captured picture and the label printed above it on the contact sheet.
struct Shot {
    QString label;
    QImage image;
};
// Shoot appends in call order and ContactSheet lays the pictures out in that order, so pages come
// before dialogs on the sheet.
std::vector<Shot> g_shots;

void Shoot(QWidget* window, const QString& file, const QString& label)
{
    // The "sheet-" prefix keeps these files apart from other tests' screenshots; the saved picture
    // is also kept here for the sheet.
    g_shots.push_back({label, QImage(SaveScreenshot(window, QStringLiteral("sheet-") + file))});
}

// The commands, tabs and search box of the content page that are cut off or outside the page.
QString CutOffInPage(CMainFrame& frame)
{
    // The script runs in the content frame, whose document is d. It flags every command link and
    // search input with a nonzero width whose box starts left of 0 or above the top, or ends past
    // the viewport width plus half a pixel. For example, at width 780 a link ending at 781 is
    // flagged. A div.body lower than 40 px is reported as "body <height>". The empty string means
    // nothing was cut off.
    return InContentFrame(frame.MainView(),
                          QStringLiteral(
                              "(function(){var W=d.documentElement.clientWidth,bad=[];"
                              "d.querySelectorAll('td.views a,td.menu a,td.menu input').forEach(function(e){"
                              "var r=e.getBoundingClientRect();if(!r.width)return;"
                              "if(r.left<0||r.right>W+0.5||r.top<0)bad.push(e.textContent||e.id);});"
                              "var b=d.querySelector('div.body');if(b&&b.clientHeight<40)bad.push('body '+b.clientHeight);"
                              "return bad.join(',');})()"))
        .toString();
}

// The toolbar buttons and address bar that the window does not show whole, and the navigation bar's
// entries below its bottom.
QString CutOffInToolbars(CMainFrame& frame)
{
    QStringList bad;
    // Navigation entries whose bottom lies below the navbar window's inner height, listed by their
    // text.
    const QString navbar =
        RunJs(frame.NavbarView(), QStringLiteral("[].filter.call(document.querySelectorAll('a.entry'),function(a){"
                                                 "return a.getBoundingClientRect().bottom>window.innerHeight;})"
                                                 ".map(function(a){return a.textContent;}).join(',')"))
            .toString();
    if (!navbar.isEmpty()) bad << navbar;
    for (QToolBar* bar : frame.findChildren<QToolBar*>()) {
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) continue;
            QWidget* w = bar->widgetForAction(a);
            // An action counts as cut off when it has no widget, its widget is hidden, or the
            // widget's geometry is not wholly inside the bar. Icon-only actions are named by their
            // tooltip.
            if (!w || !w->isVisible() || !bar->rect().contains(w->geometry()))
                bad << (a->text().isEmpty() ? a->toolTip() : a->text());
        }
        // Qt shows this extension button only when the bar cannot fit all its actions, so a
        // visible one is reported as ">>".
        if (QWidget* ext = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbarext_button")))
            if (ext->isVisible()) bad << QStringLiteral(">>");
    }
    return bad.join(QLatin1Char(','));
}

bool OpenPage(CMainFrame& frame, const QString& key, const QString& title)
{
    // Navbar entries have the id "e" plus the key, for example "einfo".
    RunJs(frame.NavbarView(), QStringLiteral("document.getElementById('e%1').click()").arg(key));
    // Matching the finished document's title, not just any text, keeps the previous page from
    // passing while the new one loads. Each query may take up to 3 s, and the whole wait up to 30
    // s.
    return WaitUntil([&] {
        return InContentFrame(frame.MainView(), QStringLiteral("d.readyState=='complete'?d.title:''"), 3000).toString() == title;
    }, 30000);
}

// Shoots the next modal dialog as it opens and at the smallest size its layout allows; inside runs
// before it is closed.
void ShootNextDialog(const QString& file, const QString& label, std::function<void(QDialog*)> inside = {}, bool* done = nullptr)
{
    // The modal widget already open when the watcher is armed, such as the composer while the
    // recipients picker is awaited, is ignored. QPointer reads null if that widget is destroyed.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    // The timer has no parent and deletes itself once it finds the dialog; if no new dialog ever
    // opens, it keeps polling.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == before.data() || !dialog->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        // Dialogs that hold a web view get longer to render their page before the shot.
        Pause(dialog->findChild<QWebEngineView*>() ? 1500 : 300);
        const QSize start = dialog->size();
        // The larger of the hint and the set minimum in each dimension: a hint of 300x200 and a
        // minimum of 320x150 give 320x200.
        const QSize smallest = dialog->minimumSizeHint().expandedTo(dialog->minimumSize());
        Shoot(dialog, file + QStringLiteral("-start"), label + (smallest == start ? QStringLiteral(" (起始 = 最小)") : QStringLiteral(" (起始)")));
        if (smallest != start) {
            dialog->resize(smallest);
            Pause(300);
            Shoot(dialog, file + QStringLiteral("-smallest"), label + QStringLiteral(" (最小)"));
            // The start size is restored before inside runs, so inside sees the dialog as it
            // opened.
            dialog->resize(start);
        }
        if (inside) inside(dialog);
        if (done) *done = true;
        // Rejecting closes the modal dialog, which lets the code that opened it go on.
        dialog->reject();
    });
    timer->start(50);
}

// All pictures in rows of four, each under its label, scaled to the same width.
QImage ContactSheet(const std::vector<Shot>& shots)
{
    // A row is four cells of 480 px, each label 26 px high, with 10 px between cells and around
    // the sheet.
    const int columns = 4, cellWidth = 480, labelHeight = 26, gap = 10;
    std::vector<QImage> scaled;
    // Wider pictures are scaled down to 480 px; narrower ones keep their width and are never
    // enlarged.
    for (const Shot& s : shots) scaled.push_back(s.image.scaledToWidth(std::min(cellWidth, s.image.width()), Qt::SmoothTransformation));
    std::vector<int> rowHeights;
    // Each row is as tall as its tallest picture plus the label and gap: nine shots make three
    // rows, the last holding one picture.
    for (size_t i = 0; i < scaled.size(); i += columns) {
        int h = 0;
        for (size_t k = i; k < std::min(scaled.size(), i + columns); ++k) h = std::max(h, scaled[k].height());
        rowHeights.push_back(h + labelHeight + gap);
    }
    int total = gap;
    for (int h : rowHeights) total += h;
    // The width is fixed at 4 × 490 + 10 = 1970 px, whatever the number of shots.
    QImage sheet(columns * (cellWidth + gap) + gap, total, QImage::Format_RGB32);
    sheet.fill(QColor(0x60, 0x66, 0x70));
    QPainter painter(&sheet);
    QFont font(QStringLiteral("WenQuanYi Micro Hei"));
    font.setPixelSize(16);
    painter.setFont(font);
    int y = gap;
    for (size_t i = 0; i < scaled.size(); ++i) {
        const int column = static_cast<int>(i % columns);
        // At the first picture of each new row, y moves down by the previous row's height: at i =
        // 4 it adds rowHeights[0].
        if (i > 0 && column == 0) y += rowHeights[i / columns - 1];
        const int x = gap + column * (cellWidth + gap);
        painter.setPen(Qt::white);
        // The label gives the picture's size before scaling.
        painter.drawText(QRect(x, y, cellWidth, labelHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         shots[i].label + QStringLiteral("  %1×%2").arg(shots[i].image.width()).arg(shots[i].image.height()));
        painter.drawImage(x, y + labelHeight, scaled[i]);
    }
    return sheet;
}
} // namespace

TEST(ContactSheet, EveryPageAndDialogShowsItsWholeToolbar)
{
    CCalyxaApp calyxa;
    std::vector<QString> boxes;
    ASSERT_TRUE(StartDemo(calyxa, boxes));
    CMainFrame& frame = calyxa.Frame();
    // The phone is connected first so that each page shows the phone's data.
    frame.RunCommand(CMainFrame::kConnect);
    ASSERT_TRUE(WaitUntil([&] { return calyxa.Session().IsConnected() && !calyxa.Session().IsBusy(); }, 60000));

    struct Page {
        const char* key;
        const char16_t* title;
    } pages[] = {{"info", u"手机信息"}, {"sms", u"短消息"},   {"card", u"通讯录"}, {"logo", u"图片"},
                 {"ringtone", u"铃声"}, {"book", u"电子书"}, {"help", u"帮助"}};
    // Both the start size and the frame's own minimum are checked. The ASSERT_EQ below fails if
    // the window did not really take the size.
    const QSize sizes[] = {QSize(780, 548), frame.minimumSize()};
    ASSERT_GT(frame.minimumSize().width(), 0);
    for (const QSize& size : sizes) {
        frame.resize(size);
        Pause(500);
        ASSERT_EQ(frame.size(), size);
        const QString which = size == sizes[0] ? QStringLiteral("起始") : QStringLiteral("最小");
        const QString suffix = size == sizes[0] ? QStringLiteral("start") : QStringLiteral("smallest");
        for (const Page& p : pages) {
            const QString title = QString::fromUtf16(p.title);
            ASSERT_TRUE(OpenPage(frame, QString::fromLatin1(p.key), title)) << p.key;
            // The phone tab is clicked and the test waits for message rows; this wait is not
            // asserted, and the page is checked either way.
            if (QLatin1String(p.key) == QLatin1String("sms")) {
                // The phone's messages, so that the page shows a list.
                InContentFrame(frame.MainView(), QStringLiteral("(function(){var a=[].find.call(d.querySelectorAll('a.tab'),"
                                                                "function(a){return a.textContent=='手机';});if(a)a.click();return 1;})()"));
                WaitUntil([&] { return InContentFrame(frame.MainView(), QStringLiteral("d.querySelectorAll('tr.n,tr.c').length")).toInt() > 0; }, 30000);
            }
            Pause(300);
            EXPECT_EQ(CutOffInPage(frame), QString()) << p.key << " at " << size.width() << "x" << size.height();
            EXPECT_EQ(CutOffInToolbars(frame), QString()) << p.key << " at " << size.width() << "x" << size.height();
            Shoot(&frame, QString::fromLatin1(p.key) + QLatin1Char('-') + suffix, title + QStringLiteral(" (") + which + QLatin1Char(')'));
        }
        // kBrowsePhone toggles: here it shows the file browser, and the second run below brings
        // the page back.
        frame.RunCommand(CMainFrame::kBrowsePhone);
        ASSERT_TRUE(frame.FileBrowserShown());
        CFolderView* tree = frame.FileBrowser()->Folders();
        tree->SelectItem(tree->RootItem());
        WaitUntil([&] { return frame.FileBrowser()->Files()->topLevelItemCount() > 0; }, 60000);
        Pause(300);
        EXPECT_EQ(CutOffInToolbars(frame), QString()) << "file browser at " << size.width() << "x" << size.height();
        Shoot(&frame, QStringLiteral("files-") + suffix, QStringLiteral("浏览器 (") + which + QLatin1Char(')'));
        frame.RunCommand(CMainFrame::kBrowsePhone);
        Pause(500);
    }
    // The dialogs are shot at the start size.
    frame.resize(sizes[0]);
    Pause(300);

    // The dialogs: the composer with its recipients picker, the note, the contact dialog, the
    // version notes, a progress window and a message box.
    bool done = false;
    // Inside the composer a second watcher is armed for the recipients picker before button1034 is
    // clicked. The callback waits until that picker has been shot and closed, and only then is the
    // composer rejected.
    ShootNextDialog(QStringLiteral("composer"), QStringLiteral("新短消息"), [](QDialog* composer) {
        bool picked = false;
        ShootNextDialog(QStringLiteral("recipients"), QStringLiteral("收信人"), {}, &picked);
        if (auto* pick = composer->findChild<QPushButton*>(QStringLiteral("button1034"))) pick->click();
        WaitUntil([&] { return picked; }, 10000);
    }, &done);
    // The watcher was armed before this command, which opens the dialog.
    frame.RunCommand(CMainFrame::kNewMessage);
    EXPECT_TRUE(WaitUntil([&] { return done; }, 20000));

    done = false;
    ShootNextDialog(QStringLiteral("note"), QStringLiteral("便签"), {}, &done);
    frame.RunCommand(CMainFrame::kAddNote);
    EXPECT_TRUE(WaitUntil([&] { return done; }, 20000));

    ASSERT_TRUE(OpenPage(frame, QStringLiteral("card"), QStringLiteral("通讯录")));
    done = false;
    ShootNextDialog(QStringLiteral("contact"), QStringLiteral("联系人"), {}, &done);
    // The contact dialog is opened through the card page's own "添加" menu link.
    InContentFrame(frame.MainView(), QStringLiteral("(function(){var a=[].find.call(d.querySelectorAll('td.menu a'),"
                                                    "function(a){return a.textContent=='添加';});if(a)a.click();return 1;})()"));
    EXPECT_TRUE(WaitUntil([&] { return done; }, 20000));

    done = false;
    ShootNextDialog(QStringLiteral("version-notes"), QStringLiteral("版本说明"), {}, &done);
    // The zero-delay timer starts the dialog from the event loop, so WaitUntil keeps polling while
    // it is open.
    QTimer::singleShot(0, [&] { calyxa.Host().ShowPageDialog(370, Variant::FromInt(1), nullptr); });
    EXPECT_TRUE(WaitUntil([&] { return done; }, 30000));

    {
        // The progress window and the message box below are shown without being run modally and
        // are destroyed at the end of their blocks.
        CProgressWindowQt progress(false, &frame);
        progress.show();
        Pause(300);
        Shoot(&progress, QStringLiteral("progress"), QStringLiteral("进度"));
    }
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Calyxa for Sony Ericsson"),
                        QStringLiteral("确实要删除选中的短消息吗？"), QMessageBox::Yes | QMessageBox::No, &frame);
        SetChineseButtonTexts(box);
        box.show();
        Pause(300);
        Shoot(&box, QStringLiteral("message-box"), QStringLiteral("消息框"));
    }

    // One sheet holds every shot, page and dialog, taken above.
    const QImage sheet = ContactSheet(g_shots);
    const QString path = QStringLiteral(CALYXA_SCREENSHOT_DIR "/contact-sheet.png");
    EXPECT_TRUE(sheet.save(path));
    std::printf("contact sheet: %s (%d pictures)\n", qPrintable(path), static_cast<int>(g_shots.size()));
    // Every message box the application raised during the run counts as a failure.
    for (const QString& b : boxes) ADD_FAILURE() << "message box: " << b.toStdString();
    frame.RunCommand(CMainFrame::kDisconnect);
    calyxa.ExitInstance();
}

int main(int argc, char** argv) { return RunDesktopTests(argc, argv); }
