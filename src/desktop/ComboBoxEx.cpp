#include "desktop/ComboBoxEx.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTimer>

namespace {
// The items that complete the text typed last (ComboBoxEx::Completes).
class AddressMatches : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetTyped(const QString& typed)
    {
        m_typed = typed;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        return ComboBoxEx::Completes(sourceModel()->index(row, 0, parent).data().toString(), m_typed);
    }

private:
    QString m_typed;
};
} // namespace

ComboBoxEx::ComboBoxEx(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert); // the typed-address list decides what the list holds
    setMaxVisibleItems(25);
    m_matches = new AddressMatches(this);
    m_matches->setSourceModel(model());
    auto* completer = new QCompleter(m_matches, this);
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion); // the proxy filters
    completer->setMaxVisibleItems(10);
    setCompleter(completer);
    connect(lineEdit(), &QLineEdit::textEdited, this, &ComboBoxEx::OfferCompletions);
    // One choice can arrive several ways at once (Enter on a suggestion is a completion, a list
    // choice and a return press): the address is entered once, when they are all in.
    connect(lineEdit(), &QLineEdit::returnPressed, this, &ComboBoxEx::Enter);
    connect(this, qOverload<int>(&QComboBox::activated), this, &ComboBoxEx::Enter);
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this, &ComboBoxEx::Enter);
}

void ComboBoxEx::InsertItem(int index, const QString& text, const QIcon& image) { insertItem(index, image, text); }

bool ComboBoxEx::Completes(const QString& item, const QString& typed)
{
    if (typed.trimmed().isEmpty()) return false;
    QString rest = item;
    if (rest.startsWith(typed, Qt::CaseInsensitive)) return true;
    for (const char* prefix : {"http://", "https://"})
        if (rest.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) {
            rest.remove(0, static_cast<int>(qstrlen(prefix)));
            break;
        }
    if (rest.startsWith(typed, Qt::CaseInsensitive)) return true;
    if (rest.startsWith(QLatin1String("www."), Qt::CaseInsensitive)) rest.remove(0, 4);
    return rest.startsWith(typed, Qt::CaseInsensitive);
}

void ComboBoxEx::Enter()
{
    if (m_enterPending) return;
    m_enterPending = true;
    QTimer::singleShot(0, this, [this] {
        m_enterPending = false;
        emit addressEntered();
    });
}

void ComboBoxEx::OfferCompletions(const QString& typed)
{
    static_cast<AddressMatches*>(m_matches)->SetTyped(typed);
    QCompleter* c = completer();
    if (!c) return;
    if (m_matches->rowCount() == 0) c->popup()->hide();
    else c->complete(); // the popup of the matches, the edit field keeping the typed text
}
