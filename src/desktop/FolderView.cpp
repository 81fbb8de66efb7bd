/*
 * Keeps a tree of phone folders under a fixed "Mobile" root. Selecting an unread item reads its
 * folder with ReadPhoneFolder, adds its subfolders as children and stores the listing in
 * m_listings under that item, where the file list borrows it. Selection changes and refreshes emit
 * folder-shown hints, and open-child and refresh hints come in through OnUpdate. Drag and drop run
 * in an event filter on the tree's viewport: local files dropped on an item upload into its
 * folder, and dragging any item but the root sends that folder out.
 */
#include "desktop/FolderView.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileIconProvider>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include "desktop/GbkText.h"
#include "desktop/PhoneEntryDrag.h"
#include "filemanager/FolderItems.h"
#include "filemanager/PhoneFolderPane.h"
#include "filemanager/Transfers.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "shell/RememberedFolder.h"

namespace {
QIcon FolderIcon() { return QFileIconProvider().icon(QFileIconProvider::Folder); }
} // namespace

CFolderView::CFolderView(CPhoneSession& session, QWidget* parent) : CLeftPane(parent), m_session(session)
{
    SetCaption(QStringLiteral("文件夹"));
    QTreeWidget* tree = Tree();
    tree->setObjectName(QStringLiteral("folderTree"));
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    tree->setAcceptDrops(true);
    tree->viewport()->setAcceptDrops(true);
    tree->viewport()->installEventFilter(this);
    // The root's label never enters a path: ItemPath stops at m_root, so the root's path is
    // whatever FolderItemPath makes of no labels.
    m_root = new QTreeWidgetItem(tree, {QStringLiteral("Mobile")});
    m_root->setIcon(0, FolderIcon());
    m_root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    connect(tree, &QTreeWidget::itemSelectionChanged, this, &CFolderView::OnSelectionChanged);
    connect(tree, &QTreeWidget::customContextMenuRequested, this, &CFolderView::ShowContextMenu);
    // The root cannot be collapsed.
    connect(tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) {
        if (item == m_root) QTimer::singleShot(0, this, [this] { m_root->setExpanded(true); });
    });
}

CFolderView::~CFolderView()
{
    // Setting m_busy first makes selection changes caused by deleting the items return without
    // reading the phone.
    m_busy = true;
    RemoveChildren(m_root);
    m_listings.erase(m_root);
}

std::string CFolderView::ItemPath(QTreeWidgetItem* item) const
{
    std::vector<std::string> labels;
    // Gathers the labels from the item up to, but not including, the root, converted back to GBK.
    for (QTreeWidgetItem* i = item; i && i != m_root; i = i->parent()) labels.insert(labels.begin(), ToGbk(i->text(0)));
    return FolderItemPath(labels);
}

void CFolderView::RemoveChildren(QTreeWidgetItem* item)
{
    // Depth first, erasing each child's listing before deleting it, so no listing stays keyed by a
    // deleted item.
    while (item->childCount() > 0) {
        QTreeWidgetItem* child = item->child(0);
        RemoveChildren(child);
        m_listings.erase(child);
        delete child;
    }
}

void CFolderView::ReadItem(QTreeWidgetItem* item)
{
    if (m_busy) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string path = ItemPath(item);
    // A re-read first drops the old children and listing; m_busy is held while deleting so that
    // selection changes the deletions cause do not start another read.
    if (m_listings.count(item)) {
        m_busy = true;
        RemoveChildren(item);
        m_busy = false;
        m_listings.erase(item);
    }
    std::vector<CPhoneFileEntry> listing;
    // On a failed read the item keeps no listing and no children, so the next selection reads it
    // again; the cursor is restored either way.
    if (ReadPhoneFolder(m_session, path, listing)) {
        for (const std::string& name : FolderChildren(listing, item == m_root)) {
            auto* child = new QTreeWidgetItem(item, {FromGbk(name)});
            child->setIcon(0, FolderIcon());
            child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
        m_listings[item] = std::move(listing);
        item->setChildIndicatorPolicy(item->childCount() ? QTreeWidgetItem::ShowIndicator
                                                         : QTreeWidgetItem::DontShowIndicatorWhenChildless);
        item->setExpanded(true);
    }
    QApplication::restoreOverrideCursor();
}

void CFolderView::OnSelectionChanged()
{
    if (m_busy) return;
    const QList<QTreeWidgetItem*> selected = Tree()->selectedItems();
    if (selected.isEmpty()) return;
    QTreeWidgetItem* item = selected.first();
    if (!m_listings.count(item)) ReadItem(item);
    // Emitted even after a failed read; SelectedListing then returns null and the file list comes
    // up empty.
    emit Hint(kHintFolderShown, FromGbk(ItemPath(item)));
}

const std::vector<CPhoneFileEntry>* CFolderView::SelectedListing() const
{
    const QList<QTreeWidgetItem*> selected = Tree()->selectedItems();
    if (selected.isEmpty()) return nullptr;
    auto it = m_listings.find(selected.first());
    return it == m_listings.end() ? nullptr : &it->second;
}

std::string CFolderView::SelectedPath() const
{
    const QList<QTreeWidgetItem*> selected = Tree()->selectedItems();
    return ItemPath(selected.isEmpty() ? m_root : selected.first());
}

QTreeWidgetItem* CFolderView::FindItem(const std::string& path) const
{
    QTreeWidgetItem* item = m_root;
    // Paths start with '/', so parsing begins at 1. Each segment must match a child's label
    // exactly, e.g. "/Audio/Rings" walks root, Audio, Rings; a missing segment gives null, while
    // "/" gives the root.
    size_t at = 1;
    while (item && at < path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const QString label = FromGbk(path.substr(at, end - at));
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i)
            if (item->child(i)->text(0) == label) next = item->child(i);
        item = next;
        at = end + 1;
    }
    return item;
}

void CFolderView::SelectItem(QTreeWidgetItem* item)
{
    // Clear first, so the selection change runs even when the item was selected already.
    Tree()->clearSelection();
    Tree()->setCurrentItem(item);
    item->setSelected(true);
    Tree()->scrollToItem(item);
}

void CFolderView::RefreshItem(QTreeWidgetItem* item)
{
    // Announces the selected path afterwards, which need not be the item just re-read.
    ReadItem(item);
    emit Hint(kHintFolderShown, FromGbk(SelectedPath()));
}

void CFolderView::OnUpdate(int hint, const QString& name)
{
    if (hint != kHintOpenChild && hint != kHintRefresh) return;
    const QList<QTreeWidgetItem*> selected = Tree()->selectedItems();
    QTreeWidgetItem* item = selected.isEmpty() ? m_root : selected.first();
    // A name picks the selected item's child with that label, ignoring case; when none matches the
    // root is used instead, so a refresh naming an unknown child re-reads the whole tree.
    if (!name.isEmpty()) {
        QTreeWidgetItem* child = nullptr;
        for (int i = 0; i < item->childCount() && !child; ++i)
            if (item->child(i)->text(0).compare(name, Qt::CaseInsensitive) == 0) child = item->child(i);
        item = child ? child : m_root;
    }
    // Opening only selects the item; its selection handler reads it when unread and emits
    // folder-shown.
    if (hint == kHintOpenChild) SelectItem(item);
    else RefreshItem(item);
}

void CFolderView::ShowContextMenu(const QPoint& pos)
{
    QTreeWidgetItem* item = Tree()->itemAt(pos);
    if (!item) return;
    QMenu menu(this);
    QAction* copy = item != m_root ? menu.addAction(QStringLiteral("拷贝文件...")) : nullptr;
    QAction* refresh = menu.addAction(QStringLiteral("刷新(&R)"));
    QAction* chosen = menu.exec(Tree()->viewport()->mapToGlobal(pos));
    if (chosen && chosen == copy) {
        std::string folder = Settings::RememberedFolder(Settings::Folder::Copy);
        if (!TheHost().ChooseFolder(ToGbk(QStringLiteral("拷贝文件到: ")), folder)) return;
        RememberFolder(Settings::Folder::Copy, folder);
        DownloadEntries(m_session, ItemPath(item->parent()), folder, {{ToGbk(item->text(0)), 1, 0}}, HostQuestions());
    } else if (chosen == refresh) {
        // Refresh re-reads the root whatever item was clicked; that deletes every other item, so a
        // selection below the root is lost and the root's path is announced.
        ReadItem(m_root);
        emit Hint(kHintFolderShown, FromGbk(SelectedPath()));
    }
}

void CFolderView::DropFiles(QTreeWidgetItem* target, const std::vector<std::string>& paths)
{
    // No target means the selected item, or the root when nothing is selected.
    if (!target) target = Tree()->selectedItems().isEmpty() ? m_root : Tree()->selectedItems().first();
    UploadDroppedFiles(m_session, ItemPath(target), paths, HostQuestions());
    RefreshItem(target);
}

bool CFolderView::eventFilter(QObject* watched, QEvent* event)
{
    // Only viewport events are handled here; the drag and drop cases return true, so the tree's
    // own drop handling never sees them.
    if (watched != Tree()->viewport()) return CLeftPane::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(event);
        QTreeWidgetItem* item = Tree()->itemAt(e->position().toPoint());
        // The item under the cursor becomes current without changing the selection, so hovering
        // starts no folder read.
        if (AcceptsLocalFiles(e->mimeData()) && item) {
            m_dropTarget = item;
            Tree()->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            Tree()->scrollToItem(item);
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            m_dropTarget = nullptr;
            // Over empty space local files are still accepted on enter so that move events keep
            // arriving, but with no target a drop there is refused.
            if (event->type() == QEvent::DragEnter && AcceptsLocalFiles(e->mimeData())) e->accept();
            else e->ignore();
        }
        return true;
    }
    case QEvent::DragLeave:
        m_dropTarget = nullptr;
        return true;
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        // Uses the target from the last move event and clears it before the checks.
        QTreeWidgetItem* target = m_dropTarget;
        m_dropTarget = nullptr;
        if (!target || !AcceptsLocalFiles(e->mimeData()) || !m_session.IsConnected()) {
            e->ignore();
            return true;
        }
        e->setDropAction(Qt::CopyAction);
        e->accept();
        // The upload runs after the drop has returned, so the drag source is not kept waiting.
        const std::vector<std::string> paths = DroppedPaths(e->mimeData());
        QTimer::singleShot(0, this, [this, target, paths] { DropFiles(target, paths); });
        return true;
    }
    case QEvent::MouseButtonPress:
        m_pressPos = static_cast<QMouseEvent*>(event)->position().toPoint();
        break;
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        // A drag starts only with the left button held, after moving at least the platform's drag
        // distance from the press point.
        if (!(e->buttons() & Qt::LeftButton) ||
            (e->position().toPoint() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            break;
        QTreeWidgetItem* item = Tree()->itemAt(m_pressPos);
        if (!item || item == m_root) break;
        StartPhoneEntryDrag(m_session, Tree(), ItemPath(item->parent()), {{ToGbk(item->text(0)), 1, 0}});
        return true;
    }
    default:
        break;
    }
    return CLeftPane::eventFilter(watched, event);
}
