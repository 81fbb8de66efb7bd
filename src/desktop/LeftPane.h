#pragma once
// A pane made of a caption bar and a tree control, the base of the folder tree.
#include <QLabel>
#include <QTreeWidget>
#include <QWidget>

class CLeftPane : public QWidget {
    Q_OBJECT
public:
    explicit CLeftPane(QWidget* parent = nullptr);

    QTreeWidget* Tree() const { return m_tree; }
    void SetCaption(const QString& text) { m_caption->setText(text); }
    QString Caption() const { return m_caption->text(); }

private:
    QLabel* m_caption;
    QTreeWidget* m_tree;
};
