/*
 * Shows a frozen screen snapshot in a frameless, top-most window and lets the user pick a square
 * of it. PlaceAt turns the cursor and the scale into a frame through CaptureFrame, the keys change
 * the scale, and a click or Escape closes the window. Closing calls Finish with whether a left
 * click captured, and Finish hands the done callback the scaled pixels or null; the destructor
 * calls Finish too, which by then does nothing.
 */
#include "desktop/CaptureWnd.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kLight(0xD8, 0xEA, 0xEC);

// CaptureRect's right and bottom are exclusive while QRect's two-point form is inclusive: left 10
// and right 20 give x 10 to 19, a width of 10.
QRect ToQRect(const CaptureRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1)); }
} // namespace

CCaptureWnd::CCaptureWnd(const QImage& snapshot, Done done)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_snapshot(snapshot.convertToFormat(QImage::Format_RGB32)), m_done(std::move(done))
{
    // With a ratio of 1 the snapshot is drawn and cut in its own pixels, the units the frame is
    // given in.
    m_snapshot.setDevicePixelRatio(1.0);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::BlankCursor);
    setFocusPolicy(Qt::StrongFocus);
    PlaceAt(mapFromGlobal(QCursor::pos()));
}

CCaptureWnd::~CCaptureWnd() { Finish(false); }

void CCaptureWnd::PlaceAt(const QPoint& cursor)
{
    m_cursor = cursor;
    const CaptureRect frame = CaptureFrame(cursor.x(), cursor.y(), m_scale);
    // The cursor is stored even when the frame does not move, so a later scale change places the
    // frame around it.
    if (frame == m_frame) return;
    m_frame = frame;
    update();
}

std::vector<uint8_t> CCaptureWnd::CapturedPixels() const
{
    const int side = CaptureSourceSide(m_scale);
    // Parts beyond the screen are black.
    QImage source(side, side, QImage::Format_RGB32);
    source.fill(Qt::black);
    {
        QPainter painter(&source);
        painter.drawImage(QPoint(0, 0), m_snapshot, QRect(m_frame.left, m_frame.top, side, side));
    }
    // Scaling is skipped when the side already equals kCaptureSide; the RGB888 rows are copied one
    // by one because an image row may be padded past width × 3 bytes, giving 128 × 128 × 3 = 49152
    // bytes.
    const QImage scaled = (side == kCaptureSide ? source
                                                : source.scaled(kCaptureSide, kCaptureSide, Qt::IgnoreAspectRatio,
                                                                Qt::SmoothTransformation))
                              .convertToFormat(QImage::Format_RGB888);
    std::vector<uint8_t> pixels(static_cast<size_t>(kCaptureSide) * kCaptureSide * 3);
    for (int y = 0; y < kCaptureSide; ++y)
        std::copy_n(scaled.constScanLine(y), kCaptureSide * 3, pixels.data() + static_cast<size_t>(y) * kCaptureSide * 3);
    return pixels;
}

void CCaptureWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_snapshot);
    const QRect frame = ToQRect(m_frame);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::black);
    // A black line just outside a light one outlines the square.
    painter.drawRect(frame.adjusted(-2, -2, 1, 1));
    painter.setPen(kLight);
    painter.drawRect(frame.adjusted(-1, -1, 0, 0));
    if (m_scale > 1.0f) {
        // The preview: what the capture will hold, at its real size, in the middle of the frame.
        const int offset = PreviewOffset(m_scale);
        const QRect preview(m_frame.left + offset, m_frame.top + offset, kCaptureSide, kCaptureSide);
        const int side = CaptureSourceSide(m_scale);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(preview, m_snapshot, QRect(m_frame.left, m_frame.top, side, side));
        painter.setPen(kLight);
        painter.drawRect(preview.adjusted(-1, -1, 0, 0));
    }
}

void CCaptureWnd::mouseMoveEvent(QMouseEvent* event) { PlaceAt(event->position().toPoint()); }

void CCaptureWnd::mousePressEvent(QMouseEvent* event)
{
    // Every button closes the window; only the left button captures, and it first moves the frame
    // to the click point.
    if (event->button() == Qt::LeftButton) {
        PlaceAt(event->position().toPoint());
        m_captured = true;
    }
    close();
}

void CCaptureWnd::keyPressEvent(QKeyEvent* event)
{
    // Plus and minus count only from the keypad; other keys go on to QWidget.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        close();
        return;
    }
    float scale = m_scale;
    if (key == Qt::Key_PageUp || (keypad && key == Qt::Key_Plus)) scale = EnlargeScale(m_scale);
    else if (key == Qt::Key_PageDown || (keypad && key == Qt::Key_Minus)) scale = ShrinkScale(m_scale);
    else return QWidget::keyPressEvent(event);
    // An unchanged scale does nothing; otherwise the frame is cleared, so PlaceAt still repaints
    // when the new scale yields the same rectangle.
    if (scale == m_scale) return;
    m_scale = scale;
    m_frame = {};
    PlaceAt(m_cursor);
}

void CCaptureWnd::closeEvent(QCloseEvent* event)
{
    Finish(m_captured);
    event->accept();
}

void CCaptureWnd::Finish(bool captured)
{
    // m_done is moved out and cleared before the call, so the callback runs once although both
    // closeEvent and the destructor call Finish; the pixel pointer lives only during the call.
    if (!m_done) return;
    Done done = std::move(m_done);
    m_done = nullptr;
    if (captured) {
        const std::vector<uint8_t> pixels = CapturedPixels();
        done(&pixels);
    } else {
        done(nullptr);
    }
}
