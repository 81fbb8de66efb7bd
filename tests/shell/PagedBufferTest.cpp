/*
 * Tests a buffer that reserves a fixed number of pages up front and commits them only as writes
 * reach them. Reserve must succeed before any write. Append adds bytes at the end, Write places
 * them at an offset, and both fail without writing anything when the bytes would pass the reserved
 * pages. Release frees the reservation, so a later Reserve starts over empty.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/PagedBuffer.h"

namespace {
TEST(PagedBuffer, CommitsPagesAsTheWriterReachesThem)
{
    CPagedBuffer buffer(3);
    ASSERT_TRUE(buffer.Reserve());
    EXPECT_EQ(buffer.m_pagesCommitted, 0u);
    EXPECT_EQ(buffer.m_nextPage, buffer.m_base);

    const std::vector<uint8_t> chunk(3000, 0xAB);
    // 3000 bytes fit in the first page, so one page is committed; the second 3000 bring the count
    // to two pages and leave m_nextPage two pages past m_base.
    ASSERT_TRUE(buffer.Append(chunk.data(), chunk.size()));
    EXPECT_EQ(buffer.m_pagesCommitted, 1u);
    ASSERT_TRUE(buffer.Append(chunk.data(), chunk.size()));
    EXPECT_EQ(buffer.m_pagesCommitted, 2u);
    EXPECT_EQ(buffer.m_nextPage, buffer.m_base + 2 * CPagedBuffer::kPageSize);
    EXPECT_EQ(buffer.Size(), 6000u);
    EXPECT_EQ(buffer.Data()[5999], 0xAB);
}

TEST(PagedBuffer, FillsExactlyToItsLimitAndNoFurther)
{
    CPagedBuffer buffer(2);
    ASSERT_TRUE(buffer.Reserve());
    std::vector<uint8_t> full(2 * CPagedBuffer::kPageSize);
    // The byte pattern varies with the offset, so a byte written at the wrong place would break
    // the final comparison.
    for (size_t i = 0; i < full.size(); ++i) full[i] = static_cast<uint8_t>(i * 7);
    ASSERT_TRUE(buffer.Write(0, full.data(), full.size()));
    EXPECT_EQ(buffer.m_pagesCommitted, 2u);

    const uint8_t more[2] = {1, 2};
    EXPECT_FALSE(buffer.Append(more, 1));
    EXPECT_FALSE(buffer.Write(full.size() - 1, more, 2)); // straddles the end: nothing written
    // An offset of SIZE_MAX is refused as well, rather than wrapping around when the length is
    // added.
    EXPECT_FALSE(buffer.Write(SIZE_MAX, more, 2));
    EXPECT_EQ(buffer.Data()[full.size() - 1], full.back());
    EXPECT_EQ(buffer.Size(), full.size());
    EXPECT_EQ(buffer.m_pagesCommitted, 2u);
    EXPECT_EQ(std::vector<uint8_t>(buffer.Data(), buffer.Data() + buffer.Size()), full);
}

TEST(PagedBuffer, WithoutReservationEveryWriteFails)
{
    CPagedBuffer unreserved(4);
    const uint8_t byte = 1;
    EXPECT_FALSE(unreserved.Append(&byte, 1));

    CPagedBuffer noPages(0);
    // Zero pages leave nothing to reserve: Reserve fails and m_base stays null.
    EXPECT_FALSE(noPages.Reserve());
    EXPECT_EQ(noPages.m_base, nullptr);
    EXPECT_FALSE(noPages.Append(&byte, 1));
}

TEST(PagedBuffer, ReleaseAndReserveAgainStartsEmpty)
{
    CPagedBuffer buffer(1);
    ASSERT_TRUE(buffer.Reserve());
    const uint8_t byte = 9;
    ASSERT_TRUE(buffer.Append(&byte, 1));
    buffer.Release();
    EXPECT_EQ(buffer.m_base, nullptr);
    ASSERT_TRUE(buffer.Reserve());
    EXPECT_EQ(buffer.Size(), 0u);
    EXPECT_EQ(buffer.m_pagesCommitted, 0u);
}
} // namespace
