#pragma once
// The phone file browser: the folder tree and the file list in a movable splitter, passing the
// view-update hints between them.
#include <QSplitter>

class CFolderView;
class CPhoneSession;
class CFileView;

class CFileBrowser : public QSplitter {
    Q_OBJECT
public:
    explicit CFileBrowser(CPhoneSession& session, QWidget* parent = nullptr);

    CFolderView* Folders() const { return m_folders; }
    CFileView* Files() const { return m_files; }
    // Sends a hint to both panes, as the document's view update would.
    void UpdateAllViews(int hint, const QString& text);

private:
    CFolderView* m_folders;
    CFileView* m_files;
};
