/*
 * Tests the widget kit in four parts: MyComboBox's popup list and lookup by position,
 * PopupLineEdit's click signal, KGifButton playing an animated GIF, and a sheet of kit widgets
 * rendered to a screenshot. gifOf builds the GIF in memory and writes it to a temporary folder, so
 * no picture has to ship with the tests. Apart from the CJK font set once in initTestCase, each
 * test builds and discards its own widgets.
 */
#include "widgets/kgifbutton.h"
#include "widgets/mycombobox.h"
#include "widgets/myslider.h"
#include "widgets/stylesheets.h"
#include "widgets/uspinbox.h"

#include "kittestutils.h"
#include "screenshots.h"
#include "testmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// A GIF of equally sized single-colour frames, written without compression
// (a clear code every two pixels keeps the codes three bits wide).
QByteArray gifOf(const QList<QColor> &frameColours, int width, int height)
{
    // After the signature come the screen width and height, each written by word as a
    // little-endian 16-bit value.
    QByteArray gif("GIF89a");
    auto word = [&gif](int value) {
        gif.append(char(value & 0xff));
        gif.append(char((value >> 8) & 0xff));
    };
    word(width);
    word(height);
    gif.append(char(0xf1)); // global table of 4 colours
    gif.append(char(0));
    gif.append(char(0));
    // The four table entries are taken from frameColours, with black past the end of the list.
    // Frame k can then paint with index k, so at most four frames get distinct colours.
    for (int i = 0; i < 4; ++i) {
        const QColor colour = frameColours.value(i, Qt::black);
        gif.append(char(colour.red())).append(char(colour.green())).append(char(colour.blue()));
    }
    gif.append(QByteArray::fromHex("21ff0b4e45545343415045322e300301000000")); // loop forever
    for (int frame = 0; frame < frameColours.size(); ++frame) {
        gif.append(QByteArray::fromHex("21f904000a000000")); // 100 ms
        // The image descriptor places the frame at the origin, covers the whole screen and has no
        // local table.
        gif.append(char(0x2c));
        word(0);
        word(0);
        word(width);
        word(height);
        gif.append(char(0));
        gif.append(char(2)); // minimum code size
        QList<int> codes;
        // With a minimum code size of 2, the GIF format makes code 4 the clear code and 5 the end
        // code. Worked size for the 6 x 4 frames used below: 24 pixels give 12 clear codes, 24
        // pixel codes and one end code, which is 37 codes or 111 bits.
        for (int pixel = 0; pixel < width * height; ++pixel) {
            if (pixel % 2 == 0)
                codes.append(4);
            codes.append(frame);
        }
        codes.append(5);
        QByteArray data;
        int bits = 0;
        int count = 0;
        // Codes are packed least significant bit first. Each one is shifted above the bits still
        // pending, and every full byte is flushed at once. For 111 bits that is 13 full bytes with
        // 7 bits left over.
        for (int code : codes) {
            bits |= code << count;
            count += 3;
            while (count >= 8) {
                data.append(char(bits & 0xff));
                bits >>= 8;
                count -= 8;
            }
        }
        // The partly filled last byte is written too, which makes 14 bytes in the worked example.
        if (count > 0)
            data.append(char(bits & 0xff));
        // The data goes out in sub-blocks of at most 255 bytes, each preceded by its length. The
        // zero byte after the loop ends the frame's data.
        for (int offset = 0; offset < data.size(); offset += 255) {
            const QByteArray block = data.mid(offset, 255);
            gif.append(char(block.size())).append(block);
        }
        gif.append(char(0));
    }
    // This single byte ends the whole file.
    gif.append(char(0x3b));
    return gif;
}

} // namespace

class TestKitPopupsAndSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useCjkFont(); }

    // --- Combo box ---------------------------------------------------------------

    void clickingARowShowsAndReportsIt()
    {
        QWidget window;
        window.resize(300, 200);
        auto *box = new MyComboBox(&window);
        box->setGeometry(20, 20, 150, 28);
        box->setItems({"A", "B", "C"}, {0, 1, 2}, 150, 28);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changes(box, &MyComboBox::sig_ComBoxValueChanged);
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(box->popupList()->isVisible());
        // Popup rows are item widgets of the list, so the click goes to the row's widget and not
        // to the list item.
        QWidget *row = box->popupList()->itemWidget(box->popupList()->item(1));
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(box->lineEdit()->text(), QString("B"));
        // Clicking a row changes the text and reports the change once, with that row's value 1.
        QCOMPARE(reportedValues(changes), QList<int>{1});
        QCOMPARE(box->currentItemIndex(), 1);
        QTRY_VERIFY(!box->popupList()->isVisible());
    }

    void itemTextByPosition_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        const QList<int> inOrder{0, 1, 2};
        QTest::newRow("first") << inOrder << 0 << "A";
        QTest::newRow("last") << inOrder << 2 << "C";
        QTest::newRow("below the list") << inOrder << -1 << "";
        QTest::newRow("past the list") << inOrder << 3 << "";
        // Text is looked up through the value at the given position. Position 1 holds value 7, and
        // there is no eighth text, so the result is empty.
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
        // Choosing a position in code sends no change signal, unlike a click. A position out of
        // range still becomes the current index, with empty text.
        box.setCurrentItem(n);
        QCOMPARE(box.lineEdit()->text(), text);
        QCOMPARE(box.currentItemIndex(), n);
        QVERIFY(changes.isEmpty());
    }

    void popupLineEditReportsClicks()
    {
        PopupLineEdit edit;
        // The edit never takes focus, and left and right clicks both count as clicks.
        QCOMPARE(edit.focusPolicy(), Qt::NoFocus);
        QSignalSpy clicks(&edit, &PopupLineEdit::clicked);
        QTest::mouseClick(&edit, Qt::LeftButton);
        QTest::mouseClick(&edit, Qt::RightButton);
        QCOMPARE(clicks.size(), 2);
    }

    // --- GIF button --------------------------------------------------------------

    void gifButtonShowsTheFramesAndPausesWhileHidden()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("two.gif");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two frames of 6 x 4 pixels, red then blue.
        file.write(gifOf({Qt::red, Qt::blue}, 6, 4));
        file.close();

        QWidget window;
        auto *button = new KGifButton(&window);
        button->resize(40, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        button->setGif(path);
        QVERIFY(button->movie());
        // The icon size follows the GIF's own size.
        QCOMPARE(button->iconSize(), QSize(6, 4));
        // Samples the centre pixel of whichever frame the icon shows.
        auto iconColour = [button] {
            return button->icon().pixmap(button->iconSize()).toImage().pixelColor(3, 2);
        };
        // Waiting for blue and then red again shows that the frames advance and that the movie
        // loops.
        QTRY_COMPARE(iconColour(), QColor(Qt::blue));
        QTRY_COMPARE(iconColour(), QColor(Qt::red));

        // Hiding pauses the movie and showing resumes it, checked without waiting.
        button->hide();
        QCOMPARE(button->movie()->state(), QMovie::Paused);
        button->show();
        QCOMPARE(button->movie()->state(), QMovie::Running);

        // A second setGif replaces the movie, and the old one is deleted, possibly later, so the
        // guarded pointer is polled.
        QPointer<QMovie> first = button->movie();
        button->setGif(path);
        QVERIFY(button->movie() != first);
        QTRY_VERIFY(first.isNull());
    }

    // --- A sheet of the kit ------------------------------------------------------

    void screenshotOfTheKit()
    {
        QWidget sheet;
        sheet.setObjectName("kitSheet");
        sheet.resize(560, 300);
        // The object-name selector keeps the dark background on the sheet instead of letting it
        // cascade to the child widgets.
        sheet.setStyleSheet("QWidget#kitSheet{background:#092025;}");

        // The kit widgets sit at fixed places in enabled, disabled, active and dragged looks, so
        // one picture shows them side by side.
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
        // Two navigation tabs, normal then pressed, placed 140 pixels apart.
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
        // One battery per charge level from full to empty, placed 50 pixels apart.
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
        // The four tool button looks, normal and pressed for the pen and for the edit button, in a
        // row.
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

        QVERIFY(saveScreenshot(&sheet, "widget_kit"));
    }
};

TESSEL_GUI_TEST_MAIN(TestKitPopupsAndSheet)
#include "tst_kitpopupsandsheet.moc"
