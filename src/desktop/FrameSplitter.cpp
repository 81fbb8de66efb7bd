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
    if (column < 0 || column >= count() || m_hidden >= 0) return;
    m_sizes = sizes();
    m_hidden = column;
    QWidget* pane = widget(column);
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == pane || pane->isAncestorOf(focus))) {
        for (int step = 1; step < count(); ++step) {
            QWidget* next = widget((column + step) % count());
            if (!next->isHidden()) {
                next->setFocus();
                break;
            }
        }
    }
    pane->hide();
}

void CFrameSplitter::ShowColumn()
{
    if (m_hidden < 0) return;
    widget(m_hidden)->show();
    m_hidden = -1;
    if (!m_sizes.isEmpty()) setSizes(m_sizes);
}
