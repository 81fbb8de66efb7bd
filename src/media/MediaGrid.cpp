/*
 * Derives the grid from the view's size and pages through it. A 600 × 600 view gives 530 / 130 by
 * 552 / 130, that is 4 × 4 cells, and 17 files at 16 a page make 2 pages.
 */
#include "media/MediaGrid.h"

#include <algorithm>

GridSize GridFromClient(int width, int height)
{
    GridSize size;
    size.rows = std::max(1, (height - 70) / 130);
    size.columns = std::max(1, (width - 48) / 130);
    return size;
}

int PageCount(int count, int perPage)
{
    if (count <= 0 || perPage <= 0) return 0;
    return (count + perPage - 1) / perPage;
}

int TurnPage(int page, int command, int pages)
{
    int wanted = page;
    switch (command) {
    case 0: wanted = 0; break;
    case 1: wanted = page - 1; break;
    case 2: wanted = page + 1; break;
    case 3: wanted = pages; break;
    default: break;
    }
    // With zero pages, every command yields page 1.
    return std::max(1, std::min(wanted, pages));
}
