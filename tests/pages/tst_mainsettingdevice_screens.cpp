// The main settings page on the real device worker, wired as the main
// window wires it, against the models with a screen on their cables with
// the default configuration selected: the screen options, the screen
// brightness and the picture editor's apply on the KR740-line models and on
// the KR610 with its wide screen, and the CPI rows of the KR740 line's
// seven-level and five-level models, end in the double's memory and the
// configuration file.

#include "cpitestutils.h"
#include "drawtestutils.h"
#include "filetestutils.h"
#include "kr610testcodec.h"
#include "kr740testcodec.h"
#include "mainsettingsdevicerig.h"
#include "mainsettingstestworld.h"
#include "testmain.h"

#include "config/coremetatypes.h"
#include "config/factorypictures.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/paths.h"
#include "config/staterecords.h"
#include "device/dcdatahandle.h"
#include "device/kr740/kr740settingsblock.h"
#include "pages/cpipage.h"
#include "pages/drawdialog.h"
#include "pages/mainsettingwidget.h"
#include "pages/oledchoosewidget.h"
#include "pages/settingbuttonwidget.h"
#include "widgets/myslider.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/settingmodes.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <functional>
#include <memory>

namespace {

using RowAction = std::function<void(CPIForm *)>;

// The profile the worker keeps the line's settings in.
constexpr int kProfile = 1;

// The values of the enabled levels among the first `count`, in order: the
// mouse keeps only the levels in use.
QList<int> enabledValues(const CpiLevels &levels, int count)
{
    QList<int> values;
    for (int i = 0; i < count; ++i) {
        // Only ticked levels count, and levels at or past `count` are skipped even when ticked:
        // flags {1, 0, 1, 1, 0} with values {400, 800, 1600, 3200, 4800} and count 5 give {400,
        // 1600, 3200}.
        if (levels.flags.at(i))
            values << int(levels.values.at(i));
    }
    return values;
}

// Reads the first levelCount() entries of the double's CPI array, so it can be compared directly
// with enabledValues() for the same rows.
QList<int> mouseLevels(const Kr740Test::Settings &settings)
{
    QList<int> values;
    for (int i = 0; i < settings.levelCount(); ++i)
        values << settings.cpi[size_t(i)];
    return values;
}

// What a KR740-line mouse's screen item reads as for a screen mode: the
// content code and the off flag.
QPair<int, int> kr740ScreenOf(int mode)
{
    // Only CloseOLEDScreen sets the off flag. The picture mode and any mode not listed fall to
    // content code 8.
    switch (mode) {
    case CloseOLEDScreen:
        return {0, 1};
    case ShowDPIValue:
        return {1, 0};
    case ShowUserAPM:
        return {2, 0};
    default:
        return {8, 0};
    }
}

} // namespace

// Registering the type lets QFETCH carry the lambdas in the CPI data table below.
Q_DECLARE_METATYPE(RowAction)

class TestMainSettingDeviceScreens : public QObject
{
    Q_OBJECT

private:
    // Holds the rig, the page and the test world. init() and cleanup() set it up and tear it down
    // around every test function.
    MainSettingsDeviceStage m_stage;

    // Has meaning only after a KR740-line double is plugged. KR610 tests reach their double
    // through the rig's kr610 member instead.
    Kr740MouseDouble &mouse() { return *m_stage.rig->kr740; }
    Kr740Test::Settings mouseSettings() { return mouse().settings(kProfile); }
    // Lets the helpers below choose the double they read. It keys on whether the rig holds a KR610
    // double, not on the mouse type.
    bool isKr610() const { return m_stage.rig->kr610 != nullptr; }

    // The screen state the mouse holds, and the one it holds for a mode.
    QPair<int, int> mouseScreen()
    {
        // The KR610 has no separate off flag, so its second element is fixed at 0, matching the
        // shape screenOf() gives it.
        if (isKr610())
            return {m_stage.rig->kr610->settings().screenCode, 0};
        return {mouseSettings().screenContent, mouseSettings().screenOff};
    }
    QPair<int, int> screenOf(int mode) const
    {
        return isKr610() ? QPair<int, int>(Kr610Test::screenCode(mode), 0) : kr740ScreenOf(mode);
    }
    int mouseScreenBrightness()
    {
        return isKr610() ? m_stage.rig->kr610->settings().screenBrightness : mouseSettings().screenBrightness;
    }
    // Whether the screen picture the mouse holds lights the pixel.
    bool mousePixel(int x, int y)
    {
        // The KR610 reads its picture block; the KR740 line reads picture slot 0 of its memory.
        if (isKr610())
            return Kr610Test::pixelOn(m_stage.rig->kr610->pictureBlock(), x, y);
        return Kr740Test::picturePixel(mouse().picture(0), x, y);
    }
    QStringList protocolErrors() { return isKr610() ? m_stage.rig->kr610->protocolErrors() : mouse().protocolErrors(); }
    CPIPage *cpi() { return m_stage.page->cpiPage(); }
    DrawDialog *editor() { return m_stage.page->drawDialog(); }
    int configId() { return m_stage.rig->defaultConfigId(); }
    // Reads the configuration file's record for the rig's current mouse type and the selected
    // configuration, so each call sees what the page last wrote.
    MouseCommonStruct fileRecord() { return JsonHandle::getMouseCommonStructFromConfigFile(m_stage.rig->mouseType(), configId()); }
    QString picturePath() { return getCurrentPicturePath(m_stage.rig->mouseType(), QString::number(configId())); }

    QPushButton *editorButton(const char *name) { return editor()->findChild<QPushButton *>(QLatin1String(name)); }

    void open(int type)
    {
        // KR610 goes to its own double; every other type is plugged as a KR740-line double.
        if (type == KR610)
            m_stage.rig->plugKr610(type);
        else
            m_stage.rig->plugKr740(type);
        m_stage.rig->openKeepingMouseSettings();
        // The page must have selected the default configuration, and the config control must agree
        // on both the type and the id, before any step is taken.
        QVERIFY(configId() > 0);
        QCOMPARE(MouseConfigControl::instance()->getMouseType(), type);
        QCOMPARE(MouseConfigControl::instance()->getSelectConfigId(), configId());
        // Drops the traffic of opening, so later checks on frames count only what the test's own
        // steps cause.
        if (isKr610())
            m_stage.rig->kr610->clearRecords();
        else
            mouse().clearRecords();
    }

    void openOnTheScreenTab(int type)
    {
        open(type);
        // Settings button 2 switches the right stack to the picture editor. The comparison proves
        // the switch before any screen control or slider is touched.
        QTest::mouseClick(m_stage.page->settingButtons()->button(2), Qt::LeftButton);
        QCOMPARE(m_stage.page->rightStack()->currentWidget(), editor());
    }

    void clickScreenControl(const QString &name)
    {
        OLEDChooseWidget *options = m_stage.page->screenOptionsPage();
        // "switch" names the screen checkbox; any other step is the object name of a radio button.
        // The click points land on the control's indicator.
        if (name == QLatin1String("switch"))
            QTest::mouseClick(options->findChild<QCheckBox *>("OLEDCheckBox"), Qt::LeftButton, {}, QPoint(10, 7));
        else
            QTest::mouseClick(options->findChild<QRadioButton *>(name), Qt::LeftButton, {}, QPoint(4, 9));
    }

    void drawAndApply()
    {
        // The brush must be selected first, or the stroke draws nothing. OK applies the canvas,
        // and the sync waits for the worker to finish.
        QTest::mouseClick(editorButton("Brush_Button"), Qt::LeftButton);
        drawStroke(editor()->canvas(), QPoint(12, 12), QPoint(200, 60));
        QTest::mouseClick(editorButton("DrawOkButton"), Qt::LeftButton);
        m_stage.rig->sync();
    }

private slots:
    void initTestCase()
    {
        registerCoreMetaTypes();
    }

    void init()
    {
        m_stage.init();
    }

    void cleanup()
    {
        m_stage.cleanup();
    }

    // --- Screen options ---------------------------------------------------------------

    // Steps click the screen switch ("switch") or a choice; the mouse starts
    // from a mode the steps do not end in, so every row changes it.
    void screenChoicesReachTheMouseAndTheFile_data()
    {
        // "record" is the kept screen choice stored before opening, and "mode" is the mode the
        // mouse and file must end in.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("record");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("mode");
        // Every scenario runs for the two KR740-line models and the KR610.
        for (int type : {KR740, KR740Q, KR610}) {
            const QString name = getMouseTypeFolderName(type) + QStringLiteral(", ");
            QTest::newRow(qPrintable(name + "off")) << type << 3 << QStringList{"switch"} << int(CloseOLEDScreen);
            // Turning the screen off and on again expects ShowUserAPM, taken from the kept record
            // 2 rather than from the mode the worker set at the start.
            QTest::newRow(qPrintable(name + "on again restores the kept choice"))
                << type << 2 << QStringList{"switch", "switch"} << int(ShowUserAPM);
            QTest::newRow(qPrintable(name + "CPI")) << type << 3 << QStringList{"CPIRadioButton"} << int(ShowDPIValue);
            QTest::newRow(qPrintable(name + "APM while off"))
                << type << 3 << QStringList{"switch", "APMRadioButton"} << int(ShowUserAPM);
            QTest::newRow(qPrintable(name + "picture"))
                << type << 1 << QStringList{"PictureRadioButton"} << int(ShowUserPicture);
        }
    }
    void screenChoicesReachTheMouseAndTheFile()
    {
        QFETCH(int, type);
        QFETCH(int, record);
        QFETCH(QStringList, steps);
        QFETCH(int, mode);
        // The record is stored before opening, so the page starts from it.
        QVERIFY(setOLEDStateRecord(record));
        openOnTheScreenTab(type);
        // The start mode differs from the expected end: the CPI row starts at APM, and every other
        // row starts at CPI. The file check that follows proves the worker wrote it before any
        // click.
        const int start = mode == ShowDPIValue ? ShowUserAPM : ShowDPIValue;
        m_stage.rig->run([start](DCDataHandle &f) { f.slot_SetOLEDScreenpParameter(start); });
        QCOMPARE(int(fileRecord().oled.mode), start);

        // Steps are clicked in order with no sync between them; one sync at the end waits for all
        // their traffic.
        for (const QString &step : steps)
            clickScreenControl(step);
        m_stage.rig->sync();

        QCOMPARE(mouseScreen(), screenOf(mode));
        QCOMPARE(int(fileRecord().oled.mode), mode);
        // Turning the screen off leaves the kept record as it was, while any other end mode
        // overwrites it with that mode.
        QCOMPARE(getOLEDStateRecord(), mode == CloseOLEDScreen ? record : mode);
        QCOMPARE(protocolErrors(), QStringList());
    }

    void screenBrightnessReachesTheMouseAndTheFile_data()
    {
        QTest::addColumn<int>("type");
        // Only these two models are checked for brightness.
        QTest::newRow("KR740Q") << int(KR740Q);
        QTest::newRow("KR610") << int(KR610);
    }
    void screenBrightnessReachesTheMouseAndTheFile()
    {
        QFETCH(int, type);
        openOnTheScreenTab(type);
        MySlider *slider = editor()->brightnessSlider();

        // The slider itself, the double's memory and the file's brightness byte must all read 40
        // after the sync.
        dragSlider(slider, 3, sliderXFor(slider, 40));
        m_stage.rig->sync();

        QCOMPARE(slider->value(), 40);
        QCOMPARE(mouseScreenBrightness(), 40);
        QCOMPARE(fileRecord().oled.brightness, quint8(40));
    }

    // The screen's mode and brightness and the CPI levels from the worker
    // only show.
    void valuesFromTheWorkerOnlyShow()
    {
        openOnTheScreenTab(KR740Q);
        // Sets the state through the worker, which may write it to the mouse. The records cleared
        // next keep that traffic out of the final check.
        m_stage.rig->run([](DCDataHandle &f) {
            f.slot_SetOLEDScreenpParameter(CloseOLEDScreen);
            f.slot_SetOLEDScreenLightIntensity(25);
            // Five values and flags, matching the KR740Q's five rows checked below.
            f.slot_setCPIListValueOnMouse({400, 800, 1600, 3200, 4800}, {1, 0, 1, 1, 0});
        });
        mouse().clearRecords();

        m_stage.rig->run([](DCDataHandle &f) { f.setPageData(); });
        m_stage.rig->sync();

        // With the mode CloseOLEDScreen, the screen checkbox is expected to read checked.
        QVERIFY(m_stage.page->screenOptionsPage()->findChild<QCheckBox *>("OLEDCheckBox")->isChecked());
        QCOMPARE(editor()->brightnessSlider()->value(), 25);
        const QList<int> values{400, 800, 1600, 3200, 4800};
        const QList<bool> ticked{true, false, true, true, false};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(cpi()->row(i)->value(), values.at(i));
            QCOMPARE(cpi()->row(i)->isChecked(), ticked.at(i));
        }
        // Only WriteMemory commands count as sending something back.
        QVERIFY2(mouse().commandFrames(Kr740Test::Command::WriteMemory).isEmpty(), "the page sent something back");
    }

    // --- Picture editor ------------------------------------------------------------------

    // The stroke runs from canvas point (12, 12) to (200, 60): at zoom 6
    // from picture pixel (2, 2) to (33, 10), at zoom 3 from (4, 4) to (67, 20).
    void appliedDrawingReachesTheMouse_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<QSize>("saved");
        QTest::addColumn<QPoint>("onTheStroke");
        // A 384×288 canvas for a 64×48 picture is zoom 6. Point (18, 6) lies on the line from (2,
        // 2) to (33, 10): at x 18, y = 2 + 16·8/31 ≈ 6.1.
        QTest::newRow("KR740") << int(KR740) << QSize(384, 288) << QSize(64, 48) << QPoint(18, 6);
        QTest::newRow("KR740Q") << int(KR740Q) << QSize(384, 288) << QSize(64, 48) << QPoint(18, 6);
        // A 384×96 canvas for 128×32 is zoom 3. On the line from (4, 4) to (67, 20), x 36 gives y
        // = 4 + 32·16/63 ≈ 12.1.
        QTest::newRow("KR610, wide screen") << int(KR610) << QSize(384, 96) << QSize(128, 32) << QPoint(36, 12);
    }
    void appliedDrawingReachesTheMouse()
    {
        QFETCH(int, type);
        QFETCH(QSize, canvas);
        QFETCH(QSize, saved);
        QFETCH(QPoint, onTheStroke);
        openOnTheScreenTab(type);
        // Confirms the zoom the row assumes before the stroke is drawn.
        QCOMPARE(editor()->canvas()->size(), canvas);

        drawAndApply();

        const QImage file(picturePath(), "BMP");
        QCOMPARE(file.size(), saved);
        // The saved picture must be the only file in its folder, under this fixed name.
        QCOMPARE(QDir(QFileInfo(picturePath()).absolutePath()).entryList(QDir::Files),
                 QStringList{"drawImage.BMP"});
        // The mouse's screen lights where the saved picture is white.
        QVERIFY(isLit(file, onTheStroke.x(), onTheStroke.y()));
        // Every pixel of the double's picture must match the saved file, not just the ones on the
        // stroke.
        for (int y = 0; y < saved.height(); ++y) {
            for (int x = 0; x < saved.width(); ++x) {
                if (mousePixel(x, y) != isLit(file, x, y))
                    QFAIL(qPrintable(QStringLiteral("the mouse's pixel (%1, %2) differs").arg(x).arg(y)));
            }
        }
        // Applying a drawing also switches the screen to the picture mode, and the page's radio
        // button follows.
        QCOMPARE(int(fileRecord().oled.mode), int(ShowUserPicture));
        QCOMPARE(m_stage.page->screenOptionsPage()->findChild<QRadioButton *>("PictureRadioButton")->isChecked(), true);
        QCOMPARE(protocolErrors(), QStringList());
        if (!isKr610()) {
            // The KR740 line marks the picture as custom by number, both in its settings block and
            // in the file.
            QCOMPARE(mouseSettings().pictureNumber, quint32(Kr740Block::kPictureNumberCustom));
            QCOMPARE(mouseScreen(), screenOf(ShowUserPicture));
            QCOMPARE(int(fileRecord().oled.number), int(Kr740Block::kPictureNumberCustom));
        }
    }

    // An emptied canvas asks for the built-in picture: the custom one is
    // gone from the folder, the mouse shows its own (the KR740 line's
    // picture number "none", the KR610's factory picture sent again), and
    // the screen shows the CPI.
    void emptyCanvasRestoresTheBuiltInPicture_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("KR740") << int(KR740);
        QTest::newRow("KR610") << int(KR610);
    }
    void emptyCanvasRestoresTheBuiltInPicture()
    {
        QFETCH(int, type);
        // Installs the factory pictures; the KR610 branch below compares the mouse against the
        // default picture.
        QVERIFY(installFactoryPictures());
        openOnTheScreenTab(type);
        // Draws first, so there is a custom picture file to be removed.
        drawAndApply();
        QVERIFY(QFileInfo::exists(picturePath()));

        // Erasing empties the canvas, and OK applies that empty canvas.
        QTest::mouseClick(editorButton("Erase_Button"), Qt::LeftButton);
        QTest::mouseClick(editorButton("DrawOkButton"), Qt::LeftButton);
        m_stage.rig->sync();

        QVERIFY(!QFileInfo::exists(picturePath()));
        QCOMPARE(mouseScreen(), screenOf(ShowDPIValue));
        QCOMPARE(int(fileRecord().oled.mode), int(ShowDPIValue));
        QVERIFY(m_stage.page->screenOptionsPage()->findChild<QRadioButton *>("CPIRadioButton")->isChecked());
        if (isKr610()) {
            // Converted to RGB32 before isLit reads it, so the same check works whatever format
            // the file holds.
            const QImage factory = QImage(getDefaultPicturePath(type)).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(factory.size(), QSize(128, 32));
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 128; ++x) {
                    if (mousePixel(x, y) != isLit(factory, x, y))
                        QFAIL(qPrintable(QStringLiteral("the mouse's pixel (%1, %2) differs").arg(x).arg(y)));
                }
            }
        } else {
            QCOMPARE(mouseSettings().pictureNumber, quint32(Kr740Block::kPictureNumberNone));
            QCOMPARE(int(fileRecord().oled.number), int(Kr740Block::kPictureNumberNone));
        }
    }

    void unwritablePictureFolderChangesNothing()
    {
        openOnTheScreenTab(KR740Q);
        const QString folder = QFileInfo(picturePath()).absolutePath();
        // Swapping the folder for a plain file of the same path makes saving the picture fail.
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(FileTest::writeBytes(folder, "a file where the folder should be"));
        // Byte snapshots of the file and of the double's memory, compared after the failed apply.
        const QByteArray fileBefore = FileTest::readBytes(getConfigJsonFilePath(KR740Q, configId()));
        const QByteArray memoryBefore = mouse().memory();

        drawAndApply();

        // Exactly one tip is shown, and nothing reaches the mouse or the file.
        QCOMPARE(m_stage.world.tips->messages(), QStringList{"文件保存失败"});
        QVERIFY(mouse().frames().isEmpty());
        QVERIFY(mouse().memory() == memoryBefore);
        QVERIFY(FileTest::readBytes(getConfigJsonFilePath(KR740Q, configId())) == fileBefore);
    }

    // --- CPI levels ----------------------------------------------------------------------

    void cpiChangesReachTheMouseAndTheFile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("row");
        QTest::addColumn<RowAction>("action");
        QTest::addColumn<int>("value"); // the row's new value; 0: as it was
        QTest::addColumn<bool>("enabled");

        for (int type : {KR740, KR740Q}) {
            const QString name = getMouseTypeFolderName(type) + QStringLiteral(", ");
            // The last row is index 6 on the seven-level KR740 and index 4 on the five-level
            // KR740Q.
            const int last = type == KR740 ? 6 : 4;
            QTest::newRow(qPrintable(name + "untick")) << type << 1 << RowAction(clickTick) << 0 << false;
            QTest::newRow(qPrintable(name + "untick the last row")) << type << last << RowAction(clickTick) << 0 << false;
            // Typing 2350 is expected to stay 2350 on the KR740 and to become 2300 on the KR740Q.
            QTest::newRow(qPrintable(name + "typed"))
                << type << 2 << RowAction([](CPIForm *r) { typeValue(r, 2350); }) << (type == KR740 ? 2350 : 2300)
                << true;
        }
        // A drag aimed at 9030 is expected to settle on 9050.
        QTest::newRow("kr740, drag to the step")
            << int(KR740) << 0 << RowAction([](CPIForm *r) { dragSlider(r, 3, sliderXFor(r, 9030)); }) << 9050
            << true;
        // Dragging 20 pixels past the slider's right end is expected to stop at 5000, the top of
        // the range.
        QTest::newRow("kr740q, drag to the top")
            << int(KR740Q) << 3 << RowAction([](CPIForm *r) { dragSlider(r, 3, r->slider()->width() + 20); })
            << 5000 << true;
    }
    void cpiChangesReachTheMouseAndTheFile()
    {
        QFETCH(int, type);
        QFETCH(int, row);
        QFETCH(RowAction, action);
        QFETCH(int, value);
        QFETCH(bool, enabled);
        open(type);
        const int levels = type == KR740 ? 7 : 5;
        QCOMPARE(cpi()->levelCount(), levels);
        // Row 5 exists on both pages but is shown only with seven levels.
        QCOMPARE(cpi()->row(5)->isVisible(), levels == 7);
        const DWORD before = DWORD(cpi()->row(row)->value());
        // Every acted-on row must start ticked, so that clickTick unticks it in the untick rows.
        QVERIFY(cpi()->row(row)->isChecked());

        action(cpi()->row(row));
        m_stage.rig->sync();

        CpiLevels expected = fileCpiLevels(type, configId());
        QCOMPARE(expected.values.at(row), value ? DWORD(value) : before);
        QCOMPARE(expected.flags.at(row), BOOL(enabled ? 1 : 0));
        // The file holds what the rows show; the mouse the enabled levels.
        for (int i = 0; i < levels; ++i) {
            QCOMPARE(expected.values.at(i), DWORD(cpi()->row(i)->value()));
            QCOMPARE(expected.flags.at(i), BOOL(cpi()->row(i)->isChecked()));
        }
        // The mouse holds only the ticked levels, in row order, so unticked rows drop out rather
        // than leaving gaps.
        QCOMPARE(mouseLevels(mouseSettings()), enabledValues(expected, levels));
        QCOMPARE(protocolErrors(), QStringList());
    }

    void uncheckingTheLastLevelSendsNothing()
    {
        open(KR740Q);
        const int id = configId();
        // Unticks rows 1 to 4, leaving row 0 as the only ticked level, which the mouse's level
        // count of 1 confirms.
        for (int row = 1; row < 5; ++row)
            clickTick(cpi()->row(row));
        m_stage.rig->sync();
        QCOMPARE(mouseSettings().levelCount(), 1);
        // The file bytes are taken after the first sync, so only the last click is measured.
        const QByteArray fileBefore = FileTest::readBytes(getConfigJsonFilePath(KR740Q, id));
        mouse().clearRecords();

        clickTick(cpi()->row(0));
        m_stage.rig->sync();

        // The last ticked row cannot be unticked: it stays checked, no frame is sent and the file
        // is byte-identical.
        QVERIFY(cpi()->row(0)->isChecked());
        QVERIFY(mouse().frames().isEmpty());
        QVERIFY(FileTest::readBytes(getConfigJsonFilePath(KR740Q, id)) == fileBefore);
    }
};

TESSEL_GUI_TEST_MAIN(TestMainSettingDeviceScreens)
#include "tst_mainsettingdevice_screens.moc"
