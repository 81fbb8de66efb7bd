/*
 * Makes labels and message boxes show text as plain text, setting the text format before any text
 * is set.
 */
#include "desktop/PlainText.h"

#include <QLabel>
#include <QMessageBox>

QLabel* NewPlainLabel(QWidget* parent, const QString& text)
{
    auto* label = new QLabel(parent);
    SetPlainText(label, text);
    return label;
}

void SetPlainText(QLabel* label, const QString& text)
{
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

void MakePlain(QMessageBox& box) { box.setTextFormat(Qt::PlainText); }
