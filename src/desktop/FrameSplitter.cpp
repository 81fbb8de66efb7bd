/*
 * Provides the main frame's horizontal splitter, whose bars can be locked and whose columns can be
 * hidden one at a time and shown again. createHandle gives every bar a CSplitterBar, which asks
 * the splitter through IsLocked whether to pass mouse input on. HideColumn and ShowColumn share
 * m_hidden, m_receiver and m_hiddenWidth. HideColumn records the column, the neighbour that took
 * its width and that width; ShowColumn gives the width back and clears m_hidden.
 */
#include "desktop/FrameSplitter.h"

#include <QApplication>
#include <QPainter>
#include <QSplitterHandle>

namespace {
// A locked bar is drawn flat in light grey and offers neither the split cursor nor dragging.
class CSplitterBar : public QSplitterHandle {
public:
    CSplitterBar(Qt::Orientation o, QSplitter* parent) : QSplitterHandle(o, parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(192, 192, 192));
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (!Locked()) QSplitterHandle::mousePressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!Locked()) QSplitterHandle::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (!Locked()) QSplitterHandle::mouseReleaseEvent(e);
    }

private:
    // The static cast holds because createHandle makes these bars only for a CFrameSplitter.
    bool Locked() const { return static_cast<const CFrameSplitter*>(splitter())->IsLocked(); }
};
} // namespace

CFrameSplitter::CFrameSplitter(QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    setChildrenCollapsible(false);
}

QSplitterHandle* CFrameSplitter::createHandle() { return new CSplitterBar(orientation(), this); }

void CFrameSplitter::LockSplitter()
{
    m_locked = true;
    setHandleWidth(1);
    for (int i = 0; i < count(); ++i)
        if (QSplitterHandle* h = handle(i)) h->setCursor(Qt::ArrowCursor);
}

int CFrameSplitter::VisibleColumnCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        if (!widget(i)->isHidden()) ++n;
    return n;
}

void CFrameSplitter::HideColumn(int column)
{
    // Ignored while another column is hidden, since only one width and one receiver can be
    // remembered.
    if (column < 0 || column >= count() || m_hidden >= 0) return;
    QList<int> widths = sizes();
    m_hidden = column;
    QWidget* pane = widget(column);
    QWidget* focus = QApplication::focusWidget();
    // Focus left inside the pane would sit on a hidden widget, so it moves to the next visible
    // column, wrapping past the last.
    if (focus && (focus == pane || pane->isAncestorOf(focus))) {
        for (int step = 1; step < count(); ++step) {
            QWidget* next = widget((column + step) % count());
            if (!next->isHidden()) {
                next->setFocus();
                break;
            }
        }
    }
    // The hidden column's width goes to its right-hand neighbour (the left one for the last
    // column); the other columns keep theirs, and the width comes back with ShowColumn.
    m_receiver = -1;
    for (int c = column + 1; c < count() && m_receiver < 0; ++c)
        if (!widget(c)->isHidden()) m_receiver = c;
    for (int c = column - 1; c >= 0 && m_receiver < 0; --c)
        if (!widget(c)->isHidden()) m_receiver = c;
    m_hiddenWidth = widths[column];
    pane->hide();
    // With no other visible column the widths stay as they are, and ShowColumn then restores none.
    if (m_receiver >= 0) {
        widths[m_receiver] += m_hiddenWidth;
        widths[column] = 0;
        setSizes(widths);
    }
}

void CFrameSplitter::ShowColumn()
{
    if (m_hidden < 0) return;
    const int column = m_hidden;
    QList<int> widths = sizes();
    widget(column)->show();
    m_hidden = -1;
    if (m_receiver >= 0 && m_receiver < widths.size()) {
        // Capped so the receiver keeps at least 1: with 200 to return and a receiver of 150, the
        // column gets 149 and the receiver 1.
        const int back = std::min(m_hiddenWidth, std::max(0, widths[m_receiver] - 1));
        widths[m_receiver] -= back;
        widths[column] = back;
        setSizes(widths);
    }
}
