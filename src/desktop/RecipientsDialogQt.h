#pragma once
// The drawn half of the recipients picker (kind "recipients"): the contact tree, the recipient
// list and the ">>", "<<", OK and Cancel buttons. The rules are CRecipientsDlg's.
#include <QDialog>

class CRecipientsDlg;
class QPushButton;
class QTreeWidget;

class CRecipientsDialogQt : public QDialog {
    Q_OBJECT
public:
    CRecipientsDialogQt(CRecipientsDlg& model, QWidget* parent);

    void accept() override;

private:
    void FillList();
    void SelectionChanged();
    void UpdateButtons();

    CRecipientsDlg& m_model;
    QTreeWidget* m_tree;
    QTreeWidget* m_list;
    QPushButton* m_add;
    QPushButton* m_remove;
    QPushButton* m_ok;
};

