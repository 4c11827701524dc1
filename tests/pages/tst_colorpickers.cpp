// The colour picker, the preset row and the red/green/blue inputs, driven
// with real mouse presses and typing at the panel's sizes.

#include "pages/colorpicker.h"
#include "pages/rgbwidget.h"
#include "pages/sparecolorwidget.h"
#include "widgets/uspinbox.h"

#include "testmain.h"

#include <QHoverEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

namespace {

// The picker as the panel makes it; its centre is (63, 63).
constexpr int kSide = 128;
const QPoint kCentre(63, 63);

// A point at a distance from the centre in a direction given in degrees
// counter-clockwise from the right, rounded to whole pixels.
QPoint around(double degrees, double distance)
{
    const double a = qDegreesToRadians(degrees);
    return kCentre + QPoint(qRound(distance * std::cos(a)), -qRound(distance * std::sin(a)));
}

void movePointer(QWidget *widget, QPoint position)
{
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

QColor colorOf(const QSignalSpy &spy, int index)
{
    return spy.at(index).at(0).value<QColor>();
}

struct Picker
{
    Picker()
    {
        widget.resize(kSide, kSide);
        // The start colour is reported at construction, before any spy.
        QCOMPARE(widget.color(), QColor(186, 85, 211));
    }
    ColorPicker widget;
};

} // namespace

class TestColorPickers : public QObject
{
    Q_OBJECT

private slots:
    // The rings at the panel's size.
    void geometryAtThePanelSize()
    {
        Picker picker;
        const ColorRing::Geometry &g = picker.widget.geometryOfRings();
        QCOMPARE(g.hueOuter, 58.5);
        QCOMPARE(g.shadeOuter, 37.5);
        QCOMPARE(g.band, 12);
        QCOMPARE(g.hueInner, 46.5);
        QCOMPARE(g.shadeInner, 25.5);
        QCOMPARE(g.markerPen, 1);
        QCOMPARE(picker.widget.ringCentre(), kCentre);
    }

    // A press on the hue ring takes the hue of its angle, clockwise from
    // the top; the top is hue 360, which a colour holds as 0.
    void pressOnTheHueRing_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("hue");
        QTest::addColumn<int>("colorHue");
        QTest::newRow("top") << around(90, 52) << 360 << 0;
        QTest::newRow("right") << around(0, 52) << 90 << 90;
        QTest::newRow("bottom") << around(270, 52) << 180 << 180;
        QTest::newRow("left") << around(180, 52) << 270 << 270;
        QTest::newRow("outer edge, upper left") << around(135, 58) << 315 << 315;
    }
    void pressOnTheHueRing()
    {
        QFETCH(QPoint, point);
        QFETCH(int, hue);
        QFETCH(int, colorHue);
        Picker picker;
        const QColor before = picker.widget.color();
        QSignalSpy changed(&picker.widget, &ColorPicker::signal_colorChanged);

        QTest::mousePress(&picker.widget, Qt::LeftButton, Qt::NoModifier, point);

        QCOMPARE(picker.widget.hue(), hue);
        const QColor color = picker.widget.color();
        QVERIFY(color.isValid());
        QCOMPARE(color.hsvHue(), colorHue);
        QCOMPARE(color.hsvSaturation(), before.hsvSaturation());
        QCOMPARE(color.value(), before.value());
        // A changed hue is reported twice, with the same colour.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(colorOf(changed, 0), color);
        QCOMPARE(colorOf(changed, 1), color);
        // The marker sits on the ring's middle in the direction pressed.
        const QPointF marker = picker.widget.hueMarker();
        QVERIFY(std::abs(std::hypot(marker.x() - kCentre.x(), marker.y() - kCentre.y()) - 52.5) < 1e-6);
        QCOMPARE(ColorRing::angleOfPoint(marker, kCentre), ColorRing::angleOfPoint(point, kCentre));
    }

    // A press at the hue the colour already has is reported once.
    void pressAtTheSameHueIsReportedOnce()
    {
        Picker picker;
        picker.widget.setColor(QColor::fromHsv(90, 200, 180));
        QSignalSpy changed(&picker.widget, &ColorPicker::signal_colorChanged);

        QTest::mousePress(&picker.widget, Qt::LeftButton, Qt::NoModifier, around(0, 52));

        QCOMPARE(changed.count(), 1);
        QCOMPARE(picker.widget.color(), QColor::fromHsv(90, 200, 180));
    }

    // Presses off both rings, and presses of other buttons, change nothing.
    void pressOffTheRings_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("button");
        QTest::newRow("centre") << kCentre << int(Qt::LeftButton);
        QTest::newRow("inside the shade ring") << around(30, 20) << int(Qt::LeftButton);
        QTest::newRow("between the rings") << around(200, 42) << int(Qt::LeftButton);
        QTest::newRow("outside the hue ring") << around(0, 62) << int(Qt::LeftButton);
        QTest::newRow("right button on the hue ring") << around(0, 52) << int(Qt::RightButton);
    }
    void pressOffTheRings()
    {
        QFETCH(QPoint, point);
        QFETCH(int, button);
        Picker picker;
        const QPointF hueMarker = picker.widget.hueMarker();
        const QPointF shadeMarker = picker.widget.shadeMarker();
        QSignalSpy changed(&picker.widget, &ColorPicker::signal_colorChanged);

        QTest::mousePress(&picker.widget, Qt::MouseButton(button), Qt::NoModifier, point);
        movePointer(&picker.widget, around(90, 30));
        QTest::mouseRelease(&picker.widget, Qt::MouseButton(button), Qt::NoModifier, point);

        QCOMPARE(changed.count(), 0);
        QCOMPARE(picker.widget.color(), QColor(186, 85, 211));
        QCOMPARE(picker.widget.hueMarker(), hueMarker);
        QCOMPARE(picker.widget.shadeMarker(), shadeMarker);
    }

    // A drag that began on the hue ring follows the angle wherever the
    // pointer goes, across the centre and over the shade ring; each move
    // that changes the hue is reported once. After the release a move
    // changes nothing.
    void dragOnTheHueRingFollowsTheAngle()
    {
        Picker picker;
        QTest::mousePress(&picker.widget, Qt::LeftButton, Qt::NoModifier, around(90, 52));
        QSignalSpy changed(&picker.widget, &ColorPicker::signal_colorChanged);

        movePointer(&picker.widget, around(270, 30)); // across the centre, on the shade ring
        QCOMPARE(picker.widget.hue(), 180);
        movePointer(&picker.widget, around(180, 5)); // near the centre
        QCOMPARE(picker.widget.hue(), 270);
        movePointer(&picker.widget, around(180, 60)); // the same angle again
        QCOMPARE(changed.count(), 2);
        QCOMPARE(colorOf(changed, 0).hsvHue(), 180);
        QCOMPARE(colorOf(changed, 1).hsvHue(), 270);

        QTest::mouseRelease(&picker.widget, Qt::LeftButton, Qt::NoModifier, around(180, 60));
        movePointer(&picker.widget, around(0, 52));
        QCOMPARE(picker.widget.hue(), 270);
        QCOMPARE(changed.count(), 2);
    }

    // The shade ring: black at the top, the pure hue at the left and the
    // right, white at the bottom, blends between; only a changed colour is
    // reported.
    void pressOnTheShadeRing_data()
    {
        QTest::addColumn<QColor>("start");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("shade");
        QTest::addColumn<int>("reports");
        const QColor red(255, 0, 0);
        const QColor orange = QColor::fromHsv(30, 255, 255);
        QTest::newRow("top: black") << red << around(90, 31) << QColor(0, 0, 0) << 1;
        QTest::newRow("bottom: white") << red << around(270, 31) << QColor(255, 255, 255) << 1;
        QTest::newRow("left: the hue, no change") << red << around(180, 31) << red << 0;
        QTest::newRow("right: the hue, no change") << red << around(0, 31) << red << 0;
        QTest::newRow("upper left: half dark") << red << around(135, 31) << QColor(127, 0, 0) << 1;
        QTest::newRow("lower right: half light")
            << orange << around(315, 31) << QColor(255, 191, 127) << 1;
        QTest::newRow("inner edge counts") << red << around(90, 26) << QColor(0, 0, 0) << 1;
    }
    void pressOnTheShadeRing()
    {
        QFETCH(QColor, start);
        QFETCH(QPoint, point);
        QFETCH(QColor, shade);
        QFETCH(int, reports);
        Picker picker;
        picker.widget.setColor(start);
        QSignalSpy changed(&picker.widget, &ColorPicker::signal_colorChanged);

        QTest::mousePress(&picker.widget, Qt::LeftButton, Qt::NoModifier, point);

        QCOMPARE(picker.widget.color(), shade);
        QCOMPARE(changed.count(), reports);
        if (reports)
            QCOMPARE(colorOf(changed, 0), shade);
        // The hue stays.
        QCOMPARE(picker.widget.hue(), start.hsvHue());
    }

    // The shade ring's colour of a point off the ring is invalid.
    void colourOfAPointOffTheShadeRing()
    {
        Picker picker;
        QVERIFY(!picker.widget.colorFromPointOnColorRing(kCentre).isValid());
        QVERIFY(!picker.widget.colorFromPointOnColorRing(around(45, 50)).isValid());
        QVERIFY(picker.widget.colorFromPointOnColorRing(picker.widget.shadeMarker()).isValid());
    }

    // setColor reports only a new colour; a grey keeps the hue and its
    // marker, a coloured one moves them.
    void setColor_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("reports");
        QTest::addColumn<int>("hue");
        QTest::addColumn<bool>("markerMoves");
        const int startHue = QColor(186, 85, 211).hsvHue();
        QTest::newRow("the colour shown") << QColor(186, 85, 211) << 0 << startHue << false;
        QTest::newRow("grey") << QColor(128, 128, 128) << 1 << startHue << false;
        QTest::newRow("white") << QColor(255, 255, 255) << 1 << startHue << false;
        QTest::newRow("green") << QColor(0, 255, 0) << 1 << 120 << true;
    }
    void setColor()
    {
        QFETCH(QColor, color);
        QFETCH(int, reports);
        QFETCH(int, hue);
        QFETCH(bool, markerMoves);
        Picker picker;
        const QPointF marker = picker.widget.hueMarker();
        const QPointF shadeMarker = picker.widget.shadeMarker();
        QSignalSpy changed(&picker.widget, &ColorPicker::signal_colorChanged);

        picker.widget.setColor(color);

        QCOMPARE(changed.count(), reports);
        QCOMPARE(picker.widget.color(), color);
        QCOMPARE(picker.widget.hue(), hue);
        QCOMPARE(picker.widget.hueMarker() != marker, markerMoves);
        QCOMPARE(picker.widget.shadeMarker(), shadeMarker);
    }

    // The hue marker of a colour set from outside points at its hue.
    void hueMarkerOfASetColour()
    {
        Picker picker;
        picker.widget.setColor(QColor::fromHsv(90, 255, 255));
        const QPointF marker = picker.widget.hueMarker();
        QVERIFY(std::abs(marker.x() - (kCentre.x() + 52.5)) < 1e-6);
        QVERIFY(std::abs(marker.y() - kCentre.y()) < 1e-6);
    }

    // --- Presets -----------------------------------------------------------------

    void presetRowLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("lastX");
        QTest::newRow("panel width") << 264 << 21 << 243;
        QTest::newRow("double width") << 528 << 42 << 486;
        QTest::newRow("narrow") << 100 << 7 << 81;
    }
    void presetRowLayout()
    {
        QFETCH(int, width);
        QFETCH(int, side);
        QFETCH(int, lastX);
        SpareColorWidget row;
        row.resize(width, 21);
        row.show();
        QCOMPARE(row.button(9)->geometry(), QRect(lastX, 0, side, side));
        QCOMPARE(row.button(0)->geometry().topLeft(), QPoint(0, 0));
    }

    void presetClickReportsItsNumber()
    {
        SpareColorWidget row;
        row.resize(264, 21);
        QSignalSpy clicked(&row, &SpareColorWidget::signal_colorClicked);
        for (int id : {9, 0, 4})
            QTest::mouseClick(row.button(id), Qt::LeftButton);
        QCOMPARE(clicked.count(), 3);
        QCOMPARE(clicked.at(0).at(0).toInt(), 9);
        QCOMPARE(clicked.at(1).at(0).toInt(), 0);
        QCOMPARE(clicked.at(2).at(0).toInt(), 4);
        QCOMPARE(row.button(3)->focusPolicy(), Qt::NoFocus);
    }

    // --- Inputs ------------------------------------------------------------------

    // A typed number is committed when the pointer leaves the field; buttons
    // step at once. Either reports the whole colour.
    void inputsReportTheColour_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QColor>("reported");
        QTest::newRow("red typed") << 0 << "200" << QColor(200, 20, 30);
        QTest::newRow("green typed above the range") << 1 << "300" << QColor(10, 255, 30);
        QTest::newRow("blue typed 0") << 2 << "0" << QColor(10, 20, 0);
        QTest::newRow("red up button") << 0 << "" << QColor(11, 20, 30);
    }
    void inputsReportTheColour()
    {
        QFETCH(int, channel);
        QFETCH(QString, typed);
        QFETCH(QColor, reported);
        RgbWidget inputs;
        QSignalSpy changed(&inputs, &RgbWidget::signal_colorChanged);
        inputs.setRgb(QColor(10, 20, 30));
        QCOMPARE(changed.count(), 0);
        USpinBox *const boxes[] = {inputs.redInput(), inputs.greenInput(), inputs.blueInput()};
        USpinBox *box = boxes[channel];

        if (typed.isEmpty()) {
            QTest::mouseClick(box->upButton(), Qt::LeftButton);
        } else {
            box->lineEdit()->clear();
            QTest::keyClicks(box->lineEdit(), typed);
            QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(5, 5));
            QApplication::sendEvent(box->lineEdit(), &leave);
        }

        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QColor>(), reported);
        QCOMPARE(inputs.rgb(), reported);
    }
};

TESSEL_GUI_TEST_MAIN(TestColorPickers)
#include "tst_colorpickers.moc"
