/*
 * Merges several chosen files, whose paths are joined by '|', into one text "_book.txt" in the
 * first file's folder, then prepares that text as the book. Each file is first copied to "_temp":
 * an HTML file as its text after a "<name> " head, a text file byte for byte. That copy is then
 * read back line by line. Empty lines are dropped and mark a paragraph break, which becomes a
 * single CR before the next written line, as an indented line also does. The first file's opening
 * lines also feed the preview.
 */
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "ebook/BookArchive.h"
#include "ebook/BookPage.h"
#include "host/Host.h"
#include "host/FileSystemPath.h"
#include "shell/HtmlEscape.h"
#include "host/MapFile.h"

namespace {
// Always yields at least one path: "a|b" gives {"a","b"} and an empty string gives {""}. The last
// piece is read to the end because bar - start is huge when no bar is found.
std::vector<std::string> SplitPaths(const std::string& joined)
{
    std::vector<std::string> paths;
    size_t start = 0;
    for (;;) {
        const size_t bar = joined.find('|', start);
        paths.push_back(joined.substr(start, bar - start));
        if (bar == std::string::npos) return paths;
        start = bar + 1;
    }
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // Only '/' separates folders here. A path without one maps to "./".
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

bool EndsWithTxt(const std::string& path)
{
    // Compares the last four characters without regard to case.
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".txt";
}

// A line that opens a new paragraph by itself: indented with a space or the full-width space.
bool IsIndented(const std::string& line)
{
    // A single space alone does not count, since the line must hold more than one byte.
    return line.size() > 1 && (line[0] == ' ' || (static_cast<unsigned char>(line[0]) == 0xA1 &&
                                                  static_cast<unsigned char>(line[1]) == 0xA1));
}
} // namespace

void CBookPage::MergeFiles()
{
    const std::vector<std::string> paths = SplitPaths(m_bookPath);
    const std::string folder = FolderOf(paths.front());
    // The first file's extension decides, for all files, whether they are read as HTML.
    const bool html = !EndsWithTxt(paths.front());
    const std::string bookPath = folder + "_book.txt";
    const std::string tempPath = folder + "_temp";
    // The merge is written beside the book and takes its name at the end, so that an old
    // "_book.txt" chosen as one of the files is read whole rather than emptied first.
    const std::string newPath = folder + "_book.new";
    std::FILE* book = std::fopen(FileSystemPath(newPath).c_str(), "wb");
    if (!book) return;
    bool ok = true;
    // k starts at 1, so k == 1 marks the first file, the only one that feeds the preview.
    for (size_t k = 1; k <= paths.size() && ok; ++k) {
        const std::string& path = paths[k - 1];
        std::FILE* temp = std::fopen(FileSystemPath(tempPath).c_str(), "wb");
        if (!temp) {
            ok = false;
            break;
        }
        if (html) {
            if (k > 1) std::fwrite("\r\r\n", 1, 3, book); // a line end and an empty line
            const std::string head = "<" + BookNameOf(path) + "> ";
            std::fwrite(head.data(), 1, head.size(), temp);
            std::string text;
            // If the HTML text cannot be loaded, only the head goes into the merge.
            if (TheHost().LoadHtmlText(path, text)) std::fwrite(text.data(), 1, text.size(), temp);
        } else {
            size_t size = 0;
            void* mapped = MapFile(FileSystemPath(path), true, size);
            if (!mapped) { // a file that cannot be read is left out
                std::fclose(temp);
                continue;
            }
            std::fwrite(mapped, 1, size, temp);
            UnmapFile(mapped, size);
        }
        std::fclose(temp);

        std::ifstream lines(FileSystemPath(tempPath), std::ios::binary);
        std::string line;
        // Counts this file's written lines. Because it restarts at 0 for each file, no CR is
        // placed before a file's first line.
        int written = 0;
        bool pendingBreak = false;
        while (std::getline(lines, line)) {
            // CRs are stripped so that CR LF lines and LF lines read alike.
            std::erase(line, '\r');
            // The preview takes the first file's lines while at most three have been written, so
            // up to four lines.
            const bool preview = k == 1 && written <= 3;
            // A break is only placed after a written line. Leading empty lines add nothing, and a
            // run of empty lines makes one CR.
            if (written > 0 && (pendingBreak || IsIndented(line))) {
                std::fputc('\r', book);
                if (preview) m_preview += "<br>";
                pendingBreak = false;
            }
            if (line.empty()) {
                pendingBreak = true;
                continue;
            }
            std::fwrite(line.data(), 1, line.size(), book);
            if (preview) m_preview += HtmlEscape(line);
            ++written;
        }
    }
    std::fclose(book);
    std::remove(FileSystemPath(tempPath).c_str());
    // On failure the partial merge is removed and m_bookPath keeps the joined list of chosen
    // files.
    if (!ok || std::rename(FileSystemPath(newPath).c_str(), FileSystemPath(bookPath).c_str()) != 0) {
        std::remove(FileSystemPath(newPath).c_str());
        return;
    }
    m_bookPath = bookPath;
    // The merged file is then read as a single text book.
    PrepareBook(false);
}
