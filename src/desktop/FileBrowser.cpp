/*
 * Builds the splitter's two panes and routes both panes' Hint signals through UpdateAllViews, so
 * neither pane calls the other directly.
 */
#include "desktop/FileBrowser.h"

#include "desktop/FileView.h"
#include "desktop/FolderView.h"

CFileBrowser::CFileBrowser(CPhoneSession& session, QWidget* parent) : QSplitter(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("fileBrowser"));
    m_folders = new CFolderView(session, this);
    m_files = new CFileView(session, this);
    addWidget(m_folders);
    addWidget(m_files);
    setSizes({150, 100});
    setStretchFactor(1, 1);
    connect(m_folders, &CFolderView::Hint, this, &CFileBrowser::UpdateAllViews);
    connect(m_files, &CFileView::Hint, this, &CFileBrowser::UpdateAllViews);
}

void CFileBrowser::UpdateAllViews(int hint, const QString& text)
{
    // A folder-shown hint refills the list from the tree's selected path and the listing it
    // borrows from the tree; every other hint goes to the tree.
    if (hint == kHintFolderShown) m_files->Fill(m_folders->SelectedPath(), m_folders->SelectedListing());
    else m_folders->OnUpdate(hint, text);
}
