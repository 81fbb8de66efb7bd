/*
 * Wraps a QFileDialog set up from the host's filter list and options; DoModal runs it and keeps
 * the chosen paths for Paths().
 */
#include "desktop/FileDialogEx.h"

#include "desktop/ChineseTranslations.h"
#include "desktop/GbkText.h"

QString CFileDialogEx::QtFilter(const FileFilter& filter)
{
    QString name = FromGbk(filter.name);
    // A parenthesised pattern in the name is cut off because Qt's filter adds its own; paren > 0
    // keeps a name that starts with '(' whole, e.g. "所有文件(*.*)" becomes "所有文件".
    const qsizetype paren = name.indexOf(QLatin1Char('('));
    if (paren > 0) name = name.left(paren).trimmed();
    QString patterns = FromGbk(filter.patterns);
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return QStringLiteral("%1 (%2)").arg(name, patterns.trimmed());
}

CFileDialogEx::CFileDialogEx(bool open, const QString& title, const std::vector<FileFilter>& filters, bool multiple,
                             const QString& defaultName, const QString& defaultExt, QWidget* parent)
    : m_dialog(parent, title)
{
    QStringList list;
    for (const FileFilter& f : filters) list << QtFilter(f);
    if (!list.isEmpty()) m_dialog.setNameFilters(list);
    if (open) {
        m_dialog.setAcceptMode(QFileDialog::AcceptOpen);
        m_dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    } else {
        m_dialog.setAcceptMode(QFileDialog::AcceptSave);
        m_dialog.setFileMode(QFileDialog::AnyFile);
        m_dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    }
    m_dialog.setOption(QFileDialog::ReadOnly, false);
    QString ext = defaultExt;
    while (ext.startsWith(QLatin1Char('*')) || ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    if (!ext.isEmpty()) m_dialog.setDefaultSuffix(ext);
    if (!defaultName.isEmpty()) m_dialog.selectFile(defaultName);
    SetChineseButtonTexts(m_dialog);
}

int CFileDialogEx::DoModal()
{
    // Cancel returns 2 before m_paths is touched; an accept that yields no file also returns 2.
    if (m_dialog.exec() != QDialog::Accepted) return 2;
    m_paths = m_dialog.selectedFiles();
    return m_paths.isEmpty() ? 2 : 1;
}
