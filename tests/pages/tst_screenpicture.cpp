// The screen tab: the screen options (switch, choices, the kept choice,
// text size) and the picture editor (canvas per screen shape, strokes,
// undo, background, apply with its file and its failures, the file
// dialogs' seam), driven with clicks and typing.

#include "drawtestutils.h"
#include "filetestutils.h"
#include "mainsettingstestworld.h"
#include "testmain.h"

#include "config/mouseconfigcontrol.h"
#include "config/paths.h"
#include "config/staterecords.h"
#include "pages/drawborderwidget.h"
#include "pages/drawdialog.h"
#include "pages/fontsizecombobox.h"
#include "pages/oledchoosewidget.h"
#include "widgets/myslider.h"
#include "vocabulary/mousetype.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardPaths>

#include <memory>

namespace {

// The three screen choices in behaviour order. A choice's behaviour value is its position plus 1
// (CPI 1, APM 2, picture 3), and 0 means off.
const char *const kChoices[] = {"CPIRadioButton", "APMRadioButton", "PictureRadioButton"};

// Collects the first argument of each recorded call as an int, in emission order. An empty spy
// gives an empty list.
QList<int> ints(const QSignalSpy &spy)
{
    QList<int> values;
    for (const QList<QVariant> &call : spy)
        values << call.at(0).toInt();
    return values;
}

} // namespace

class TestScreenPicture : public QObject
{
    Q_OBJECT

private:
    MainSettingsTestWorld m_world;

    // A picture editor for the model, on configuration 1.
    std::unique_ptr<DrawDialog> editor(int mouseType)
    {
        // Switches the session to the model's configuration 1 before the dialog is built. The
        // dialog then gets the same model and number, which are the values the apply tests look
        // for in the signal and in getCurrentPicturePath.
        MouseConfigControl::instance()->changeSession(mouseType, 1);
        auto dialog = std::make_unique<DrawDialog>();
        dialog->setMouseType(mouseType);
        dialog->setConfigNumber(QStringLiteral("1"));
        // Shown so the canvas has its on-screen size and clicks reach the buttons.
        dialog->show();
        return dialog;
    }

    QPushButton *button(QWidget *dialog, const char *name)
    {
        // Returns null if no button has that name; the click that follows then cannot land.
        return dialog->findChild<QPushButton *>(QLatin1String(name));
    }

private slots:
    void initTestCase() { useProgramLook(); }
    void init() { m_world.init(); }
    void cleanup() { m_world.cleanup(); }

    // Steps: "switch" clicks the screen switch, a choice's object name
    // clicks it, "mouse N" is a behaviour read from the mouse.
    void screenChoices_data()
    {
        // The kept record before the steps (0 writes none), the steps, the behaviour values
        // emitted, the choice expected ticked ("" for none), and the record afterwards.
        QTest::addColumn<int>("record");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("sent");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<int>("recordAfter");
        // With record 2, clicking the switch sends 0 and clears every choice, yet the kept record
        // stays 2.
        QTest::newRow("off clears the choices") << 2 << QStringList{"switch"} << QList<int>{0} << "" << 2;
        // The second click sends the kept 2 back out and ticks APM, position 1 plus 1.
        QTest::newRow("on restores the kept choice")
            << 2 << QStringList{"switch", "switch"} << QList<int>{0, 2} << "APMRadioButton" << 2;
        // Without a written record, the switch sends 1 and ticks CPI, and 1 becomes the kept
        // record.
        QTest::newRow("on without a record shows the CPI")
            << 0 << QStringList{"mouse 0", "switch"} << QList<int>{1} << "CPIRadioButton" << 1;
        QTest::newRow("a choice while off switches on")
            << 3 << QStringList{"switch", "APMRadioButton"} << QList<int>{0, 2} << "APMRadioButton" << 2;
        // Behaviour set from the mouse emits nothing and leaves the record at 3.
        QTest::newRow("off from the mouse only shows") << 3 << QStringList{"mouse 0"} << QList<int>{} << "" << 3;
        QTest::newRow("a choice from the mouse only shows")
            << 3 << QStringList{"mouse 1"} << QList<int>{} << "CPIRadioButton" << 3;
    }
    void screenChoices()
    {
        QFETCH(int, record);
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, sent);
        QFETCH(QString, ticked);
        QFETCH(int, recordAfter);
        // A record of 0 writes nothing, so that row runs on whatever record is present after
        // m_world.init().
        if (record != 0)
            QVERIFY(setOLEDStateRecord(record));
        OLEDChooseWidget page;
        page.show();
        QSignalSpy spy(&page, &OLEDChooseWidget::sig_OLEDScreenParameter);
        auto *screenSwitch = page.findChild<QCheckBox *>("OLEDCheckBox");

        for (const QString &step : steps) {
            if (step == QLatin1String("switch"))
                QTest::mouseClick(screenSwitch, Qt::LeftButton, {}, QPoint(10, 7));
            else if (step.startsWith(QLatin1String("mouse ")))
                page.setScreenBehaviour(step.mid(6).toInt());
            else
                QTest::mouseClick(page.findChild<QRadioButton *>(step), Qt::LeftButton, {}, QPoint(4, 9));
        }

        QCOMPARE(ints(spy), sent);
        for (const char *choice : kChoices)
            QCOMPARE(page.findChild<QRadioButton *>(choice)->isChecked(), ticked == QLatin1String(choice));
        // The switch is checked exactly when no choice is ticked.
        QCOMPARE(screenSwitch->isChecked(), ticked.isEmpty());
        QCOMPARE(getOLEDStateRecord(), recordAfter);
    }

    void chosenTextSizeIsSent()
    {
        OLEDChooseWidget page;
        page.show();
        // The window must be exposed before the combo box can open its popup; QTRY_VERIFY then
        // polls until the list shows.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QSignalSpy spy(&page, &OLEDChooseWidget::sig_LineEditFontSize);
        FontSizeComboBox *box = page.fontSizeBox();
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        QTRY_VERIFY(box->popupList()->isVisible());
        // The fourth item, index 3, is expected to give size 204, both sent and shown in the box.
        QTest::mouseClick(box->popupList()->itemWidget(box->popupList()->item(3)), Qt::LeftButton);
        QCOMPARE(ints(spy), QList<int>{204});
        QCOMPARE(box->lineEdit()->text(), QStringLiteral("204"));
    }

    // Apply saves the screen-sized picture and asks for it on the mouse.
    void applySavesTheScreensPicture_data()
    {
        // Canvas to saved-file ratio is 3 for KR610 (384/128, 96/32) and 6 for KR740 (384/64,
        // 288/48).
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QSize>("saved");
        QTest::newRow("wide screen") << int(KR610) << QSize(384, 96) << QSize(128, 32);
        QTest::newRow("small screen") << int(KR740) << QSize(384, 288) << QSize(64, 48);
    }
    void applySavesTheScreensPicture()
    {
        QFETCH(int, type);
        QFETCH(QSize, canvas);
        QFETCH(QSize, saved);
        std::unique_ptr<DrawDialog> dialog = editor(type);
        QSignalSpy apply(dialog.get(), &DrawDialog::sig_SetImageOnMouse);
        QCOMPARE(dialog->canvas()->size(), canvas);

        QTest::mouseClick(button(dialog.get(), "Brush_Button"), Qt::LeftButton);
        drawStroke(dialog->canvas(), QPoint(10, 10), QPoint(200, 60));
        QTest::mouseClick(button(dialog.get(), "DrawOkButton"), Qt::LeftButton);

        QCOMPARE(apply.count(), 1);
        // The signal carries the configuration number "1" when a drawing was saved.
        QCOMPARE(apply.at(0).at(0).toString(), QStringLiteral("1"));
        const QImage file(getCurrentPicturePath(type, "1"), "BMP");
        QCOMPARE(file.size(), saved);
        // Both sides are converted to RGB32, so only pixel values are compared, not the storage
        // format.
        QCOMPARE(file.convertToFormat(QImage::Format_RGB32),
                 dialog->canvas()->picture().convertToFormat(QImage::Format_RGB32));
        // Dividing by zoom() maps the stroke's canvas start to picture pixels. QPoint division
        // rounds, so a zoom of 6 turns (10,10) into (2,2).
        const QPoint start = QPoint(10, 10) / dialog->canvas()->zoom();
        QVERIFY(isLit(file, start.x(), start.y()));
    }

    // Text at the smallest size shows whole on either screen: nothing of
    // it reaches an edge of the picture.
    void typedTextShowsWhole_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("wide screen") << int(KR610);
        QTest::newRow("small screen") << int(KR740);
    }
    void typedTextShowsWhole()
    {
        QFETCH(int, type);
        std::unique_ptr<DrawDialog> dialog = editor(type);
        // Size 150 is the smallest text size, per this test's comment.
        dialog->slot_SetLineEditFontSize(150);
        // The first click starts text editing; the second, after typing, ends it and puts the text
        // on the picture.
        QTest::mouseClick(button(dialog.get(), "TextEditButton"), Qt::LeftButton);
        QTest::keyClicks(dialog->canvas()->textEdit(), QStringLiteral("GG"));
        QTest::mouseClick(button(dialog.get(), "TextEditButton"), Qt::LeftButton);
        QVERIFY(!dialog->canvas()->isTextEditing());

        const QImage picture = dialog->canvas()->picture();
        int lit = 0;
        int litOnEdge = 0;
        // Counts every lit pixel, and separately those in the outer row or column. Text that
        // touches an edge would make the second count non-zero.
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const bool on = isLit(picture, x, y);
                lit += on;
                litOnEdge += on && (x == 0 || y == 0 || x == picture.width() - 1 || y == picture.height() - 1);
            }
        }
        QVERIFY(lit > 0);
        QCOMPARE(litOnEdge, 0);
    }

    // With nothing drawn, apply sends "0" and writes no file for configuration 1.
    void emptyCanvasAppliesTheBuiltInPicture()
    {
        std::unique_ptr<DrawDialog> dialog = editor(KR740);
        QSignalSpy apply(dialog.get(), &DrawDialog::sig_SetImageOnMouse);
        QTest::mouseClick(button(dialog.get(), "DrawOkButton"), Qt::LeftButton);
        QCOMPARE(apply.count(), 1);
        QCOMPARE(apply.at(0).at(0).toString(), QStringLiteral("0"));
        QVERIFY(!QFileInfo::exists(getCurrentPicturePath(KR740, "1")));
    }

    // A drawing that cannot be written is reported, and the mouse keeps
    // its picture: nothing is sent.
    void unwritablePictureSendsNothing()
    {
        std::unique_ptr<DrawDialog> dialog = editor(KR740);
        // The pictures folder is replaced by a plain file of the same name, so writing the drawing
        // there must fail.
        const QString folder = QFileInfo(getCurrentPicturePath(KR740, "1")).absolutePath();
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(FileTest::writeBytes(folder, "a file where the folder should be"));
        QSignalSpy apply(dialog.get(), &DrawDialog::sig_SetImageOnMouse);
        QSignalSpy share(dialog.get(), &DrawDialog::sig_ShareOLEDScreen);

        QTest::mouseClick(button(dialog.get(), "Brush_Button"), Qt::LeftButton);
        drawStroke(dialog->canvas(), QPoint(10, 10), QPoint(200, 60));
        QTest::mouseClick(button(dialog.get(), "DrawOkButton"), Qt::LeftButton);
        // Share is tried too. Each failure adds one tip, so two identical messages are expected.
        QTest::mouseClick(button(dialog.get(), "ShareButton"), Qt::LeftButton);

        QVERIFY(apply.isEmpty());
        QVERIFY(share.isEmpty());
        QCOMPARE(m_world.tips->messages(), (QStringList{"文件保存失败", "文件保存失败"}));
    }

    // Strokes land on the picture's pixels, undo takes the newest first,
    // and the white background turns them black.
    void strokesUndoAndBackground()
    {
        std::unique_ptr<DrawDialog> dialog = editor(KR740);
        DrawBorderWidget *canvas = dialog->canvas();
        QPushButton *undo = button(dialog.get(), "Recall_Button");
        // Undo shows only in brush mode.
        QVERIFY(undo->isHidden());
        QTest::mouseClick(button(dialog.get(), "Brush_Button"), Qt::LeftButton);
        QVERIFY(undo->isVisible());

        // The 384×288 canvas holds a 64×48 picture, six canvas pixels each. So (7,9)–(20,33)
        // lights roughly (1,2)–(3,6), and (120,120)–(180,120) lights x 20–30 at y 20. (10,10) lies
        // on neither stroke.
        drawStroke(canvas, QPoint(7, 9), QPoint(20, 33));
        drawStroke(canvas, QPoint(120, 120), QPoint(180, 120));
        QImage picture = canvas->picture();
        QVERIFY(isLit(picture, 1, 2));
        QVERIFY(isLit(picture, 3, 6));
        QVERIFY(isLit(picture, 25, 20));
        QVERIFY(!isLit(picture, 10, 10));

        // Undo removes only the newer, horizontal stroke.
        QTest::mouseClick(undo, Qt::LeftButton);
        picture = canvas->picture();
        QVERIFY(!isLit(picture, 25, 20));
        QVERIFY(isLit(picture, 3, 6));

        // The white background inverts the picture: the stroke pixel goes dark and the empty
        // (10,10) lights.
        QTest::mouseClick(button(dialog.get(), "changeBackgroundButton"), Qt::LeftButton);
        picture = canvas->picture();
        QVERIFY(!isLit(picture, 3, 6));
        QVERIFY(isLit(picture, 10, 10));

        // Entering text mode leaves brush mode and hides undo again.
        QTest::mouseClick(button(dialog.get(), "TextEditButton"), Qt::LeftButton);
        QVERIFY(undo->isHidden());
        QVERIFY(!canvas->isBrushMode());
        QVERIFY(canvas->isTextEditing());
    }

    // The editor follows the configuration: its saved picture, or a
    // cleared black canvas.
    void configurationChangeReloadsTheCanvas()
    {
        std::unique_ptr<DrawDialog> dialog = editor(KR740);
        // A white 64×48 file is written for configuration 2 first. Configuration 1 is then made
        // white and drawn on, so the switch must drop those strokes.
        QImage white(64, 48, QImage::Format_RGB32);
        white.fill(Qt::white);
        QVERIFY(white.save(getCurrentPicturePath(KR740, "2"), "BMP"));
        QTest::mouseClick(button(dialog.get(), "changeBackgroundButton"), Qt::LeftButton);
        QTest::mouseClick(button(dialog.get(), "Brush_Button"), Qt::LeftButton);
        drawStroke(dialog->canvas(), QPoint(10, 10), QPoint(60, 60));

        dialog->setConfigNumber(QStringLiteral("2"));
        QCOMPARE(dialog->canvas()->strokeCount(), 0);
        QVERIFY(isLit(dialog->canvas()->picture(), 30, 30));

        // Configuration 3 has no saved file, so the canvas is cleared to black with nothing lit.
        dialog->setConfigNumber(QStringLiteral("3"));
        QVERIFY(!dialog->canvas()->hasContent());
        QVERIFY(dialog->canvas()->isBlackBackground());
        QVERIFY(!isLit(dialog->canvas()->picture(), 30, 30));
    }

    // Both file dialogs start in the pictures folder with the BMP filter.
    void fileDialogsOpenOnThePicturesFolder()
    {
        std::unique_ptr<DrawDialog> dialog = editor(KR740);
        QImage grey(16, 16, QImage::Format_RGB32);
        grey.fill(Qt::white);
        const QString loaded = QDir::temp().filePath("loaded.bmp");
        QVERIFY(grey.save(loaded, "BMP"));
        const QString copy = QDir::temp().filePath("copy.BMP");
        QStringList asked;
        // Replaces the real file dialogs. It records whether each call saves, plus its start path
        // and filter, and returns the loaded file for open and the copy path for save.
        dialog->setFileChooser([&](QWidget *, bool save, const QString &, const QString &start,
                                   const QString &filter) {
            asked << QStringLiteral("%1|%2|%3").arg(save ? "save" : "open", start, filter);
            return save ? copy : loaded;
        });
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);

        QTest::mouseClick(button(dialog.get(), "AddPictureButton"), Qt::LeftButton);
        QTest::mouseClick(button(dialog.get(), "DrawSaveButton"), Qt::LeftButton);

        // Open starts at the pictures folder itself; save proposes drawImage.BMP inside it. Both
        // use the same BMP filter.
        QCOMPARE(asked, (QStringList{"open|" + pictures + "|Images (*.bmp *.BMP)",
                                     "save|" + pictures + "/drawImage.BMP|Images (*.bmp *.BMP)"}));
        QCOMPARE(dialog->canvas()->imagePath(), loaded);
        // The copy is saved at the screen's 64×48 even though the loaded file was 16×16, and its
        // centre (32,24) is lit.
        QCOMPARE(QImage(copy, "BMP").size(), QSize(64, 48));
        QVERIFY(isLit(QImage(copy, "BMP"), 32, 24));
    }

    void brightnessFromTheMouseOnlyShows()
    {
        std::unique_ptr<DrawDialog> dialog = editor(KR740);
        QSignalSpy sent(dialog.get(), &DrawDialog::sig_OLEDScreenLightIntensity);
        // Brightness from the mouse moves the slider but must not emit the brightness signal.
        dialog->setBrightness(42);
        QCOMPARE(dialog->brightnessSlider()->value(), 42);
        QVERIFY(sent.isEmpty());
    }
};

TESSEL_GUI_TEST_MAIN(TestScreenPicture)
#include "tst_screenpicture.moc"
