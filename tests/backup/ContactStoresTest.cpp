// The local phonebook as the command line and the restore read and extend it: a store that is
// missing is empty, one that does not read is an error the caller words, and nothing is shown or
// written over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestHost.h"
#include "backup/ContactFiles.h"
#include "contacts/ContactRecord.h"
#include "contacts/RecordFile.h"

namespace {
namespace fs = std::filesystem;

class ContactStores : public ::testing::Test {
protected:
    // Dereferences documentsFolder, so these tests rely on the test host providing one.
    fs::path Store() const { return fs::path(*t.host.documentsFolder) / "Calyxa for T610" / "pb.dat"; }
    // Creates the store through the same add path the tests check, so its header is a real one.
    void Seed()
    {
        auto card = std::make_unique<CVCard>();
        card->Name = "Anna";
        card->TelCell = "13900000001";
        CardList cards;
        cards.push_back(std::move(card));
        ASSERT_TRUE(AddLocalContacts(cards));
    }
    // Writes bytes over the store's header at `offset`.
    void Patch(size_t offset, const std::string& bytes)
    {
        // Opening with in|out does not truncate, so only the patched bytes change.
        std::fstream f(Store(), std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(offset));
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::string Bytes() const
    {
        std::ifstream in(Store(), std::ios::binary);
        // The whole file as bytes, to compare before and after a refused write.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    ScopedTestHost t;
};

TEST_F(ContactStores, AMissingStoreIsEmpty)
{
    CardList cards;
    ASSERT_TRUE(ReadLocalContacts(cards));
    EXPECT_TRUE(cards.empty());
    EXPECT_FALSE(fs::exists(Store()));
}

TEST_F(ContactStores, AStoreThatDoesNotReadIsAnErrorWithItsCause)
{
    // Each case overwrites one header field: the magic at offset 0 or the version at offset 4.
    struct Case {
        const char* label;
        size_t offset;
        std::string bytes;
    } cases[] = {
        {"magic", 0, "CXDC"},
        {"version", 4, std::string("\x01\x10", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removed first so each case starts from a freshly seeded store rather than the previous
        // case's damage.
        fs::remove(Store());
        Seed();
        Patch(c.offset, c.bytes);
        const std::string before = Bytes();

        CardList cards;
        const LinkResult<void> read = ReadLocalContacts(cards);
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().fault, LinkFault::kDamagedData);
        // The worded error must equal the user text built from the read failure, including its
        // cause.
        EXPECT_EQ(ContactStoreText(ContactStoreStep::kReadLocal, read.error()),
                  read.error().UserText("读取本地通讯录失败。"));
        EXPECT_NE(ContactStoreText(ContactStoreStep::kReadLocal, read.error()), "读取本地通讯录失败。"); // names the cause

        CardList more;
        more.push_back(std::make_unique<CVCard>());
        more.back()->Name = "Bo";
        // Adding to an unreadable store must fail with the same fault and leave the file as it
        // was.
        const LinkResult<size_t> added = AddLocalContacts(more);
        ASSERT_FALSE(added);
        EXPECT_EQ(added.error().fault, LinkFault::kDamagedData);
        EXPECT_EQ(Bytes(), before); // nothing written over it
        EXPECT_TRUE(t.host.boxes.empty());
    }
}

TEST_F(ContactStores, AddingSkipsCardsThatAreThereAndCountsTheRest)
{
    Seed();
    CardList cards;
    // Anna repeats the seeded card's name and number, while Bo shares only the number, so only Bo
    // counts as added.
    for (const char* name : {"Anna", "Bo"}) {
        cards.push_back(std::make_unique<CVCard>());
        cards.back()->Name = name;
        cards.back()->TelCell = "13900000001";
    }
    const LinkResult<size_t> added = AddLocalContacts(cards);
    ASSERT_TRUE(added);
    EXPECT_EQ(*added, 1u);
    CardList all;
    // Reading back gives the seeded Anna plus Bo, two cards in all.
    ASSERT_TRUE(ReadLocalContacts(all));
    EXPECT_EQ(all.size(), 2u);
}
} // namespace
