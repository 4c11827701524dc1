// The computer parameters page on a fake desktop: the wheel and pointer
// controls read and write the desktop's values through the controller's
// worker, never making the user interface wait; a desktop without the
// settings keeps them in the program, across a restart, and the page says
// so; the report rate from the mouse only shows.

#include "mainsettingstestworld.h"
#include "testmain.h"

#include "config/sysparametercontroll.h"
#include "pages/computerparameterpage.h"
#include "widgets/myslider.h"
#include "widgets/uspinbox.h"

#include <QElapsedTimer>
#include <QHoverEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace {

QRadioButton *radio(QWidget *page, const char *name)
{
    return page->findChild<QRadioButton *>(QLatin1String(name));
}

// Clicks near the left edge at mid-height instead of at the centre that QTest would pick by
// default.
void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

// Presses the slider at its left end and moves to x, without releasing.
void pressAndDragTo(MySlider *slider, int x)
{
    const int y = slider->height() / 2;
    // The press lands at x = 1, the slider's left end.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(1, y));
    // The move reports the left button as held, so the slider treats it as a drag. No release is
    // sent, so callers can check that nothing is written mid-drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(x, y), slider->mapToGlobal(QPoint(x, y)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &move);
}

} // namespace

// init() resets the fake desktop world before each test. Each test then builds its page after
// setting up the controller and desktop state it needs, because the page reads its values when it
// is created.
class TestComputerParameterPage : public QObject
{
    Q_OBJECT

private:
    MainSettingsTestWorld m_world;
    std::unique_ptr<ComputerParameterPage> m_page;

    // Keeps only entries beginning with "wrote" from the fake desktop's call log. Entries of the
    // form "write …" are excluded; the stalled-write test compares both kinds.
    QStringList writes() const
    {
        QStringList found;
        for (const QString &call : FakePointerSettings::calls(*m_world.desktop)) {
            if (call.startsWith(QLatin1String("wrote")))
                found << call;
        }
        return found;
    }

    QLabel *note() const { return m_page->findChild<QLabel *>("KeptOnlyNoteLabel"); }

    // A controller on a desktop without the settings, and a page over it.
    void restartOnSettingsOnlyDesktop()
    {
        // The old page is dropped before the controller instance is replaced.
        m_page.reset();
        SysParameterControll::resetInstance();
        QVERIFY(SysParameterControll::init(std::make_unique<SettingsOnlyPointerSettings>()));
        // settle() waits for the new controller's worker, so the page built next sees the values
        // it loaded.
        QVERIFY(settle());
        m_page = std::make_unique<ComputerParameterPage>();
    }

private slots:
    void initTestCase() { useProgramLook(); }

    void init() { m_world.init(); }

    void cleanup()
    {
        m_page.reset();
        // The page goes before the world it reads from.
        m_world.cleanup();
    }

    void opensWithTheDesktopsWheelSetting_data()
    {
        QTest::addColumn<int>("desktopLines");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<bool>("spinBoxEnabled");
        // A desktop value of -1 means one screen per notch; that choice leaves the line count box
        // disabled.
        QTest::newRow("one screen per notch") << -1 << "ScrollOneScreenRadioButton" << false;
        QTest::newRow("three lines") << 3 << "ScrollByNumberRadioButton" << true;
    }
    void opensWithTheDesktopsWheelSetting()
    {
        QFETCH(int, desktopLines);
        QFETCH(QString, ticked);
        QFETCH(bool, spinBoxEnabled);
        m_world.desktop->wheelLines = desktopLines;
        // The controller re-reads the changed fake value, and settle() lets that read finish
        // before the page is built.
        SysParameterControll::instance()->readParameters();
        QVERIFY(settle());

        m_page = std::make_unique<ComputerParameterPage>();

        QVERIFY(radio(m_page.get(), ticked.toLatin1().constData())->isChecked());
        QCOMPARE(m_page->wheelSpinBox()->isEnabled(), spinBoxEnabled);
        if (spinBoxEnabled)
            QCOMPARE(m_page->wheelSpinBox()->value(), desktopLines);
        QCOMPARE(m_page->pointerSlider()->value(), 10);
        // Opening the page must not write anything back to the desktop.
        QVERIFY(writes().isEmpty());
        QVERIFY(!radio(m_page.get(), "radioButton_2")->isEnabled());
        QVERIFY(!radio(m_page.get(), "radioButton_3")->isEnabled());
    }

    // The wheel choices write at once; typed lines commit like the others.
    void wheelChoicesReachTheDesktop()
    {
        m_page = std::make_unique<ComputerParameterPage>();
        m_page->show();

        click(radio(m_page.get(), "ScrollOneScreenRadioButton"));
        QVERIFY(settle());
        QCOMPARE(m_world.desktop->wheelLines, -1);
        QVERIFY(!m_page->wheelSpinBox()->isEnabled());

        click(radio(m_page.get(), "ScrollByNumberRadioButton"));
        QVERIFY(settle());
        // Switching back to lines writes 3 lines again in this run.
        QCOMPARE(m_world.desktop->wheelLines, 3);
        QVERIFY(m_page->wheelSpinBox()->isEnabled());

        QLineEdit *edit = m_page->wheelSpinBox()->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("7"));
        // Leaving the field commits the typed number.
        QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(5, 5));
        QCoreApplication::sendEvent(edit, &leave);
        QVERIFY(settle());
        QCOMPARE(m_world.desktop->wheelLines, 7);
        // The first number tells the two settings apart: 1 for the wheel here, 0 for the pointer
        // speed below.
        QCOMPARE(writes(), (QStringList{"wrote 1 -1", "wrote 1 3", "wrote 1 7"}));
    }

    void pointerSpeedIsWrittenOnRelease()
    {
        m_page = std::make_unique<ComputerParameterPage>();
        m_page->show();
        MySlider *slider = m_page->pointerSlider();

        pressAndDragTo(slider, slider->width() - 1);
        QVERIFY(settle());
        // Dragging to the right end writes nothing while the button is still held.
        QVERIFY(writes().isEmpty());

        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 1, slider->height() / 2));
        QVERIFY(settle());
        // On release, the slider's right end is written once, as speed 20.
        QCOMPARE(writes(), QStringList{"wrote 0 20"});
        QCOMPARE(m_world.desktop->pointerSpeed, 20);
    }

    // A desktop program that hangs does not hang the page: the event loop
    // keeps running, and the next write follows the first one.
    void aStalledWriteLeavesTheUserInterfaceRunning()
    {
        m_page = std::make_unique<ComputerParameterPage>();
        m_page->show();
        {
            // holdWrites is set under the fake's mutex because the worker thread reads it.
            QMutexLocker lock(&m_world.desktop->mutex);
            m_world.desktop->holdWrites = true;
        }
        QSignalSpy loading(SysParameterControll::instance(), &SysParameterControll::sig_StartLoading);
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        // Ticks every 5 ms; they keep counting only if the event loop runs while the worker is
        // blocked.
        timer.start(5);

        QElapsedTimer clock;
        clock.start();
        click(radio(m_page.get(), "ScrollOneScreenRadioButton"));
        // Waits up to 5 s for the worker to enter the first write, so the second click arrives
        // while that write is stuck.
        QVERIFY(m_world.desktop->writeStarted.tryAcquire(1, 5000));
        click(radio(m_page.get(), "ScrollByNumberRadioButton"));
        QVERIFY(clock.elapsed() < 1000);
        QTRY_VERIFY(ticks >= 5);
        QVERIFY(writes().isEmpty());
        // Each request emits sig_StartLoading, even though neither write has finished.
        QCOMPARE(loading.count(), 2);

        // Unblocks the fake; both writes then complete in the order they were clicked.
        FakePointerSettings::release(*m_world.desktop);
        QVERIFY(settle());
        QCOMPARE(writes(), (QStringList{"wrote 1 -1", "wrote 1 3"}));
        const QStringList calls = FakePointerSettings::calls(*m_world.desktop);
        // The second write starts only after the first one has completed, so writes do not
        // overlap.
        QVERIFY(calls.indexOf("wrote 1 -1") < calls.indexOf("write 1 3"));
    }

    // Without the settings on the desktop the values stay the program's,
    // survive a restart, and the page says they are not applied.
    void settingsOnlyDesktopKeepsTheValues()
    {
        restartOnSettingsOnlyDesktop();
        m_page->show();

        click(radio(m_page.get(), "ScrollOneScreenRadioButton"));
        // Sets speed 14 through the slot directly rather than by dragging the slider.
        m_page->slot_ChangePointSpeedValue(14);
        QVERIFY(settle());
        QVERIFY(note()->isVisible());
        // The note's tooltip is compared when it has one; otherwise its text is compared.
        QCOMPARE(note()->toolTip().isEmpty() ? note()->text() : note()->toolTip(),
                 ComputerParameterPage::keptOnlyNote());

        // A second restart stands for the program starting again. The wheel choice and speed 14
        // must come back from the program's own storage.
        restartOnSettingsOnlyDesktop();
        m_page->show();
        QVERIFY(radio(m_page.get(), "ScrollOneScreenRadioButton")->isChecked());
        QVERIFY(!m_page->wheelSpinBox()->isEnabled());
        QCOMPARE(m_page->pointerSlider()->value(), 14);
        QVERIFY(note()->isVisible());
    }

    void reportRateFromTheMouseOnlyShows_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<QString>("ticked");
        // Rate 2 ticks the 500 Hz button; rate 4 ticks none of the four.
        QTest::newRow("500 Hz") << 2 << "Hz500RadioButton";
        QTest::newRow("out of range") << 4 << "";
    }
    void reportRateFromTheMouseOnlyShows()
    {
        QFETCH(int, rate);
        QFETCH(QString, ticked);
        m_page = std::make_unique<ComputerParameterPage>();
        QSignalSpy sent(m_page.get(), &ComputerParameterPage::sig_SendReportRate);

        m_page->setReportRate(rate);

        for (const char *name : {"Hz125RadioButton", "Hz250RadioButton", "Hz500RadioButton", "Hz1000RadioButton"})
            QCOMPARE(radio(m_page.get(), name)->isChecked(), ticked == QLatin1String(name));
        // Showing a rate read from the mouse must not send it back.
        QVERIFY(sent.isEmpty());
    }
};

TESSEL_GUI_TEST_MAIN(TestComputerParameterPage)
#include "tst_computerparameterpage.moc"
