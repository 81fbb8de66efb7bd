// The grid size from the main view and the paging commands.
#include <gtest/gtest.h>

#include "media/MediaGrid.h"

TEST(MediaGrid, RowsAndColumnsFromTheClientArea)
{
    const struct {
        int width, height, rows, columns;
    } cases[] = {
        {600, 500, 3, 4},   // 430 / 130 rows, 552 / 130 columns
        {177, 500, 3, 1},   // narrower than one cell and the frame: still one column
        {100, 50, 1, 1},    // smaller than the frame itself
        {178, 200, 1, 1},
        {178 + 130, 200 + 130, 2, 2},
        {0, 0, 1, 1},
    };
    for (const auto& c : cases) {
        const GridSize size = GridFromClient(c.width, c.height);
        EXPECT_EQ(size.rows, c.rows) << c.width << "x" << c.height;
        EXPECT_EQ(size.columns, c.columns) << c.width << "x" << c.height;
    }
}

TEST(MediaGrid, PageCountRoundsUp)
{
    EXPECT_EQ(PageCount(0, 12), 0);
    EXPECT_EQ(PageCount(12, 12), 1);
    EXPECT_EQ(PageCount(13, 12), 2);
    EXPECT_EQ(PageCount(17, 16), 2);
    EXPECT_EQ(PageCount(5, 0), 0);
}

TEST(MediaGrid, PagingCommandsStayWithinThePages)
{
    const struct {
        int page, command, pages, wanted;
    } cases[] = {
        {1, 3, 2, 2},  // last
        {2, 2, 2, 2},  // next on the last page changes nothing
        {2, 1, 2, 1},  // previous
        {1, 1, 2, 1},  // previous on the first page
        {2, 0, 2, 1},  // first
        {2, 7, 3, 2},  // an unknown command keeps the page
        {1, 3, 0, 1},  // nothing to show: still page 1
        {5, 9, 2, 2},  // a page beyond the last comes back
    };
    for (const auto& c : cases)
        EXPECT_EQ(TurnPage(c.page, c.command, c.pages), c.wanted) << c.page << " " << c.command << " " << c.pages;
}
