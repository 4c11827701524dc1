#pragma once

// Which page numbers the paging bar shows: three blocks of B labels (the
// first pages, a block around the current page, the last pages) with ".."
// separators where pages are left out. A plain function, so the numbering
// is tested without a widget.

#include <QVector>

struct PagingLayout
{
    // The number shown by each of the 3 x B labels; 0 for a hidden label.
    QVector<int> labels;
    bool leftSeparator = false;
    bool rightSeparator = false;
};

// The block size the bar uses for a requested one: at least 3, and odd
// (an even size grows by one).
int normalisedBlockSize(int blockSize);

// The labels for maxPage pages with currentPage current (both already
// clamped: 1 <= currentPage <= maxPage), blockSize normalised.
PagingLayout pagingLayout(int blockSize, int maxPage, int currentPage);
