#pragma once
// The file list of the folder selected in the tree: name with its icon, size, type; sorted by a
// column in either direction; menus, keys, double-click and drag and drop with the desktop.
#include <QTreeWidget>
#include <string>
#include <vector>

#include "link/PhoneFileEntry.h"

class CPhoneSession;

class CFileView : public QTreeWidget {
    Q_OBJECT
public:
    explicit CFileView(CPhoneSession& session, QWidget* parent = nullptr);

    // Hint 10: rebuild from the listing (borrowed from the tree; none: the list stays empty).
    void Fill(const std::string& path, const std::vector<CPhoneFileEntry>* listing);
    const std::string& CurrentPath() const { return m_path; }
    int SortColumn() const { return m_sortColumn; }
    bool Ascending() const { return m_ascending; }
    void SortBy(int column); // a header click
    // The entries of the rows, in the order shown; the selected ones.
    std::vector<CPhoneFileEntry> ShownEntries() const;
    std::vector<CPhoneFileEntry> SelectedEntries() const;
    void SelectAllItems();
    void DownloadSelection();
    void DeleteSelection();
    void AddFiles();
    void OpenSelection();
    // Drop of local files onto a row's folder (empty name: the current folder).
    void DropFiles(const QString& folderName, const std::vector<std::string>& paths);
    // The type name shown for an entry.
    static QString TypeName(const CPhoneFileEntry& entry);

signals:
    void Hint(int hint, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void ShowStatus();
    const CPhoneFileEntry* EntryOf(const QTreeWidgetItem* item) const;

    CPhoneSession& m_session;
    std::string m_path = "/";
    const std::vector<CPhoneFileEntry>* m_listing = nullptr;
    int m_sortColumn = 0;
    bool m_ascending = true;
    QTreeWidgetItem* m_dropItem = nullptr;
    bool m_dropAllowed = false;
};
