/*
 * Handles the book page: its links, the values its script asks for, the choice of files and the
 * figures of the book made from them. ChooseBook stores the chosen path (several joined by '|'),
 * clears the figures, then merges or calls PrepareBook directly. PrepareBook maps the file,
 * converts it to UTF-16 and counts its characters. BuildArchive then splits the text into volumes
 * and records pages, size and volume count, uploading only when asked. AddStatisticRows turns
 * these fields into rows of the main view, and its "menu=1" link reaches RunTask.
 */
#include "ebook/BookPage.h"

#include <cstdio>
#include <cstring>

#include "ebook/BookArchive.h"
#include "ebook/BookVolumes.h"
#include "ebook/BookText.h"
#include "host/Host.h"
#include "link/PhoneSession.h"
#include "host/FileSystemPath.h"
#include "shell/HtmlEscape.h"
#include "host/MapFile.h"
#include "shell/MessageBoxes.h"
#include "shell/RememberedFolder.h"
#include "base/SizeText.h"

CBookPage::CBookPage(CPhoneSession& session) : CPageModule(session), m_session(session)
{
    m_index = static_cast<unsigned>(-1);
}

namespace {
// Both are markup made here: outside text (the path, the preview) goes in through HtmlEscape.
void AddRow(const std::string& label, const std::string& value)
{
    // Both values go in as markup, so callers must escape any outside text themselves.
    TheHost().CallPageScript(PageView::Main, "aR", {ScriptArg::Markup(label), ScriptArg::Markup(value)});
}
} // namespace

int CBookPage::HandleLink(const std::string& params, const FormData&)
{
    // Passes on ChooseBook's answer, which is 0 when the dialog is cancelled. Every other link
    // answers 1.
    if (params == "menu=0") return ChooseBook();
    if (params == "menu=1") {
        RunTask(0);
        return 1;
    }
    return 1;
}

void CBookPage::GetValue(int group, int item, Variant& result)
{
    // Any group of 0 or above only adds the statistic rows and leaves result untouched.
    if (group >= 0) {
        AddStatisticRows();
        return;
    }
    switch (group) {
    case kGroupBodyScript: result.SetInt(350); break;
    case kGroupCommands: result.SetText("打开"); break;
    case kGroupTitle: result.SetText("电子书"); break;
    default: CPageModule::GetValue(group, item, result); break;
    }
}

int CBookPage::ChooseBook()
{
    // Holding the left Ctrl key while choosing turns on multiple selection and the HTML filter,
    // and leads to a merge.
    const bool merge = TheHost().IsLeftCtrlDown();
    std::vector<FileFilter> filters{{"文本文件(*.txt)", "*.txt"}};
    if (merge) filters.push_back({"网页文件(*.htm;*.html)", "*.htm;*.html"});
    const std::vector<std::string> paths =
        TheHost().OpenFileDialog("请选择要制作成电子书的文本文件", filters, merge, Settings::RememberedFolder(Settings::Folder::Book));
    // A cancelled dialog keeps the previous book and its figures.
    if (paths.empty()) return 0;
    RememberFolderOf(Settings::Folder::Book, paths.front());
    m_bookPath.clear();
    // Joined with '|', the separator SplitPaths expects.
    for (const std::string& p : paths) m_bookPath += (m_bookPath.empty() ? "" : "|") + p;
    // Cleared before the book is read, so a book that fails to open or convert shows zeros.
    m_unitCount = m_charCount = m_archiveSize = m_pageCount = m_fileSize = m_volumeCount = 0;
    m_preview.clear();
    if (merge) MergeFiles();
    else PrepareBook(false);
    return 1;
}

void CBookPage::PrepareBook(bool upload)
{
    size_t size = 0;
    void* mapped = MapFile(FileSystemPath(m_bookPath), true, size);
    if (!mapped) {
        ShowWarning("打开文件失败。");
        return;
    }
    m_fileSize = static_cast<int>(size);
    std::vector<uint16_t> units;
    if (!BookTextToUtf16(static_cast<const char*>(mapped), size, units)) {
        ShowWarning("内存不足。");
        UnmapFile(mapped, size);
        return;
    }
    m_unitCount = static_cast<int>(units.size());
    m_charCount = static_cast<int>(CountBookChars(units));
    BuildArchive(units, upload);
    UnmapFile(mapped, size);
}

void CBookPage::BuildArchive(const std::vector<uint16_t>& units, bool upload)
{
    // The volume split uses the per-suite byte limit from settings.
    const BookVolumes book =
        BuildBookVolumes(BookNameOf(m_bookPath), TheHost().LocalTime(), units, Settings::MaxJarBytes());
    switch (book.result) {
    case ArchiveResult::NoRegion:
        // No region: returns without a warning and leaves the figures unchanged.
        return;
    case ArchiveResult::TooLarge:
        m_archiveSize = 0;
        m_pageCount = 0;
        m_volumeCount = 0;
        ShowWarning("电子书太大，超过了 4,000 KB，无法制作。请把文本分成几个较小的文件。");
        return;
    case ArchiveResult::Built:
        break;
    }
    m_pageCount = static_cast<int>(book.pages);
    m_archiveSize = static_cast<int>(book.totalBytes);
    m_volumeCount = static_cast<int>(book.volumes.size());
    // An empty result is never uploaded.
    if (book.totalBytes != 0 && upload) UploadVolumes(book);
}

void CBookPage::AddStatisticRows()
{
    if (m_bookPath.empty()) {
        AddRow("请打开需要制作成电子书的文本文件.", "");
        return;
    }
    // Only the path is outside text. The other values are built here from numbers.
    AddRow("文件名", HtmlEscape(m_bookPath));
    AddRow("文件大小", FormatSize(static_cast<uint32_t>(m_fileSize)));
    AddRow("字数<br>", WithThousands(static_cast<uint32_t>(m_charCount)) + " 字(含符号)");
    AddRow("电子书大小", FormatSize(static_cast<uint32_t>(m_archiveSize)));
    AddRow("页数", WithThousands(static_cast<uint32_t>(m_pageCount)) + " 页");
    // A book larger than the phone takes in one suite goes as several volumes.
    AddRow("分卷", WithThousands(static_cast<uint32_t>(m_volumeCount)) + " 卷");
    if (!m_preview.empty()) {
        AddRow("", " ");
        AddRow("内容", m_preview);
    }
    // A book that could not be made (too large) offers no upload.
    if (m_charCount != 0 && m_archiveSize != 0) {
        AddRow("", " ");
        AddRow("", "<a href='app://book/menu=1'>制作并上传电子书 &gt;&gt;&gt;</a>");
    }
}
