/*
 * Shows one folder's entries from a listing the folder tree owns: Fill rebuilds the rows and
 * stores in each the index of its entry, and sorting, selection, menus and drags all map rows back
 * to entries through that index. Upload, delete and drop emit a refresh hint, and opening a folder
 * emits an open-child hint, instead of refilling the list here; the tree answers with a
 * folder-shown hint, which the browser turns into a new Fill.
 */
#include "desktop/FileView.h"

#include <QDragEnterEvent>
#include <QFileIconProvider>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "desktop/FolderView.h"
#include "desktop/FileTypeName.h"
#include "desktop/GbkText.h"
#include "desktop/PhoneEntryDrag.h"
#include "filemanager/FolderItems.h"
#include "filemanager/Transfers.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "shell/RememberedFolder.h"

namespace {
// Fill stores each row's index into the borrowed listing under this role.
constexpr int kEntryRole = Qt::UserRole + 1;

// Sorts by the list's column through the entries, not by the texts shown.
class CFileItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override
    {
        // Compares the entries behind both rows with CompareListed on the view's sort column,
        // passing the type texts shown in column 2 back in GBK so the type column orders by what
        // is displayed.
        auto* view = static_cast<CFileView*>(treeWidget());
        const int a = data(0, kEntryRole).toInt(), b = other.data(0, kEntryRole).toInt();
        const auto& ea = m_listing->at(a);
        const auto& eb = m_listing->at(b);
        return CompareListed(ea, eb, ToGbk(text(2)), ToGbk(other.text(2)), view->SortColumn(), true) < 0;
    }
    const std::vector<CPhoneFileEntry>* m_listing = nullptr;
};
} // namespace

CFileView::CFileView(CPhoneSession& session, QWidget* parent) : QTreeWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("fileList"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setHeaderLabels({QStringLiteral("名称"), QStringLiteral("大小"), QStringLiteral("类型")});
    headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    setColumnWidth(0, 200);
    setColumnWidth(1, 80);
    setColumnWidth(2, 166);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(0, Qt::AscendingOrder);
    connect(header(), &QHeaderView::sectionClicked, this, &CFileView::SortBy);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CFileView::ShowStatus);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSelection(); });
}

QString CFileView::TypeName(const CPhoneFileEntry& entry)
{
    if (entry.folder) return QStringLiteral("文件夹");
    return ChineseFileTypeName(FromGbk(entry.name));
}

void CFileView::Fill(const std::string& path, const std::vector<CPhoneFileEntry>* listing)
{
    clear();
    // Makes the path end with '/': "" gives "/" and "/Audio" gives "/Audio/", so a child name can
    // be appended directly later.
    m_path = path.empty() || path.back() != '/' ? path + "/" : path;
    m_listing = listing;
    // With no listing the list stays empty, but the sorting and status text below still run so the
    // header and status match it.
    if (listing) {
        QFileIconProvider icons;
        QList<QTreeWidgetItem*> items;
        // Rows are made only for the indices ListedEntries returns for this path.
        for (size_t i : ListedEntries(*listing, m_path)) {
            const CPhoneFileEntry& e = (*listing)[i];
            auto* item = new CFileItem();
            item->m_listing = listing;
            item->setText(0, FromGbk(e.name));
            item->setIcon(0, e.folder ? icons.icon(QFileIconProvider::Folder) : icons.icon(QFileIconProvider::File));
            item->setData(0, kEntryRole, static_cast<int>(i));
            if (!e.folder) item->setText(1, FromGbk(FileSizeText(e.size)));
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
            item->setText(2, TypeName(e));
            items.append(item);
        }
        addTopLevelItems(items);
    }
    // The new rows arrive unsorted, so the remembered column and direction are applied again.
    sortItems(m_sortColumn, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    header()->setSortIndicator(m_sortColumn, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    ShowStatus();
}

void CFileView::SortBy(int column)
{
    // Clicking the sorted column again flips the direction; another column starts ascending.
    if (column == m_sortColumn) m_ascending = !m_ascending;
    else {
        m_sortColumn = column;
        m_ascending = true;
    }
    header()->setSortIndicator(m_sortColumn, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    sortItems(m_sortColumn, m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

const CPhoneFileEntry* CFileView::EntryOf(const QTreeWidgetItem* item) const
{
    if (!item || !m_listing) return nullptr;
    const int i = item->data(0, kEntryRole).toInt();
    return i >= 0 && static_cast<size_t>(i) < m_listing->size() ? &(*m_listing)[i] : nullptr;
}

std::vector<CPhoneFileEntry> CFileView::ShownEntries() const
{
    std::vector<CPhoneFileEntry> out;
    // Goes through the top-level rows in display order, so the result follows the current sort;
    // rows without an entry are skipped.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (const CPhoneFileEntry* e = EntryOf(topLevelItem(i))) out.push_back(*e);
    return out;
}

std::vector<CPhoneFileEntry> CFileView::SelectedEntries() const
{
    std::vector<CPhoneFileEntry> out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected())
            if (const CPhoneFileEntry* e = EntryOf(topLevelItem(i))) out.push_back(*e);
    return out;
}

void CFileView::ShowStatus()
{
    TheHost().SetStatusText(ListStatusText(static_cast<int>(selectedItems().size()), topLevelItemCount()));
}

void CFileView::SelectAllItems() { selectAll(); }

void CFileView::OpenSelection()
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    if (selected.isEmpty()) return;
    const CPhoneFileEntry* e = EntryOf(selected.first());
    // Only the first selected row counts and only a folder reacts, asking the tree to select its
    // child of that name.
    if (e && e->folder) emit Hint(kHintOpenChild, FromGbk(e->name));
}

void CFileView::DownloadSelection()
{
    std::string folder = Settings::RememberedFolder(Settings::Folder::Copy);
    // Starts from the remembered copy folder; cancelling the chooser stops before anything is
    // remembered or copied.
    if (!TheHost().ChooseFolder(ToGbk(QStringLiteral("拷贝文件到: ")), folder)) return;
    RememberFolder(Settings::Folder::Copy, folder);
    DownloadEntries(m_session, m_path, folder, SelectedEntries(), HostQuestions());
}

void CFileView::DeleteSelection()
{
    std::vector<CPhoneFileEntry> files;
    // Folders are left out, so a selection of folders alone deletes nothing; the refresh goes out
    // only when DeletePhoneFiles returns true.
    for (const CPhoneFileEntry& e : SelectedEntries())
        if (!e.folder) files.push_back(e);
    if (!files.empty() && DeletePhoneFiles(m_session, m_path, files, HostQuestions())) emit Hint(kHintRefresh, QString());
}

void CFileView::AddFiles()
{
    const std::vector<std::string> paths = TheHost().OpenFileDialog(
        ToGbk(QStringLiteral("添加... ")), {{ToGbk(QStringLiteral("所有文件(*.*)")), "*"}}, true,
        Settings::RememberedFolder(Settings::Folder::Upload));
    // An empty result means the dialog was cancelled; the upload folder is remembered from the
    // first file.
    if (paths.empty()) return;
    RememberFolderOf(Settings::Folder::Upload, paths.front());
    UploadFiles(m_session, m_path, paths, HostQuestions());
    emit Hint(kHintRefresh, QString());
}

void CFileView::keyPressEvent(QKeyEvent* event)
{
    // Delete acts only without modifiers; F5 refreshes with any modifiers; other keys keep the
    // tree's default handling.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) DeleteSelection();
    else if (event->key() == Qt::Key_F5) emit Hint(kHintRefresh, QString());
    else QTreeWidget::keyPressEvent(event);
}

void CFileView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const int selected = static_cast<int>(selectedItems().size());
    QAction *open = nullptr, *copy = nullptr, *remove = nullptr, *add = nullptr;
    // No selection offers adding, one selected row adds Open, any selection offers copy and
    // delete; select-all and refresh are always present.
    if (selected == 0) {
        add = menu.addAction(QStringLiteral("添加... "));
        menu.addSeparator();
    } else {
        if (selected == 1) open = menu.addAction(QStringLiteral("打开(&O)"));
        copy = menu.addAction(QStringLiteral("拷贝文件..."));
        menu.addSeparator();
        remove = menu.addAction(QStringLiteral("删除(&D)"));
        menu.addSeparator();
    }
    QAction* all = menu.addAction(QStringLiteral("全部选定(&A)"));
    QAction* refresh = menu.addAction(QStringLiteral("刷新(&R)"));
    QAction* chosen = menu.exec(event->globalPos());
    // Actions that were not created are null, so a dismissed menu must return here or it would
    // match one of them.
    if (!chosen) return;
    if (chosen == open) OpenSelection();
    else if (chosen == copy) DownloadSelection();
    else if (chosen == remove) DeleteSelection();
    else if (chosen == add) AddFiles();
    else if (chosen == all) SelectAllItems();
    else if (chosen == refresh) emit Hint(kHintRefresh, QString());
}

void CFileView::startDrag(Qt::DropActions)
{
    // Replaces the tree's own drag: the selected entries and the current path go to
    // StartPhoneEntryDrag, and the requested actions are ignored.
    std::vector<CPhoneFileEntry> entries = SelectedEntries();
    if (!entries.empty()) StartPhoneEntryDrag(m_session, this, m_path, std::move(entries));
}

void CFileView::dragEnterEvent(QDragEnterEvent* event)
{
    // Only local files may enter; whether the point under the cursor takes them is left to
    // dragMoveEvent.
    m_dropAllowed = false;
    if (!AcceptsLocalFiles(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dragMoveEvent(event);
}

void CFileView::dragMoveEvent(QDragMoveEvent* event)
{
    m_dropItem = itemAt(event->position().toPoint());
    const CPhoneFileEntry* e = EntryOf(m_dropItem);
    // Empty space means the current folder and a folder row means that folder; a file row refuses
    // the drop.
    m_dropAllowed = AcceptsLocalFiles(event->mimeData()) && (!m_dropItem || (e && e->folder));
    if (!m_dropAllowed) {
        event->ignore();
        return;
    }
    if (m_dropItem) scrollToItem(m_dropItem);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CFileView::dragLeaveEvent(QDragLeaveEvent*)
{
    m_dropItem = nullptr;
    m_dropAllowed = false;
}

void CFileView::dropEvent(QDropEvent* event)
{
    // Checked again at the drop itself rather than taken from m_dropAllowed, and refused while the
    // session is not connected.
    const CPhoneFileEntry* e = EntryOf(itemAt(event->position().toPoint()));
    const bool onFolder = e && e->folder;
    if (!AcceptsLocalFiles(event->mimeData()) || (e && !onFolder) || !m_session.IsConnected()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The folder name and paths are taken out of the event now, because the delayed call runs
    // after the event is gone.
    const QString name = onFolder ? FromGbk(e->name) : QString();
    const std::vector<std::string> paths = DroppedPaths(event->mimeData());
    // The upload runs after the drop has returned, so the drag source is not kept waiting.
    QTimer::singleShot(0, this, [this, name, paths] { DropFiles(name, paths); });
}

void CFileView::DropFiles(const QString& folderName, const std::vector<std::string>& paths)
{
    // Relies on m_path ending in '/', e.g. "/Audio/" with "Rings" gives "/Audio/Rings".
    const std::string target = folderName.isEmpty() ? m_path : m_path + ToGbk(folderName);
    UploadDroppedFiles(m_session, target, paths, HostQuestions());
    // The name makes the tree refresh that child of its selected item; an empty name refreshes the
    // selected item itself.
    emit Hint(kHintRefresh, folderName);
}
