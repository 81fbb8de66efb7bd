/*
 * Draws a frameless main window's own grey caption band and borders and turns mouse input on them
 * into window actions. The contents margins keep child widgets clear of the painted frame:
 * UpdateMargins sets them at construction and on every state change, and paintEvent fills that
 * area. HitTest sorts a point into icon, band or client for both the press and double-click
 * handlers. A press on the band only records where a drag began; mouseMoveEvent starts the move
 * once the pointer has travelled far enough, and the release and double-click handlers clear that
 * shared drag state.
 */
#include "desktop/SkinFrame.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

#include "desktop/Pictures.h"

CSkinFrame::CSkinFrame(QWidget* parent) : QMainWindow(parent)
{
    // With the native title bar and borders gone, everything the user sees of the frame comes from
    // paintEvent, and every frame action comes from the mouse handlers here.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowIcon(PictureIcon(128, 32));
    // Set before the first layout so the central widget starts below the band.
    UpdateMargins();
}

CSkinFrame::HitArea CSkinFrame::HitTest(QPoint p, bool maximised)
{
    // Maximised, the frame is drawn kDialogFrame pixels further in, so the icon box shifts with
    // it.
    const int offset = maximised ? kDialogFrame : 0;
    const int x = p.x() - offset, y = p.y() - offset;
    // The icon box is 4 to 20 inclusive, around the 16-pixel icon. It is tested before the band so
    // the icon wins inside it. For example, maximised, (8, 8) gives x = y = 5, which is
    // SystemMenu; (5, 5) gives x = 2, which misses the box but lands in the band.
    if (x >= 4 && x <= 20 && y >= 4 && y <= 20) return HitArea::SystemMenu;
    // The raw y is used, so the maximised band is 27 pixels deep. Any x counts, including beside
    // the side borders.
    if (p.y() >= 0 && p.y() < kCaption + offset) return HitArea::Caption;
    return HitArea::Client;
}

void CSkinFrame::UpdateMargins()
{
    // Maximised the margins are 3, 27, 3, 3; otherwise they are 3, 24, 3, 3. With the present
    // constants only the top differs.
    if (isMaximized()) setContentsMargins(kDialogFrame, kDialogFrame + kCaption, kDialogFrame, kDialogFrame);
    else setContentsMargins(kBorder, kCaption, kBorder, kBorder);
}

void CSkinFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        UpdateMargins();
        update();
    }
    QMainWindow::changeEvent(event);
}

void CSkinFrame::paintEvent(QPaintEvent* event)
{
    // The frame is painted after the base painting so it lies on top.
    QMainWindow::paintEvent(event);
    QPainter p(this);
    const QColor grey(102, 102, 102);
    const int w = width(), h = height();
    if (isMaximized()) {
        // Maximised, only the 27-pixel top strip is filled; no side or bottom borders are drawn.
        p.fillRect(0, 0, w, kDialogFrame + kCaption, grey);
    } else {
        p.fillRect(0, 0, w, kCaption, grey);
        // The side borders run between the band and the bottom border. At a height of 400 they
        // cover y 24 to 396, which is 373 pixels.
        p.fillRect(0, kCaption, kBorder, h - kCaption - kBorder, grey);
        p.fillRect(0, h - kBorder, w, kBorder, grey);
        p.fillRect(w - kBorder, kCaption, kBorder, h - kCaption - kBorder, grey);
    }
    const int offset = isMaximized() ? kDialogFrame : 0;
    p.drawPixmap(4 + offset, 4 + offset, DrawPicture(128, 16));
}

void CSkinFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // position() is relative to this widget, which is what HitTest expects.
        switch (HitTest(event->position().toPoint(), isMaximized())) {
        case HitArea::SystemMenu:
            ShowSystemMenu(event->globalPosition().toPoint());
            return;
        case HitArea::Caption:
            // The move starts once the mouse moves: a window manager that took the pointer at the
            // press would swallow the second click of a double click.
            m_dragFrom = event->globalPosition().toPoint();
            m_dragging = true;
            return;
        case HitArea::Client:
            break;
        }
    }
    QMainWindow::mousePressEvent(event);
}

void CSkinFrame::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        const QPoint now = event->globalPosition().toPoint();
        // Below the platform's start-drag distance nothing moves, so the jitter of a click or a
        // double click never starts a move.
        if ((now - m_dragFrom).manhattanLength() < QApplication::startDragDistance()) return;
        if (isMaximized()) return; // a maximised window stays where it is
        // Once the window manager accepts the move, it owns the pointer and this drag is over.
        if (windowHandle() && windowHandle()->startSystemMove()) {
            m_dragging = false;
            return;
        }
        // No window manager to do it: move by hand.
        move(pos() + now - m_dragFrom);
        // Re-anchoring makes each event add only its own delta. From (100, 100) to (130, 110) the
        // window moves by (30, 10).
        m_dragFrom = now;
        return;
    }
    QMainWindow::mouseMoveEvent(event);
}

void CSkinFrame::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragging = false;
    QMainWindow::mouseReleaseEvent(event);
}

void CSkinFrame::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The first press of the double click set m_dragging; clearing it keeps a later move from
    // dragging.
    m_dragging = false;
    if (event->button() == Qt::LeftButton) {
        switch (HitTest(event->position().toPoint(), isMaximized())) {
        case HitArea::SystemMenu:
            close();
            return;
        case HitArea::Caption:
            isMaximized() ? showNormal() : showMaximized();
            return;
        case HitArea::Client:
            break;
        }
    }
    QMainWindow::mouseDoubleClickEvent(event);
}

void CSkinFrame::ShowSystemMenu(QPoint globalPos)
{
    QMenu menu(this);
    QAction* restore = menu.addAction(QStringLiteral("还原(&R)"), this, &QWidget::showNormal);
    menu.addAction(QStringLiteral("最小化(&N)"), this, &QWidget::showMinimized);
    QAction* maximise = menu.addAction(QStringLiteral("最大化(&X)"), this, &QWidget::showMaximized);
    menu.addSeparator();
    menu.addAction(QStringLiteral("关闭(&C)\tAlt+F4"), this, &QWidget::close);
    // Restoring is offered only when maximised or minimised, and maximising only when not
    // maximised.
    restore->setEnabled(isMaximized() || isMinimized());
    maximise->setEnabled(!isMaximized());
    // exec blocks in a nested event loop until an action is chosen or the menu is dismissed.
    menu.exec(globalPos);
}
