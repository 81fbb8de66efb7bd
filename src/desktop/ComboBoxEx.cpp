#include "desktop/ComboBoxEx.h"

#include <QLineEdit>

ComboBoxEx::ComboBoxEx(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert); // the typed-address list decides what the list holds
    setMaxVisibleItems(25);
    connect(lineEdit(), &QLineEdit::returnPressed, this, &ComboBoxEx::addressEntered);
    connect(this, qOverload<int>(&QComboBox::activated), this, &ComboBoxEx::addressEntered);
}

void ComboBoxEx::InsertItem(int index, const QString& text, const QIcon& image) { insertItem(index, image, text); }
