/*
 * Builds one line edit per CContactDlg control, phone fields as masked phone edits in the 电话 group
 * and the rest in a general form. Each edit is filtered against the model's rules as it changes,
 * and OK writes all fields back and closes only when the model's OnOk agrees.
 */
#include "desktop/ContactDialogQt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "contacts/ContactDlg.h"
#include "desktop/GbkText.h"
#include "desktop/MaskedEdit.h"

namespace {
// Keeps the field within its control's rules (bytes and characters) as the user types.
void KeepWithinRules(QLineEdit* edit, const CContactDlg::Control& control)
{
    const QString current = edit->text();
    // The text is filtered as GBK and converted back; when the filter changed it, the program
    // beeps, sets the allowed text and keeps the cursor within it, so a cursor at 12 in a text cut
    // to 10 moves to 10.
    const QString allowed = FromGbk(CContactDlg::Filter(control, ToGbk(current)));
    if (allowed == current) return;
    const int cursor = edit->cursorPosition();
    QApplication::beep();
    edit->setText(allowed);
    edit->setCursorPosition(std::min<int>(cursor, static_cast<int>(allowed.size())));
}
} // namespace

CContactDialogQt::CContactDialogQt(CContactDlg& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setWindowTitle(QStringLiteral("通讯录"));
    setObjectName(QStringLiteral("dialog2001"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("通讯录信息"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* general = new QFormLayout;
    auto* phones = new QGroupBox(QStringLiteral("电话"), this);
    auto* phoneForm = new QFormLayout(phones);
    for (const CContactDlg::Control& control : CContactDlg::Controls()) {
        QLineEdit* edit;
        if (control.chars == CContactDlg::Chars::Phone) {
            auto* masked = new CMaskedEdit(this);
            masked->SetMaskKind(CMaskedEdit::PhoneNumber);
            edit = masked;
        } else {
            edit = new QLineEdit(this);
        }
        edit->setObjectName(QStringLiteral("edit%1").arg(control.id));
        edit->setText(FromGbk(model.GetText(control.id)));
        // The control is copied into the handler, so it need not outlive the loop.
        connect(edit, &QLineEdit::textChanged, this, [edit, control] { KeepWithinRules(edit, control); });
        m_edits[control.id] = edit;
        (control.chars == CContactDlg::Chars::Phone ? phoneForm : general)->addRow(FromGbk(control.label), edit);
    }
    layout->addLayout(general);
    layout->addWidget(phones);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("button1"));
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("button2"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void CContactDialogQt::accept()
{
    // Every field goes to the model before OnOk judges them.
    for (const auto& [id, edit] : m_edits) m_model.SetText(id, ToGbk(edit->text()));
    if (!m_model.OnOk()) { // the name is empty: stay open
        // On refusal the model names the field to focus; its text is read back from the model
        // before the focus moves there.
        QLineEdit* name = m_edits.at(m_model.FocusControl());
        name->setText(FromGbk(m_model.GetText(m_model.FocusControl())));
        name->setFocus();
        return;
    }
    QDialog::accept();
}

