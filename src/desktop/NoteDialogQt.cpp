/*
 * Shows a CNoteDlg as a Qt dialog, with the model as the one source of the text. Each edit is
 * pushed into the model as GBK with CR LF line ends, then read back, so anything the model refuses
 * to keep disappears from the edit. OK goes through the model's OnOk before the dialog closes.
 */
#include "desktop/NoteDialogQt.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "contacts/NoteDlg.h"
#include "desktop/GbkText.h"
#include "desktop/Pictures.h"

namespace {
// The edit shows lines with LF; the note keeps CR LF.
std::string ToNoteText(const QString& shown)
{
    // "a\nb" is stored as "a\r\nb"; FromNoteText undoes this, so TextChanged finds no difference
    // for ordinary typing.
    QString text = shown;
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToGbk(text);
}
QString FromNoteText(const std::string& note)
{
    QString text = FromGbk(note);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}
} // namespace

CNoteDialogQt::CNoteDialogQt(CNoteDlg& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setWindowTitle(QStringLiteral("便签"));
    setObjectName(QStringLiteral("dialog2002"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(DrawPicture(515, 32));
    top->addWidget(icon);
    top->addWidget(new QLabel(QStringLiteral("便签内容"), this), 1);
    layout->addLayout(top);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("edit1010"));
    connect(m_edit, &QPlainTextEdit::textChanged, this, &CNoteDialogQt::TextChanged);
    layout->addWidget(m_edit, 1);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("button1"));
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("button2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(306, 223); // 204 x 137 dialog units
}

void CNoteDialogQt::TextChanged()
{
    m_model.SetText(ToNoteText(m_edit->toPlainText()));
    const QString kept = FromNoteText(m_model.Text());
    // The edit is rewritten only when the model kept less than what was typed.
    if (kept == m_edit->toPlainText()) return;
    // The blocker keeps setPlainText from firing textChanged and re-entering this method.
    QSignalBlocker block(m_edit);
    m_edit->setPlainText(kept); // no more than the note holds can be typed
    // The cursor goes to the end, since its old position may lie beyond the kept text.
    m_edit->moveCursor(QTextCursor::End);
}

void CNoteDialogQt::accept()
{
    // When the model rejects OK, the dialog stays open with focus back on the edit.
    if (!m_model.OnOk()) {
        m_edit->setFocus();
        return;
    }
    QDialog::accept();
}

