// The e-book page in the running application against the virtual phone ("calyxa --demo"): open a
// text, see its figures, upload the book; screenshots of each step.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>

#include "AppStart.h"
#include "DesktopTestMain.h"
#include "DesktopWait.h"
#include "PageScript.h"
#include "Screenshot.h"
#include "desktop/CalyxaApp.h"
#include "desktop/CalyxaView.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/NavbarView.h"
#include "desktop/ProgressWindowQt.h"
#include "desktop/QtHost.h"
#include "link/PhoneSession.h"
#include "shell/CalyxaDoc.h"

namespace {
QString ViewText(CMainFrame& frame) { return ContentFrameText(frame.MainView()); }

void ClickViewLink(CMainFrame& frame, const QString& text)
{
    RunJs(frame.MainView(),
          QStringLiteral("(function(){var d=window.frames['view'].document;var a=d.getElementsByTagName('a');"
                         "for(var k=0;k<a.length;k++)if(a[k].textContent=='%1'){a[k].click();return true;}return false;})()")
              .arg(text));
}
} // namespace

TEST(BookDemo, OpenATextSeeItsFiguresAndUploadIt)
{
    CCalyxaApp calyxa;
    std::vector<QString> boxes;
    ASSERT_TRUE(StartDemo(calyxa, boxes));
    CMainFrame& frame = calyxa.Frame();

    // A book of mixed Chinese and Latin text, large enough that the upload shows its progress.
    const QString documents = QString::fromStdString(calyxa.Host().DocumentsFolder().value_or(""));
    QDir().mkpath(documents);
    const QString bookPath = documents + QStringLiteral("/春天的故事.txt");
    {
        QByteArray text;
        const QByteArray line = ToGbk(QStringLiteral("　　春天来了，小草从地下探出头来。Spring is here; the grass peeks out. ")).c_str();
        text += ToGbk(QStringLiteral("第一章 春天\r\n\r\n")).c_str();
        // varied characters, so that the archive stays large and the upload takes a while
        const QString pool = QStringLiteral("天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳云腾致雨露结为霜金生丽水玉出昆冈");
        uint32_t seed = 1;
        for (int i = 0; i < 12000; ++i) {
            QString random;
            for (int k = 0; k < 40; ++k) {
                seed = seed * 1103515245u + 12345u;
                random += pool[int((seed >> 16) % uint32_t(pool.size()))];
            }
            text += line + ToGbk(random).c_str() + QByteArray::number(i) + "\r\n";
        }
        QFile f(bookPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    calyxa.Host().openFileHook = [&](const std::string&, bool) { return std::vector<std::string>{ToGbk(bookPath)}; };

    RunJs(frame.NavbarView(), QStringLiteral("document.getElementById('ebook').click()"));
    ASSERT_TRUE(WaitUntil([&] { return ViewText(frame).contains(QStringLiteral("请打开需要制作成电子书的文本文件")); }, 20000))
        << ViewText(frame).toStdString();
    SaveScreenshot(&frame, QStringLiteral("book-empty"));

    ClickViewLink(frame, QStringLiteral("打开"));
    ASSERT_TRUE(WaitUntil([&] { return ViewText(frame).contains(QStringLiteral("制作并上传电子书")); }, 30000))
        << ViewText(frame).toStdString();
    const QString stats = ViewText(frame);
    EXPECT_TRUE(stats.contains(QStringLiteral("春天的故事.txt"))) << stats.toStdString();
    EXPECT_TRUE(stats.contains(QStringLiteral(" 字(含符号)"))) << stats.toStdString();
    EXPECT_TRUE(stats.contains(QStringLiteral(" 页"))) << stats.toStdString();
    // A book this large goes to a T610 as volumes, each within its 64,000-byte limit.
    const QRegularExpressionMatch volumesShown = QRegularExpression(QStringLiteral("(\\d+) 卷")).match(stats);
    ASSERT_TRUE(volumesShown.hasMatch()) << stats.toStdString();
    const int volumes = volumesShown.captured(1).toInt();
    EXPECT_GT(volumes, 1);
    SaveScreenshot(&frame, QStringLiteral("book-statistics"));

    // The upload runs in a progress dialog; one picture of it while it works.
    bool dialogShot = false;
    std::chrono::steady_clock::time_point firstSeen{};
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (dialogShot) return;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<CProgressWindowQt*>(w) && w->isVisible()) {
                const auto now = std::chrono::steady_clock::now();
                if (firstSeen == std::chrono::steady_clock::time_point{}) firstSeen = now;
                // Let the bar move first, but take the picture before a fast upload closes the dialog.
                if (now - firstSeen < std::chrono::milliseconds(200)) return;
                SaveScreenshot(w, QStringLiteral("book-uploading"));
                dialogShot = true;
            }
    });
    watcher.start(200);
    const QString phoneRoot = QFileInfo(documents).dir().filePath(QStringLiteral("phone/fs"));
    ClickViewLink(frame, QStringLiteral("制作并上传电子书 >>>"));
    const auto jarOnPhone = [&] {
        return !QDir(phoneRoot).entryList({QStringLiteral("*.jar")}, QDir::Files).isEmpty();
    };
    EXPECT_TRUE(WaitUntil([&] { return jarOnPhone() && !calyxa.Session().IsBusy(); }, 180000));
    watcher.stop();
    // A small book on an idle machine can finish between two looks; the picture is then missing,
    // which is no fault of the upload.
    if (!dialogShot) std::printf("note: the upload ended before its progress dialog could be pictured\n");
    Pause(300); // the page shows the upload's end
    SaveScreenshot(&frame, QStringLiteral("book-uploaded"));
    for (const QString& b : boxes) ADD_FAILURE() << "message box: " << b.toStdString();
    const QStringList jars = QDir(phoneRoot).entryList({QStringLiteral("*.jar")}, QDir::Files);
    ASSERT_EQ(jars.size(), volumes);
    for (const QString& jar : jars) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{12}-\\d{2}\\.jar$")).match(jar).hasMatch()) << jar.toStdString();
        EXPECT_LE(QFileInfo(QDir(phoneRoot).filePath(jar)).size(), 64000);
    }
    calyxa.ExitInstance();
}

int main(int argc, char** argv) { return RunDesktopTests(argc, argv); }
