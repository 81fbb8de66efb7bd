#pragma once
// The phone's folder tree: "Mobile" for the root, each folder read from the phone when it is first
// selected and kept until a refresh. Talks to the file list only through view-update hints.
#include <map>
#include <string>
#include <vector>

#include "desktop/LeftPane.h"
#include "link/PhoneFileEntry.h"

// View-update hints between the panes.
enum FileBrowserHint { kHintFolderShown = 10, kHintOpenChild = 12, kHintRefresh = 13 };

class CPhoneSession;

class CFolderView : public CLeftPane {
    Q_OBJECT
public:
    explicit CFolderView(CPhoneSession& session, QWidget* parent = nullptr);
    ~CFolderView() override;

    // Hints 12 (select the child of that name) and 13 (refresh it; no name: the selected item).
    void OnUpdate(int hint, const QString& name);
    // The selected item's listing (none before it was read) and path.
    const std::vector<CPhoneFileEntry>* SelectedListing() const;
    std::string SelectedPath() const;
    QTreeWidgetItem* RootItem() const { return m_root; }
    // The item of a path, when the tree has it.
    QTreeWidgetItem* FindItem(const std::string& path) const;
    void SelectItem(QTreeWidgetItem* item);
    void RefreshItem(QTreeWidgetItem* item);
    // Drop of local files onto an item (what a drop event does once it is accepted).
    void DropFiles(QTreeWidgetItem* target, const std::vector<std::string>& paths);

signals:
    void Hint(int hint, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ReadItem(QTreeWidgetItem* item);
    void OnSelectionChanged();
    void ShowContextMenu(const QPoint& pos);
    std::string ItemPath(QTreeWidgetItem* item) const;
    void RemoveChildren(QTreeWidgetItem* item);

    // The listing of each item that has been read; items without one are read when selected.
    CPhoneSession& m_session;
    std::map<const QTreeWidgetItem*, std::vector<CPhoneFileEntry>> m_listings;
    QTreeWidgetItem* m_root = nullptr;
    bool m_busy = false;
    QTreeWidgetItem* m_dropTarget = nullptr;
    QPoint m_pressPos;
};
