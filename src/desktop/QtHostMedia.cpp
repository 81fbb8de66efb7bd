// The media part of the host seam on Qt: the tune player and the screen capture window.
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QFile>
#include <QTimer>
#include <thread>

#include "desktop/CaptureWnd.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/MidiPlayer.h"
#include "desktop/QtHost.h"
#include "host/PortalScreenshot.h"

TuneResult QtHost::PlayTune(const std::string& path) { return CMidiPlayer::Instance().Play(FromGbk(path)); }

namespace {
// How long the portal may take: it can ask the user first.
constexpr int kPortalTimeoutMs = 120000;

// A Wayland session gives a program no direct look at the screen.
bool WaylandSession()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
           qgetenv("XDG_SESSION_TYPE") == "wayland";
}
} // namespace

// The screen is copied directly where the session allows it, else (Wayland, or a copy that came
// back empty) through xdg-desktop-portal's Screenshot on a thread of its own, the capture window
// following on the user-interface thread either way.
void QtHost::StartScreenCapture(std::function<void(const std::vector<uint8_t>* pixels)> done)
{
    QPointer<CMainFrame> frame = m_frame;
    auto restore = [frame] {
        if (!frame) return;
        frame->show();
        frame->activateWindow();
    };
    auto show = [this, done, restore](const QImage& shot) {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (shot.isNull() || !screen) {
            done(nullptr);
            restore();
            return;
        }
        auto* window = new CCaptureWnd(shot, [done, restore](const std::vector<uint8_t>* pixels) {
            restore();
            done(pixels);
        });
        window->setGeometry(screen->geometry());
        window->showFullScreen();
        window->raise();
        window->activateWindow();
        window->setFocus();
        if (captureHook) captureHook(window);
    };
    if (frame) frame->hide();
    // Half a second for the main window to leave the screen before the copy is made.
    QTimer::singleShot(500, qApp, [show] {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QImage direct = !WaylandSession() && screen ? screen->grabWindow(0).toImage() : QImage();
        if (!direct.isNull()) {
            show(direct);
            return;
        }
        std::thread([show] {
            const std::string path = TakePortalScreenshot(kPortalTimeoutMs);
            QMetaObject::invokeMethod(
                qApp,
                [show, path] {
                    QImage shot;
                    if (!path.empty()) shot.load(QFile::decodeName(path.c_str()));
                    show(shot);
                },
                Qt::QueuedConnection);
        }).detach();
    });
}
