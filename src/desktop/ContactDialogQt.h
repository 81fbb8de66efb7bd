#pragma once
// The drawn half of the contact dialog (kind "contact"): nine fields, the telephone group, OK
// and Cancel. The rules are CContactDlg's.
#include <QDialog>
#include <map>

class CContactDlg;
class QLineEdit;

class CContactDialogQt : public QDialog {
    Q_OBJECT
public:
    CContactDialogQt(CContactDlg& model, QWidget* parent);
    QLineEdit* Edit(int control) const { return m_edits.at(control); }

    void accept() override;

private:
    CContactDlg& m_model;
    std::map<int, QLineEdit*> m_edits;
};

