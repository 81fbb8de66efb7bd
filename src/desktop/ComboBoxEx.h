#pragma once
// The address bar's combo box: an editable drop-down list whose items carry a picture. Typing
// offers the items that complete the text, as a browser does: an item completes it when the item,
// or the item without its "http://" (or "https://") and then without its "www.", begins with it.
#include <QComboBox>

class QSortFilterProxyModel;

class ComboBoxEx : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBoxEx(QWidget* parent = nullptr);
    void InsertItem(int index, const QString& text, const QIcon& image);

    static bool Completes(const QString& item, const QString& typed);

signals:
    void addressEntered(); // Enter in the edit field or a choice in the list

private:
    void OfferCompletions(const QString& typed);
    void Enter();

    QSortFilterProxyModel* m_matches;
    bool m_enterPending = false;
};
