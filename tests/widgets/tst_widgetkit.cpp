/*
 * Tests the spin boxes, sliders and combo box of the widget kit by sending them input events and
 * checking the values they report. A spin box commits typed text only when a hover-leave reaches
 * its line edit and only after setSpinBoxEnabled, clamping the value and rounding it to the step;
 * its arrow buttons move it one step per click. Sliders jump to the pressed position, report
 * through sig_SliderValueChange only on release and flag the start and end of a press through
 * sig_IsMovingSlider. Helpers in the anonymous namespace build the leave and move events QTest
 * does not send.
 */
#include "widgets/mycombobox.h"
#include "widgets/myslider.h"
#include "widgets/uspinbox.h"

#include "kittestutils.h"
#include "screenshots.h"
#include "testmain.h"

#include <QHoverEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// The commit of a typed number waits for the pointer to leave the field.
void leaveField(USpinBox &box)
{
    // The new position (-1,-1) lies outside the field and the old position (5,5) inside it; the
    // event goes straight to the line edit, which needs WA_Hover to receive it.
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(5, 5));
    QApplication::sendEvent(box.lineEdit(), &leave);
}

// A pointer move over the widget with the given buttons held (QTest moves
// the cursor instead, which carries no buttons).
void movePointer(QWidget *widget, QPoint position, Qt::MouseButtons held)
{
    // The triggering button is NoButton because a move has none; held becomes buttons(), which the
    // slider reads to tell a drag from a plain move.
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton,
                     held, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void typeInto(USpinBox &box, const QString &text)
{
    // Cleared first, so the typed keys replace the field's text instead of adding to it.
    box.lineEdit()->clear();
    QTest::keyClicks(box.lineEdit(), text);
}

} // namespace

class TestWidgetKit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useCjkFont(); }

    // --- Spin boxes -------------------------------------------------------------

    void typedNumberIsCommittedOnLeaving_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("committed");
        // 1234 rounds down to a multiple of 100: 1200.
        QTest::newRow("rounded down to the step") << 100 << 16000 << 100 << "1234" << 1200;
        QTest::newRow("below the minimum") << 100 << 16000 << 100 << "50" << 100;
        QTest::newRow("above the maximum") << 100 << 6200 << 100 << "7000" << 6200;
        // Steps are counted from 0, not from the minimum: 120 with minimum 50 and step 100 gives
        // 100, not 150.
        QTest::newRow("steps counted from 0") << 50 << 16000 << 100 << "120" << 100;
        // 60 rounds down to 0, and the minimum 50 then lifts it to 50: rounding comes before the
        // clamp.
        QTest::newRow("rounded below the minimum") << 50 << 16000 << 100 << "60" << 50;
        QTest::newRow("a whole step") << 100 << 16000 << 100 << "3300" << 3300;
    }
    void typedNumberIsCommittedOnLeaving()
    {
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, step);
        QFETCH(QString, typed);
        QFETCH(int, committed);
        OneKindStepUSpinBox box(nullptr, minimum, maximum, step);
        // Without WA_Hover the line edit would never receive the leave event and nothing would be
        // committed.
        QVERIFY(box.lineEdit()->testAttribute(Qt::WA_Hover));
        box.setSpinBoxEnabled(true);
        QSignalSpy values(&box, &USpinBox::sig_SpinBoxValueChange);
        QSignalSpy kinds(&box, &USpinBox::sig_CpiSliderChange);
        typeInto(box, typed);
        // Typing alone reports nothing; the commit waits for the leave event.
        QVERIFY(values.isEmpty());
        leaveField(box);
        QCOMPARE(reportedValues(values), QList<int>{committed});
        // Each typed commit is accompanied by one sig_CpiSliderChange carrying false.
        QCOMPARE(kinds.size(), 1);
        QCOMPARE(kinds.at(0).at(0).toBool(), false);
        QCOMPARE(box.lineEdit()->text(), QString::number(committed));
        QCOMPARE(box.storedValue(), committed);
    }

    // An emptied field gets the last committed value back, reported again;
    // an unchanged field reports nothing.
    void emptiedFieldRestoresTheLastValue()
    {
        OneKindStepUSpinBox box(nullptr, 100, 16000, 100);
        box.setSpinBoxEnabled(true);
        box.setValue(800);
        QSignalSpy values(&box, &USpinBox::sig_SpinBoxValueChange);
        // Leaving with the text unchanged emits nothing.
        leaveField(box);
        QVERIFY(values.isEmpty());
        typeInto(box, QString());
        leaveField(box);
        // 800 is reported again even though the value did not change.
        QCOMPARE(reportedValues(values), QList<int>{800});
        QCOMPARE(box.lineEdit()->text(), QString("800"));
    }

    // A box built but not enabled by its owner commits nothing.
    void leavingCommitsNothingUntilEnabled()
    {
        OneKindStepUSpinBox box(nullptr, 100, 16000, 100);
        QSignalSpy values(&box, &USpinBox::sig_SpinBoxValueChange);
        // A newly built box shows its minimum.
        QCOMPARE(box.lineEdit()->text(), QString("100"));
        typeInto(box, "1234");
        leaveField(box);
        QVERIFY(values.isEmpty());
        // The typed text stays as typed, neither clamped nor rounded.
        QCOMPARE(box.lineEdit()->text(), QString("1234"));
    }

    void buttonsStep_data()
    {
        QTest::addColumn<bool>("twoSteps");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QList<int>>("reported");
        // An empty list means that the click reports nothing.
        const QList<int> none;
        QTest::newRow("up at the maximum") << false << 100 << 16000 << 16000 << true << none;
        // 15950 plus 100 passes the maximum, so the result is capped to 16000 and reported.
        QTest::newRow("up capped at the maximum") << false << 100 << 16000 << 15950 << true
                                                  << QList<int>{16000};
        QTest::newRow("down at the minimum") << false << 100 << 16000 << 100 << false << none;
        QTest::newRow("down raised to the minimum") << false << 100 << 16000 << 150 << false
                                                    << QList<int>{100};
        // Two-step box with low step 250, high step 1000 and threshold 2000: at exactly 2000, up
        // uses the high step (3000) and down the low step (1750), while from 3000 down uses the
        // high step (2000).
        QTest::newRow("two: up from the threshold") << true << 250 << 4000 << 2000 << true
                                                    << QList<int>{3000};
        QTest::newRow("two: down from the threshold") << true << 250 << 4000 << 2000 << false
                                                      << QList<int>{1750};
        QTest::newRow("two: down above the threshold") << true << 250 << 4000 << 3000 << false
                                                       << QList<int>{2000};
        QTest::newRow("two: up capped") << true << 250 << 4000 << 3500 << true
                                        << QList<int>{4000};
        QTest::newRow("two: up below the threshold") << true << 250 << 4000 << 500 << true
                                                     << QList<int>{750};
    }
    void buttonsStep()
    {
        QFETCH(bool, twoSteps);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, start);
        QFETCH(bool, up);
        QFETCH(QList<int>, reported);
        // The static_cast gives both branches of the conditional the same pointer type.
        QScopedPointer<USpinBox> box(
            twoSteps ? static_cast<USpinBox *>(
                new TwoKindsStepUSpinBox(nullptr, minimum, maximum, 250, 1000, 2000))
                     : new OneKindStepUSpinBox(nullptr, minimum, maximum, 100));
        box->setSpinBoxEnabled(true);
        // Sets the start value without a report, so the spy sees only what the click reports.
        box->setValueWithoutSignal(start);
        QSignalSpy values(box.data(), &USpinBox::sig_SpinBoxValueChange);
        QTest::mouseClick(up ? box->upButton() : box->downButton(), Qt::LeftButton);
        QCOMPARE(reportedValues(values), reported);
        // Without a report the value must stay at start.
        QCOMPARE(box->value(), reported.isEmpty() ? start : reported.last());
    }

    // The typed commit of the two-step box uses the low step only.
    void twoStepBoxCommitsOnTheLowStep()
    {
        TwoKindsStepUSpinBox box(nullptr, 250, 4000, 250, 1000, 2000);
        box.setSpinBoxEnabled(true);
        // 3700 rounds down by the low step to 3500, even though it is above the 2000 threshold.
        typeInto(box, "3700");
        leaveField(box);
        QCOMPARE(box.value(), 3500);
        // From 3500 the up button adds the high step, 1000, and the result is capped to 4000.
        QTest::mouseClick(box.upButton(), Qt::LeftButton);
        QCOMPARE(box.value(), 4000);
    }

    void setValueRaisesToTheMinimumOnly()
    {
        OneKindStepUSpinBox box(nullptr, 100, 1000, 100);
        QSignalSpy values(&box, &USpinBox::sig_SpinBoxValueChange);
        // setValue lifts 20 to the minimum 100 and reports that, but passes 5000, above the
        // maximum 1000, through unchanged and reports it.
        box.setValue(20);
        box.setValue(5000);
        QCOMPARE(reportedValues(values), (QList<int>{100, 5000}));
        // setValueWithoutSignal does not even raise the value to the minimum.
        box.setValueWithoutSignal(20);
        QCOMPARE(box.value(), 20);
        QCOMPARE(values.size(), 2);
    }

    // --- Sliders -----------------------------------------------------------------

    void pressPutsTheHandleUnderThePointer_data()
    {
        // The slider is 188 pixels wide, so value = minimum + x / 188 × (maximum − minimum),
        // truncated by the base class and rounded to nearest by the _Double one: x 94 gives 50 +
        // 0.5 × 15950 = 8025; x 2 over 0..1000 gives 10.64, so 10 truncated and 11 nearest; x 1
        // over 0..94 gives exactly 0.5, which nearest rounds to 0.
        QTest::addColumn<bool>("nearest");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("pressed");
        QTest::newRow("left edge") << false << 50 << 16000 << 0 << 50;
        QTest::newRow("middle") << false << 50 << 16000 << 94 << 8025;
        QTest::newRow("middle, nearest") << true << 50 << 16000 << 94 << 8025;
        QTest::newRow("fraction .64 truncated") << false << 0 << 1000 << 2 << 10;
        QTest::newRow("fraction .64 nearest") << true << 0 << 1000 << 2 << 11;
        QTest::newRow("exactly .5, nearest goes down") << true << 0 << 94 << 1 << 0;
    }
    void pressPutsTheHandleUnderThePointer()
    {
        QFETCH(bool, nearest);
        QFETCH(int, minimum);
        QFETCH(int, maximum);
        QFETCH(int, x);
        QFETCH(int, pressed);
        QScopedPointer<OneKindSingleStepOfMySlider> slider(
            nearest ? new OneKindSingleStepOfMySlider_Double(nullptr, minimum, maximum, 1)
                    : new OneKindSingleStepOfMySlider(nullptr, minimum, maximum, 1));
        // Every expected value in the rows relies on this fixed size.
        QCOMPARE(slider->size(), QSize(188, 20));
        QSignalSpy moving(slider.data(), &MySlider::sig_IsMovingSlider);
        QTest::mousePress(slider.data(), Qt::LeftButton, {}, QPoint(x, 10));
        QCOMPARE(slider->value(), pressed);
        // A press sends exactly one sig_IsMovingSlider, carrying true.
        QCOMPARE(moving.size(), 1);
        QCOMPARE(moving.at(0).at(0).toBool(), true);
    }

    // A drag reports once, on release, the value rounded to the model's steps.
    void dragReportsOnceOnRelease()
    {
        TwoKindStepOfMySlider slider(nullptr, 100, 12000, 50, 100, 2000);
        QSignalSpy reported(&slider, &MySlider::sig_SliderValueChange);
        QSignalSpy moving(&slider, &MySlider::sig_IsMovingSlider);
        QSignalSpy changes(&slider, &QSlider::valueChanged);
        QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(10, 10));
        // Moves are sent with the left button held, as in a real drag.
        movePointer(&slider, QPoint(40, 10), Qt::LeftButton);
        movePointer(&slider, QPoint(70, 10), Qt::LeftButton);
        QVERIFY(reported.isEmpty());
        // valueChanged follows the pointer during the drag while sig_SliderValueChange stays
        // silent.
        QVERIFY(changes.size() >= 2);
        QCOMPARE(slider.value(), 4530); // 100 + 70 / 188 x 11900
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(70, 10));
        const int rounded = 4500; // the high step above the threshold
        QCOMPARE(reportedValues(reported), QList<int>{rounded});
        QCOMPARE(slider.value(), rounded);
        // The release sends the second moving signal, carrying false.
        QCOMPARE(moving.size(), 2);
        QCOMPARE(moving.at(1).at(0).toBool(), false);
        QCOMPARE(slider.returnValue(), rounded);
    }

    void rightButtonDoesNothing()
    {
        OneKindSingleStepOfMySlider slider(nullptr, 0, 100, 10);
        slider.setValue(30);
        QSignalSpy reported(&slider, &MySlider::sig_SliderValueChange);
        QSignalSpy moving(&slider, &MySlider::sig_IsMovingSlider);
        // A press at x 150 would jump far from 30 if the right button were handled.
        QTest::mousePress(&slider, Qt::RightButton, {}, QPoint(150, 10));
        QTest::mouseRelease(&slider, Qt::RightButton, {}, QPoint(150, 10));
        QCOMPARE(slider.value(), 30);
        QVERIFY(reported.isEmpty());
        QVERIFY(moving.isEmpty());
    }

    // Disabling a slider during a drag ends the drag: the pointer no longer
    // moves it and no value is reported.
    void disabledDuringDragEndsTheDrag()
    {
        // 0..1880 across 188 pixels makes each pixel worth 10, so the press at x 50 gives 500.
        OneKindSingleStepOfMySlider slider(nullptr, 0, 1880, 10);
        QSignalSpy reported(&slider, &MySlider::sig_SliderValueChange);
        QSignalSpy moving(&slider, &MySlider::sig_IsMovingSlider);
        QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(50, 10));
        QCOMPARE(slider.value(), 500);
        slider.setEnabled(false);
        // Disabling ends the press and sends sig_IsMovingSlider(false) as the second moving
        // signal.
        QVERIFY(!slider.isPressed());
        QCOMPARE(moving.size(), 2);
        QCOMPARE(moving.at(1).at(0).toBool(), false);
        slider.setEnabled(true);
        // One move without buttons, then one with the left button held; neither moves the handle
        // because no new press began after re-enabling.
        movePointer(&slider, QPoint(150, 10), Qt::NoButton);
        movePointer(&slider, QPoint(160, 10), Qt::LeftButton);
        QCOMPARE(slider.value(), 500);
        QVERIFY(reported.isEmpty());
    }

    // An enabled slider shows its handle at rest, so a user sees the grip;
    // a disabled one offers none.
    void handleShowsAtRest_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }
    void handleShowsAtRest()
    {
        QFETCH(bool, enabled);
        // Background colour every pixel of the sampled row is compared against.
        const QColor groundColour(0x09, 0x20, 0x25);
        QWidget ground;
        ground.setObjectName("ground");
        ground.setStyleSheet(QStringLiteral("QWidget#ground{background:%1;}").arg(groundColour.name()));
        auto *slider = new OneKindSingleStepOfMySlider(&ground, 0, 100, 10);
        ground.resize(slider->size());
        slider->setValue(50);
        slider->setEnabled(enabled);
        // grab renders the widget into a pixmap, so no window has to be shown.
        const QImage shot = ground.grab().toImage();
        // The groove and its two pages are 3 pixels high across the middle;
        // 4 pixels above them only a handle can be drawn.
        const int row = slider->height() / 2 - 4;
        int drawn = 0;
        for (int x = 0; x < shot.width(); ++x)
            drawn += shot.pixelColor(x, row) != groundColour;
        QCOMPARE(drawn > 0, enabled);
    }

    void keysAndWheelMoveNothing()
    {
        OneKindSingleStepOfMySlider slider(nullptr, 0, 100, 10);
        slider.setValue(50);
        MyComboBox box;
        // Current item B, so any key or wheel step that changed the selection would show in the
        // text and the index.
        box.setItems({"A", "B", "C"}, {0, 1, 2}, 100, 28);
        box.setCurrentItem(1);
        QSignalSpy boxChanges(&box, &MyComboBox::sig_ComBoxValueChanged);
        for (QWidget *widget : {static_cast<QWidget *>(&slider), static_cast<QWidget *>(&box)}) {
            for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down,
                                Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End})
                QTest::keyClick(widget, key);
            // One wheel notch upward (120) at a point inside both widgets.
            QWheelEvent wheel(QPointF(20, 10), QPointF(20, 10), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget, &wheel);
            // Neither widget accepts the wheel, so the event would pass on to a parent.
            QVERIFY(!wheel.isAccepted());
        }
        QCOMPARE(slider.value(), 50);
        QCOMPARE(box.lineEdit()->text(), QString("B"));
        QCOMPARE(box.currentItemIndex(), 1);
        QVERIFY(boxChanges.isEmpty());
    }
};

TESSEL_GUI_TEST_MAIN(TestWidgetKit)
#include "tst_widgetkit.moc"
