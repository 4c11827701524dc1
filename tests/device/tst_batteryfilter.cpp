#include "device/batteryfilter.h"

#include "testmain.h"

namespace {

// Steps of a run: a reading, or one of the two resets.
constexpr int kReset = -1;      // the mouse was read anew
constexpr int kStartMode = -2;  // a failed reading or transfer
constexpr int kNothing = -1;    // expected: nothing reported

const QList<int> kAccept50{50, 51, 50};

} // namespace

class TestBatteryFilter : public QObject
{
    Q_OBJECT

private slots:
    // Each row: the steps and, per step, what is reported.
    void filter_data()
    {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QList<int>>("reported");
        const int n = kNothing;

        QTest::newRow("three close readings are accepted")
            << QList<int>{50, 51, 50} << QList<int>{n, n, 50};
        QTest::newRow("a step of 2 is not close")
            << QList<int>{50, 52, 53} << QList<int>{n, n, n};
        QTest::newRow("three zero readings: no reading")
            << QList<int>{0, 0, 0, 0} << QList<int>{103, 103, 103, 103};
        QTest::newRow("jitter within 2 is ignored")
            << (kAccept50 + QList<int>{49, 52, 48}) << QList<int>{n, n, 50, n, n, n};
        QTest::newRow("five outliers: the second smallest")
            << (kAccept50 + QList<int>{40, 41, 39, 60, 42})
            << QList<int>{n, n, 50, n, n, n, n, 40};
        QTest::newRow("the accepted level clears the outliers")
            << (kAccept50 + QList<int>{40, 41, 50, 40, 40, 40, 40, 40})
            << QList<int>{n, n, 50, n, n, n, n, n, n, n, 40};
        QTest::newRow("the new level counts from there")
            << (kAccept50 + QList<int>{40, 41, 39, 60, 42, 41, 42, 50, 50, 50, 50, 50})
            << QList<int>{n, n, 50, n, n, n, n, 40, n, n, n, n, n, n, 50};
        // The reset keeps the two readings before the latest (50 and 51):
        // only the second zero after it completes three zeros.
        QTest::newRow("reset keeps two readings")
            << (kAccept50 + QList<int>{kReset, 0, 0})
            << QList<int>{n, n, 50, n, n, 103};
        // The reset clears the outliers and the level: four outliers then
        // need three close readings again, and the level they make is new.
        QTest::newRow("reset clears outliers and level")
            << (kAccept50 + QList<int>{30, 30, 30, 30, kReset, 30, 30, 30, 30})
            << QList<int>{n, n, 50, n, n, n, n, n, n, n, 30, n};
        // Start mode alone keeps the latest readings (51, 50): one more
        // close reading completes three.
        QTest::newRow("start mode alone")
            << (kAccept50 + QList<int>{kStartMode, 51, 51})
            << QList<int>{n, n, 50, n, 51, n};
    }

    void filter()
    {
        QFETCH(QList<int>, steps);
        QFETCH(QList<int>, reported);
        QCOMPARE(steps.size(), reported.size());
        BatteryFilter filter;
        QList<int> seen;
        for (int step : steps) {
            if (step == kReset) {
                filter.reset();
                seen << kNothing;
            } else if (step == kStartMode) {
                filter.setStartMode();
                seen << kNothing;
            } else {
                seen << filter.feed(step).value_or(kNothing);
            }
        }
        QCOMPARE(seen, reported);
    }

    void modes()
    {
        BatteryFilter filter;
        QVERIFY(filter.isStartMode());
        for (int reading : kAccept50)
            filter.feed(reading);
        QVERIFY(!filter.isStartMode());
        filter.setStartMode();
        QVERIFY(filter.isStartMode());
    }
};

TESSEL_TEST_MAIN(TestBatteryFilter)
#include "tst_batteryfilter.moc"
