// The centre's paging bar: which page numbers show for a page count and a
// current page, and which moves are signalled.

#include "pages/sharedcentre/gsmwidgetpaging.h"
#include "pages/sharedcentre/pagingrule.h"

#include "pagestage.h"
#include "screenlook.h"
#include "testmain.h"

#include <QLabel>
#include <QSignalSpy>

namespace {

// The bar as a user reads it: the shown numbers, ".." where a separator
// shows, the current page in brackets.
QString shownText(const PagingLayout &layout, int blockSize, int current)
{
    // The labels hold 3 × blockSize slots; the left separator goes before slot blockSize and the
    // right one before slot 2 × blockSize. For block 3, 20 pages, page 9: 1 2 3 .. 8 [9] 10 .. 18
    // 19 20.
    QStringList parts;
    for (int i = 0; i < layout.labels.size(); ++i) {
        if (i == blockSize && layout.leftSeparator)
            parts << QStringLiteral("..");
        if (i == 2 * blockSize && layout.rightSeparator)
            parts << QStringLiteral("..");
        const int number = layout.labels.at(i);
        // Slots holding zero or less are unused and show nothing.
        if (number > 0)
            parts << (number == current ? QStringLiteral("[%1]").arg(number) : QString::number(number));
    }
    return parts.join(QLatin1Char(' '));
}

QString shownText(const GSMWidgetPaging &bar)
{
    QStringList parts;
    // Reads the widget itself: labels hidden, separators found by object name, and the current
    // page marked by the string "true" in the currentPage property.
    const QList<QLabel *> &labels = bar.pageLabels();
    const int b = bar.blockSize();
    auto separator = [&bar](const char *name) {
        // isHidden is used rather than isVisible because the bar in layoutTable is never shown,
        // and isVisible would be false for every label.
        return !bar.findChild<QLabel *>(QLatin1String(name))->isHidden();
    };
    for (int i = 0; i < labels.size(); ++i) {
        if (i == b && separator("leftSeparateLabel"))
            parts << QStringLiteral("..");
        if (i == 2 * b && separator("rightSeparateLabel"))
            parts << QStringLiteral("..");
        if (labels.at(i)->isHidden())
            continue;
        const bool current = labels.at(i)->property("currentPage").toString() == QLatin1String("true");
        parts << (current ? QStringLiteral("[%1]").arg(labels.at(i)->text()) : labels.at(i)->text());
    }
    return parts.join(QLatin1Char(' '));
}

} // namespace

class TestGSMWidgetPaging : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(usePageLook()); }

    void layoutTable_data()
    {
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<int>("maxPage");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one page") << 3 << 1 << 1 << "[1]";
        // Seven pages take seven slots in a row with no separators.
        QTest::newRow("7 pages in a row") << 3 << 7 << 4 << "1 2 3 [4] 5 6 7";
        // Nine pages fill all nine slots of block 3, so no separator is needed.
        QTest::newRow("9 pages, no separator") << 3 << 9 << 9 << "1 2 3 4 5 6 7 8 [9]";
        QTest::newRow("20, head starts") << 3 << 20 << 1 << "[1] 2 3 4 5 6 .. 18 19 20";
        // Up to page 5 the middle block stays 4 5 6, joined to the head without a separator.
        QTest::newRow("20, head ends at 5") << 3 << 20 << 5 << "1 2 3 4 [5] 6 .. 18 19 20";
        // From page 6 the middle block centres on the current page and both separators appear.
        QTest::newRow("20, middle at 6") << 3 << 20 << 6 << "1 2 3 .. 5 [6] 7 .. 18 19 20";
        QTest::newRow("20, middle at 9") << 3 << 20 << 9 << "1 2 3 .. 8 [9] 10 .. 18 19 20";
        QTest::newRow("20, middle at 15") << 3 << 20 << 15 << "1 2 3 .. 14 [15] 16 .. 18 19 20";
        // From page 16 the middle block 15 16 17 runs into the tail 18 19 20, so the right
        // separator goes.
        QTest::newRow("20, tail from 16") << 3 << 20 << 16 << "1 2 3 .. 15 [16] 17 18 19 20";
        QTest::newRow("20, last") << 3 << 20 << 20 << "1 2 3 .. 15 16 17 18 19 [20]";
        // With 10 pages, page 6 gives the middle block 5 6 7, which joins the tail 8 9 10; only
        // the left separator shows.
        QTest::newRow("10 at 6 is the tail") << 3 << 10 << 6 << "1 2 3 .. 5 [6] 7 8 9 10";
        // Page 5 gives 4 5 6, which joins the head; the gap before the tail 8 9 10 keeps the right
        // separator.
        QTest::newRow("10 at 5 is the head") << 3 << 10 << 5 << "1 2 3 4 [5] 6 .. 8 9 10";
        QTest::newRow("block 5, 30 at 15")
            << 5 << 30 << 15 << "1 2 3 4 5 .. 13 14 [15] 16 17 .. 26 27 28 29 30";
    }
    void layoutTable()
    {
        QFETCH(int, blockSize);
        QFETCH(int, maxPage);
        QFETCH(int, current);
        QFETCH(QString, shown);
        // The pure layout and the widget are checked against one expected string.
        QCOMPARE(shownText(pagingLayout(blockSize, maxPage, current), blockSize, current), shown);
        // The bar shows the same.
        GSMWidgetPaging bar(nullptr, blockSize);
        bar.setMaxPage(maxPage);
        bar.setCurrentPage(current, false);
        QCOMPARE(shownText(bar), shown);
    }

    void blockSizes_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("used");
        // In these rows, block sizes of 1 and 2 are raised to 3 and 4 is raised to 5.
        QTest::newRow("1") << 1 << 3;
        QTest::newRow("2") << 2 << 3;
        QTest::newRow("3") << 3 << 3;
        QTest::newRow("4") << 4 << 5;
        QTest::newRow("7") << 7 << 7;
    }
    void blockSizes()
    {
        QFETCH(int, asked);
        QFETCH(int, used);
        GSMWidgetPaging bar(nullptr, asked);
        QCOMPARE(bar.blockSize(), used);
        // The bar always holds three blocks of labels, and with one page only [1] shows.
        QCOMPARE(bar.pageLabels().size(), 3 * used);
        QCOMPARE(shownText(bar), QStringLiteral("[1]"));
    }

    // Owner's settings: clamped, never signalled unless asked.
    void settingFromTheOwner()
    {
        GSMWidgetPaging bar(nullptr, 3);
        QSignalSpy changed(&bar, &GSMWidgetPaging::currentPageChanged);
        // A page count of 0 becomes 1.
        bar.setMaxPage(0);
        QCOMPARE(bar.maxPage(), 1);
        bar.setMaxPage(12);
        // Pages outside 1 to maxPage are clamped: 0 becomes 1 and 40 becomes 12.
        bar.setCurrentPage(0, false);
        QCOMPARE(bar.currentPage(), 1);
        bar.setCurrentPage(40, false);
        QCOMPARE(bar.currentPage(), 12);
        QCOMPARE(changed.count(), 0);
        bar.setMaxPage(12); // the same count keeps the page
        QCOMPARE(bar.currentPage(), 12);
        bar.setMaxPage(13); // a new count starts again, silently
        QCOMPARE(bar.currentPage(), 1);
        QCOMPARE(changed.count(), 0);
        // Only a call that asks for it signals, and only when the page actually changes.
        bar.setCurrentPage(3, true);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 3);
        bar.setCurrentPage(3, true); // no move, no signal
        QCOMPARE(changed.count(), 1);
    }

    void stepsAtTheEnds()
    {
        GSMWidgetPaging bar(nullptr, 3);
        bar.setMaxPage(2);
        QSignalSpy changed(&bar, &GSMWidgetPaging::currentPageChanged);
        // On page 1, stepping back does nothing and signals nothing.
        bar.previousPage();
        QCOMPARE(changed.count(), 0);
        bar.nextPage();
        // With two pages the second step forward has nowhere to go, so only one signal is counted.
        bar.nextPage();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(bar.currentPage(), 2);
        bar.previousPage();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toInt(), 1);
    }

    // Every page number of up to three digits shows whole as soon as the
    // bar is renumbered, and reads clearly on the centre's near-black ground.
    void numbersShowWholeAndClear_data()
    {
        QTest::addColumn<int>("current");
        QTest::newRow("head") << 1;
        QTest::newRow("two digits in the middle") << 60;
        QTest::newRow("three digits in the middle") << 100;
        QTest::newRow("tail") << 118;
    }
    void numbersShowWholeAndClear()
    {
        QFETCH(int, current);
        auto *barOwned = new GSMWidgetPaging(nullptr, 3);
        PageStage stage(barOwned, QSize(329, 20));
        barOwned->resize(329, 20);
        // The labels are measured only after the window is exposed, so their sizes are real.
        QVERIFY(QTest::qWaitForWindowExposed(stage.host()));
        // 120 pages give one-, two- and three-digit numbers across the four rows.
        barOwned->setMaxPage(120);
        barOwned->setCurrentPage(current, false);
        // The check compares each label's text colour against this ground colour, not against the
        // label's own background.
        const QColor ground(0x06, 0x13, 0x17);
        for (QLabel *label : barOwned->pageLabels()) {
            if (label->isHidden())
                continue;
            QVERIFY2(ScreenLook::textFits(label), qPrintable(label->text()));
            const double contrast = ScreenLook::contrastRatio(label->palette().color(QPalette::WindowText), ground);
            // The failure message names the label and its contrast.
            QVERIFY2(contrast >= 4.5, qPrintable(QStringLiteral("%1: %2").arg(label->text()).arg(contrast)));
        }
    }

    // Clicks on the page numbers, with the bar on show.
    void clicksOnNumbers()
    {
        auto *barOwned = new GSMWidgetPaging(nullptr, 3);
        PageStage stage(barOwned, QSize(518, 25));
        GSMWidgetPaging &bar = *barOwned;
        bar.setMaxPage(20);
        QSignalSpy changed(&bar, &GSMWidgetPaging::currentPageChanged);
        QLabel *first = bar.pageLabels().at(0);
        // Page 1 is current, so clicking it signals nothing.
        QTest::mouseClick(first, Qt::LeftButton); // the current page
        QCOMPARE(changed.count(), 0);
        QLabel *last = bar.pageLabels().last();
        // On page 1 the tail block ends with the last page, 20.
        QCOMPARE(last->text(), QStringLiteral("20"));
        QTest::mouseClick(last, Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 20);
        QCOMPARE(shownText(bar), QStringLiteral("1 2 3 .. 15 16 17 18 19 [20]"));
        // A middle page is set quietly so the saved stage shows both separators.
        bar.setCurrentPage(9, false);
        QVERIFY(stage.save(QStringLiteral("sharedcentre_pagingbar")));
    }
};

TESSEL_GUI_TEST_MAIN(TestGSMWidgetPaging)
#include "tst_gsmwidgetpaging.moc"
