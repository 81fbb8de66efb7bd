// The phonebook's CSV import and export (commands 导入 and 导出), run as page tasks.
#include <cstdio>
#include <sys/stat.h>

#include "contacts/CardPage.h"
#include "contacts/ContactFields.h"
#include "contacts/CsvText.h"
#include "contacts/RecordFile.h"
#include "host/CodePage.h"
#include "host/Host.h"
#include "host/FileSystemPath.h"
#include "shell/CalyxaDoc.h"
#include "shell/MessageBoxes.h"

namespace {
// The one filter shared by the open and save dialogs, built on first use.
const std::vector<FileFilter>& CsvFilters()
{
    static const std::vector<FileFilter> filters = {{"以逗号为分割符的文本文件(*.CSV)", "*.CSV;*.csv"}};
    return filters;
}

std::string FormatPath(const char* format, const std::string& path)
{
    // Leaves 128 bytes beyond the path for the format's own text; snprintf cuts the text rather
    // than overrun the buffer.
    std::vector<char> text(path.size() + 128);
    std::snprintf(text.data(), text.size(), format, path.c_str());
    return text.data();
}
} // namespace

int CCardPage::ImportCsv()
{
    const std::vector<std::string> chosen =
        TheHost().OpenFileDialog("请选择要导入的通讯录文件", CsvFilters(), false);
    if (chosen.empty()) return 0;
    const std::string& path = chosen.front();

    std::string text;
    CRecordFile store;
    // Failing to read the file and failing to open the store give the same warning.
    if (!ReadWholeFile(path, text) || !OpenStore(store, false, false)) {
        ShowWarning(FormatPath("从 %s\r\n导入通讯录失败", path));
        return 0;
    }
    // A file read as empty gets a warning of its own.
    if (text.empty()) {
        ShowWarning(FormatPath("读取文件%s失败", path));
        return 0;
    }

    SetStatusText("正在导入通讯录...");
    const std::vector<std::string> lines = SplitCsvLines(text);
    CsvHeading heading;
    heading.columns.fill(-1);
    for (size_t l = 0; l < lines.size(); ++l) {
        const std::vector<std::string> cells = SplitCsvCells(lines[l]);
        if (l == 0) {
            heading = ReadCsvHeading(cells, kContactFieldLabels);
            // A heading that names none of the nine labels ends the import before any card is
            // made.
            if (heading.matched == 0) {
                SetStatusText(nullptr);
                ShowWarning("导入失败：指定的CSV文件中没有有效字段。");
                return 0;
            }
            // Unknown columns are listed, and the import goes on only after Yes; those columns are
            // then ignored.
            if (heading.bad > 0 &&
                TheHost().MessageBox(heading.badList + "\r\n是否继续? ", BoxIcon::Question, BoxButtons::YesNo) != IDYES) {
                SetStatusText(nullptr);
                return 0;
            }
            continue;
        }
        auto card = std::make_unique<CVCard>();
        for (int field = 0; field < kContactFieldCount; ++field) {
            const int column = heading.columns[static_cast<size_t>(field)];
            // A row shorter than the heading leaves its missing fields empty.
            if (column >= 0 && static_cast<size_t>(column) < cells.size())
                (*card).*kContactFieldMembers[static_cast<size_t>(field)] = cells[static_cast<size_t>(column)];
        }
        bool duplicate = false;
        // A card equal to one already held (Compare gives 0) is skipped. This includes cards added
        // earlier from the same file.
        for (size_t i = 0; i < Items().size() && !duplicate; ++i)
            duplicate = Card(i)->Compare(*card) == 0;
        if (duplicate) continue;
        // The card is written to the store before it joins the page. A write failure stops the
        // loop, but cards already imported stay and the list is still rebuilt.
        if (!AppendObject(store, *card)) {
            ShowWarning("导入时碰到错误！");
            break;
        }
        AddObject(std::move(card));
    }
    RebuildList();
    SetStatusText(nullptr);
    return 1;
}

int CCardPage::ExportCsv()
{
    const std::string path = TheHost().SaveFileDialog("导出通讯录", CsvFilters(), std::string(), "csv");
    if (path.empty()) return 0;
    std::FILE* file = std::fopen(FileSystemPath(path).c_str(), "wb");
    if (!file) {
        ShowWarning("创建文件失败！");
        return 0;
    }
    std::string line;
    // Only the first cell goes without a leading comma.
    for (int field = 0; field < kContactFieldCount; ++field)
        WriteCsvCell(line, kContactFieldLabels[static_cast<size_t>(field)], field == 0);
    line += "\r\n";
    bool ok = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    const size_t n = Items().size();
    for (size_t j = 0; ok && j < n; ++j) {
        // Percent done after row j: with n = 4, row 0 shows 25 and the last row shows 100. Inside
        // the loop n is at least 1.
        SetStatusText("导出通讯录，已完成%u%%...", static_cast<unsigned>((j * 100 + 100) / n));
        line.clear();
        for (int field = 0; field < kContactFieldCount; ++field)
            WriteCsvCell(line, ContactField(*Card(j), field + 1), field == 0);
        line += "\r\n";
        ok = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    }
    // The loop stops at the first short write; the file is closed in either case.
    std::fclose(file);
    SetStatusText(nullptr);
    return 0;
}
