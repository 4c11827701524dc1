#pragma once

// The page-number bar under the lists of the shared-configuration centre:
// clickable page numbers in three blocks (pagingrule.h) with ".." where
// pages are left out. It knows only the page count and the current page,
// and emits currentPageChanged when a click or a step moves to another
// page; setting the count or the page from the owner emits nothing unless
// asked to. Main thread only.

#include <QList>
#include <QWidget>

class QEvent;
class QHBoxLayout;
class QLabel;

class GSMWidgetPaging : public QWidget
{
    Q_OBJECT

public:
    GSMWidgetPaging(QWidget *parent, int blockSize);

    // The page count (at least 1). A new count goes back to page 1 without
    // a signal; the same count keeps the page.
    void setMaxPage(int count);
    // Moves to the page, clamped to 1..count; signalled only with notify.
    void setCurrentPage(int page, bool notify);
    // One step forward or back; signalled when the page changes.
    void nextPage();
    void previousPage();

    int blockSize() const { return mBlockSize; }
    int maxPage() const { return mMaxPage; }
    int currentPage() const { return mCurrentPage; }
    const QList<QLabel *> &pageLabels() const { return mPageLabels; }

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void currentPageChanged(int page);

private:
    void buildForm();
    void initPageLabels();
    void reservePageLabelWidths();
    void refreshPages();
    // Stores a new current page, renumbers, and signals when it changed.
    void moveTo(int page, bool notify);

    QHBoxLayout *m_blockLayouts[3] = {};
    QLabel *m_previousPageLabel = nullptr;
    QLabel *m_nextPageLabel = nullptr;
    QLabel *m_leftSeparateLabel = nullptr;
    QLabel *m_rightSeparateLabel = nullptr;

    int mBlockSize = 3;
    int mMaxPage = 1;
    int mCurrentPage = 1;
    QList<QLabel *> mPageLabels;
};
