#pragma once
// The screen capture window: full screen over a frozen copy of the screen, a square frame that
// follows the mouse, Page Up/Down (or keypad +/-) to enlarge or shrink it, left click to capture,
// right click or Escape to cancel.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "media/CaptureGeometry.h"

class CCaptureWnd : public QWidget {
    Q_OBJECT
public:
    // done gets the 128 × 128 picture (red, green, blue, top row first) or null when cancelled; it
    // runs once, as the window closes.
    using Done = std::function<void(const std::vector<uint8_t>* pixels)>;
    CCaptureWnd(const QImage& snapshot, Done done);
    ~CCaptureWnd() override;

    // The square's centre and scale (the tests place it without a mouse).
    void PlaceAt(const QPoint& cursor);
    float Scale() const { return m_scale; }
    CaptureRect Frame() const { return m_frame; }
    // The square's part of the snapshot, scaled to 128 × 128.
    std::vector<uint8_t> CapturedPixels() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Finish(bool captured);

    QImage m_snapshot;
    Done m_done;
    bool m_captured = false;
    float m_scale = 1.0f;
    QPoint m_cursor;
    CaptureRect m_frame;
};
