#pragma once
// The address bar's combo box: an editable drop-down list whose items carry a picture.
#include <QComboBox>

class ComboBoxEx : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBoxEx(QWidget* parent = nullptr);
    void InsertItem(int index, const QString& text, const QIcon& image);

signals:
    void addressEntered(); // Enter in the edit field or a choice in the list
};
