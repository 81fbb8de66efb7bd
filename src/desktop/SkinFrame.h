#pragma once
// A frame that draws its own flat grey caption band (24 pixels) and borders (3 pixels) with the
// application icon at 4, 4; dragged by the band, maximised and restored by a double click on it,
// closed by a double click on the icon.
#include <QMainWindow>

class CSkinFrame : public QMainWindow {
    Q_OBJECT
public:
    enum class HitArea { SystemMenu, Caption, Client };
    static constexpr int kCaption = 24;
    static constexpr int kBorder = 3;
    static constexpr int kDialogFrame = 3; // the width of a dialog frame, which the layout counts on

    explicit CSkinFrame(QWidget* parent = nullptr);
    // Where a point relative to the window's top-left corner lies; the borders count as client area.
    static HitArea HitTest(QPoint relative, bool maximised);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_dragging = false;
    QPoint m_dragFrom;
    void UpdateMargins();
    void ShowSystemMenu(QPoint globalPos);
};
