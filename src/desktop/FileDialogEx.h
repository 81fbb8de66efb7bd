#pragma once
// The file-open and file-save dialog in the system's own style: open dialogs take existing files
// only, save dialogs ask before overwriting; of the caller's wishes only multiple selection stays.
#include <QFileDialog>
#include <QStringList>
#include <vector>

#include "host/Host.h"

class CFileDialogEx {
public:
    CFileDialogEx(bool open, const QString& title, const std::vector<FileFilter>& filters, bool multiple,
                  const QString& defaultName, const QString& defaultExt, QWidget* parent);
    // 1 when the user confirmed, 2 otherwise.
    int DoModal();
    QStringList Paths() const { return m_paths; }
    QFileDialog& Dialog() { return m_dialog; }

    // "文本文件 (*.txt)" with "*.txt;*.htm" -> "文本文件 (*.txt *.htm)".
    static QString QtFilter(const FileFilter& filter);

private:
    QFileDialog m_dialog;
    QStringList m_paths;
};
