/*
 * Pure rules for the paging bar's numbering, with no widget involved.
 */
#include "pages/sharedcentre/pagingrule.h"

int normalisedBlockSize(int blockSize)
{
    if (blockSize < 3)
        return 3;
    return blockSize % 2 == 0 ? blockSize + 1 : blockSize;
}

PagingLayout pagingLayout(int blockSize, int maxPage, int currentPage)
{
    const int b = blockSize;
    const int m = maxPage;
    const int c = currentPage;
    PagingLayout layout;
    layout.labels.fill(0, 3 * b);
    // Up to 3 x B pages fit: all are shown, the rest stay 0, no separator.
    if (m <= 3 * b) {
        for (int i = 0; i < m; ++i)
            layout.labels[i] = i + 1;
        return layout;
    }
    const int half = (b - 1) / 2;
    int centreStart;
    // With B = 3 and 20 pages (half = 1): pages 1 to 5 show 1-3, 4-6, 18-20; pages 16 to 20 show
    // 1-3, 15-17, 18-20; page 10 shows 1-3, 9-11, 18-20.
    if (c >= 1 && c <= b + half + 1) {
        centreStart = b + 1;
        layout.rightSeparator = true;
    } else if (c >= m - b - half && c <= m) {
        centreStart = m - 2 * b + 1;
        layout.leftSeparator = true;
    } else {
        centreStart = c - half;
        layout.leftSeparator = true;
        layout.rightSeparator = true;
    }
    for (int i = 0; i < b; ++i) {
        layout.labels[i] = i + 1;
        layout.labels[b + i] = centreStart + i;
        // The last block fills from its end, so label 3B-1 is the last page.
        layout.labels[3 * b - 1 - i] = m - i;
    }
    return layout;
}
