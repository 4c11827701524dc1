#include "widgets/busyspinner.h"
#include "widgets/loadmessagedialog.h"
#include "widgets/stylesheets.h"

#include "screenshots.h"
#include "testmain.h"

#include <QLabel>
#include <QMainWindow>

namespace {

// Runs ticks by hand and answers how many passed while the overlay stayed
// visible (stops at the first tick that hid it, at most limit ticks).
int ticksUntilHidden(LoadMessageDialog &overlay, int limit = 30)
{
    for (int tick = 1; tick <= limit; ++tick) {
        overlay.transform();
        if (!overlay.isVisible())
            return tick;
    }
    return -1;
}

QImage pictureOf(const QLabel *label)
{
    return label->pixmap(Qt::ReturnByValue).toImage();
}

QImage turned(int quarterSteps)
{
    return QPixmap(getLoadingPicturePath())
        .transformed(QTransform().rotate(quarterSteps * 90.0))
        .toImage();
}

} // namespace

class TestLoadingOverlay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useCjkFont(); }

    // A start followed at once by a stop shows the whole first turn (four
    // quarter steps) and hides on the tick that would begin the next.
    void immediateStopShowsOneTurn()
    {
        QMainWindow window;
        window.resize(1200, 730);
        LoadMessageDialog overlay(&window);
        QVERIFY(!overlay.isWindow());
        QCOMPARE(overlay.size(), QSize(1200, 730));
        QVERIFY(overlay.isTurning());
        overlay.slot_StopLoadingDialog();
        QVERIFY(overlay.isStopPending());
        for (int step = 0; step < 4; ++step) {
            overlay.transform();
            QVERIFY(overlay.isVisibleTo(&window));
            QCOMPARE(pictureOf(overlay.pictureLabel()), turned(step));
        }
        overlay.transform();
        QVERIFY(!overlay.isVisibleTo(&window));
        QVERIFY(!overlay.isTurning());
        QVERIFY(!overlay.isStopPending());
    }

    // startLoadingForAWhile alone shows eleven steps (about 2 s); a normal
    // stop meanwhile ends it with the current four-step turn.
    void loadingForAWhile_data()
    {
        QTest::addColumn<int>("ticksBeforeStop");
        QTest::addColumn<int>("hidingTick");
        QTest::newRow("no stop") << -1 << 12;
        QTest::newRow("stop in the first turn") << 2 << 5;
        QTest::newRow("stop after the first turn") << 6 << 7;
    }
    void loadingForAWhile()
    {
        QFETCH(int, ticksBeforeStop);
        QFETCH(int, hidingTick);
        LoadMessageDialog overlay;
        overlay.startLoadingForAWhile();
        QCOMPARE(LoadMessageDialog::minimumTurn(), 10);
        int tick = 0;
        if (ticksBeforeStop >= 0) {
            for (; tick < ticksBeforeStop; ++tick)
                overlay.transform();
            overlay.slot_StopLoadingDialog();
            QCOMPARE(LoadMessageDialog::minimumTurn(), 3);
        }
        QVERIFY(overlay.isVisible());
        QCOMPARE(tick + ticksUntilHidden(overlay), hidingTick);
        QVERIFY(!overlay.isTurning());
    }

    // Two operations overlap (a backup while the mouse is written): the
    // first end leaves the overlay up however many turns pass, and so do a
    // stray end and a long turn's own stop; the last end hides it after its
    // turn.
    void overlappingOperationsKeepTheOverlay()
    {
        LoadMessageDialog overlay;
        overlay.slot_StopLoadingDialog();
        QCOMPARE(ticksUntilHidden(overlay), 5);
        overlay.beginOperation(); // the device
        overlay.beginOperation(); // the personal centre
        QVERIFY(overlay.isVisible());
        overlay.endOperation();
        overlay.startLoadingForAWhile();
        overlay.slot_StopLoadingDialog();
        for (int tick = 0; tick < 30; ++tick)
            overlay.transform();
        QVERIFY(overlay.isVisible());
        QCOMPARE(overlay.runningOperations(), 1);
        overlay.endOperation();
        const int ticks = ticksUntilHidden(overlay);
        QVERIFY2(ticks > 0 && ticks <= 5, qPrintable(QString::number(ticks)));
        overlay.endOperation();
        QCOMPARE(overlay.runningOperations(), 0);
        QVERIFY(!overlay.isVisible());
    }

    // A stop that arrives while the overlay is hidden is kept: the next
    // start shows only the rest of one turn.
    void stopWhileHiddenShortensTheNextStart()
    {
        LoadMessageDialog overlay;
        overlay.slot_StopLoadingDialog();
        QCOMPARE(ticksUntilHidden(overlay), 5);
        overlay.slot_StopLoadingDialog();
        QVERIFY(overlay.isStopPending());
        overlay.slot_StartLoadingDialog();
        QVERIFY(overlay.isVisible());
        QVERIFY(ticksUntilHidden(overlay) <= 4);

        overlay.slot_StartLoadingDialog();
        QCOMPARE(ticksUntilHidden(overlay, 20), -1); // no stop: it keeps turning
    }

    // Hidden with its window the overlay pauses; shown again it goes on and
    // carries out its pending stop.
    void pausesWhileItsWindowIsHidden()
    {
        QMainWindow window;
        window.show();
        LoadMessageDialog overlay(&window);
        overlay.slot_StopLoadingDialog();
        overlay.transform();
        window.hide();
        QVERIFY(!overlay.isTurning());
        QVERIFY(overlay.isStopPending());
        window.show();
        QVERIFY(overlay.isTurning());
        QCOMPARE(1 + ticksUntilHidden(overlay), 5);
        QVERIFY(!overlay.isTurning());
    }

    // Starting again while shown keeps the turn count.
    void restartKeepsTheTurn()
    {
        LoadMessageDialog overlay;
        overlay.transform();
        overlay.transform();
        overlay.slot_StartLoadingDialog();
        QCOMPARE(overlay.turnCount(), 2);
        QVERIFY(overlay.isTurning());
    }

    void screenshotOverTheWindow()
    {
        QMainWindow window;
        window.resize(1200, 730);
        auto *background = new QWidget(&window);
        background->setObjectName("centralWidget");
        background->setStyleSheet(
            "QWidget#centralWidget{border-image: url(:/pictures/pictures/zhu_qudongbeijing.png);}");
        window.setCentralWidget(background);
        auto *text = new QLabel("主要设置    灯光设置    宏编辑    支持    个人中心", background);
        text->setGeometry(60, 80, 700, 30);
        text->setStyleSheet("color:#76b4ba; font-size:19px;");
        auto *overlay = new LoadMessageDialog(&window);
        overlay->move(0, 0);
        overlay->transform();
        overlay->transform();
        QVERIFY(saveScreenshot(&window, "loading_overlay"));
    }

    // --- The spinner ----------------------------------------------------------

    void spinnerTurnsOnlyWhileShownAndAnimated()
    {
        QWidget window;
        auto *spinner = new BusySpinner(&window);
        spinner->setAnimationDelay(100);
        spinner->setColor(QColor("#08d7f5"));
        QProgressIndicatorCtl *control = QProgressIndicatorCtl::instance();
        QVERIFY(control->attachIndicator(spinner));
        window.show();
        QVERIFY(!spinner->isVisible());
        QVERIFY(!spinner->isTicking());

        control->startIndicator(5000);
        QTRY_VERIFY(spinner->isVisible());
        QVERIFY(spinner->isAnimated());
        QVERIFY(spinner->isTicking());
        QTRY_VERIFY(spinner->step() > 0);

        window.hide(); // hidden with its window: the turn pauses
        QVERIFY(!spinner->isTicking());
        window.show();
        QVERIFY(spinner->isTicking());

        control->stopIndicator();
        QTRY_VERIFY(!spinner->isVisible());
        QVERIFY(!spinner->isAnimated());
        QVERIFY(!spinner->isTicking());
        QProgressIndicatorCtl::resetInstance();
    }

    // The time limit hides a spinner nobody stopped; a late stop changes
    // nothing.
    void spinnerTimeLimit()
    {
        QWidget window;
        auto *spinner = new BusySpinner(&window);
        QProgressIndicatorCtl *control = QProgressIndicatorCtl::instance();
        control->attachIndicator(spinner);
        window.show();
        control->startIndicator(50);
        QTRY_VERIFY(spinner->isVisible());
        QTRY_VERIFY(!spinner->isVisible());
        control->stopIndicator();
        QTest::qWait(20);
        QVERIFY(!spinner->isVisible());
        QVERIFY(!spinner->isTicking());
        QProgressIndicatorCtl::resetInstance();
    }

    void spinnerScreenshot()
    {
        QWidget panel;
        panel.setObjectName("panel");
        panel.resize(100, 100);
        panel.setStyleSheet("QWidget#panel{background:#092025;}");
        auto *spinner = new BusySpinner(&panel);
        spinner->setGeometry(20, 20, 60, 60);
        spinner->setColor(QColor("#08d7f5"));
        spinner->showAndAnimate();
        QVERIFY(saveScreenshot(&panel, "busy_spinner"));
    }
};

TESSEL_GUI_TEST_MAIN(TestLoadingOverlay)
#include "tst_loadingoverlay.moc"
