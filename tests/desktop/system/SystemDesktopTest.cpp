// The desktop's system services on a private bus. The connection-device page with BlueZ: the paired
// phones are offered, "使用" puts the phone into the chosen port, and the saved entry
// "bluetooth:<address>" shows as the paired phone (a phone's name is outside text: it shows as text
// and runs nothing). The screen capture in a Wayland session, through the screenshot portal.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "DesktopTestMain.h"
#include "DesktopWait.h"
#include "PhoneDesktopTest.h"
#include "Screenshot.h"
#include "desktop/CaptureWnd.h"
#include "desktop/MainFrame.h"
#include "desktop/QtHost.h"
#include "system/BluezMock.h"

namespace {

class SystemDesktop : public PhoneDesktopTest {};

TEST_F(SystemDesktop, DevicePageOffersThePairedPhones)
{
    // The mock lists a phone paired beforehand, shown as T610 at 00:1A:2B:3C:4D:5E, then a
    // connected K750i and a paired device whose name is markup.
    BluezMock bluez;
    ASSERT_TRUE(bluez.PairedPhone());
    ASSERT_TRUE(bluez.AddDevice("00:0E:07:11:22:33", "K750i"));
    ASSERT_TRUE(bluez.Pair("00:0E:07:11:22:33"));
    ASSERT_TRUE(bluez.ConnectDevice("00:0E:07:11:22:33"));
    // If this name were parsed as HTML, its error handler would set P on the frame's window or the
    // top one; the check after the pause looks for that.
    const char* other = "<img src=x onerror=top.P=9>";
    ASSERT_TRUE(bluez.AddDevice("00:0E:07:44:55:66", other));
    ASSERT_TRUE(bluez.Pair("00:0E:07:44:55:66"));

    OpenPage("info", QStringLiteral("手机信息"));
    ASSERT_FALSE(HasFatalFailure());
    ClickAndReload(QStringLiteral("d.querySelector(\"a.tab[href$='index=3']\")"));
    ASSERT_FALSE(HasFatalFailure());
    // Three use links: the phone paired beforehand, the K750i and the device named with markup.
    ASSERT_TRUE(WaitUntil([this] { return InView("d.querySelectorAll('#phones a.use').length").toInt() == 3; }));
    const QString rows = InView("d.getElementById('phones').innerText").toString();
    EXPECT_TRUE(rows.contains(QStringLiteral("T610"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("00:1A:2B:3C:4D:5E"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QString::fromUtf8(other))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("已连接"))) << rows.toStdString();
    // Gives an image's error handler time to run; there is no condition to wait on.
    Pause(300);
    EXPECT_TRUE(InView("w.P === undefined && top.P === undefined").toBool()) << "a name ran as script";

    // "使用" on the T610 row fills the chosen port, here COM5.
    InView("(d.getElementById('com5').click(), 0)");
    // The link is found by its data-address, so the order of the rows does not matter.
    InView("(Array.prototype.find.call(d.querySelectorAll('#phones a.use'),"
           "function(a){return a.getAttribute('data-address')=='00:1A:2B:3C:4D:5E';}).click(), 0)");
    // The use link changes the form in place, so it is read at once with no reload waited for.
    EXPECT_EQ(InView("d.querySelector('input[name=port5]').value").toString(),
              QStringLiteral("bluetooth:00:1A:2B:3C:4D:5E"));
    EXPECT_TRUE(InView("d.querySelector('input[name=device][value=\"1\"]').checked").toBool());
    SaveScreenshot(&app->Frame(), QStringLiteral("connection-device-bluetooth"));

    // Saving reloads the page, so the values below come from a new document.
    ClickAndReload(QStringLiteral("d.getElementById('save')"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitUntil([this] { return InView("!!d.querySelector('input[name=port5]')").toBool(); }));
    EXPECT_EQ(InView("d.querySelector('input[name=port5]').value").toString(),
              QStringLiteral("bluetooth:00:1A:2B:3C:4D:5E"));
    // The text of com5's row, two levels up from its radio button, holds the pairing state and the
    // Bluetooth name.
    const QString state = InView("d.getElementById('com5').parentNode.parentNode.innerText").toString();
    EXPECT_TRUE(state.contains(QStringLiteral("已配对"))) << state.toStdString();
    EXPECT_TRUE(state.contains(QStringLiteral("蓝牙: T610"))) << state.toStdString();
    EXPECT_TRUE(InView("d.getElementById('com5').checked").toBool());
}

TEST_F(SystemDesktop, CaptureInAWaylandSessionGoesThroughThePortal)
{
    // The portal's picture: the screen's size in one colour the real screen does not show.
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    const QString file = root->path() + QStringLiteral("/Screenshot from 2026.png");
    ASSERT_TRUE(picture.save(file));
    PrivateBus bus;
    // The portal mock answers with this file's URI, its spaces written as %20.
    ASSERT_TRUE(bus.StartTemplate(PrivateBus::PortalTemplate(), "org.freedesktop.portal.Desktop",
                                  "{\"uri\": \"file://" + root->path().toStdString() + "/Screenshot%20from%202026.png\"}"));
    // Makes the capture take the portal path. The variable is removed again once the wait ends.
    setenv("XDG_SESSION_TYPE", "wayland", 1);
    CCaptureWnd* shown = nullptr;
    app->Host().captureHook = [&](CCaptureWnd* window) { shown = window; };
    std::vector<uint8_t> captured;
    bool finished = false;
    app->Host().StartScreenCapture([&](const std::vector<uint8_t>* pixels) {
        if (pixels) captured = *pixels;
        finished = true;
    });
    // Stops on either event, so a capture that finishes without a window does not wait out the
    // timeout; the next assert then fails.
    const bool came = WaitUntil([&] { return shown != nullptr || finished; });
    unsetenv("XDG_SESSION_TYPE");
    ASSERT_TRUE(came);
    ASSERT_NE(shown, nullptr);
    shown->PlaceAt(QPoint(500, 400));
    QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, QPoint(500, 400));
    ASSERT_TRUE(WaitUntil([&] { return finished; }));
    // 128 by 128 pixels at three bytes each, 49152 bytes, all taken from the one-colour picture.
    ASSERT_EQ(captured.size(), 128u * 128u * 3u);
    // The first pixel comes in red, green, blue order, matching the fill 10, 200, 30.
    EXPECT_EQ(captured[0], 10);
    EXPECT_EQ(captured[1], 200);
    EXPECT_EQ(captured[2], 30);
    // The portal's recorded calls include Screenshot, so the picture came through it.
    EXPECT_NE(bus.Calls("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop").find("Screenshot"),
              std::string::npos);
}

} // namespace

int main(int argc, char** argv) { return RunDesktopTests(argc, argv); }
