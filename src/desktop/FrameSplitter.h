#pragma once
// The main frame's splitter: columns that can be hidden and shown again with their widths, and
// bars that can be locked (thin, flat, not movable).
#include <QList>
#include <QSplitter>

class CFrameSplitter : public QSplitter {
    Q_OBJECT
public:
    explicit CFrameSplitter(QWidget* parent = nullptr);

    void LockSplitter();
    bool IsLocked() const { return m_locked; }
    // Hides column n (its widget stays at its index); the pane with the focus moves on to the next column.
    void HideColumn(int column);
    // Shows the column hidden last, with the width it had.
    void ShowColumn();
    int HiddenColumn() const { return m_hidden; }
    int VisibleColumnCount() const;

protected:
    QSplitterHandle* createHandle() override;

private:
    int m_hidden = -1;
    bool m_locked = false;
    int m_hiddenWidth = 0;
    int m_receiver = -1; // the column that holds the hidden column's width
};
