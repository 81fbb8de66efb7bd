#pragma once
// The e-book archive: a MIDlet suite holding the manifest, the reader classes, the book text in
// chunks of 8,192 UTF-16LE code units named "0", "1", ... and the page index "i".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ebook/ZipWriter.h"
#include "host/SystemTime.h"
#include "shell/PagedBuffer.h"

constexpr unsigned kArchivePages = 1000; // 4,096,000 bytes at most
constexpr unsigned kIndexPages = 100;    // the page index: 409,600 bytes at most
constexpr size_t kChunkUnits = 8192;

enum class ArchiveResult { Built, NoRegion, TooLarge };

class CBookArchive {
public:
    // bookName: the book file's name without folder and extension (program code page).
    CBookArchive(std::string bookName, const SystemTime& now);

    // Builds the whole archive into Region(); Size() is its length when Built. TooLarge: the book
    // (its text or index) does not fit the region; nothing of it may be used.
    ArchiveResult Build(const std::vector<uint16_t>& units);

    size_t AddReaderFiles(size_t offset);
    size_t AddManifest(size_t offset);
    // Each answers the bytes written; ok turns false when an entry of the book could not be written.
    size_t AddTextChunks(size_t offset, const std::vector<uint16_t>& units, bool& ok);
    size_t AddPageIndex(size_t offset, const std::vector<uint16_t>& units, bool& ok);

    const CPagedBuffer& Region() const { return m_region; }
    size_t Size() const { return m_size; }
    uint32_t PageCount() const { return m_pageCount; }
    uint32_t DosTime() const { return m_dosTime; }

private:
    std::string m_bookName;
    uint32_t m_dosTime;
    CPagedBuffer m_region{kArchivePages};
    ZipDirectory m_dir;
    size_t m_size = 0;
    uint32_t m_pageCount = 0;
};

// The manifest text, lines ended by CR LF.
std::string BookManifest(const std::string& bookName);
// The book's name from its path: no folder, no extension.
std::string BookNameOf(const std::string& path);
