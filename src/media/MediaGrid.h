#pragma once
// The picture grid and the paging that the picture and ringtone pages share.

// Rows and columns of the picture grid.
struct GridSize {
    int rows = 4;
    int columns = 4;
};

// A thumbnail cell is 130 pixels square; the page's frame takes 48 pixels across and 70 down.
// Each count is at least 1, however small the view.
GridSize GridFromClient(int width, int height);

// ceil(count / perPage); 0 when there is nothing to show.
int PageCount(int count, int perPage);

// The page a paging command wants: 0 the first, 1 the previous, 2 the next, 3 the last, anything
// else the current one; limited to the number of pages, then raised to at least 1.
int TurnPage(int page, int command, int pages);
