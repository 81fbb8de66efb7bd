// The phone's cards as last read, kept beside the mirror.
#include <gtest/gtest.h>

#include "TestHost.h"
#include "contacts/CardTextStore.h"
#include "contacts/RecordFile.h"

namespace {

TEST(CardTextStore, KeepsCardsOfAnySizeAcrossOpens)
{
    ScopedTestHost scoped;
    const std::string small = "BEGIN:VCARD\r\nN:Berg;Anna\r\nEND:VCARD\r\n";
    std::string large = "BEGIN:VCARD\r\n";
    while (large.size() < 3 * CCardTextStore::kPartBytes + 17) large += "NOTE:a long note line of the phone\r\n";
    large += "END:VCARD\r\n";
    {
        CCardTextStore store;
        ASSERT_TRUE(store.Open("pb.cards", false));
        EXPECT_TRUE(store.Put("00A100000107", small));
        EXPECT_TRUE(store.Put("2", large));
        EXPECT_TRUE(store.Put("3", small));
        EXPECT_TRUE(store.Put("2", small + "X")); // replaced: its four records are freed
        EXPECT_TRUE(store.Put("2", large));
        EXPECT_TRUE(store.Erase("3"));
    }
    CCardTextStore again;
    ASSERT_TRUE(again.Open("pb.cards", true));
    EXPECT_EQ(again.Count(), 2u);
    ASSERT_NE(again.Find("00A100000107"), nullptr);
    EXPECT_EQ(*again.Find("00A100000107"), small);
    ASSERT_NE(again.Find("2"), nullptr);
    EXPECT_EQ(*again.Find("2"), large);
    EXPECT_EQ(again.Find("3"), nullptr);
}

// A card whose records are not all there (a write cut short) reads as not kept.
TEST(CardTextStore, CardWithAMissingPartIsNotKept)
{
    ScopedTestHost scoped;
    {
        CCardTextStore store;
        ASSERT_TRUE(store.Open("pb.cards", false));
        ASSERT_TRUE(store.Put("7", std::string(2 * CCardTextStore::kPartBytes + 1, 'x')));
        ASSERT_TRUE(store.Put("8", "BEGIN:VCARD\r\nEND:VCARD\r\n"));
    }
    {
        CRecordFile file;
        ASSERT_TRUE(file.Open("pb.cards", false, CCardTextStore::kRecordSize, false));
        ASSERT_TRUE(file.Erase(1)); // the second part of "7"
    }
    CCardTextStore store;
    ASSERT_TRUE(store.Open("pb.cards", false));
    EXPECT_EQ(store.Find("7"), nullptr);
    ASSERT_NE(store.Find("8"), nullptr);
    EXPECT_TRUE(store.Put("7", "BEGIN:VCARD\r\nEND:VCARD\r\n")); // frees what was left of it
    CCardTextStore again;
    ASSERT_TRUE(again.Open("pb.cards", true));
    EXPECT_EQ(again.Count(), 2u);
}

} // namespace
