// The connection-device page with BlueZ on a private bus: the paired phones are offered, "使用"
// puts the phone into the chosen port, and the saved entry "bluetooth:<address>" shows as the
// paired phone. A phone's name is outside text: it shows as text and runs nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "DesktopTestMain.h"
#include "DesktopWait.h"
#include "PhoneDesktopTest.h"
#include "Screenshot.h"
#include "desktop/MainFrame.h"
#include "system/BluezMock.h"

namespace {

// The fixture adds nothing to PhoneDesktopTest; it only groups these tests under their own name.
class BluetoothDesktop : public PhoneDesktopTest {};

TEST_F(BluetoothDesktop, DevicePageOffersThePairedPhones)
{
    // PairedPhone supplies one paired phone; together with the two devices added below it gives
    // the three "use" links awaited on the page.
    BluezMock bluez;
    ASSERT_TRUE(bluez.PairedPhone());
    ASSERT_TRUE(bluez.AddDevice("00:0E:07:11:22:33", "K750i"));
    ASSERT_TRUE(bluez.Pair("00:0E:07:11:22:33"));
    ASSERT_TRUE(bluez.ConnectDevice("00:0E:07:11:22:33"));
    // This name is markup whose error handler would set top.P if it were ever run as HTML.
    const char* other = "<img src=x onerror=top.P=9>";
    ASSERT_TRUE(bluez.AddDevice("00:0E:07:44:55:66", other));
    ASSERT_TRUE(bluez.Pair("00:0E:07:44:55:66"));

    OpenPage("info", QStringLiteral("手机信息"));
    ASSERT_FALSE(HasFatalFailure());
    // The click opens the tab whose link ends in index=3 and waits for the page to reload.
    ClickAndReload(QStringLiteral("d.querySelector(\"a.tab[href$='index=3']\")"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitUntil([this] { return InView("d.querySelectorAll('#phones a.use').length").toInt() == 3; }));
    const QString rows = InView("d.getElementById('phones').innerText").toString();
    EXPECT_TRUE(rows.contains(QStringLiteral("T610"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("00:1A:2B:3C:4D:5E"))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QString::fromUtf8(other))) << rows.toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("已连接"))) << rows.toStdString();
    // The pause gives a failed image's onerror time to run before P is read in the view and in the
    // top window.
    Pause(300);
    EXPECT_TRUE(InView("w.P === undefined && top.P === undefined").toBool()) << "a name ran as script";

    // "使用" on the T610 row fills the chosen port, here COM5.
    InView("(d.getElementById('com5').click(), 0)");
    InView("(Array.prototype.find.call(d.querySelectorAll('#phones a.use'),"
           "function(a){return a.getAttribute('data-address')=='00:1A:2B:3C:4D:5E';}).click(), 0)");
    EXPECT_EQ(InView("d.querySelector('input[name=port5]').value").toString(),
              QStringLiteral("bluetooth:00:1A:2B:3C:4D:5E"));
    // Pressing 使用 must also select the device radio with value 1.
    EXPECT_TRUE(InView("d.querySelector('input[name=device][value=\"1\"]').checked").toBool());
    SaveScreenshot(&app->Frame(), QStringLiteral("connection-device-bluetooth"));

    // Saving reloads the page, so finding the same port value afterwards proves the entry was
    // kept; the row then also shows it as the paired T610.
    ClickAndReload(QStringLiteral("d.getElementById('save')"));
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitUntil([this] { return InView("!!d.querySelector('input[name=port5]')").toBool(); }));
    EXPECT_EQ(InView("d.querySelector('input[name=port5]').value").toString(),
              QStringLiteral("bluetooth:00:1A:2B:3C:4D:5E"));
    const QString state = InView("d.getElementById('com5').parentNode.parentNode.innerText").toString();
    EXPECT_TRUE(state.contains(QStringLiteral("已配对"))) << state.toStdString();
    EXPECT_TRUE(state.contains(QStringLiteral("蓝牙: T610"))) << state.toStdString();
    EXPECT_TRUE(InView("d.getElementById('com5').checked").toBool());
}

} // namespace

int main(int argc, char** argv) { return RunDesktopTests(argc, argv); }
