/*
 * Exercises the shell's widget kit (spin boxes, sliders, the combo box, its popup line edit and
 * the GIF button) through synthetic Qt events, checking both the values shown and the signals
 * reported, then renders one sheet of the kit to a screenshot. Small helpers deliver hover-leave
 * and held-button moves straight to widgets, type into spin boxes and flatten a QSignalSpy into
 * its first arguments. gifOf builds an uncompressed animated GIF in memory for the button test.
 * Data-driven slots pair a _data function of rows with the slot that fetches them, and Qt Test
 * runs the slots in declaration order.
 */
#include "shell/kgifbutton.h"
#include "shell/mycombobox.h"
#include "shell/myslider.h"
#include "shell/stylesheets.h"
#include "shell/uspinbox.h"

#include "screenshots.h"
#include "testmain.h"

#include <QCheckBox>
#include <QHoverEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// The commit of a typed number waits for the pointer to leave the field.
void leaveField(USpinBox &box)
{
    // sendEvent delivers synchronously, so any commit the box makes on leaving has happened before
    // this returns.
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(5, 5));
    QApplication::sendEvent(box.lineEdit(), &leave);
}

// A pointer move over the widget with the given buttons held (QTest moves
// the cursor instead, which carries no buttons).
void movePointer(QWidget *widget, QPoint position, Qt::MouseButtons held)
{
    // The changed button is NoButton because a move presses nothing; only the held set says
    // whether a drag is in progress.
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton,
                     held, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void typeInto(USpinBox &box, const QString &text)
{
    // Clearing first makes the keys replace the current text instead of appending to it; an empty
    // string leaves the field empty.
    box.lineEdit()->clear();
    QTest::keyClicks(box.lineEdit(), text);
}

// Takes the first argument of every emission as an int, in emission order, so a whole signal
// history compares as one list.
QList<int> reportedValues(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &arguments : spy)
        values.append(arguments.at(0).toInt());
    return values;
}

// A GIF of equally sized single-colour frames, written without compression
// (a clear code every two pixels keeps the codes three bits wide).
QByteArray gifOf(const QList<QColor> &frameColours, int width, int height)
{
    QByteArray gif("GIF89a");
    // Appends a 16-bit value low byte first, the byte order GIF uses for sizes and positions.
    auto word = [&gif](int value) {
        gif.append(char(value & 0xff));
        gif.append(char((value >> 8) & 0xff));
    };
    word(width);
    word(height);
    gif.append(char(0xf1)); // global table of 4 colours
    // Background colour index and pixel aspect ratio, both zero.
    gif.append(char(0));
    gif.append(char(0));
    // The table always gets four entries, as the packed byte declares; fewer frame colours are
    // padded with black.
    for (int i = 0; i < 4; ++i) {
        const QColor colour = frameColours.value(i, Qt::black);
        gif.append(char(colour.red())).append(char(colour.green())).append(char(colour.blue()));
    }
    gif.append(QByteArray::fromHex("21ff0b4e45545343415045322e300301000000")); // loop forever
    for (int frame = 0; frame < frameColours.size(); ++frame) {
        gif.append(QByteArray::fromHex("21f904000a000000")); // 100 ms
        // Image descriptor: the frame sits at 0,0 and covers the whole screen; the packed byte 0
        // gives it no local table, so the global one applies.
        gif.append(char(0x2c));
        word(0);
        word(0);
        word(width);
        word(height);
        gif.append(char(0));
        gif.append(char(2)); // minimum code size
        QList<int> codes;
        // Each pixel's code is its frame index, so frame n shows the nth colour of the global
        // table; code 4 before every even pixel is the clear code, and the trailing 5 ends the
        // stream. A 6×4 frame gives 12 clear codes, 24 pixel codes and the end code: 37 codes.
        for (int pixel = 0; pixel < width * height; ++pixel) {
            if (pixel % 2 == 0)
                codes.append(4);
            codes.append(frame);
        }
        codes.append(5);
        QByteArray data;
        int bits = 0;
        int count = 0;
        for (int code : codes) {
            // Codes are packed least significant bit first. Codes 4, 0, 4 give bits 4 | 0<<3 |
            // 4<<6 = 260 at count 9; byte 4 goes out, leaving bits 1 at count 1.
            bits |= code << count;
            count += 3;
            while (count >= 8) {
                data.append(char(bits & 0xff));
                bits >>= 8;
                count -= 8;
            }
        }
        // The last partial byte is flushed; the 37 codes of a 6×4 frame are 111 bits, which become
        // 13 full bytes plus this one.
        if (count > 0)
            data.append(char(bits & 0xff));
        // Image data goes out in sub-blocks of at most 255 bytes, each preceded by its length; the
        // zero byte after the loop ends the frame's data.
        for (int offset = 0; offset < data.size(); offset += 255) {
            const QByteArray block = data.mid(offset, 255);
            gif.append(char(block.size())).append(block);
        }
        gif.append(char(0));
    }
    // GIF trailer byte closing the file.
    gif.append(char(0x3b));
    return gif;
}

} // namespace

class TestWidgetKit : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test slot, so whatever useCjkFont sets up holds for
    // every widget built below.
    void initTestCase() { useCjkFont(); }

    // --- Spin boxes -------------------------------------------------------------

    void typedNumberIsCommittedOnLeaving_data()
    {
        // Worked rows: 1234 with step 100 becomes 1200; with minimum 50, 120 becomes 100 because
        // steps count from 0, not from 50; 60 rounds to 0, below the minimum, so it is raised to
        // 50.
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("committed");
        QTest::newRow("rounded down to the step") << 100 << 16000 << 100 << "1234" << 1200;
        QTest::newRow("below the minimum") << 100 << 16000 << 100 << "50" << 100;
        QTest::newRow("above the maximum") << 100 << 6200 << 100 << "7000" << 6200;
        QTest::newRow("steps counted from 0") << 50 << 16000 << 100 << "120" << 100;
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
        // No parent and never shown: the test drives the box only through events sent to its line
        // edit.
        OneKindStepUSpinBox box(nullptr, minimum, maximum, step);
        // Qt sends real HoverLeave events only to widgets with WA_Hover, so without it a pointer
        // leaving the field would never commit.
        QVERIFY(box.lineEdit()->testAttribute(Qt::WA_Hover));
        // Without this the box commits nothing, as leavingCommitsNothingUntilEnabled shows.
        box.setSpinBoxEnabled(true);
        QSignalSpy values(&box, &USpinBox::sig_SpinBoxValueChange);
        QSignalSpy kinds(&box, &USpinBox::sig_CpiSliderChange);
        typeInto(box, typed);
        // Typing alone reports nothing; the value is only committed on leaving.
        QVERIFY(values.isEmpty());
        leaveField(box);
        QCOMPARE(reportedValues(values), QList<int>{committed});
        // A commit also emits exactly one sig_CpiSliderChange, carrying false.
        QCOMPARE(kinds.size(), 1);
        QCOMPARE(kinds.at(0).at(0).toBool(), false);
        // The field is rewritten with the committed number and the box stores it, so the shown
        // text and the stored value agree.
        QCOMPARE(box.lineEdit()->text(), QString::number(committed));
        QCOMPARE(box.storedValue(), committed);
    }

    // An emptied field gets the last committed value back, reported again;
    // an unchanged field reports nothing.
    void emptiedFieldRestoresTheLastValue()
    {
        OneKindStepUSpinBox box(nullptr, 100, 16000, 100);
        box.setSpinBoxEnabled(true);
        // Set before the spy is made, so this emission is not counted.
        box.setValue(800);
        QSignalSpy values(&box, &USpinBox::sig_SpinBoxValueChange);
        // Leaving with the field untouched must report nothing.
        leaveField(box);
        QVERIFY(values.isEmpty());
        typeInto(box, QString());
        leaveField(box);
        QCOMPARE(reportedValues(values), QList<int>{800});
        QCOMPARE(box.lineEdit()->text(), QString("800"));
    }

    // A box built but not enabled by its owner commits nothing.
    void leavingCommitsNothingUntilEnabled()
    {
        OneKindStepUSpinBox box(nullptr, 100, 16000, 100);
        QSignalSpy values(&box, &USpinBox::sig_SpinBoxValueChange);
        // An unenabled box still shows its minimum, but keeps typed text as typed when the pointer
        // leaves.
        QCOMPARE(box.lineEdit()->text(), QString("100"));
        typeInto(box, "1234");
        leaveField(box);
        QVERIFY(values.isEmpty());
        QCOMPARE(box.lineEdit()->text(), QString("1234"));
    }

    void buttonsStep_data()
    {
        // The two-step box below is built with 250, 1000, 2000; the rows show steps of 250 below
        // 2000 and 1000 from 2000 upward, while down from exactly 2000 uses 250 (1750). Up from
        // 3500 would be 4500, capped at 4000; 15950 + 100 is capped at 16000 and 150 − 100 is
        // raised to 100.
        QTest::addColumn<bool>("twoSteps");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QList<int>>("reported");
        const QList<int> none;
        QTest::newRow("up at the maximum") << false << 100 << 16000 << 16000 << true << none;
        QTest::newRow("up capped at the maximum") << false << 100 << 16000 << 15950 << true
                                                  << QList<int>{16000};
        QTest::newRow("down at the minimum") << false << 100 << 16000 << 100 << false << none;
        QTest::newRow("down raised to the minimum") << false << 100 << 16000 << 150 << false
                                                    << QList<int>{100};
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
        // The static_cast gives both branches of the conditional the same pointer type;
        // QScopedPointer deletes the box at the end of the slot.
        QScopedPointer<USpinBox> box(
            twoSteps ? static_cast<USpinBox *>(
                new TwoKindsStepUSpinBox(nullptr, minimum, maximum, 250, 1000, 2000))
                     : new OneKindStepUSpinBox(nullptr, minimum, maximum, 100));
        box->setSpinBoxEnabled(true);
        // Set silently and before the spy exists, so only the button's step is counted.
        box->setValueWithoutSignal(start);
        QSignalSpy values(box.data(), &USpinBox::sig_SpinBoxValueChange);
        QTest::mouseClick(up ? box->upButton() : box->downButton(), Qt::LeftButton);
        QCOMPARE(reportedValues(values), reported);
        // When nothing was reported the value must still be the start, so a button at a limit
        // leaves it alone.
        QCOMPARE(box->value(), reported.isEmpty() ? start : reported.last());
    }

    // The typed commit of the two-step box uses the low step only.
    void twoStepBoxCommitsOnTheLowStep()
    {
        TwoKindsStepUSpinBox box(nullptr, 250, 4000, 250, 1000, 2000);
        box.setSpinBoxEnabled(true);
        typeInto(box, "3700");
        leaveField(box);
        // 3700 with the low step 250 rounds down to 14 × 250 = 3500, although above 2000 the
        // buttons step by 1000; up from there is 4500, capped at 4000.
        QCOMPARE(box.value(), 3500);
        QTest::mouseClick(box.upButton(), Qt::LeftButton);
        QCOMPARE(box.value(), 4000);
    }

    void setValueRaisesToTheMinimumOnly()
    {
        OneKindStepUSpinBox box(nullptr, 100, 1000, 100);
        QSignalSpy values(&box, &USpinBox::sig_SpinBoxValueChange);
        // 20 is below the minimum and is reported as 100, while 5000 above the maximum 1000 is
        // kept and reported unchanged.
        box.setValue(20);
        box.setValue(5000);
        QCOMPARE(reportedValues(values), (QList<int>{100, 5000}));
        // The silent setter is not raised to the minimum either.
        box.setValueWithoutSignal(20);
        QCOMPARE(box.value(), 20);
        QCOMPARE(values.size(), 2);
    }

    // --- Sliders -----------------------------------------------------------------

    void pressPutsTheHandleUnderThePointer_data()
    {
        // The slider is 188 px wide. Middle: 50 + 94/188 × 15950 = 8025. Over 0..1000, x = 2 gives
        // 10.64: 10 truncated, 11 nearest. Over 0..94, x = 1 gives exactly 0.5, which the nearest
        // variant takes down to 0.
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
        // The nearest flag picks the _Double subclass; a single step of 1 keeps step rounding out
        // of the pressed value.
        QScopedPointer<OneKindSingleStepOfMySlider> slider(
            nearest ? new OneKindSingleStepOfMySlider_Double(nullptr, minimum, maximum, 1)
                    : new OneKindSingleStepOfMySlider(nullptr, minimum, maximum, 1));
        // The expected values in the rows assume this default size, so a size change would break
        // every row.
        QCOMPARE(slider->size(), QSize(188, 20));
        QSignalSpy moving(slider.data(), &MySlider::sig_IsMovingSlider);
        QTest::mousePress(slider.data(), Qt::LeftButton, {}, QPoint(x, 10));
        QCOMPARE(slider->value(), pressed);
        // A press starts a move at once, signalled with true.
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
        movePointer(&slider, QPoint(40, 10), Qt::LeftButton);
        movePointer(&slider, QPoint(70, 10), Qt::LeftButton);
        QVERIFY(reported.isEmpty());
        // The slider's own value follows the pointer during the drag, while sig_SliderValueChange
        // stays silent until release.
        QVERIFY(changes.size() >= 2);
        // 100 + 70/188 × 11900 is 4530.85, truncated while dragging.
        QCOMPARE(slider.value(), 4530); // 100 + 70 / 188 x 11900
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(70, 10));
        const int rounded = 4500; // the high step above the threshold
        QCOMPARE(reportedValues(reported), QList<int>{rounded});
        QCOMPARE(slider.value(), rounded);
        // One true on press and one false on release.
        QCOMPARE(moving.size(), 2);
        QCOMPARE(moving.at(1).at(0).toBool(), false);
        QCOMPARE(slider.returnValue(), rounded);
    }

    void rightButtonDoesNothing()
    {
        // Honoured, a press at x = 150 would move the handle to about 80 of 100.
        OneKindSingleStepOfMySlider slider(nullptr, 0, 100, 10);
        slider.setValue(30);
        QSignalSpy reported(&slider, &MySlider::sig_SliderValueChange);
        QSignalSpy moving(&slider, &MySlider::sig_IsMovingSlider);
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
        // A range of 1880 over 188 px makes each pixel worth 10, so x = 50 presses 500.
        OneKindSingleStepOfMySlider slider(nullptr, 0, 1880, 10);
        QSignalSpy reported(&slider, &MySlider::sig_SliderValueChange);
        QSignalSpy moving(&slider, &MySlider::sig_IsMovingSlider);
        QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(50, 10));
        QCOMPARE(slider.value(), 500);
        slider.setEnabled(false);
        // Disabling ends the press itself and emits the false a release would have emitted.
        QVERIFY(!slider.isPressed());
        QCOMPARE(moving.size(), 2);
        QCOMPARE(moving.at(1).at(0).toBool(), false);
        slider.setEnabled(true);
        // After re-enabling, neither a plain move nor a move with the button held (that would mean
        // 1500 or 1600) moves the handle, since no new press began.
        movePointer(&slider, QPoint(150, 10), Qt::NoButton);
        movePointer(&slider, QPoint(160, 10), Qt::LeftButton);
        QCOMPARE(slider.value(), 500);
        QVERIFY(reported.isEmpty());
    }

    void keysAndWheelMoveNothing()
    {
        OneKindSingleStepOfMySlider slider(nullptr, 0, 100, 10);
        slider.setValue(50);
        MyComboBox box;
        box.setItems({"A", "B", "C"}, {0, 1, 2}, 100, 28);
        box.setCurrentItem(1);
        QSignalSpy boxChanges(&box, &MyComboBox::sig_ComBoxValueChanged);
        for (QWidget *widget : {static_cast<QWidget *>(&slider), static_cast<QWidget *>(&box)}) {
            for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down,
                                Qt::Key_PageUp, Qt::Key_Home, Qt::Key_End})
                QTest::keyClick(widget, key);
            // An angle delta of 120 is one wheel notch upward.
            QWheelEvent wheel(QPointF(20, 10), QPointF(20, 10), QPoint(), QPoint(0, 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget, &wheel);
            // A QEvent starts out accepted, so false here means the widget ignored the wheel and
            // left it to its parent.
            QVERIFY(!wheel.isAccepted());
        }
        QCOMPARE(slider.value(), 50);
        QCOMPARE(box.lineEdit()->text(), QString("B"));
        QCOMPARE(box.currentItemIndex(), 1);
        QVERIFY(boxChanges.isEmpty());
    }

    // --- Combo box ---------------------------------------------------------------

    void clickingARowShowsAndReportsIt()
    {
        // The combo box sits in a shown window so its popup list can really appear and receive
        // clicks.
        QWidget window;
        window.resize(300, 200);
        auto *box = new MyComboBox(&window);
        box->setGeometry(20, 20, 150, 28);
        box->setItems({"A", "B", "C"}, {0, 1, 2}, 150, 28);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changes(box, &MyComboBox::sig_ComBoxValueChanged);
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        // The popup may appear after event processing, so QTRY_VERIFY polls until it does or times
        // out.
        QTRY_VERIFY(box->popupList()->isVisible());
        // Each row is an item widget, and the click goes to that widget rather than to the list.
        QWidget *row = box->popupList()->itemWidget(box->popupList()->item(1));
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(box->lineEdit()->text(), QString("B"));
        // The reported number is the row's value, here equal to its position 1.
        QCOMPARE(reportedValues(changes), QList<int>{1});
        QCOMPARE(box->currentItemIndex(), 1);
        QTRY_VERIFY(!box->popupList()->isVisible());
    }

    void itemTextByPosition_data()
    {
        // Positions outside the list give empty text, and so does a position whose value (7 here)
        // has no text among the three.
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        const QList<int> inOrder{0, 1, 2};
        QTest::newRow("first") << inOrder << 0 << "A";
        QTest::newRow("last") << inOrder << 2 << "C";
        QTest::newRow("below the list") << inOrder << -1 << "";
        QTest::newRow("past the list") << inOrder << 3 << "";
        QTest::newRow("value past the texts") << QList<int>{0, 7, 2} << 1 << "";
    }
    void itemTextByPosition()
    {
        QFETCH(QList<int>, values);
        QFETCH(int, n);
        QFETCH(QString, text);
        MyComboBox box;
        box.setItems({"A", "B", "C"}, values, 100, 28);
        QSignalSpy changes(&box, &MyComboBox::sig_ComBoxValueChanged);
        QCOMPARE(box.getItemText(n), text);
        // Setting the current item by position changes text and index but emits no change, even
        // for an out-of-range position.
        box.setCurrentItem(n);
        QCOMPARE(box.lineEdit()->text(), text);
        QCOMPARE(box.currentItemIndex(), n);
        QVERIFY(changes.isEmpty());
    }

    void popupLineEditReportsClicks()
    {
        PopupLineEdit edit;
        // The edit never takes focus, and both left and right clicks emit clicked.
        QCOMPARE(edit.focusPolicy(), Qt::NoFocus);
        QSignalSpy clicks(&edit, &PopupLineEdit::clicked);
        QTest::mouseClick(&edit, Qt::LeftButton);
        QTest::mouseClick(&edit, Qt::RightButton);
        QCOMPARE(clicks.size(), 2);
    }

    // --- GIF button --------------------------------------------------------------

    void gifButtonShowsTheFramesAndPausesWhileHidden()
    {
        // The folder and the GIF in it are removed when the QTemporaryDir is destroyed.
        QTemporaryDir folder;
        const QString path = folder.filePath("two.gif");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two frames, red then blue, 6×4 pixels each.
        file.write(gifOf({Qt::red, Qt::blue}, 6, 4));
        file.close();

        QWidget window;
        auto *button = new KGifButton(&window);
        button->resize(40, 40);
        // The button is shown before setGif, as the animation pauses while hidden.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        button->setGif(path);
        QVERIFY(button->movie());
        QCOMPARE(button->iconSize(), QSize(6, 4));
        auto iconColour = [button] {
            // Pixel 3,2 lies inside the 6×4 frame, and every pixel of a frame has that frame's
            // colour.
            return button->icon().pixmap(button->iconSize()).toImage().pixelColor(3, 2);
        };
        // Waiting for blue and then red again proves the frames advance and wrap around to the
        // first.
        QTRY_COMPARE(iconColour(), QColor(Qt::blue));
        QTRY_COMPARE(iconColour(), QColor(Qt::red));

        button->hide();
        QCOMPARE(button->movie()->state(), QMovie::Paused);
        button->show();
        QCOMPARE(button->movie()->state(), QMovie::Running);

        // QPointer turns null once the old movie is deleted.
        QPointer<QMovie> first = button->movie();
        button->setGif(path);
        QVERIFY(button->movie() != first);
        // Loading again replaces the movie; the old one goes away, possibly after event
        // processing, hence the polling.
        QTRY_VERIFY(first.isNull());
    }

    // --- A sheet of the kit ------------------------------------------------------

    void screenshotOfTheKit()
    {
        QWidget sheet;
        // The #kitSheet selector matches only the sheet, so its children do not get the dark
        // background.
        sheet.setObjectName("kitSheet");
        sheet.resize(560, 300);
        sheet.setStyleSheet("QWidget#kitSheet{background:#092025;}");

        auto *spin = new OneKindStepUSpinBox(&sheet, 100, 16000, 100);
        spin->move(20, 20);
        spin->setSpinBoxEnabled(true);
        spin->setValue(1600);
        auto *twoSteps = new TwoKindsStepUSpinBox(&sheet, 250, 4000, 250, 1000, 2000);
        twoSteps->move(100, 20);
        twoSteps->setValue(3000);
        twoSteps->setStyleSheet(getSpinBoxActiveStyleSheet());
        auto *disabled = new OneKindStepOfComputerParameterUSpinBox(&sheet, 1, 20, 1);
        disabled->move(180, 20);
        // Left disabled to show the inactive look.
        disabled->setSpinBoxEnabled(false);

        auto *slider = new TwoKindStepOfMySlider(&sheet, 100, 12000, 50, 100, 2000);
        slider->move(20, 60);
        slider->setValue(4000);
        auto *dragged = new OneKindSingleStepOfMySlider(&sheet, 1, 10, 1);
        dragged->move(20, 90);
        dragged->setValue(7);
        dragged->setStyleSheet(getHandleSliderStyleSheet());

        auto *box = new MyComboBox(&sheet);
        box->setGeometry(270, 20, 150, 28);
        box->setItems({"常亮", "呼吸", "关闭"}, {0, 1, 2}, 150, 28);
        box->setCurrentItem(1);

        auto *radio = new QRadioButton("显示CPI", &sheet);
        radio->setGeometry(240, 60, 120, 20);
        radio->setStyleSheet(getRadioButtonStyleSheet());
        radio->setChecked(true);
        auto *radioOff = new QRadioButton("显示APM", &sheet);
        radioOff->setGeometry(360, 60, 120, 20);
        radioOff->setStyleSheet(getRadioButtonStyleSheet());

        int x = 20;
        // Two tabs side by side, normal and pressed: 126 px wide every 140 px, a 14 px gap.
        for (bool pressed : {false, true}) {
            auto *tab = new QPushButton("  主要设置  ", &sheet);
            tab->setGeometry(x, 130, 126, 33);
            tab->setStyleSheet(pressed ? getNavigationButtonPressedStyleSheet()
                                       : getNavigationButtonNormalStyleSheet());
            x += 140;
        }
        auto *settings = new QPushButton("灯光设置", &sheet);
        settings->setGeometry(300, 130, 100, 33);
        settings->setStyleSheet(getSettingButtonPressedStyleSheet());
        auto *filled = new QPushButton("保存", &sheet);
        filled->setGeometry(410, 130, 100, 33);
        filled->setStyleSheet(getFilledButtonStyleSheet());

        x = 20;
        // Six battery levels from full to empty, 50 px apart.
        for (int level : {100, 70, 50, 30, 10, 0}) {
            auto *battery = new QWidget(&sheet);
            battery->setGeometry(x, 185, 38, 12);
            battery->setStyleSheet(getBatteryStyleSheet(level));
            x += 50;
        }
        auto *wired = new QWidget(&sheet);
        wired->setGeometry(330, 180, 13, 24);
        wired->setStyleSheet(getWiredIconStyleSheet());
        auto *wireless = new QWidget(&sheet);
        wireless->setGeometry(355, 180, 13, 24);
        wireless->setStyleSheet(getWirelessIconStyleSheet());

        x = 20;
        // The pen and edit tools in their normal and pressed looks, 42 px squares every 52 px.
        for (const QString &look : {getOLEDPenButtonNormalStyleSheet(), getOLEDPenButtonPressStyleSheet(),
                                    getOLEDEditButtonNormalStyleSheet(),
                                    getOLEDEditButtonPressStyleSheet()}) {
            auto *tool = new QPushButton(&sheet);
            tool->setGeometry(x, 220, 42, 42);
            tool->setStyleSheet(look);
            x += 52;
        }
        auto *frame = new QWidget(&sheet);
        frame->setGeometry(240, 230, 300, 8);
        frame->setStyleSheet(getKeyPageFrameStyleSheet(1));
        auto *cpi = new QLabel("1600", &sheet);
        cpi->setGeometry(240, 245, 60, 20);
        cpi->setStyleSheet(getCPILabelStyleSheet());
        auto *dark = new QLabel("次要文字", &sheet);
        dark->setGeometry(310, 245, 80, 20);
        dark->setStyleSheet(getLabelNormalStyleSheet());

        // The slot fails if the screenshot cannot be saved.
        QVERIFY(saveScreenshot(&sheet, "widget_kit"));
    }
};

// Expands to the program's main for this class; the .moc include below is needed because the
// Q_OBJECT class is declared in this .cpp.
TESSEL_GUI_TEST_MAIN(TestWidgetKit)
#include "tst_widgetkit.moc"
