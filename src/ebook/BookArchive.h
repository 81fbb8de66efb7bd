#pragma once
// The e-book archive: a MIDlet suite holding the manifest, the reader classes and its icon, the book
// text in chunks of 8,192 UTF-16LE code units named "0", "1", ... and the page index "i". A volume of
// a book made of several holds its part of the text and "v": its number and the number of volumes
// (two 16-bit little-endian numbers, from 1).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ebook/ZipWriter.h"
#include "host/SystemTime.h"
#include "base/PagedBuffer.h"

constexpr unsigned kArchivePages = 1000; // 4,096,000 bytes at most
constexpr unsigned kIndexPages = 100;    // the page index: 409,600 bytes at most
constexpr size_t kChunkUnits = 8192;

enum class ArchiveResult { Built, NoRegion, TooLarge };

class CBookArchive {
public:
    // bookName: the book file's name without folder and extension (program code page).
    CBookArchive(std::string bookName, const SystemTime& now);
    // Makes the archive volume `number` (from 1) of `count`; a count of 1 is a book of one archive.
    void SetVolume(unsigned number, unsigned count);

    // Builds the whole archive into Region(); Size() is its length when Built. TooLarge: the book
    // (its text or index) does not fit the region; nothing of it may be used.
    ArchiveResult Build(const std::vector<uint16_t>& units) { return Build(units.data(), units.size()); }
    ArchiveResult Build(const uint16_t* units, size_t count);

    size_t AddReaderFiles(size_t offset);
    size_t AddManifest(size_t offset);
    // Each answers the bytes written; ok turns false when an entry of the book could not be written.
    size_t AddTextChunks(size_t offset, const uint16_t* units, size_t count, bool& ok);
    size_t AddPageIndex(size_t offset, const uint16_t* units, size_t count, bool& ok);
    size_t AddVolumeEntry(size_t offset, bool& ok);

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
    unsigned m_volume = 1;
    unsigned m_volumes = 1;
};

// The manifest text, lines ended by CR LF.
// A volume's suite is named after the book and its number, zero-padded so that the suites sort in
// order ("Book 03" of 12); a book of one archive keeps its own name.
std::string BookManifest(const std::string& bookName, unsigned volume = 1, unsigned volumes = 1);
// The book's name from its path: no folder, no extension.
std::string BookNameOf(const std::string& path);
