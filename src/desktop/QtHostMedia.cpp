// The media part of the host seam on Qt: the tune player and the screen capture window.
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include "desktop/CaptureWnd.h"
#include "desktop/GbkText.h"
#include "desktop/MainFrame.h"
#include "desktop/MidiPlayer.h"
#include "desktop/QtHost.h"

TuneResult QtHost::PlayTune(const std::string& path) { return CMidiPlayer::Instance().Play(FromGbk(path)); }

void QtHost::StartScreenCapture(std::function<void(const std::vector<uint8_t>* pixels)> done)
{
    QPointer<CMainFrame> frame = m_frame;
    auto restore = [frame] {
        if (!frame) return;
        frame->show();
        frame->activateWindow();
    };
    if (frame) frame->hide();
    // Half a second for the main window to leave the screen before the copy is made.
    QTimer::singleShot(500, qApp, [this, frame, done, restore] {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QImage shot = screen ? screen->grabWindow(0).toImage() : QImage();
        if (shot.isNull()) {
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
    });
}
