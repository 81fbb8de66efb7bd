#pragma once
// The drawn half of the composer "新短消息" (kind "composer"): recipients combo with the recent
// list and the picker button, the text with its live counter, validity, the options, and
// "发送(&S)" / "取消(&E)". The rules are CComposerDlg's.
#include <QDialog>

class CComposerDlg;
class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;

class CComposerDialogQt : public QDialog {
    Q_OBJECT
public:
    CComposerDialogQt(CComposerDlg& model, QWidget* parent);

    QComboBox* Recipients() const { return m_recipients; }
    QPlainTextEdit* Edit() const { return m_edit; }
    QLabel* Counter() const { return m_counter; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void TextChanged();
    void PickRecipients();
    void TakeControls();

    CComposerDlg& m_model;
    QComboBox* m_recipients;
    QPlainTextEdit* m_edit;
    QLabel* m_counter;
    QComboBox* m_validity;
    QCheckBox* m_statusReport;
    QCheckBox* m_class0;
    QCheckBox* m_save;
};
