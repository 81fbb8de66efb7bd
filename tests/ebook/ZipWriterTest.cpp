// The ZIP writer and the archive of a book: fields as written, read back by our own reader and by
// independent ones (unzip, Python's zipfile, the JDK's jar).
#include <gtest/gtest.h>

#include <random>
#include <zlib.h>

#include "ArchiveFixture.h"
#include "TestHost.h"
#include "ZipReading.h"
#include "ebook/PageIndex.h"
#include "ebook/ReaderClasses.h"
#include "ebook/ZipWriter.h"
#include "host/CodePage.h"

namespace {

// One expected packed value per date and time; the name labels a failing case.
struct DosCase {
    const char* name;
    int year, month, day, hour, minute, second;
    uint32_t expected;
};

TEST(DosDateTime, FieldsAndTheYearBefore1980)
{
    // Worked example for the second case: year 2024 - 1980 = 44 goes to bit 25 and up, month 3 to
    // bit 21, day 9 to bit 16, hour 14 to bit 11, minute 25 to bit 5, and second 37 is stored
    // halved as 18. Every time before 1980 collapses to a year field of 0 with month 1, day 1 and
    // midnight.
    const DosCase cases[] = {
        {"first day", 1980, 1, 1, 0, 0, 0, (1u << 21 | 1u << 16)},
        {"odd second rounds down", 2024, 3, 9, 14, 25, 37,
         ((44u << 25) | (3u << 21) | (9u << 16)) | (14u << 11) | (25u << 5) | 18u},
        {"last second of a year", 2107, 12, 31, 23, 59, 59,
         ((127u << 25) | (12u << 21) | (31u << 16)) | (23u << 11) | (59u << 5) | 29u},
        {"before 1980", 1979, 12, 31, 23, 59, 58, (1u << 21 | 1u << 16)},
        {"long before", 1601, 6, 15, 12, 0, 0, (1u << 21 | 1u << 16)},
    };
    for (const DosCase& c : cases)
        EXPECT_EQ(DosDateTime(c.year, c.month, c.day, c.hour, c.minute, c.second), c.expected) << c.name;
}

// Deflate gets room for twice the input plus 24 bytes; ten thousand equal bytes must shrink below
// 100 and inflate back unchanged with raw window bits -15.
TEST(DeflateRaw, InflatesBackAndFailsWhenTheOutputDoesNotFit)
{
    const std::string text(10000, 'x');
    std::vector<uint8_t> out(2 * text.size() + 24);
    const size_t packed = DeflateRaw(out.data(), out.size(), text.data(), text.size());
    ASSERT_GT(packed, 0u);
    ASSERT_LT(packed, 100u);
    std::string back(text.size(), '\0');
    uLongf backSize = static_cast<uLongf>(back.size());
    z_stream s{};
    ASSERT_EQ(inflateInit2(&s, -15), Z_OK);
    s.next_in = out.data();
    s.avail_in = static_cast<uInt>(packed);
    s.next_out = reinterpret_cast<Bytef*>(back.data());
    s.avail_out = static_cast<uInt>(backSize);
    EXPECT_EQ(inflate(&s, Z_FINISH), Z_STREAM_END);
    inflateEnd(&s);
    EXPECT_EQ(back, text);
    // With only five bytes of room the output cannot fit, and the result is 0 rather than a
    // partial length.
    EXPECT_EQ(DeflateRaw(out.data(), 5, text.data(), text.size()), 0u);
}

TEST(ZipWriter, FolderAndFileEntriesAsWritten)
{
    // A buffer of four pages; Reserve must succeed before anything is written into it.
    CPagedBuffer buffer(4);
    ASSERT_TRUE(buffer.Reserve());
    ZipDirectory dir;
    const uint32_t time = DosDateTime(2024, 3, 9, 14, 25, 37);
    // A folder is a bare local header of 30 bytes plus its 9-byte name, with no data after it.
    size_t offset = ZipAddFolder(dir, buffer, 0, "META-INF/", time);
    EXPECT_EQ(offset, 30u + 9);
    const std::string data = "hello, hello, hello";
    const size_t file = ZipAddFile(dir, buffer, offset, "a.txt", data.data(), data.size(), time);
    // The returned length counts the header, the name and the deflated data, so it exceeds 35.
    ASSERT_GT(file, 30u + 5);
    offset += file;
    // ZipFinish writes, after offset, one 46-byte central entry plus its name for each added entry
    // and then the 22-byte end record, returns their total length and empties the directory list.
    const size_t end = ZipFinish(dir, buffer, offset);
    EXPECT_EQ(end, 46u + 9 + 46u + 5 + 22);
    EXPECT_TRUE(dir.entries.empty());
    const std::string bytes(reinterpret_cast<const char*>(buffer.Data()), offset + end);
    const ReadArchive a = ReadZip(bytes);
    ASSERT_TRUE(a.ok) << a.error;
    ASSERT_EQ(a.Names(), (std::vector<std::string>{"META-INF/", "a.txt"}));
    const ReadEntry& folder = a.entries[0];
    EXPECT_EQ(folder.method, 0); // stored, in the directory and in its local header
    EXPECT_EQ(folder.localMethod, 0);
    EXPECT_EQ(folder.size, 0u);
    EXPECT_EQ(folder.crc, 0u);
    const ReadEntry& f = a.entries[1];
    EXPECT_EQ(f.method, 8);
    EXPECT_EQ(f.versionMade, 10);
    EXPECT_EQ(f.versionNeeded, 10);
    EXPECT_EQ(f.flags, 0);
    EXPECT_EQ(f.dosTime, time);
    EXPECT_EQ(f.localDosTime, time);
    // The file's local header begins right after the folder's 39 bytes.
    EXPECT_EQ(f.offset, 39u);
    EXPECT_EQ(f.size, data.size());
    EXPECT_EQ(f.crc, crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
    EXPECT_EQ(f.data, data);
    // The central directory starts where the last local entry ended.
    EXPECT_EQ(a.directoryOffset, offset);
}

TEST(ZipWriter, AnEntryPastTheRegionCountsForNothing)
{
    CPagedBuffer buffer(1); // 4,096 bytes
    ASSERT_TRUE(buffer.Reserve());
    ZipDirectory dir;
    std::mt19937 random(7);
    std::string noise(6000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    // Six thousand random bytes barely compress, so the entry cannot fit in one page: 0 is
    // returned and nothing joins the directory.
    EXPECT_EQ(ZipAddFile(dir, buffer, 0, "big", noise.data(), noise.size(), 0), 0u);
    EXPECT_TRUE(dir.entries.empty());
    // The region stays usable: a small file written afterwards at offset 0 is still added.
    EXPECT_GT(ZipAddFile(dir, buffer, 0, "small", "abc", 3, 0), 0u);
    EXPECT_EQ(dir.entries.size(), 1u);
}

// ---- the book's archive ----

TEST(BookArchive, EntriesInOrderWithOneTimeAndTheManifest)
{
    const std::vector<uint16_t> units(20000, 0x4E2D); // 中 x 20,000: three chunks
    const std::string bytes = BuildBytes(units, "小说", At(2024, 3, 9, 14, 25, 37));
    const ReadArchive a = ReadZip(bytes);
    ASSERT_TRUE(a.ok) << a.error;
    // Expected order: folder, manifest, the main class, each further reader class that has data,
    // the icon, the text chunks, and the index last.
    std::vector<std::string> expected{"META-INF/", "META-INF/MANIFEST.MF", "Reader.class"};
    for (int id = kFirstReaderResource + 1; id <= kLastReaderResource; ++id)
        if (FindReaderClass(id).data) expected.push_back(std::string(1, static_cast<char>('a' + id - 194)) + ".class");
    for (const char* n : {"icon.png", "0", "1", "2", "i"}) expected.push_back(n);
    EXPECT_EQ(a.Names(), expected);
    const uint32_t time = DosDateTime(2024, 3, 9, 14, 25, 37);
    for (const ReadEntry& e : a.entries) {
        EXPECT_EQ(e.dosTime, time) << e.name;
        // Empty entries carry CRC 0; every other CRC is that of the inflated data.
        EXPECT_EQ(e.crc, e.data.empty() ? 0u : crc32(0, reinterpret_cast<const Bytef*>(e.data.data()),
                                                     static_cast<uInt>(e.data.size())))
            << e.name;
        EXPECT_EQ(e.size, e.data.size()) << e.name;
    }
    EXPECT_EQ(a.Find("0")->size, 16384u);
    EXPECT_EQ(a.Find("1")->size, 16384u);
    // With 8,192 units per chunk there are two full chunks of 16,384 bytes, and the remaining
    // 3,616 units make 7,232 bytes.
    EXPECT_EQ(a.Find("2")->size, 2 * (20000u - 16384u));
    // Resource 193 is the one stored as Reader.class, byte for byte.
    const ReaderClass reader = FindReaderClass(193);
    ASSERT_NE(reader.data, nullptr);
    EXPECT_EQ(a.Find("Reader.class")->data, std::string(reinterpret_cast<const char*>(reader.data), reader.size));
    // Joining the chunks gives back every unit of the text.
    EXPECT_EQ(ChunkUnits(a), units);
    // The name line carries the UTF-8 bytes of 小说.
    EXPECT_EQ(a.Find("META-INF/MANIFEST.MF")->data,
              "Manifest-Version: 1.0\r\n"
              "MIDlet-1: Reader, /icon.png, Reader\r\n"
              "MIDlet-Name: \xE5\xB0\x8F\xE8\xAF\xB4\r\n"
              "MIDlet-Vendor: Calyxa 2.1 www.orvelle.com\r\n"
              "MIDlet-Version: 1.0\r\n"
              "Created-By: Calyxa 2.1\r\n"
              "MicroEdition-Configuration: CLDC-1.0\r\n"
              "MicroEdition-Profile: MIDP-1.0\r\n");
}

TEST(BookArchive, ClockBefore1980GivesFirstOfJanuary1980)
{
    // With a clock in 1975, every entry gets the 1980-01-01 midnight value, the same as in the
    // "before 1980" case above.
    const ReadArchive a = ReadZip(BuildBytes(Units("text"), "b", At(1975, 6, 1, 12, 30, 10)));
    ASSERT_TRUE(a.ok) << a.error;
    for (const ReadEntry& e : a.entries) EXPECT_EQ(e.dosTime, (1u << 21) | (1u << 16)) << e.name;
}

struct ChunkCase {
    const char* name;
    size_t units;
    std::vector<std::string> chunks; // with their sizes in bytes
    std::vector<uint32_t> chunkSizes;
};

TEST(BookArchive, ChunksOf8192CodeUnits)
{
    // Chunks split at 8,192 units: an empty text has no chunk, and one unit past a full chunk
    // opens a second chunk of 2 bytes.
    const ChunkCase cases[] = {
        {"empty text", 0, {}, {}},
        {"one unit", 1, {"0"}, {2}},
        {"8192 units", 8192, {"0"}, {16384}},
        {"8193 units", 8193, {"0", "1"}, {16384, 2}},
    };
    for (const ChunkCase& c : cases) {
        const ReadArchive a = ReadZip(BuildBytes(std::vector<uint16_t>(c.units, 'a')));
        ASSERT_TRUE(a.ok) << c.name << ": " << a.error;
        std::vector<std::string> chunks;
        std::vector<uint32_t> sizes;
        for (const ReadEntry& e : a.entries)
            if (!e.name.empty() && std::isdigit(static_cast<unsigned char>(e.name[0]))) {
                chunks.push_back(e.name);
                sizes.push_back(e.size);
            }
        EXPECT_EQ(chunks, c.chunks) << c.name;
        EXPECT_EQ(sizes, c.chunkSizes) << c.name;
        // The index entry comes last even when there is no text.
        EXPECT_EQ(a.entries.back().name, "i") << c.name;
    }
}

struct IndexCase {
    const char* name;
    std::u16string text;
    std::vector<uint32_t> index;
};

TEST(PageIndex, CutsAsThePhoneLaysOut)
{
    const std::u16string eightLines = u"a\rb\rc\rd\re\rf\rg\rh\r";
    const std::u16string eighteen(18, u'0'); // width 7 each: 126
    std::u16string ninePagesOfCr(8 * 9, u'\r');
    // From these cases: a page holds eight lines, and a line holds width 126, which is 18 zeros of
    // width 7 or 9 Chinese characters of 14. The index starts with the page count and ends with
    // the text length, with the unit after each full page in between. Only CR ends a line, so LF
    // adds units but no line.
    const IndexCase cases[] = {
        {"empty text", u"", {0, 0}},
        {"eight CR-ended lines", eightLines, {1, 16, 16}},
        {"a ninth line starts page two", eightLines + u"i", {2, 16, 17}},
        {"18 units of width 7 fit one line", eighteen, {1, 18}},
        // 8 lines of 18, the 19th character of the 8th line starts page two
        {"a 19th character starts the next line", std::u16string(18 * 8, u'0') + u"0", {2, 144, 145}},
        {"a Chinese character adds 14", std::u16string(9 * 8, u'中') + u"中", {2, 72, 73}},
        {"line feeds are not counted", u"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\n", {1, 23, 24}},
        {"only CRs", ninePagesOfCr, {9, 8, 16, 24, 32, 40, 48, 56, 64, 72, 72}},
        {"126 then one more unit", eighteen + u"!", {1, 19}},
    };
    for (const IndexCase& c : cases) {
        std::vector<uint16_t> units(c.text.begin(), c.text.end());
        EXPECT_EQ(BuildPageIndex(units.data(), units.size()), c.index) << c.name;
        const ReadArchive a = ReadZip(BuildBytes(units));
        ASSERT_TRUE(a.ok) << c.name << ": " << a.error;
        // The archive's index entry must hold exactly the same numbers.
        EXPECT_EQ(IndexNumbers(a.Find("i")->data), c.index) << c.name;
    }
}

// Where each line after the first starts, as the reader cuts them.
std::vector<size_t> LineStarts(const std::u16string& text)
{
    // Feeds the cutter one unit at a time with its position; when Add returns true, next holds the
    // unit where a new line begins.
    CLineCutter cutter;
    std::vector<size_t> starts;
    for (size_t j = 0; j < text.size(); ++j) {
        size_t next = 0;
        if (cutter.Add(text[j], j, next)) starts.push_back(next);
    }
    return starts;
}

TEST(PageIndex, LatinWordsMoveWholeChineseBreaksAnywhere)
{
    const std::u16string x17(17, u'x'); // width 119
    // Seventeen x's take width 119, so a following space and word cannot fit in 126 and the word
    // starts the next line at unit 18; an unbroken run of 40 is cut every 18 units.
    const struct {
        const char* name;
        std::u16string text;
        std::vector<size_t> starts;
    } cases[] = {
        {"a word that does not fit moves down", x17 + u" dog", {18}},
        {"a space that does not fit ends the line", x17 + u"a cd", {19}},
        {"a word longer than a line is cut", std::u16string(40, u'x'), {18, 36}},
        {"a word after a Chinese character moves down", std::u16string(8, u'中') + u"dog", {8}},
        {"a long word after a space moves down, then is cut", u" " + std::u16string(19, u'x'), {1, 19}},
        {"Chinese text breaks before the tenth character", std::u16string(10, u'中'), {9}},
        {"a CR ends the line", u"ab\rcd", {3}},
    };
    for (const auto& c : cases) EXPECT_EQ(LineStarts(c.text), c.starts) << c.name;
}

// The space and narrow Latin letters are 3 wide, wide ones 11, tab and 0xE9 are 6, and DEL and
// everything from 0x100 up take the full width 14.
TEST(PageIndex, WidthTable)
{
    EXPECT_EQ(CharWidth(' '), 3);
    EXPECT_EQ(CharWidth('I'), 3);
    EXPECT_EQ(CharWidth('W'), 11);
    EXPECT_EQ(CharWidth('@'), 11);
    EXPECT_EQ(CharWidth(0x7F), 14);
    EXPECT_EQ(CharWidth(9), 6);
    EXPECT_EQ(CharWidth(0xE9), 6);
    EXPECT_EQ(CharWidth(0x100), 14);
    EXPECT_EQ(CharWidth(0x4E2D), 14);
}

// ---- too large for the region ----

std::string RandomGbk(size_t chars, unsigned seed)
{
    // Two random bytes per character, so deflate finds little to remove.
    std::mt19937 random(seed);
    std::string text;
    text.reserve(chars * 2);
    for (size_t i = 0; i < chars; ++i) {
        text += static_cast<char>(0xB0 + random() % 0x28); // GB2312 rows 16 to 55
        text += static_cast<char>(0xA1 + random() % 0x5E);
    }
    return text;
}

TEST(BookArchive, ABookPastTheRegionIsRefusedWhole)
{
    CBookArchive archive("big", At(2024, 1, 1, 0, 0, 0));
    // Three million characters overflow the region; the whole build is refused and Size stays 0,
    // so no partial archive is kept.
    EXPECT_EQ(archive.Build(Units(RandomGbk(3'000'000, 1))), ArchiveResult::TooLarge);
    EXPECT_EQ(archive.Size(), 0u);
}

TEST(BookArchive, AnIndexPastItsRegionIsRefused)
{
    // 1,000,000 empty lines: 125,000 pages, more than 100 pages of 4,096 bytes of index
    CBookArchive archive("lines", At(2024, 1, 1, 0, 0, 0));
    // Unit 13 is CR, so each unit is an empty line and every eight units make a page.
    EXPECT_EQ(archive.Build(std::vector<uint16_t>(1'000'000, 13)), ArchiveResult::TooLarge);
}

// ---- independent readers ----

class PeerReaders : public testing::Test {
protected:
    ScopedTestHost t;
    // Writes a fresh book into the host's temporary folder on each call; its 3,000 lines make
    // thirteen chunks, 0 to 12.
    std::string Archive()
    {
        std::string text = "第一章 开始\r\nHello, reader! 这是一本测试用的书。\r\n";
        for (int i = 0; i < 3000; ++i) text += "一二三四五六七八九十 abcdefghij 0123456789\r\n";
        const std::string path = t.host.tempFolder + "/book.jar";
        WriteFile(path, BuildBytes(Units(text), "小说"));
        return path;
    }
};

TEST_F(PeerReaders, UnzipTestsEveryEntry)
{
    int status = 0;
    // unzip -t inflates every entry and checks its CRC; both exit status 0 and its summary line
    // are required.
    const std::string out = RunCommand("unzip -t '" + Archive() + "' 2>&1", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("No errors detected"), std::string::npos) << out;
}

TEST_F(PeerReaders, PythonZipfileReadsNamesTimesAndCrcs)
{
    int status = 0;
    const std::string script =
        "import sys, zipfile\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "assert z.testzip() is None\n"
        "for i in z.infolist():\n"
        "    data = z.read(i.filename)\n"
        "    print(i.filename, i.compress_type, '%04d-%02d-%02d %02d:%02d:%02d' % i.date_time, len(data), i.CRC)\n";
    WriteFile(t.host.tempFolder + "/read.py", script);
    const std::string out =
        RunCommand("python3 '" + t.host.tempFolder + "/read.py' '" + Archive() + "' 2>&1", status);
    ASSERT_EQ(status, 0) << out;
    // Each printed line gives name, method, date, length and CRC; the seconds come out even
    // because the DOS field halves them, and the folder is stored with length and CRC 0.
    EXPECT_NE(out.find("META-INF/ 0 2024-03-09 14:25:36 0 0"), std::string::npos) << out;
    EXPECT_NE(out.find("META-INF/MANIFEST.MF 8 2024-03-09 14:25:36"), std::string::npos) << out;
    EXPECT_NE(out.find("Reader.class 8 2024-03-09 14:25:36"), std::string::npos) << out;
    // The leading newline limits the match to the line of the index entry i.
    EXPECT_NE(out.find("\ni 8 2024-03-09 14:25:36"), std::string::npos) << out;
}

TEST_F(PeerReaders, JarListsTheEntriesInOrder)
{
    int status = 0;
    // command -v prints nothing when jar is not installed, and then the test is skipped.
    if (RunCommand("command -v jar", status).empty()) GTEST_SKIP() << "no jar tool";
    const std::string out = RunCommand("jar tf '" + Archive() + "' 2>&1", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(out.substr(0, out.find("Reader.class")), "META-INF/\nMETA-INF/MANIFEST.MF\n");
    EXPECT_NE(out.find("Reader.class\na.class\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n0\n1\n2\n"), std::string::npos) << out;
    // The last nine characters show chunks 11 and 12 followed by the index as the final entry.
    EXPECT_EQ(out.substr(out.size() - 9), "\n11\n12\ni\n") << out;
}

} // namespace
