/*
 * Builds an e-book archive into a paged memory region. Build reserves the region, resets the zip
 * directory, then writes entries one after another: the META-INF folder, the manifest, each reader
 * class that exists, the icon, the text chunks, the page index and, for a volume of several, the
 * "v" entry. Each Add method takes the offset where its bytes begin and returns how many it wrote,
 * so the offsets chain from one entry to the next. Only the text, index and volume steps report
 * failure through ok. If any of them fails, or the directory cannot be finished, Build releases
 * the region and answers TooLarge.
 */
#include "ebook/BookArchive.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "ebook/PageIndex.h"
#include "ebook/ReaderClasses.h"
#include "ebook/ReaderIcon.h"
#include "host/CodePage.h"

namespace {
// The archive names of the reader class resources 193 to 199.
constexpr const char* kReaderNames[] = {"Reader.class", "a.class", "b.class", "c.class",
                                        "d.class",      "e.class", "f.class"};
// Keeps the name table exactly as long as the resource range, so indexing it by id -
// kFirstReaderResource stays inside it.
static_assert(std::size(kReaderNames) == kLastReaderResource - kFirstReaderResource + 1);
} // namespace

// Cuts the path after its last slash or backslash, then drops everything from the last dot, so
// "a/b.c.txt" gives "b.c".
std::string BookNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // A dot at position 0 is kept, so a name such as ".txt" is not emptied.
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

std::string BookManifest(const std::string& bookName, unsigned volume, unsigned volumes)
{
    // The name is converted from the program code page to UTF-8 before it goes into the manifest.
    std::string name = ConvertCodePage(bookName, kCpAnsi, kCpUtf8);
    if (volumes > 1) {
        // The width is the digit count of the volume count: for 12 volumes it is 2, so volume 3
        // becomes " 03".
        const int digits = static_cast<int>(std::to_string(volumes).size());
        char number[16];
        std::snprintf(number, sizeof number, " %0*u", digits, volume);
        name += number;
    }
    // The vendor line names the maker's web site.
    return "Manifest-Version: 1.0\r\n"
           "MIDlet-1: Reader, /" + std::string(kReaderIconName) + ", Reader\r\n"
           "MIDlet-Name: " + name + "\r\n"
           "MIDlet-Vendor: Calyxa 2.1 www.orvelle.com\r\n"
           "MIDlet-Version: 1.0\r\n"
           "Created-By: Calyxa 2.1\r\n"
           "MicroEdition-Configuration: CLDC-1.0\r\n"
           "MicroEdition-Profile: MIDP-1.0\r\n";
}

// The DOS timestamp is computed once here, so every entry of every build carries the same time.
CBookArchive::CBookArchive(std::string bookName, const SystemTime& now)
    : m_bookName(std::move(bookName)),
      m_dosTime(DosDateTime(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond))
{
}

void CBookArchive::SetVolume(unsigned number, unsigned count)
{
    m_volume = number;
    // A count of 0 is treated as a one-archive book; the number itself is stored unchecked.
    m_volumes = count == 0 ? 1 : count;
}

ArchiveResult CBookArchive::Build(const uint16_t* units, size_t count)
{
    // Zeroed first, so that a failed build leaves Size() and PageCount() at 0.
    m_size = 0;
    m_pageCount = 0;
    // If the region cannot be reserved, Build answers NoRegion before the directory is touched.
    if (!m_region.Reserve()) return ArchiveResult::NoRegion;
    ZipReset(m_dir);
    bool ok = true;
    size_t offset = AddReaderFiles(0);
    offset += AddTextChunks(offset, units, count, ok);
    // Each later step runs only while ok holds, so the index and volume entries never follow
    // incomplete text.
    if (ok) offset += AddPageIndex(offset, units, count, ok);
    if (ok && m_volumes > 1) offset += AddVolumeEntry(offset, ok);
    // A directory length of 0 counts as failure, in the same way as a failed entry.
    const size_t directory = ok ? ZipFinish(m_dir, m_region, offset) : 0;
    if (!ok || directory == 0) {
        // A book without all of its text or its index would read wrongly on the phone.
        ZipReset(m_dir);
        m_region.Release();
        return ArchiveResult::TooLarge;
    }
    // The total is all entries followed by the central directory.
    m_size = offset + directory;
    return ArchiveResult::Built;
}

size_t CBookArchive::AddReaderFiles(size_t offset)
{
    const size_t start = offset;
    offset += ZipAddFolder(m_dir, m_region, offset, "META-INF/", m_dosTime);
    offset += AddManifest(offset);
    for (int id = kFirstReaderResource; id <= kLastReaderResource; ++id) {
        const ReaderClass c = FindReaderClass(id);
        // Only ids whose class data exists get an entry, so the archive holds just the classes
        // found.
        if (!c.data) continue; // a class the reader does not need
        offset += ZipAddFile(m_dir, m_region, offset, kReaderNames[id - kFirstReaderResource], c.data, c.size, m_dosTime);
    }
    offset += ZipAddFile(m_dir, m_region, offset, kReaderIconName, kReaderIcon, kReaderIconSize, m_dosTime);
    return offset - start;
}

size_t CBookArchive::AddManifest(size_t offset)
{
    const std::string text = BookManifest(m_bookName, m_volume, m_volumes);
    return ZipAddFile(m_dir, m_region, offset, "META-INF/MANIFEST.MF", text.data(), text.size(), m_dosTime);
}

// Chunk k covers units k*8192 onward. For example, 20,000 units give "0" and "1" of 8,192 units
// each and "2" of 3,616. Zero units give no chunks at all. The loop stops at the first write that
// returns 0.
size_t CBookArchive::AddTextChunks(size_t offset, const uint16_t* units, size_t total, bool& ok)
{
    const size_t start = offset;
    std::vector<uint8_t> bytes;
    for (size_t k = 0, at = 0; at < total && ok; ++k, at += kChunkUnits) {
        // Two bytes are written for each unit.
        const size_t count = std::min(kChunkUnits, total - at);
        bytes.resize(count * 2);
        for (size_t i = 0; i < count; ++i) { // little-endian whatever the host's order
            bytes[2 * i] = static_cast<uint8_t>(units[at + i]);
            bytes[2 * i + 1] = static_cast<uint8_t>(units[at + i] >> 8);
        }
        char name[16];
        std::snprintf(name, sizeof name, "%zu", k);
        const size_t written = ZipAddFile(m_dir, m_region, offset, name, bytes.data(), bytes.size(), m_dosTime);
        ok = written != 0;
        offset += written;
    }
    return offset - start;
}

size_t CBookArchive::AddPageIndex(size_t offset, const uint16_t* units, size_t count, bool& ok)
{
    const std::vector<uint32_t> index = BuildPageIndex(units, count);
    // The index must fit within kIndexPages pages. This is checked before anything is written.
    if (index.size() * 4 > kIndexPages * CPagedBuffer::kPageSize) {
        ok = false;
        return 0;
    }
    // The first word of the index is taken as the book's page count.
    m_pageCount = index[0];
    std::vector<uint8_t> bytes(index.size() * 4);
    for (size_t i = 0; i < index.size(); ++i)
        for (int b = 0; b < 4; ++b) bytes[4 * i + b] = static_cast<uint8_t>(index[i] >> (8 * b));
    const size_t written = ZipAddFile(m_dir, m_region, offset, "i", bytes.data(), bytes.size(), m_dosTime);
    ok = written != 0;
    return written;
}

// 02 00 0C 00: volume 2 of 12
size_t CBookArchive::AddVolumeEntry(size_t offset, bool& ok)
{
    // Only the low 16 bits of the number and of the count are stored, each low byte first.
    const uint8_t bytes[4] = {static_cast<uint8_t>(m_volume), static_cast<uint8_t>(m_volume >> 8),
                              static_cast<uint8_t>(m_volumes), static_cast<uint8_t>(m_volumes >> 8)};
    const size_t written = ZipAddFile(m_dir, m_region, offset, "v", bytes, sizeof bytes, m_dosTime);
    ok = written != 0;
    return written;
}
