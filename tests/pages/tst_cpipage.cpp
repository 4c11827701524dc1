// The CPI page and its rows, driven as a user drives them: which lists a
// tick, an untick, a drag or a typed value sends, what lists from the
// device side show, and the models' level counts and ranges.

#include "cpitestutils.h"
#include "mainsettingstestworld.h"
#include "testmain.h"

#include "config/coremetatypes.h"

#include "vocabulary/mousetype.h"
#include "pages/cpiform.h"
#include "pages/cpipage.h"

#include <QLabel>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {

using RowAction = std::function<void(CPIPage &)>;

// Seven device-side values, one per row of a seven-level model. The five-level cases send back
// only the first five, so the same list serves both kinds of model.
const QList<DWORD> kShown{400, 800, 1200, 1600, 2000, 2400, 3000};

// Takes the values list, the signal's first argument, from the most recent emission. Each caller
// either checks the count first or has just seen an emission, since last() needs the spy to hold
// at least one.
QList<DWORD> sentValues(const QSignalSpy &spy)
{
    return spy.last().at(0).value<QList<DWORD>>();
}

// The flags list is the second argument of that same last emission, in row order like the values.
QList<BOOL> sentFlags(const QSignalSpy &spy)
{
    return spy.last().at(1).value<QList<BOOL>>();
}

} // namespace

// Registered so that a QTest data column can carry a per-row user action into the test function,
// which then calls it on the page.
Q_DECLARE_METATYPE(RowAction)

class TestCpiPage : public QObject
{
    Q_OBJECT

private:
    MainSettingsTestWorld m_world;
    // Made anew for each test in init() and destroyed in cleanup() before the world is cleaned up,
    // the reverse of the order they are set up in.
    std::unique_ptr<CPIPage> m_page;

    CPIForm *row(int i) { return m_page->row(i); }

private slots:
    // The spies record the signal's list arguments, and QSignalSpy can only do that for registered
    // meta types. Registering here runs once, before any test function.
    void initTestCase()
    {
        registerCoreMetaTypes();
    }

    // Each test starts from a fresh world and a newly shown page, so no model, tick or value
    // carries over. The page is shown because the tests compare row visibility and send mouse
    // clicks.
    void init()
    {
        m_world.init();
        m_page = std::make_unique<CPIPage>();
        m_page->show();
    }

    void cleanup()
    {
        // The page goes first, while the world it was built in still exists.
        m_page.reset();
        m_world.cleanup();
    }

    // Until setMaxDPIGear runs, a row shows 50 to 16000 in its labels but has no slider and a
    // disabled tick. A click on it changes nothing, yet a device-side list still ticks it, and
    // showing device values never sends.
    void rowsTakeNoInputBeforeAModel()
    {
        QSignalSpy sent(m_page.get(), &CPIPage::sig_ChangeCPIListValue);
        QCOMPARE(row(0)->findChild<QLabel *>("LeftLabel")->text(), QStringLiteral("50"));
        QCOMPARE(row(0)->findChild<QLabel *>("RightLabel")->text(), QStringLiteral("16000"));
        QVERIFY(!row(0)->slider());
        QVERIFY(!row(0)->checkBox()->isEnabled());

        // The click lands on a disabled box, so it can neither tick the row nor emit.
        clickTick(row(0));
        m_page->setCPIFormValue(kShown, {1, 1, 1, 1, 1, 1, 1});

        QVERIFY(row(0)->checkBox()->isChecked());
        QVERIFY(sent.isEmpty());
    }

    // For each model the data gives the number of visible levels and the range its labels show.
    // For example, KR420 shows five rows with 200 and 6200 in its labels.
    void levelsAndRangesOfTheModel_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("levels");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("maximum");
        QTest::newRow("K516C, two steps") << int(K516C) << 7 << "250" << "4000";
        QTest::newRow("K81S") << int(K81S) << 7 << "200" << "5000";
        QTest::newRow("KR64") << int(KR64) << 7 << "200" << "6200";
        QTest::newRow("KR610") << int(KR610) << 7 << "50" << "16000";
        QTest::newRow("KR420") << int(KR420) << 5 << "200" << "6200";
        QTest::newRow("KR740C") << int(KR740C) << 5 << "200" << "5000";
        QTest::newRow("KR740Q") << int(KR740Q) << 5 << "200" << "5000";
    }
    void levelsAndRangesOfTheModel()
    {
        QFETCH(int, type);
        QFETCH(int, levels);
        QFETCH(QString, minimum);
        QFETCH(QString, maximum);

        // The model alone decides the level count and the range; no values have been set yet.
        m_page->setMaxDPIGear(type);

        QCOMPARE(m_page->levelCount(), levels);
        // The loop covers every row, hidden ones too. With five levels, rows 0 to 4 are visible
        // and the rest hidden, but every row still carries the model's range labels.
        for (int i = 0; i < CPIPage::kRowCount; ++i) {
            QCOMPARE(row(i)->isVisible(), i < levels);
            QCOMPARE(row(i)->findChild<QLabel *>("LeftLabel")->text(), minimum);
            QCOMPARE(row(i)->findChild<QLabel *>("RightLabel")->text(), maximum);
        }
    }

    // What the user does on a row leaves the page as the model's whole
    // lists: values of every level (unticked ones included) and the flags.
    void userChangesSendTheModelsLists_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<RowAction>("action");
        QTest::addColumn<QList<DWORD>>("values");
        QTest::addColumn<QList<BOOL>>("flags");

        // The same numbers as kShown, which the tick and untick cases send back unchanged because
        // they touch no value.
        const QList<DWORD> seven{400, 800, 1200, 1600, 2000, 2400, 3000};
        // Starting flags are 1,1,1,1,0,1,0. Unticking row 1 clears index 1 and leaves the values
        // as they were.
        QTest::newRow("untick one of several")
            << int(KR64) << RowAction([](CPIPage &p) { clickTick(p.row(1)); }) << seven
            << QList<BOOL>{1, 0, 1, 1, 0, 1, 0};
        QTest::newRow("tick keeps the row's value")
            << int(KR64) << RowAction([](CPIPage &p) { clickTick(p.row(4)); }) << seven
            << QList<BOOL>{1, 1, 1, 1, 1, 1, 0};
        // On KR64, 2350 typed into row 2 goes out as 2300. The flags are sent unchanged, because
        // the row was already ticked.
        QTest::newRow("typed value snaps down to the step")
            << int(KR64) << RowAction([](CPIPage &p) { typeValue(p.row(2), 2350); })
            << QList<DWORD>{400, 800, 2300, 1600, 2000, 2400, 3000} << QList<BOOL>{1, 1, 1, 1, 0, 1, 0};
        // 9000 lies above KR64's top of 6200, so row 0 sends 6200.
        QTest::newRow("typed value above the range")
            << int(KR64) << RowAction([](CPIPage &p) { typeValue(p.row(0), 9000); })
            << QList<DWORD>{6200, 800, 1200, 1600, 2000, 2400, 3000} << QList<BOOL>{1, 1, 1, 1, 0, 1, 0};
        // The K516C cases aim the drag with sliderXFor at a value. 1130 lands on 1250, 2400 on
        // 2000 and 2600 on 3000, so the split between the steps 2000 and 3000 lies between 2400
        // and 2600.
        QTest::newRow("drag rounds up to the low step")
            << int(K516C) << RowAction([](CPIPage &p) { dragSlider(p.row(0), 5, sliderXFor(p.row(0), 1130)); })
            << QList<DWORD>{1250, 800, 1200, 1600, 2000, 2400, 3000} << QList<BOOL>{1, 1, 1, 1, 0, 1, 0};
        QTest::newRow("drag rounds down to the high step")
            << int(K516C) << RowAction([](CPIPage &p) { dragSlider(p.row(3), 5, sliderXFor(p.row(3), 2400)); })
            << QList<DWORD>{400, 800, 1200, 2000, 2000, 2400, 3000} << QList<BOOL>{1, 1, 1, 1, 0, 1, 0};
        QTest::newRow("drag rounds up to the high step")
            << int(K516C) << RowAction([](CPIPage &p) { dragSlider(p.row(3), 5, sliderXFor(p.row(3), 2600)); })
            << QList<DWORD>{400, 800, 1200, 3000, 2000, 2400, 3000} << QList<BOOL>{1, 1, 1, 1, 0, 1, 0};
        // KR740C has five levels, so both lists shrink to five entries: kShown's first five, with
        // row 3 now 3000.
        QTest::newRow("five levels send five")
            << int(KR740C) << RowAction([](CPIPage &p) { typeValue(p.row(3), 3000); })
            << QList<DWORD>{400, 800, 1200, 3000, 2000} << QList<BOOL>{1, 1, 1, 1, 0};
    }
    void userChangesSendTheModelsLists()
    {
        QFETCH(int, type);
        QFETCH(RowAction, action);
        QFETCH(QList<DWORD>, values);
        QFETCH(QList<BOOL>, flags);
        // The model is set before the values, so the rows already carry its range when the list
        // arrives.
        m_page->setMaxDPIGear(type);
        m_page->setCPIFormValue(kShown, {1, 1, 1, 1, 0, 1, 0});
        // The spy is made after setup, so only the action's own emission is counted, and the test
        // expects exactly one.
        QSignalSpy sent(m_page.get(), &CPIPage::sig_ChangeCPIListValue);

        action(*m_page);

        QCOMPARE(sent.count(), 1);
        QCOMPARE(sentValues(sent), values);
        QCOMPARE(sentFlags(sent), flags);
    }

    // Only row 2 is ticked. Clicking its tick sends nothing and leaves the row ticked with its
    // slider and spin box enabled, so at least one level always stays ticked.
    void uncheckingTheLastLevelSendsNothing()
    {
        m_page->setMaxDPIGear(KR64);
        m_page->setCPIFormValue(kShown, {0, 0, 1, 0, 0, 0, 0});
        QSignalSpy sent(m_page.get(), &CPIPage::sig_ChangeCPIListValue);

        clickTick(row(2));

        QVERIFY(sent.isEmpty());
        QVERIFY(row(2)->isChecked());
        QVERIFY(row(2)->slider()->isEnabled());
        QVERIFY(row(2)->spinBox()->isEnabled());
    }

    // A tick takes the row's value when it lies in the range, else the
    // level's default.
    void tickingARowWithoutAValueTakesTheDefault()
    {
        m_page->setMaxDPIGear(KR64);
        // The slider is set to 0 before the device list arrives, which sends a 0 for row 6 as
        // well.
        row(6)->slider()->setValue(0);
        QSignalSpy sent(m_page.get(), &CPIPage::sig_ChangeCPIListValue);
        m_page->setCPIFormValue({400, 800, 1200, 1600, 2000, 2400, 0}, {1, 1, 1, 1, 1, 1, 0});

        clickTick(row(6));

        QCOMPARE(sent.count(), 1);
        QCOMPARE(sentValues(sent).at(6), DWORD(row(6)->value()));
        // Only the range is checked, not a particular default, so the test holds for whatever
        // default level 6 has within 200 to 6200.
        QVERIFY(row(6)->value() >= 200 && row(6)->value() <= 6200);
        QCOMPARE(sentFlags(sent).at(6), 1);
    }

    // Device-side values are shown but never sent. A 0 keeps the 1600 row 3 already showed, 9000
    // and 50 are clamped to 6200 and 200, and 1234 shows as it is although it is off the scale's
    // steps.
    void valuesFromTheMouseOnlyShow_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("shown");
        QTest::newRow("0 keeps the row's value") << 0 << 1600;
        QTest::newRow("above the range") << 9000 << 6200;
        QTest::newRow("below the range") << 50 << 200;
        QTest::newRow("off the scale, in the range") << 1234 << 1234;
    }
    void valuesFromTheMouseOnlyShow()
    {
        QFETCH(int, value);
        QFETCH(int, shown);
        m_page->setMaxDPIGear(KR64);
        // The first list gives row 3 the 1600 that the 0 case must keep.
        m_page->setCPIFormValue(kShown, {1, 1, 1, 1, 1, 1, 1});
        QSignalSpy sent(m_page.get(), &CPIPage::sig_ChangeCPIListValue);

        // The second list also unticks row 3, so the test can check that the device side disables
        // the row's slider.
        m_page->setCPIFormValue({400, 800, 1200, DWORD(value), 2000, 2400, 3000}, {1, 1, 1, 0, 1, 1, 1});

        QCOMPARE(row(3)->value(), shown);
        QCOMPARE(row(3)->spinBox()->value(), shown);
        QVERIFY(!row(3)->isChecked());
        QVERIFY(!row(3)->slider()->isEnabled());
        QVERIFY(sent.isEmpty());
    }

    // A model set again, the same one or another, starts the rows as new
    // controls would: the model's range, and a 0 from the mouse shows the
    // range's start, not what the rows showed before.
    void aModelSetAgainStartsTheRowsAfresh_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::newRow("the same model") << int(KR64) << int(KR64) << 200 << 6200;
        QTest::newRow("another range") << int(KR64) << int(KR610) << 50 << 16000;
        QTest::newRow("the two-step scale") << int(KR610) << int(K516C) << 250 << 4000;
    }
    void aModelSetAgainStartsTheRowsAfresh()
    {
        QFETCH(int, before);
        QFETCH(int, type);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        m_page->setMaxDPIGear(before);
        m_page->setCPIFormValue(kShown, {1, 1, 1, 1, 1, 1, 1});

        // Setting the model again resets row 3 to the new range's start, dropping the 1600 the
        // first list gave it.
        m_page->setMaxDPIGear(type);

        QCOMPARE(row(3)->slider()->minimum(), minimum);
        QCOMPARE(row(3)->slider()->maximum(), maximum);
        QCOMPARE(row(3)->findChild<QLabel *>("RightLabel")->text(), QString::number(maximum));
        QCOMPARE(row(3)->value(), minimum);
        QCOMPARE(row(3)->spinBox()->value(), minimum);
        // The 0 for row 3 leaves it at the range's start, while row 2 takes the nonzero 1200 from
        // the same list.
        m_page->setCPIFormValue({400, 800, 1200, 0, 2000, 2400, 3000}, {1, 1, 1, 1, 1, 1, 1});
        QCOMPARE(row(3)->value(), minimum);
        QCOMPARE(row(2)->value(), 1200);
    }

    // Lists shorter than the rows fill only their own rows; the seven-entry
    // lists of the device side fill the hidden rows of a five-level model.
    void listLengthsFromTheDeviceSide()
    {
        m_page->setMaxDPIGear(KR740C);
        // A seven-entry list fills all seven rows, though KR740C shows only five.
        m_page->setCPIFormValue(kShown, {1, 1, 1, 1, 1, 1, 1});

        // Two values and five flags: rows 0 and 1 take the values, rows 0 to 4 take the flags, and
        // every other row keeps what the first list gave it.
        m_page->setCPIFormValue({500, 900}, {1, 0, 1, 1, 1});

        QCOMPARE(row(0)->value(), 500);
        QCOMPARE(row(1)->value(), 900);
        QVERIFY(!row(1)->isChecked());
        QCOMPARE(row(2)->value(), 1200);
        QVERIFY(row(2)->isChecked());
        // Row 6 is hidden for this model but still holds 3000 from the seven-entry list.
        QCOMPARE(row(6)->value(), 3000);
    }

    // Typing commits only on a ticked level, also after the controls were
    // made anew for a model.
    void typedValuesFollowTheTick()
    {
        m_page->setMaxDPIGear(KR64);
        m_page->setCPIFormValue(kShown, {1, 0, 1, 1, 1, 1, 1});
        // Setting the same model again makes the controls anew; typing must still follow each
        // row's tick afterwards.
        m_page->setMaxDPIGear(KR64);
        QSignalSpy sent(m_page.get(), &CPIPage::sig_ChangeCPIListValue);

        // Row 1 is unticked, so typing into it sends nothing, while ticked row 2 sends once with
        // 3000 at index 2.
        typeValue(row(1), 3000);
        QVERIFY(sent.isEmpty());
        typeValue(row(2), 3000);
        QCOMPARE(sent.count(), 1);
        QCOMPARE(sentValues(sent).at(2), DWORD(3000));
    }

    // A drag that ends where the slider does not see the release completes
    // through the release the main window hands on; an unticked row (its
    // slider disabled) takes the release without handing it round again.
    void releaseHandedOnCompletesADrag()
    {
        m_page->setMaxDPIGear(KR64);
        m_page->setCPIFormValue(kShown, {1, 1, 1, 1, 1, 1, 0});
        // Row 6 is unticked, so its slider is disabled; it is the row that takes the release
        // without handing it round.
        QVERIFY(!row(6)->slider()->isEnabled());
        QSignalSpy sent(m_page.get(), &CPIPage::sig_ChangeCPIListValue);
        MySlider *slider = row(5)->slider();
        // Pressing row 5's slider starts a drag; nothing is sent until a release arrives.
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(100, 5));
        QVERIFY(sent.isEmpty());

        // The release is built by hand and given to the page directly, as the main window would
        // hand it on, not delivered to the slider.
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(900, 500), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        m_page->passMouseReleaseToRows(&release);

        QCOMPARE(sent.count(), 1);
        QCOMPARE(sentValues(sent).at(5), DWORD(row(5)->value()));
        // The handed-on release both sent row 5's value and ended the slider's pressed state.
        QVERIFY(!slider->isPressed());
    }
};

TESSEL_GUI_TEST_MAIN(TestCpiPage)
#include "tst_cpipage.moc"
