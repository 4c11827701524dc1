/*
 * Checks the per-type CPI tables through their public functions: how many levels a mouse type has,
 * its one-step or two-step scale, the default value of each level, the limit from
 * getDPIStructLimit and the two rounding functions. Each data function lists expected values per
 * type, and the matching slot fetches them, so every row is reported on its own.
 * everyDefaultLiesOnTheModelsScale ties the defaults to the scales: it rounds every default and
 * requires the result to come back unchanged.
 */
#include "vocabulary/cpilevels.h"
#include "config/factorydefaults.h"

#include "testmain.h"

// Per-model CPI levels, ranges, defaults and rounding to the scales.
class TestCpiLevels : public QObject
{
    Q_OBJECT

private slots:
    // Types 0, 1, 20 and -1 appear only in the five-level list, so unknown types are expected to
    // fall into the five-level group.
    void levelCount_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("levels");
        for (int type : {2, 3, 4, 5, 6, 7, 8, 10, 11, 13, 15})
            QTest::addRow("type %d", type) << type << 7;
        for (int type : {9, 12, 14, 16, 17, 18, 19, 0, 1, 20, -1})
            QTest::addRow("type %d", type) << type << 5;
    }
    void levelCount()
    {
        QFETCH(int, type);
        QFETCH(int, levels);
        QCOMPARE(getMaxDPIGear(type), levels);
    }

    void oneStepRange_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("expected"); // min, max, step
        for (int type : {10, 11, 14, 15})
            QTest::addRow("type %d", type) << type << QList<int>{50, 16000, 50};
        for (int type : {7, 9, 13})
            QTest::addRow("type %d", type) << type << QList<int>{200, 6200, 100};
        for (int type : {2, 3, 8, 12, 16, 17, 18, 19, 0})
            QTest::addRow("type %d", type) << type << QList<int>{200, 5000, 100};
    }
    void oneStepRange()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, expected);
        // The outputs start at -1, so a range function that leaves one of them unwritten shows up
        // as a mismatch instead of passing on a leftover stack value.
        int minimum = -1, maximum = -1, step = -1;
        getOneStepCPIRange(type, minimum, maximum, step);
        QCOMPARE((QList<int>{minimum, maximum, step}), expected);
    }

    void twoStepRange_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("expected"); // min, max, low step, high step, threshold
        // Only these types are checked on a two-step scale. Type 2's row is the scale the rounding
        // tests below use: 250 to 4000, in steps of 250 up to 2000 and of 1000 above it.
        for (int type : {3, 4, 5, 6, 7, 8})
            QTest::addRow("type %d", type) << type << QList<int>{1000, 5000, 500, 1000, 3000};
        for (int type : {2, 9, 19, 0})
            QTest::addRow("type %d", type) << type << QList<int>{250, 4000, 250, 1000, 2000};
    }
    void twoStepRange()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, expected);
        int minimum = -1, maximum = -1, lowStep = -1, highStep = -1, threshold = -1;
        getTwoStepCPIRange(type, minimum, maximum, lowStep, highStep, threshold);
        QCOMPARE((QList<int>{minimum, maximum, lowStep, highStep, threshold}), expected);
    }

    void defaultValue_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<int>>("levels"); // the first getMaxDPIGear levels
        for (int type : {10, 11, 15})
            QTest::addRow("type %d", type) << type << QList<int>{800, 1000, 1500, 2000, 3000, 8000, 16000};
        QTest::newRow("type 13") << 13 << QList<int>{400, 800, 1200, 1600, 2000, 2400, 3000};
        for (int type : {3, 4, 5, 6, 7, 8})
            QTest::addRow("type %d", type) << type << QList<int>{1000, 1500, 2000, 2500, 3000, 4000, 5000};
        QTest::newRow("type 9") << 9 << QList<int>{800, 1200, 1800, 3000, 6200};
        QTest::newRow("type 14") << 14 << QList<int>{500, 800, 1600, 2000, 2500};
        for (int type : {12, 16, 17, 18, 19})
            QTest::addRow("type %d", type) << type << QList<int>{1000, 1500, 2000, 3000, 5000};
        QTest::newRow("type 2") << 2 << QList<int>{500, 750, 1000, 1500, 2000, 3000, 4000};
    }
    void defaultValue()
    {
        QFETCH(int, type);
        QFETCH(QList<int>, levels);
        QList<int> actual;
        // Only as many levels as the row lists are read. Five-level models are therefore checked
        // on levels 0 to 4 only, and their upper levels are left to
        // everyDefaultLiesOnTheModelsScale.
        for (int level = 0; level < levels.size(); ++level)
            actual.append(getDefaultCPIValue(type, level));
        QCOMPARE(actual, levels);
    }

    // Where the table has no value (types 2, 18, 19, unknown types, the two
    // upper levels of five-level models, levels out of range) the default
    // still is a value of the model's own scale.
    void everyDefaultLiesOnTheModelsScale()
    {
        // Both loops run one past each end (type -1 to 21, level -1 to 7), so unknown types and
        // out-of-range levels are covered too.
        for (int type = -1; type <= 21; ++type) {
            for (int level = -1; level <= 7; ++level) {
                const int value = getDefaultCPIValue(type, level);
                int rounded;
                // Only type 2 is judged on its two-step scale. Every other type, including the
                // other two-step models, is judged on its one-step range.
                if (type == 2) {
                    int minimum, maximum, lowStep, highStep, threshold;
                    getTwoStepCPIRange(type, minimum, maximum, lowStep, highStep, threshold);
                    rounded = roundToTwoSteps(value, threshold, minimum, maximum, lowStep, highStep);
                } else {
                    int minimum, maximum, step;
                    getOneStepCPIRange(type, minimum, maximum, step);
                    rounded = roundToOneStep(value, minimum, maximum, step);
                }
                // A value already on the scale rounds to itself, so any change means the default
                // lies between steps or outside the range.
                if (rounded != value)
                    QFAIL(qPrintable(QStringLiteral("type %1 level %2: %3 is off the scale")
                                         .arg(type).arg(level).arg(value)));
            }
        }
    }

    void structLimit()
    {
        // Type 12 is expected to give 3, and every other listed type 4.
        QCOMPARE(getDPIStructLimit(12), 3);
        for (int type : {0, 2, 11, 16, 17, 19})
            QCOMPARE(getDPIStructLimit(type), 4);
    }

    void oneStepRounding_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("expected");
        // With minimum 50 and step 50, 124 lies 74 above the minimum, 1.48 steps, and rounds to
        // 100. 125 is exactly 1.5 steps and goes down to 100, while 126 goes up to 150.
        QTest::newRow("below half a step") << 124 << 50 << 16000 << 50 << 100;
        QTest::newRow("exactly half goes down") << 125 << 50 << 16000 << 50 << 100;
        QTest::newRow("above half goes up") << 126 << 50 << 16000 << 50 << 150;
        QTest::newRow("on the scale") << 3000 << 50 << 16000 << 50 << 3000;
        // Values below the minimum, negative ones included, are expected to come out as the
        // minimum, and values above the maximum as the maximum.
        QTest::newRow("below the minimum") << 10 << 50 << 16000 << 50 << 50;
        QTest::newRow("negative") << -400 << 200 << 5000 << 100 << 200;
        QTest::newRow("above the maximum") << 16001 << 50 << 16000 << 50 << 16000;
        // 4990 is nearer 5000 than 4900, so rounding reaches the maximum itself rather than
        // stopping a step short.
        QTest::newRow("just below the maximum") << 4990 << 200 << 5000 << 100 << 5000;
        QTest::newRow("step 100 half") << 250 << 200 << 5000 << 100 << 200;
        QTest::newRow("step 100 above half") << 251 << 200 << 5000 << 100 << 300;
        // A step of 0 is expected to return the value untouched (333 here) instead of dividing by
        // it.
        QTest::newRow("no step") << 333 << 200 << 5000 << 0 << 333;
    }
    void oneStepRounding()
    {
        QFETCH(int, value);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, step);
        QFETCH(int, expected);
        QCOMPARE(roundToOneStep(value, minimum, maximum, step), expected);
    }

    void twoStepRounding_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected");
        // On the type 2 scale, steps are 250 below the 2000 threshold, so 1130 lies past the 1125
        // midpoint of 1000 and 1250 and goes up. Above the threshold steps are 1000, so 2400 lies
        // below the 2500 midpoint and goes down to 2000.
        QTest::newRow("low step up") << 2 << 1130 << 1250;
        QTest::newRow("high step down") << 2 << 2400 << 2000;
        QTest::newRow("high step up") << 2 << 2600 << 3000;
        QTest::newRow("low step exactly half down") << 2 << 1125 << 1000;
        QTest::newRow("low step above half up") << 2 << 1126 << 1250;
        QTest::newRow("up to the threshold") << 2 << 1990 << 2000;
        QTest::newRow("at the threshold") << 2 << 2000 << 2000;
        QTest::newRow("high step exactly half down") << 2 << 3500 << 3000;
        QTest::newRow("up to the maximum") << 2 << 3900 << 4000;
        QTest::newRow("below the minimum") << 2 << 100 << 250;
        QTest::newRow("above the maximum") << 2 << 5000 << 4000;
        QTest::newRow("at the minimum") << 2 << 250 << 250;
        // The type 4 scale runs 1000 to 5000, in steps of 500 below 3000 and 1000 above. 1250 is
        // the midpoint of 1000 and 1500 and goes down, while 3501 passes 3500 and goes up to 4000.
        QTest::newRow("K516 line low step") << 4 << 1251 << 1500;
        QTest::newRow("K516 line low step half") << 4 << 1250 << 1000;
        QTest::newRow("K516 line high step") << 4 << 3501 << 4000;
        QTest::newRow("K516 line below the minimum") << 4 << 900 << 1000;
    }
    void twoStepRounding()
    {
        QFETCH(int, type);
        QFETCH(int, value);
        QFETCH(int, expected);
        int minimum, maximum, lowStep, highStep, threshold;
        getTwoStepCPIRange(type, minimum, maximum, lowStep, highStep, threshold);
        QCOMPARE(roundToTwoSteps(value, threshold, minimum, maximum, lowStep, highStep), expected);
    }

    void twoStepRoundingWithoutSteps()
    {
        // A zero low step leaves 1130, below the threshold, unchanged, and a zero high step leaves
        // 2400, above it, unchanged. Each step is thus checked on its own side of the threshold.
        QCOMPARE(roundToTwoSteps(1130, 2000, 250, 4000, 0, 1000), 1130);
        QCOMPARE(roundToTwoSteps(2400, 2000, 250, 4000, 250, 0), 2400);
    }
};

TESSEL_TEST_MAIN(TestCpiLevels)
#include "tst_cpilevels.moc"
