/*
 * Draws the recipients picker over a CRecipientsDlg model. The constructor lays out the contact
 * tree, the recipient list and the buttons, and wires each user action to the model. Adding or
 * removing goes to the model first and then rebuilds the list from its rows. Every selection
 * change is passed on to the model, whose answers decide which buttons are enabled. OK lets the
 * model record the choice before the dialog closes as accepted.
 */
#include "desktop/RecipientsDialogQt.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "contacts/RecipientsDlg.h"
#include "desktop/GbkText.h"

CRecipientsDialogQt::CRecipientsDialogQt(CRecipientsDlg& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setWindowTitle(QStringLiteral("收信人"));
    setObjectName(QStringLiteral("dialog191"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("请从列表中选择收信人号码:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("收信人:"), this), 0, 2);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tree1039"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    // One top-level row per tree entry of the model, in its order, so a row's index is the index
    // sent to SelectTreeItem.
    for (const auto& item : model.Tree()) new QTreeWidgetItem(m_tree, QStringList(FromGbk(item.text)));
    grid->addWidget(m_tree, 1, 0, 3, 1);

    m_add = new QPushButton(QStringLiteral(">>"), this);
    m_add->setObjectName(QStringLiteral("button1041"));
    m_remove = new QPushButton(QStringLiteral("<<"), this);
    m_remove->setObjectName(QStringLiteral("button1042"));
    grid->addWidget(m_add, 1, 1);
    grid->addWidget(m_remove, 2, 1);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("list1040"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QStringLiteral("姓名"), QStringLiteral("号码")});
    m_list->setColumnWidth(0, 100);
    m_list->setColumnWidth(1, 80);
    m_list->setRootIsDecorated(false);
    // Several rows may be selected at once; all their indices go to the model together.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->addWidget(m_list, 1, 2, 3, 1);

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("button1"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("button2"));
    grid->addWidget(m_ok, 4, 1);
    grid->addWidget(cancel, 4, 2, Qt::AlignLeft);

    // Both actions change the model and then rebuild the list. Double-clicking a contact adds it;
    // double-clicking a recipient, or pressing Delete in the list, removes it.
    auto add = [this] {
        m_model.AddSelected();
        FillList();
    };
    auto remove = [this] {
        m_model.RemoveSelected();
        FillList();
    };
    connect(m_add, &QPushButton::clicked, this, add);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, add);
    connect(m_remove, &QPushButton::clicked, this, remove);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, remove);
    // WidgetShortcut: Delete acts only while the list has focus, not while the contact tree does.
    auto* del = new QShortcut(QKeySequence::Delete, m_list, nullptr, nullptr, Qt::WidgetShortcut);
    connect(del, &QShortcut::activated, this, remove);
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, &CRecipientsDialogQt::SelectionChanged);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CRecipientsDialogQt::SelectionChanged);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    FillList();
}

void CRecipientsDialogQt::FillList()
{
    // Signals are blocked while rebuilding, so clearing does not call SelectionChanged over
    // half-built rows; the model's row selection is reset by hand instead.
    QSignalBlocker block(m_list);
    m_list->clear();
    for (const auto& row : m_model.Rows())
        new QTreeWidgetItem(m_list, {FromGbk(row.name), FromGbk(row.number)});
    m_model.SelectRows({});
    UpdateButtons();
}

void CRecipientsDialogQt::SelectionChanged()
{
    const auto tree = m_tree->selectedItems();
    // -1 tells the model that no contact is selected; otherwise the top-level index of the first
    // selected item is sent.
    m_model.SelectTreeItem(tree.isEmpty() ? -1 : m_tree->indexOfTopLevelItem(tree.front()));
    std::vector<int> rows;
    // Row indices follow the list order, which matches the model's Rows as FillList built them.
    for (QTreeWidgetItem* item : m_list->selectedItems()) rows.push_back(m_list->indexOfTopLevelItem(item));
    m_model.SelectRows(rows);
    UpdateButtons();
}

void CRecipientsDialogQt::UpdateButtons()
{
    m_add->setEnabled(m_model.CanAdd());
    m_remove->setEnabled(m_model.CanRemove());
    m_ok->setEnabled(m_model.CanConfirm());
}

void CRecipientsDialogQt::accept()
{
    // The model records the choice before the dialog closes as accepted.
    m_model.OnOk();
    QDialog::accept();
}

