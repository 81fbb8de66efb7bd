#include "desktop/ProgressWindowQt.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "desktop/GbkText.h"
#include "desktop/PlainText.h"

namespace {
// Dialog units to pixels for the 9-point dialog font.
QRect Du(int x, int y, int w, int h) { return QRect(x * 3 / 2, y * 3 / 2, w * 3 / 2, h * 3 / 2); }

struct Place { int x, y, w, h; };
// CProgressDlg: lines 0..4, bars 0..1, Cancel.
const Place kLines[5] = {{7, 7, 236, 9}, {7, 33, 236, 9}, {7, 45, 236, 9}, {7, 57, 192, 9}, {7, 69, 192, 9}};
const Place kBars[2] = {{7, 21, 190, 9}, {7, 83, 190, 9}};
// CSimpleProgressDlg: lines 0..2 and one bar.
const Place kSimpleLines[3] = {{7, 7, 190, 9}, {7, 33, 190, 9}, {7, 45, 190, 9}};
const Place kSimpleBar = {7, 21, 190, 9};
} // namespace

CProgressWindowQt::CProgressWindowQt(bool simple, QWidget* parent) : QDialog(parent), m_simple(simple)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    const QRect size = simple ? Du(0, 0, 204, 85) : Du(0, 0, 250, 101);
    setFixedSize(size.size());
    const int lineCount = simple ? 3 : 5;
    for (int i = 0; i < lineCount; ++i) {
        const Place& p = simple ? kSimpleLines[i] : kLines[i];
        m_lines[i] = NewPlainLabel(this); // phone and local file names
        m_lines[i]->setGeometry(Du(p.x, p.y - 2, p.w, p.h + 3));
    }
    for (int i = 0; i < (simple ? 1 : 2); ++i) {
        const Place& p = simple ? kSimpleBar : kBars[i];
        m_bars[i] = new QProgressBar(this);
        m_bars[i]->setGeometry(Du(p.x, p.y, p.w, p.h));
        m_bars[i]->setTextVisible(false);
        m_bars[i]->setRange(0, 1000);
        m_bars[i]->setValue(0);
    }
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setGeometry(simple ? Du(157, 63, 40, 15) : Du(202, 78, 40, 15));
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_onCancel) m_onCancel();
    });
}

void CProgressWindowQt::Post(std::function<void()> f)
{
    // From the worker thread the change is queued; a window already gone drops it.
    QMetaObject::invokeMethod(this, std::move(f), Qt::AutoConnection);
}

QLabel* CProgressWindowQt::Line(int index) const { return index >= 0 && index < 5 ? m_lines[index] : nullptr; }
QProgressBar* CProgressWindowQt::Bar(int index) const { return index >= 0 && index < 2 ? m_bars[index] : nullptr; }

void CProgressWindowQt::SetCaption(const std::string& text)
{
    const QString caption = FromGbk(text);
    Post([this, caption] { setWindowTitle(caption); });
}

void CProgressWindowQt::SetLine(int index, const std::string& text, bool compactPath)
{
    const QString line = FromGbk(text);
    Post([this, index, line, compactPath] {
        QLabel* label = Line(index);
        if (!label) return;
        // A long path is shortened in the middle so that its start and its file name stay visible.
        label->setText(compactPath ? label->fontMetrics().elidedText(line, Qt::ElideMiddle, label->width()) : line);
    });
}

void CProgressWindowQt::SetBar(int index, uint32_t total, uint32_t done)
{
    Post([this, index, total, done] {
        QProgressBar* bar = Bar(m_simple ? 0 : index);
        if (!bar) return;
        bar->setValue(total == 0 ? 0 : static_cast<int>(std::min<uint64_t>(1000, uint64_t(done) * 1000 / total)));
    });
}

void CProgressWindowQt::ShowBar(int index, bool show)
{
    Post([this, index, show] {
        if (QProgressBar* bar = Bar(index)) bar->setVisible(show);
    });
}

void CProgressWindowQt::EnableCancel(bool enable)
{
    Post([this, enable] { m_cancel->setEnabled(enable); });
}

void CProgressWindowQt::RunModal(const std::function<void()>& onOpen, const std::function<void()>& onCancel,
                                 const std::function<bool()>& mayClose)
{
    m_onCancel = onCancel;
    m_mayClose = mayClose;
    QTimer::singleShot(0, this, [onOpen] {
        if (onOpen) onOpen();
    });
    exec();
}

void CProgressWindowQt::Close()
{
    Post([this] {
        if (!m_mayClose || m_mayClose()) done(QDialog::Accepted);
    });
}

void CProgressWindowQt::reject()
{
    // Escape or the close box ends the dialog only once the task is told to stop; the first press
    // asks it to stop, as the Cancel button does.
    if (m_mayClose && m_mayClose()) {
        done(QDialog::Rejected);
        return;
    }
    if (m_onCancel && m_cancel->isEnabled()) m_onCancel();
}
