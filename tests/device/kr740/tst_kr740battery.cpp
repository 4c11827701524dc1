/*
 * Checks Kr740Battery::batteryPercent against a table of raw battery readings and the percentages
 * they must map to, then checks that the mapping never drops as the reading rises. The rows run
 * from the top reading 674, which gives 100, down to readings just above 540, which give 1 and 2.
 * A reading of 1 still gives 1, only 0 gives 0, and the largest 32-bit reading is held at 100.
 */
#include "device/kr740/kr740battery.h"

#include "testmain.h"

class TestKr740Battery : public QObject
{
    Q_OBJECT

private slots:
    void percentOfReading_data()
    {
        QTest::addColumn<quint32>("reading");
        QTest::addColumn<int>("percent");

        QTest::newRow("674") << 674u << 100;
        QTest::newRow("673") << 673u << 99;
        QTest::newRow("672") << 672u << 99;
        QTest::newRow("658") << 658u << 90;
        QTest::newRow("639") << 639u << 67;
        QTest::newRow("638") << 638u << 51;
        QTest::newRow("624") << 624u << 25;
        QTest::newRow("616") << 616u << 23;
        QTest::newRow("608") << 608u << 16;
        QTest::newRow("550") << 550u << 3;
        QTest::newRow("541") << 541u << 2;
        QTest::newRow("540") << 540u << 1;
        QTest::newRow("1") << 1u << 1;
        QTest::newRow("0") << 0u << 0;
        QTest::newRow("largest reading") << 0xFFFFFFFFu << 100;
    }

    void percentOfReading()
    {
        QFETCH(quint32, reading);
        QFETCH(int, percent);
        QCOMPARE(Kr740Battery::batteryPercent(reading), percent);
    }

    // The table falls: a higher reading never gives a lower percentage.
    void neverFallsWithAHigherReading()
    {
        int previous = 0;
        // Starting at 0 lets the first reading give any percentage; the walk runs past 674, the
        // first reading that gives 100.
        for (quint32 reading = 0; reading <= 700; ++reading) {
            const int percent = Kr740Battery::batteryPercent(reading);
            QVERIFY2(percent >= previous, qPrintable(QString::number(reading)));
            previous = percent;
        }
        // Reading 700 lies above 674, so the walk has to end at full.
        QCOMPARE(previous, 100);
    }
};

TESSEL_TEST_MAIN(TestKr740Battery)
#include "tst_kr740battery.moc"
