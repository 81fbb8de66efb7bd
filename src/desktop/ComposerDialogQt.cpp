/*
 * Builds the composer's controls from a CComposerDlg, converting its GBK texts to QString, and
 * keeps the model's text and counter current on every edit. The picker button hands the typed
 * recipients to the model and shows its result. Sending copies each control back into the model
 * and lets OnSend decide whether the dialog closes.
 */
#include "desktop/ComposerDialogQt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "desktop/GbkText.h"
#include "desktop/Pictures.h"
#include "desktop/PlainText.h"
#include "messaging/ComposerDlg.h"

CComposerDialogQt::CComposerDialogQt(CComposerDlg& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setWindowTitle(QStringLiteral("新短消息"));
    setObjectName(QStringLiteral("dialog139"));
    auto* grid = new QGridLayout(this);

    auto* icon = new QLabel(this);
    icon->setPixmap(DrawPicture(512, 32));
    grid->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);

    auto* pick = new QPushButton(QStringLiteral("收信人(&R)"), this);
    pick->setObjectName(QStringLiteral("button1034"));
    grid->addWidget(pick, 0, 1);
    m_recipients = new QComboBox(this);
    m_recipients->setObjectName(QStringLiteral("combo1012"));
    m_recipients->setEditable(true);
    m_recipients->setInsertPolicy(QComboBox::NoInsert);
    // The recent entries fill the list, then setEditText shows the current recipients without
    // adding them as an item.
    for (const std::string& entry : model.RecentTexts()) m_recipients->addItem(FromGbk(entry));
    m_recipients->setEditText(FromGbk(model.RecipientsText()));
    grid->addWidget(m_recipients, 0, 2, 1, 3);

    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(QStringLiteral("edit1001"));
    m_edit->setPlainText(FromGbk(model.Text()));
    grid->addWidget(m_edit, 1, 1, 1, 4);

    m_counter = NewPlainLabel(this);
    m_counter->setObjectName(QStringLiteral("static1003"));
    grid->addWidget(m_counter, 2, 1, 1, 4, Qt::AlignRight);

    grid->addWidget(new QLabel(QStringLiteral("有效期:"), this), 3, 1);
    m_validity = new QComboBox(this);
    m_validity->setObjectName(QStringLiteral("combo1000"));
    for (const char* name : kValidityNames) m_validity->addItem(FromGbk(name));
    // The validity is chosen by its position in kValidityNames.
    m_validity->setCurrentIndex(model.m_validity);
    grid->addWidget(m_validity, 3, 2);
    m_statusReport = new QCheckBox(QStringLiteral("请求回执"), this);
    m_statusReport->setObjectName(QStringLiteral("check1004"));
    m_statusReport->setChecked(model.m_statusReport);
    // The report option shows the model's value but cannot be changed; TakeControls still copies
    // it back.
    m_statusReport->setEnabled(false);
    grid->addWidget(m_statusReport, 3, 3);
    m_class0 = new QCheckBox(QStringLiteral("免提"), this);
    m_class0->setObjectName(QStringLiteral("check1033"));
    m_class0->setChecked(model.m_class0);
    grid->addWidget(m_class0, 3, 4);
    m_save = new QCheckBox(QStringLiteral("保存到档案"), this);
    m_save->setObjectName(QStringLiteral("check1035"));
    m_save->setChecked(model.m_saveToArchive);
    grid->addWidget(m_save, 4, 1, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* send = new QPushButton(QStringLiteral("发送(&S)"), this);
    send->setObjectName(QStringLiteral("button1"));
    send->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消(&E)"), this);
    cancel->setObjectName(QStringLiteral("button2"));
    buttons->addWidget(send);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 1, 1, 4);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(1, 1);

    connect(pick, &QPushButton::clicked, this, &CComposerDialogQt::PickRecipients);
    connect(send, &QPushButton::clicked, this, &CComposerDialogQt::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_edit, &QPlainTextEdit::textChanged, this, &CComposerDialogQt::TextChanged);
    // The counter is set here because setPlainText ran before the textChanged connection existed.
    m_counter->setText(FromGbk(m_model.CounterText()));
    resize(420, 300);
}

void CComposerDialogQt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    QWidget* focus = m_model.FocusOnText() ? static_cast<QWidget*>(m_edit) : static_cast<QWidget*>(m_recipients);
    // Focus goes to the text or the recipients as the model says, through a zero timer so it is
    // set after the showing has been handled.
    QTimer::singleShot(0, focus, [focus] { focus->setFocus(); });
}

void CComposerDialogQt::TextChanged()
{
    // Every change passes the whole text to the model in GBK and shows the counter the model then
    // computes.
    m_model.SetText(ToGbk(m_edit->toPlainText()));
    m_counter->setText(FromGbk(m_model.CounterText()));
}

void CComposerDialogQt::PickRecipients()
{
    // The typed text goes to the model first so the picker starts from it; the model's result then
    // replaces the field.
    m_model.SetRecipientsText(ToGbk(m_recipients->currentText()));
    m_model.PickRecipients();
    m_recipients->setEditText(FromGbk(m_model.RecipientsText()));
}

void CComposerDialogQt::TakeControls()
{
    m_model.SetRecipientsText(ToGbk(m_recipients->currentText()));
    m_model.SetText(ToGbk(m_edit->toPlainText()));
    m_model.m_validity = m_validity->currentIndex();
    m_model.m_statusReport = m_statusReport->isChecked();
    m_model.m_class0 = m_class0->isChecked();
    m_model.m_saveToArchive = m_save->isChecked();
}

void CComposerDialogQt::accept()
{
    // All controls are copied in before OnSend, so it judges the final values.
    TakeControls();
    switch (m_model.OnSend()) {
    // Only Accepted closes; NoRecipients keeps the dialog open with focus on the recipients, and
    // Declined keeps it open as it is.
    case CComposerDlg::Confirm::Accepted: QDialog::accept(); break;
    case CComposerDlg::Confirm::NoRecipients: m_recipients->setFocus(); break;
    case CComposerDlg::Confirm::Declined: break;
    }
}
