/*
 * Exercises the slot store on disk: a 60-byte header followed by fixed-width slots, each one flag
 * byte plus the record enciphered and padded to a multiple of 16 bytes. Most tests open a
 * CRecordFile on a file in the host's temp folder, drive Append, Replace, Erase, ReadNext,
 * TrimFreeTail and Clear, and then check the results both through the API and through the raw file
 * bytes. A store must be opened with Open before any other call succeeds; Close or the destructor
 * releases it, which later steps rely on to reopen the same path. The damage table at the end
 * patches a written header and expects Open to refuse it while leaving the file as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "TestHost.h"
#include "contacts/RecordFile.h"
#include "host/CodePage.h"
#include "messaging/MessageFile.h"
#include "messaging/SmsRecord.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Builds a deterministic record whose bytes step by 7 from the seed, wrapping at 256; seed 2 gives
// 2, 9, 16 and so on, so the first byte equals the seed and Walk can tell records apart by it.
Bytes Record(uint32_t size, uint8_t seed)
{
    Bytes r(size);
    for (uint32_t i = 0; i < size; ++i) r[i] = static_cast<uint8_t>(seed + i * 7);
    return r;
}

Bytes FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Truncates first, so writing an empty vector leaves a zero-length file, which
    // EmptyFileIsANewStore relies on.
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class RecordFileTest : public ::testing::Test {
protected:
    // The record size used throughout; Open rounds it up to a slot of 624 bytes.
    static constexpr uint32_t kSize = 612;
    // On-disk bytes per slot: the 624-byte slot plus its one flag byte, so slot n starts at 60 +
    // 625 * n.
    static constexpr uint64_t kSlotBytes = 625;

    // Members are built in declaration order, so host and path can take their values from scoped
    // once it exists.
    ScopedTestHost scoped;
    TestHost& host = scoped.host;
    std::string path = host.tempFolder + "/pb.dat";

    // A store with `count` used slots; record i is Record(kSize, i).
    void Fill(CRecordFile& store, int count)
    {
        // Opened writable with the full path used as given (last argument true); on an empty store
        // slots are numbered from 0 in append order, so record i lands in slot i.
        ASSERT_TRUE(store.Open(path, false, kSize, true));
        for (int i = 0; i < count; ++i) {
            int32_t slot = -1;
            ASSERT_TRUE(store.Append(Record(kSize, static_cast<uint8_t>(i)), slot));
            ASSERT_EQ(slot, i);
        }
    }

    // The slots ReadNext visits from 0, with the first byte of each record.
    std::vector<std::pair<int32_t, uint8_t>> Walk(CRecordFile& store)
    {
        std::vector<std::pair<int32_t, uint8_t>> seen;
        Bytes out(kSize);
        // ReadNext returns the next used slot at or after cursor and leaves cursor one past it, so
        // cursor - 1 is the slot just read; free slots are passed over.
        int32_t cursor = 0;
        while (store.ReadNext(cursor, out)) seen.emplace_back(cursor - 1, out[0]);
        return seen;
    }
};

TEST_F(RecordFileTest, NewStoreIsHeaderOnly)
{
    CRecordFile store;
    // The store is created on the spot; until a record is appended it has no slots and ReadNext
    // finds nothing.
    ASSERT_TRUE(store.Open(path, false, kSize, true));
    EXPECT_EQ(store.SlotCount(), 0);
    Bytes out(kSize);
    int32_t cursor = 0;
    EXPECT_FALSE(store.ReadNext(cursor, out));
    store.Close();

    // The file holds only the 60-byte header: a fixed 16-byte start and zeroes for the rest.
    Bytes expected(60, 0);
    const uint8_t start[] = {'C', 'X', 'D', 'B', 0x00, 0x10, 0, 0, 0x64, 0x02, 0, 0, 0x70, 0x02, 0, 0};
    std::copy(std::begin(start), std::end(start), expected.begin());
    EXPECT_EQ(FileBytes(path), expected);
}

TEST_F(RecordFileTest, SlotSizeFollowsRecordSize)
{
    const struct {
        uint32_t dataSize, slotSize;
    } cases[] = {{612, 624}, {196, 208}, {16, 16}, {1, 16}, {17, 32}};
    // Slot size is the record size rounded up to a multiple of 16, at least 16: 612 becomes 624
    // (39 blocks), 17 becomes 32, and 1 becomes 16.
    for (const auto& c : cases) {
        const std::string file = host.tempFolder + "/size" + std::to_string(c.dataSize);
        CRecordFile store;
        ASSERT_TRUE(store.Open(file, false, c.dataSize, true));
        EXPECT_EQ(store.Header().SlotSize, c.slotSize);
        int32_t slot = -1;
        ASSERT_TRUE(store.Append(Record(c.dataSize, 1), slot));
        ASSERT_TRUE(store.Append(Record(c.dataSize, 2), slot));
        // Two slots each take slotSize + 1 bytes after the header; for 612 that is 60 + 2 * 625 =
        // 1310.
        EXPECT_EQ(fs::file_size(file), 60 + 2 * (c.slotSize + 1));
        Bytes out(c.dataSize);
        // Starting the cursor at 1 goes straight to the second record.
        int32_t cursor = 1;
        ASSERT_TRUE(store.ReadNext(cursor, out));
        EXPECT_EQ(out, Record(c.dataSize, 2));
    }
}

TEST_F(RecordFileTest, FreeSlotsAreSkippedAndReused)
{
    CRecordFile store;
    Fill(store, 3);
    // Erasing marks the slot free without shrinking the store, so SlotCount still counts it.
    ASSERT_TRUE(store.Erase(1));
    EXPECT_EQ(store.SlotCount(), 3);
    EXPECT_EQ(Walk(store), (std::vector<std::pair<int32_t, uint8_t>>{{0, 0}, {2, 2}}));

    int32_t slot = -1;
    // Append fills the lowest free slot before growing: slot 1 is reused, and the next record then
    // goes to a new slot 3.
    ASSERT_TRUE(store.Append(Record(kSize, 9), slot));
    EXPECT_EQ(slot, 1);
    ASSERT_TRUE(store.Append(Record(kSize, 10), slot));
    EXPECT_EQ(slot, 3);
    EXPECT_EQ(Walk(store), (std::vector<std::pair<int32_t, uint8_t>>{{0, 0}, {1, 9}, {2, 2}, {3, 10}}));

    // A reopened store finds its free slot again.
    ASSERT_TRUE(store.Erase(0));
    store.Close();
    // After reopening, the free slot is found again from the file itself.
    ASSERT_TRUE(store.Open(path, false, kSize, true));
    ASSERT_TRUE(store.Append(Record(kSize, 11), slot));
    EXPECT_EQ(slot, 0);
}

TEST_F(RecordFileTest, ReplaceAndEraseStayInRange)
{
    CRecordFile store;
    Fill(store, 2);
    EXPECT_TRUE(store.Replace(0, Record(kSize, 50)));
    // Replace accepts an index equal to SlotCount and appends there, growing the store to 3 slots;
    // an index past that, a negative one, or a record of the wrong size is refused.
    EXPECT_TRUE(store.Replace(2, Record(kSize, 52))); // the slot just after the last
    EXPECT_EQ(store.SlotCount(), 3);
    EXPECT_FALSE(store.Replace(4, Record(kSize, 1)));
    EXPECT_FALSE(store.Replace(-1, Record(kSize, 1)));
    EXPECT_FALSE(store.Replace(0, Record(kSize - 1, 1)));
    // Erase accepts only existing slots, 0 to SlotCount - 1.
    EXPECT_FALSE(store.Erase(3));
    EXPECT_FALSE(store.Erase(-1));
    // Slot 1 still holds the record Fill wrote, whose first byte is its seed 1.
    EXPECT_EQ(Walk(store), (std::vector<std::pair<int32_t, uint8_t>>{{0, 50}, {1, 1}, {2, 52}}));
}

TEST_F(RecordFileTest, TrimFreeTailAndClear)
{
    CRecordFile store;
    Fill(store, 4);
    ASSERT_TRUE(store.Erase(1));
    ASSERT_TRUE(store.Erase(2));
    ASSERT_TRUE(store.Erase(3));
    // Trimming drops free slots from the end and shrinks the file: with slots 1 to 3 free, one
    // slot of 625 bytes remains.
    ASSERT_TRUE(store.TrimFreeTail());
    EXPECT_EQ(store.SlotCount(), 1);
    EXPECT_EQ(fs::file_size(path), 60 + kSlotBytes);

    ASSERT_TRUE(store.Erase(0));
    // Once every slot is free, the file shrinks back to the bare header.
    ASSERT_TRUE(store.TrimFreeTail());
    EXPECT_EQ(store.SlotCount(), 0);
    EXPECT_EQ(fs::file_size(path), 60u);

    Fill(store, 3);
    ASSERT_TRUE(store.TrimFreeTail()); // nothing free at the end
    EXPECT_EQ(store.SlotCount(), 3);
    // Clear drops every slot whether used or not, and numbering restarts at 0.
    ASSERT_TRUE(store.Clear());
    EXPECT_EQ(store.SlotCount(), 0);
    EXPECT_EQ(fs::file_size(path), 60u);
    int32_t slot = -1;
    ASSERT_TRUE(store.Append(Record(kSize, 1), slot));
    EXPECT_EQ(slot, 0);
}

TEST_F(RecordFileTest, TruncatedLastSlotIsNotCounted)
{
    {
        CRecordFile store;
        Fill(store, 3);
    }
    // Cuts 100 bytes off the third slot: 60 + 1875 - 100 = 1835 bytes, which hold two whole slots
    // and a torn one.
    fs::resize_file(path, 60 + 3 * kSlotBytes - 100);
    CRecordFile store;
    ASSERT_TRUE(store.Open(path, false, kSize, true));
    // Only whole slots count: (1835 - 60) / 625 = 2, rounded down.
    EXPECT_EQ(store.SlotCount(), 2);
    EXPECT_EQ(Walk(store).size(), 2u);
    int32_t slot = -1;
    ASSERT_TRUE(store.Append(Record(kSize, 7), slot)); // takes the place of the torn one
    EXPECT_EQ(slot, 2);
    // The append writes the torn slot at full size, restoring the length of three slots.
    EXPECT_EQ(fs::file_size(path), 60 + 3 * kSlotBytes);
    EXPECT_EQ(Walk(store).back(), (std::pair<int32_t, uint8_t>{2, 7}));
}

TEST_F(RecordFileTest, SameRecordDiffersBetweenSlots)
{
    CRecordFile store;
    ASSERT_TRUE(store.Open(path, false, kSize, true));
    int32_t slot = -1;
    const Bytes record(kSize, 0); // all zero: what differs is only the slot's number
    ASSERT_TRUE(store.Append(record, slot));
    ASSERT_TRUE(store.Append(record, slot));
    store.Close();
    const Bytes file = FileBytes(path);
    const Bytes first(file.begin() + 60, file.begin() + 60 + kSlotBytes);
    const Bytes second(file.begin() + 60 + kSlotBytes, file.end());
    // The flag byte of each used slot is 1.
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(second[0], 1);
    // Identical zero records give different slot bytes, so the slot number enters the enciphering.
    EXPECT_NE(first, second);
    // kSize + 12 = 624 covers the whole padded slot after the flag.
    EXPECT_NE(Bytes(first.begin() + 1, first.end()), Bytes(kSize + 12, 0)); // enciphered, not clear
}

// A write touches its own slot only: an interruption between two writes leaves every other
// slot and the header as they were.
TEST_F(RecordFileTest, WritesTouchOnlyTheirSlot)
{
    CRecordFile store;
    Fill(store, 4);
    // Snapshot taken after Fill, compared byte for byte after one Replace and one Erase.
    const Bytes before = FileBytes(path);
    ASSERT_TRUE(store.Replace(1, Record(kSize, 99)));
    ASSERT_TRUE(store.Erase(2));
    const Bytes after = FileBytes(path);
    ASSERT_EQ(before.size(), after.size());
    // Maps a file offset to its slot, or to -1 inside the header; 625 is kSlotBytes.
    const auto slotOf = [](size_t offset) { return offset < 60 ? -1 : static_cast<int>((offset - 60) / 625); };
    for (size_t i = 0; i < after.size(); ++i) {
        const int slot = slotOf(i);
        // Only the replaced slot 1 and the erased slot 2 may change; the header and slots 0 and 3
        // must match the snapshot.
        if (slot != 1 && slot != 2) {
            ASSERT_EQ(before[i], after[i]) << "byte " << i;
        }
    }
    // An erased slot is zeroed in full, flag byte included, so none of its old bytes remain.
    const Bytes freeSlot(kSlotBytes, 0);
    EXPECT_TRUE(std::equal(freeSlot.begin(), freeSlot.end(), after.begin() + 60 + 2 * kSlotBytes));
}

TEST_F(RecordFileTest, SyncFieldsSurviveReopening)
{
    CRecordFile store;
    Fill(store, 1);
    store.Header().SetSyncSerial("35123400123456789"); // longer than 15 bytes: cut
    store.Header().SetSyncDatabaseId("7F3A");
    store.Header().SyncChangeCounter = 457;
    ASSERT_TRUE(store.WriteHeader());
    store.Close();

    CRecordFile again;
    // Reopened read-only, so the values come from the header in the file.
    ASSERT_TRUE(again.Open(path, true, kSize, true));
    // The 17-character serial keeps its first 15 characters.
    EXPECT_EQ(again.Header().GetSyncSerial(), "351234001234567");
    EXPECT_EQ(again.Header().GetSyncDatabaseId(), "7F3A");
    EXPECT_EQ(again.Header().SyncChangeCounter, 457u);
    EXPECT_EQ(again.SlotCount(), 1);
}

TEST_F(RecordFileTest, ReadOnlyAndClosedStores)
{
    CRecordFile store;
    int32_t slot = -1;
    int32_t cursor = 0;
    Bytes out(kSize);
    // With no file open, every operation fails.
    EXPECT_FALSE(store.Append(Record(kSize, 1), slot));
    EXPECT_FALSE(store.ReadNext(cursor, out));
    EXPECT_FALSE(store.Erase(0));
    EXPECT_FALSE(store.TrimFreeTail());
    EXPECT_FALSE(store.Clear());
    EXPECT_FALSE(store.WriteHeader());

    EXPECT_FALSE(store.Open(path, true, kSize, true)); // missing: no message, nothing made
    EXPECT_FALSE(fs::exists(path));
    // host.boxes stays empty: the failed Open showed nothing through the host.
    EXPECT_TRUE(host.boxes.empty());

    Fill(store, 1);
    store.Close();
    ASSERT_TRUE(store.Open(path, true, kSize, true));
    // A read-only store refuses changes but still reads its one record.
    EXPECT_FALSE(store.Append(Record(kSize, 1), slot));
    EXPECT_FALSE(store.Erase(0));
    EXPECT_EQ(Walk(store).size(), 1u);
}

TEST_F(RecordFileTest, OneWriterAtATime)
{
    CRecordFile writer;
    Fill(writer, 1);
    CRecordFile second;
    // A second writable Open of a file already open for writing fails, while a read-only Open
    // succeeds alongside it.
    EXPECT_FALSE(second.Open(path, false, kSize, true));
    CRecordFile reader;
    EXPECT_TRUE(reader.Open(path, true, kSize, true));
    writer.Close();
    // Once the writer closes, the same object that failed can open the file for writing.
    EXPECT_TRUE(second.Open(path, false, kSize, true));
}

// An empty file is a store whose creation was cut short before its header.
TEST_F(RecordFileTest, EmptyFileIsANewStore)
{
    WriteFileBytes(path, {});
    CRecordFile store;
    // An empty file cannot be read as a store: a read-only Open fails, while a writable Open
    // writes the 60-byte header.
    EXPECT_FALSE(store.Open(path, true, kSize, true));
    ASSERT_TRUE(store.Open(path, false, kSize, true));
    EXPECT_EQ(fs::file_size(path), 60u);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(RecordFileTest, NameIsInDataFolder)
{
    CRecordFile store;
    // With the last argument false, a bare name is placed in the program's folder under the host's
    // documents folder.
    ASSERT_TRUE(store.Open("pb.dat", false, kSize, false));
    EXPECT_EQ(store.Path(), *host.documentsFolder + "/Calyxa for T610/pb.dat");
    EXPECT_TRUE(fs::exists(store.Path()));
}

// A Chinese desktop names the documents folder "文档": the host hands it over as core text, and the
// data folder, the store and the message-file check must reach the folder of that name on disk.
TEST_F(RecordFileTest, DataFolderUnderAChineseDocumentsFolder)
{
    const std::string core = host.tempFolder + "/" + "文档";
    const std::string disk = GbkToUtf8(core);
    // Guards that conversion really changes the name; if both names were the same, the test could
    // not tell whether the store converts.
    ASSERT_NE(disk, core);
    ASSERT_TRUE(fs::create_directory(disk));
    // The host hands the documents folder over in core text.
    host.documentsFolder = core;
    CRecordFile store;
    ASSERT_TRUE(store.Open("sms.dat", false, kSmsRecordSize, false));
    int32_t slot = -1;
    ASSERT_TRUE(store.Append(Record(kSmsRecordSize, 1), slot));
    store.Close();
    // The subfolder and the file were made under the converted name on disk.
    EXPECT_TRUE(fs::is_regular_file(disk + "/Calyxa for T610/sms.dat"));
    // IsMessageFile is given the core-text path and must reach the same file.
    EXPECT_TRUE(IsMessageFile(core + "/Calyxa for T610/sms.dat"));
    ASSERT_TRUE(store.Open("sms.dat", true, kSmsRecordSize, false));
    Bytes out(kSmsRecordSize);
    int32_t cursor = 0;
    EXPECT_TRUE(store.ReadNext(cursor, out));
    EXPECT_EQ(out, Record(kSmsRecordSize, 1));
}

// FIPS-197 C.1: key 000102..0F enciphers 00112233..FF into 69C4E0D8..C55A. With 32-byte
// records (two blocks) slot i block j is XORed with 2i + j before enciphering, so records
// built as that plaintext with the number XORed in all encipher to the same block.
TEST_F(RecordFileTest, BlocksAreNumberedThenEncipheredAlone)
{
    host.profile["Settings"]["StoreKey"] = "000102030405060708090a0b0c0d0e0f";
    const Bytes plain = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                         0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    const Bytes cipher = {0x69, 0xC4, 0xE0, 0xD8, 0x6A, 0x7B, 0x04, 0x30,
                          0xD8, 0xCD, 0xB7, 0x80, 0x70, 0xB4, 0xC5, 0x5A};
    // Builds a record whose two blocks are the plain block with block number 2 * slot + j XORed
    // into byte 0; slot 1 uses numbers 2 and 3, so after the store's own XOR every block enciphers
    // the same plain block.
    const auto recordFor = [&](int slot) {
        Bytes r;
        for (int j = 0; j < 2; ++j) {
            Bytes block = plain;
            block[0] ^= static_cast<uint8_t>(2 * slot + j);
            r.insert(r.end(), block.begin(), block.end());
        }
        return r;
    };
    CRecordFile store;
    ASSERT_TRUE(store.Open(path, false, 32, true));
    int32_t slot = -1;
    ASSERT_TRUE(store.Append(recordFor(0), slot));
    ASSERT_TRUE(store.Append(recordFor(1), slot));
    store.Close();

    Bytes expected(60 + 2 * 33);
    // The header bytes are taken from the file itself, since only the slots are under test.
    std::copy_n(FileBytes(path).begin(), 60, expected.begin());
    for (int s = 0; s < 2; ++s) {
        // Each 33-byte slot is flag byte 1 followed by the same cipher block twice, at offsets 1
        // and 17.
        expected[60 + s * 33] = 1;
        std::copy(cipher.begin(), cipher.end(), expected.begin() + 60 + s * 33 + 1);
        std::copy(cipher.begin(), cipher.end(), expected.begin() + 60 + s * 33 + 17);
    }
    EXPECT_EQ(FileBytes(path), expected);
}

TEST_F(RecordFileTest, KeyComesFromProfile)
{
    host.profile["Settings"]["StoreKey"] = "00112233445566778899AABBCCDDEEFF";
    {
        CRecordFile store;
        Fill(store, 1);
    }
    Bytes out(kSize);
    int32_t cursor = 0;
    {
        CRecordFile store;
        ASSERT_TRUE(store.Open(path, true, kSize, true));
        ASSERT_TRUE(store.ReadNext(cursor, out));
        // With the same well-formed key in place, the record reads back as written.
        EXPECT_EQ(out, Record(kSize, 0));
    }
    host.profile["Settings"]["StoreKey"] = "not a key"; // malformed: the built-in key
    CRecordFile builtIn;
    ASSERT_TRUE(builtIn.Open(path, true, kSize, true));
    cursor = 0;
    ASSERT_TRUE(builtIn.ReadNext(cursor, out));
    // Reading with the built-in key yields other bytes, so the profile key was the one used for
    // writing.
    EXPECT_NE(out, Record(kSize, 0));
}

// One way to corrupt a store, with the fault text Open must report for it.
struct DamageCase {
    const char* label;
    size_t offset;        // where the header is changed
    Bytes bytes;          // the new bytes there; empty: cut the file to `offset` bytes
    uint32_t openSize;    // record size given to Open
    const char* message;
};

// Each case patches a valid one-record store; all but the version case expect the same
// damaged-file text. The other_record_size case writes 'C' over 'C', so the file stays intact and
// only the record size given to Open differs.
const DamageCase kDamageCases[] = {
    {"magic", 0, {'C', 'X', 'D', 'C'}, 612, "数据文件损坏！"},
    {"other_record_size", 0, {'C'}, 196, "数据文件损坏！"},
    {"slot_size_zero", 12, {0, 0, 0, 0}, 612, "数据文件损坏！"},
    {"slot_size_below_data", 12, {0x60, 0x02, 0, 0}, 612, "数据文件损坏！"},
    {"slot_size_not_block_multiple", 12, {0x74, 0x02, 0, 0}, 612, "数据文件损坏！"},
    {"slot_size_oversized", 12, {0xF0, 0xFF, 0xFF, 0xFF}, 612, "数据文件损坏！"},
    {"header_cut", 30, {}, 612, "数据文件损坏！"},
    {"version", 4, {0x01, 0x10, 0, 0}, 612, "无法读取数据文件：版本错误！"},
};

// Combines the fixture with a DamageCase parameter, so each case gets its own host and file.
class RecordFileDamage : public RecordFileTest, public ::testing::WithParamInterface<DamageCase> {};

// A store that does not read is the caller's to report: Open fails, says why, shows nothing,
// ends nothing and leaves the file as it was.
TEST_P(RecordFileDamage, FailsWithItsFault)
{
    const DamageCase& c = GetParam();
    {
        CRecordFile store;
        // The store closes at the end of this scope so the file can be patched and reopened.
        Fill(store, 1);
    }
    Bytes file = FileBytes(path);
    if (c.bytes.empty()) file.resize(c.offset);
    else std::copy(c.bytes.begin(), c.bytes.end(), file.begin() + c.offset);
    WriteFileBytes(path, file);

    // Both modes must fail the same way, and the writable Open must not rewrite the damaged
    // header.
    for (const bool readOnly : {true, false}) {
        CRecordFile store;
        EXPECT_FALSE(store.Open(path, readOnly, c.openSize, true));
        // The fault must name the damage, not a failure to open the file.
        EXPECT_NE(store.Fault(), RecordFileFault::kCannotOpen);
        EXPECT_EQ(RecordFileFaultText(store.Fault()), std::string(c.message));
        EXPECT_FALSE(store.IsOpen());
    }
    EXPECT_TRUE(host.boxes.empty());
    // The patched bytes are still there, so neither Open wrote to the file.
    EXPECT_EQ(FileBytes(path), file);
}

// Names each instance after its label, so a failure shows which field was damaged.
INSTANTIATE_TEST_SUITE_P(Table, RecordFileDamage, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace
