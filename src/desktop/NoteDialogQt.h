#pragma once
// The drawn half of the note dialog (kind "note"): the note text and OK and Cancel. The rules
// are CNoteDlg's.
#include <QDialog>

class CNoteDlg;
class QPlainTextEdit;

class CNoteDialogQt : public QDialog {
    Q_OBJECT
public:
    CNoteDialogQt(CNoteDlg& model, QWidget* parent);
    QPlainTextEdit* Edit() const { return m_edit; }

    void accept() override;

private:
    void TextChanged();

    CNoteDlg& m_model;
    QPlainTextEdit* m_edit;
};

