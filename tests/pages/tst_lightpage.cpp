// The lighting page: the rules of its panel, the signals a user's clicks
// send for each kind of model, and the page wired to the real device worker
// on its thread with the K516 double.

#include "pages/colorpicker.h"
#include "pages/lightmain.h"
#include "pages/lightmodecombobox.h"
#include "pages/lightoperator.h"
#include "pages/lightpanelrules.h"
#include "pages/mouselightwidget.h"
#include "pages/pagedevicewiring.h"
#include "pages/sparecolorwidget.h"
#include "widgets/myslider.h"

#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/mousetype.h"
#include "config/templates.h"
#include "device/dcdatahandle.h"
#include "device/k516/usbdriver_516.h"
#include "vocabulary/modeltable.h"

#include "facaderig.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "k516double.h"
#include "pagestage.h"
#include "testmain.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <memory>

namespace {

// Formats a COLORREF as six lowercase hex digits padded with zeros, so 0x00ff00 becomes "00ff00",
// the form used in the expected "colour" lines.
QString hex(COLORREF colour)
{
    return QStringLiteral("%1").arg(colour, 6, 16, QLatin1Char('0'));
}

// The zone flag in the recorded signal lines: "1" when the signal's wheel argument is true, "0"
// for the logo, so "mode 0 1" is mode 1 sent to the logo.
QString flag(bool wheel)
{
    return wheel ? QStringLiteral("1") : QStringLiteral("0");
}

// Wheel: steady, speed 1, brightness 5, green. Logo: breathing, speed 0,
// brightness 8, blue.
LightColorParam sampleRecord()
{
    // Value-initialised so that any field not set below is zero; zone fields run mode, speed,
    // brightness, colour, as the slider rows' zone {1, 0, 6, 0} and its "brightness 6, speed 0"
    // note show.
    LightColorParam record{};
    record.wheel = {1, 1, 5, 0x00ff00};
    // As a COLORREF, 0xff0000 keeps blue in its high byte, which is why the page is expected to
    // show QColor(0, 0, 255) for the logo.
    record.logo = {2, 0, 8, 0xff0000};
    return record;
}

// The swatch's colour.
QColor swatchColor(const LightOperator &panel, const char *name)
{
    // Reads the Window role of the named label's palette, which is where the panel paints the
    // swatch's colour.
    return panel.findChild<QLabel *>(QLatin1String(name))->palette().color(QPalette::Window);
}

} // namespace

// Drives LightMain on a PageStage: the rule tests call LightPanel's static functions directly, the
// signal tests turn the page's four outgoing signals into text lines in m_sent, and the last test
// wires the page to a FacadeRig worker on a K516 double.
class TestLightPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PageStage> m_stage;
    // Set by openPage; cleanup resets the stage first and only then clears this pointer.
    LightMain *m_page = nullptr;
    // One line per signal the page emitted, as "kind zone value", in emission order, so the
    // expected lists also check the order of sends.
    QStringList m_sent;

    // The control's mouse type is changed only when it differs; each call builds a new page and
    // stage, and assigning the new stage destroys the one from an earlier call.
    LightMain &openPage(int mouseType)
    {
        MouseConfigControl *control = MouseConfigControl::instance();
        if (control->getMouseType() != mouseType)
            control->setMouseType(mouseType);
        m_page = new LightMain;
        m_page->setMouseType(mouseType);
        m_stage = std::make_unique<PageStage>(m_page, QSize(1150, 552));
        // These connections are made after construction, so anything the page sends while being
        // built is not recorded.
        connect(m_page, &LightMain::sig_MouseColor, this, [this](bool wheel, COLORREF colour) {
            m_sent << QStringLiteral("colour %1 %2").arg(flag(wheel), hex(colour));
        });
        connect(m_page, &LightMain::sig_MouseLightMode, this, [this](bool wheel, int value) {
            m_sent << QStringLiteral("mode %1 %2").arg(flag(wheel)).arg(value);
        });
        connect(m_page, &LightMain::sig_MouseContinueLightDegree, this, [this](bool wheel, int value) {
            m_sent << QStringLiteral("brightness %1 %2").arg(flag(wheel)).arg(value);
        });
        connect(m_page, &LightMain::sig_MouseBreathSpeed, this, [this](bool wheel, int value) {
            m_sent << QStringLiteral("speed %1 %2").arg(flag(wheel)).arg(value);
        });
        return *m_page;
    }

    LightOperator &panel() { return *m_page->panel(); }

    // Opens the mode list and clicks the entry that carries the code.
    void chooseEntry(int code)
    {
        // The popup must be opened through the line edit before an item can be clicked.
        LightModeComboBox *list = panel().modeList();
        QVERIFY(list);
        QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
        // Entries are looked up by code, not position: on a KR64, code 5 sits at row 4 because its
        // list runs 0, 1, 2, 3, 5, 4, ...; if a code appeared twice the last row would win.
        const QList<LightPanel::ModeEntry> entries = LightPanel::modeEntries(list->mouseType());
        int row = -1;
        for (int i = 0; i < entries.size(); ++i) {
            if (entries.at(i).code == code)
                row = i;
        }
        QVERIFY2(row >= 0, qPrintable(QString::number(code)));
        QTest::mouseClick(list->popupList()->itemWidget(list->popupList()->item(row)),
                          Qt::LeftButton);
    }

    // A press and release where the slider shows the value.
    void slideTo(int value)
    {
        // Maps the value linearly onto the slider's width: with a range of 0 to 10 and a width of
        // 200, value 7 gives x = 140; qBound keeps the maximum at width - 1 so the click stays
        // inside the widget.
        MySlider *slider = panel().slider();
        QVERIFY(slider->isVisible());
        const double span = slider->maximum() - slider->minimum();
        const int x = qBound(0, int((value - slider->minimum()) / span * slider->width()),
                             slider->width() - 1);
        const QPoint at(x, slider->height() / 2);
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, at);
    }

    // Steps of a user, one word each: "wheel" (the panel's wheel button),
    // "logo" (the picture's logo button), "sync" (the tick box),
    // "mode:<code>", "slider:<value>", "preset:<id>", "confirm".
    void act(const QString &step)
    {
        // "mode:4" splits into the word "mode" and the value 4; a step without a colon gives an
        // empty second section, whose toInt is 0.
        const QString word = step.section(QLatin1Char(':'), 0, 0);
        const int value = step.section(QLatin1Char(':'), 1).toInt();
        if (word == "wheel")
            QTest::mouseClick(panel().wheelButton(), Qt::LeftButton);
        else if (word == "logo")
            QTest::mouseClick(m_page->picture()->logoButton(), Qt::LeftButton);
        else if (word == "sync")
            panel().synchroniseBox()->click();
        else if (word == "mode")
            chooseEntry(value);
        else if (word == "slider")
            slideTo(value);
        else if (word == "preset")
            QTest::mouseClick(panel().presets()->button(value), Qt::LeftButton);
        else if (word == "confirm")
            QTest::mouseClick(panel().findChild<QPushButton *>("pushButton_comfirm"), Qt::LeftButton);
        else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }

private slots:
    // The page look is loaded once for every test function.
    void initTestCase() { QVERIFY(usePageLook()); }

    // Each test starts from a fresh control instance, an emptied data root and freshly installed
    // templates, so files written by an earlier test are never read.
    void init()
    {
        MouseConfigControl::resetInstance();
        clearDataRoot();
        QVERIFY(installTemplates());
        QVERIFY(MouseConfigControl::init());
        m_sent.clear();
    }

    void cleanup()
    {
        // The stage goes before the control is reset, so the page is torn down while the control
        // it was built against still exists.
        m_stage.reset();
        m_page = nullptr;
        MouseConfigControl::resetInstance();
    }

    // --- Rules ----------------------------------------------------------------

    void modeLists_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("first");
        // Columns are the mouse type, the entry codes in list order and the text of entry 0; the
        // KR64 and K420 lists start with "单色呼吸", the others with "灯光常亮".
        QTest::newRow("KR64") << 7 << QList<int>{0, 1, 2, 3, 5, 4, 6, 7, 8, 9} << "单色呼吸";
        QTest::newRow("K420") << 8 << QList<int>{0, 1, 2, 3, 5, 4, 6, 7, 8, 9} << "单色呼吸";
        QTest::newRow("K516C") << 2 << QList<int>{0, 1, 2, 3, 5, 4, 9} << "灯光常亮";
        QTest::newRow("K372") << 6 << QList<int>{0, 1, 2, 3, 5, 4, 9} << "灯光常亮";
        QTest::newRow("KR830") << 13 << QList<int>{0, 1, 2, 3, 5, 4, 6, 7, 8, 9} << "灯光常亮";
        QTest::newRow("KR420") << 9 << QList<int>{0, 1, 2, 3, 4, 6, 7, 8, 9} << "灯光常亮";
        QTest::newRow("KR740") << 11 << QList<int>{0, 1, 2, 3, 4, 6, 7, 8, 9} << "灯光常亮";
    }
    // Checks the order of entry codes, the first entry's text and entry 2's text, which is "多色呼吸"
    // for type 8, "多色循环" for type 7 and "Apm呼吸模式" for the rest.
    void modeLists()
    {
        QFETCH(int, mouseType);
        QFETCH(QList<int>, codes);
        QFETCH(QString, first);
        QList<int> listed;
        for (const LightPanel::ModeEntry &entry : LightPanel::modeEntries(mouseType))
            listed << entry.code;
        QCOMPARE(listed, codes);
        QCOMPARE(LightPanel::entryText(mouseType, 0), first);
        QCOMPARE(LightPanel::entryText(mouseType, 2),
                 mouseType == 8 ? QStringLiteral("多色呼吸")
                                : (mouseType == 7 ? QStringLiteral("多色循环") : QStringLiteral("Apm呼吸模式")));
    }

    // The mode an entry sends and the entry a stored mode shows.
    void entriesAndModes_data()
    {
        // modeOfEntry and entryOfMode are not always inverse: on K47S (type 5), entries 4 and 9
        // both send mode 0, and mode 0 is shown as entry 9, so RGB flow reads back as light off.
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("shownFor");
        QTest::newRow("KR64 single breathing") << 7 << 0 << 1 << 0;
        QTest::newRow("KR64 RGB flow") << 7 << 4 << 0 << 4;
        QTest::newRow("KR64 7-colour run") << 7 << 5 << 5 << 5;
        QTest::newRow("KR64 light off") << 7 << 9 << 9 << 9;
        QTest::newRow("K47S light off is mode 0") << 5 << 9 << 0 << 9;
        QTest::newRow("K47S RGB flow") << 5 << 4 << 0 << 9;
        QTest::newRow("KR420 RGB run") << 9 << 6 << 6 << 6;
        QTest::newRow("KR420 RGB flow") << 9 << 4 << 0 << 4;
    }
    void entriesAndModes()
    {
        QFETCH(int, mouseType);
        QFETCH(int, code);
        QFETCH(int, mode);
        QFETCH(int, shownFor);
        QCOMPARE(LightPanel::modeOfEntry(mouseType, code), mode);
        QCOMPARE(LightPanel::entryOfMode(mouseType, mode), shownFor);
    }

    // The slider for each entry, and what a move sends.
    void slider_data()
    {
        // The shown value is what the slider displays for the zone {1, 0, 6, 0}; moveTo is where
        // the user drags it, and the kind and value describe what that move sends.
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("role");
        QTest::addColumn<int>("shown"); // for brightness 6, speed 0
        QTest::addColumn<int>("moveTo");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("sent");
        using R = LightPanel::SliderRole;
        using S = LightPanel::SliderSend;
        QTest::newRow("KR64 breathing: speed") << 7 << 0 << int(R::Speed) << 0 << 2 << int(S::Speed) << 2;
        QTest::newRow("KR64 steady: brightness") << 7 << 1 << int(R::Brightness) << 6 << 7 << int(S::Brightness) << 7;
        QTest::newRow("KR64 RGB run: brightness") << 7 << 6 << int(R::Brightness) << 6 << 3 << int(S::Brightness) << 3;
        QTest::newRow("KR64 light off: none") << 7 << 9 << int(R::Hidden) << 0 << 0 << int(S::Nothing) << 0;
        QTest::newRow("KR420 steady: brightness") << 9 << 0 << int(R::Brightness) << 6 << 4 << int(S::Brightness) << 4;
        // KR420 breathing mirrors the speed: stored speed 0 shows as 2, and dragging to 0 sends 2.
        QTest::newRow("KR420 breathing: mirrored speed") << 9 << 1 << int(R::Speed) << 2 << 0 << int(S::Speed) << 2;
        // The KR420 spectrum entry shows a brightness slider, but moving it sends nothing.
        QTest::newRow("KR420 spectrum: nothing sent") << 9 << 3 << int(R::Brightness) << 6 << 5 << int(S::Nothing) << 0;
        QTest::newRow("K47S light off: none") << 5 << 9 << int(R::Hidden) << 0 << 0 << int(S::Nothing) << 0;
    }
    void slider()
    {
        QFETCH(int, mouseType);
        QFETCH(int, code);
        QFETCH(int, role);
        QFETCH(int, shown);
        QFETCH(int, moveTo);
        QFETCH(int, kind);
        QFETCH(int, sent);
        // Mode 1, speed 0, brightness 6, colour 0, matching the "shown" column's note.
        const LightZoneParam zone{1, 0, 6, 0};
        const LightPanel::SliderSetup setup = LightPanel::sliderSetup(mouseType, code, zone);
        QCOMPARE(int(setup.role), role);
        QCOMPARE(setup.value, shown);
        const LightPanel::SliderSend send = LightPanel::sliderSend(mouseType, code, moveTo);
        QCOMPARE(int(send.kind), kind);
        QCOMPARE(send.value, sent);
    }

    // --- The page's signals ------------------------------------------------------

    // What a user's steps send, for one-zone and two-zone models; the page
    // starts from a parameter record (logo zone selected), which sends
    // nothing.
    void pageSignals_data()
    {
        // Each row starts after sampleRecord with the logo zone selected; the two lists are what
        // ticking the sync box sends, copying one zone's colour, mode, brightness and speed to the
        // other zone's flag.
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<bool>("sliderShown");
        const QStringList tickFromLogo{"colour 1 ff0000", "mode 1 2", "brightness 1 8", "speed 1 0"};
        const QStringList tickFromWheel{"colour 0 00ff00", "mode 0 1", "brightness 0 5", "speed 0 1"};
        // KR64 entry 0 sends mode 1 (as in entriesAndModes), and the breathing slider at 2 sends
        // speed 2.
        QTest::newRow("KR64 breathing, slider 2") << 7 << QStringList{"mode:0", "slider:2"}
                                                  << QStringList{"mode 0 1", "speed 0 2"} << true;
        QTest::newRow("KR64 steady, slider 7") << 7 << QStringList{"mode:1", "slider:7"}
                                               << QStringList{"mode 0 2", "brightness 0 7"} << true;
        // Codes 4, 5 and 9 send modes 0, 5 and 9; after light off the slider is hidden.
        QTest::newRow("KR64 RGB flow, 7-colour run, off")
            << 7 << QStringList{"mode:4", "mode:5", "mode:9"}
            << QStringList{"mode 0 0", "mode 0 5", "mode 0 9"} << false;
        // On K47S, light off is sent as mode 0.
        QTest::newRow("K47S light off") << 5 << QStringList{"mode:9"} << QStringList{"mode 0 0"} << false;
        // A preset alone sends nothing; only confirm sends its colour, here to the logo zone.
        QTest::newRow("KR740 colour to the logo") << 11 << QStringList{"preset:9", "confirm"}
                                                  << QStringList{"colour 0 ff2ac2"} << true;
        QTest::newRow("KR420 RGB run") << 9 << QStringList{"mode:6"} << QStringList{"mode 0 6"} << true;
        // After the switch to the wheel, sends carry flag 1; entry 1 sends mode 2 and the slider
        // at 0 sends speed 2, the KR420 mirroring seen in slider_data.
        QTest::newRow("KR420 wheel alone") << 9 << QStringList{"wheel", "mode:1", "slider:0"}
                                           << QStringList{"mode 1 2", "speed 1 2"} << true;
        // Ticking sync while the wheel is selected copies the wheel's values to the logo; after
        // that, the confirmed colour is sent to the wheel first and then to the logo.
        QTest::newRow("KR610 wheel synchronised, confirm")
            << 10 << QStringList{"wheel", "sync", "preset:9", "confirm"}
            << tickFromWheel + QStringList{"colour 1 ff2ac2", "colour 0 ff2ac2"} << true;
        // Only the tick sends; unticking sends nothing.
        QTest::newRow("KR610 tick, untick") << 10 << QStringList{"sync", "sync"} << tickFromLogo << true;
        // While synchronised from the logo, each change goes to the logo (0) first and then to the
        // wheel (1).
        QTest::newRow("KR610 logo synchronised, steady slider")
            << 10 << QStringList{"sync", "mode:0", "slider:7"}
            << tickFromLogo + QStringList{"mode 0 1", "mode 1 1", "brightness 0 7", "brightness 1 7"} << true;
        // Switching zones sends nothing; back on the logo, entry 3 sends mode 4.
        QTest::newRow("KR610 back to the logo")
            << 10 << QStringList{"wheel", "logo", "mode:3"} << QStringList{"mode 0 4"} << true;
    }
    void pageSignals()
    {
        QFETCH(int, mouseType);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, sent);
        QFETCH(bool, sliderShown);
        // The record arrives before any step and must send nothing, which is checked before the
        // steps run.
        openPage(mouseType);
        m_page->slot_SetLightParameter(sampleRecord());
        QVERIFY(m_sent.isEmpty());
        for (const QString &step : steps)
            act(step);
        QCOMPARE(m_sent, sent);
        // Light off has no slider, and its labels are empty.
        QCOMPARE(panel().slider()->isVisible(), sliderShown);
        // The header label is empty exactly when the slider is hidden, that is after light off.
        QCOMPARE(panel().findChild<QLabel *>("label_LightHead")->text().isEmpty(), !sliderShown);
    }

    // What the page shows after a record and after zone switches: the zone's
    // mode, slider and colour, the picture of the zone, and the wheel's
    // controls only on two-zone models. Screenshot of a two-zone model.
    void recordAndZones_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<bool>("twoZones");
        QTest::newRow("KR64") << 7 << false;
        QTest::newRow("KR740") << 11 << false;
        QTest::newRow("KR420") << 9 << true;
        QTest::newRow("KR610") << 10 << true;
    }
    // One-zone models return after the logo checks, because the wheel button is hidden there and
    // cannot be clicked.
    void recordAndZones()
    {
        QFETCH(int, mouseType);
        QFETCH(bool, twoZones);
        LightMain &page = openPage(mouseType);
        const QString model = getMouseTypeFolderName(mouseType);

        page.slot_SetLightParameter(sampleRecord());

        QVERIFY(!panel().isEditingWheel());
        QCOMPARE(panel().wheelButton()->isVisible(), twoZones);
        QCOMPARE(panel().synchroniseBox()->isVisible(), twoZones);
        QCOMPARE(page.picture()->wheelButton()->isVisible(), twoZones);
        QVERIFY(page.picture()->logoButton()->isVisible());
        // The picture's style sheet names the model's folder followed by "_logo.png", and
        // "_wheel.png" once the wheel is selected.
        QVERIFY(page.picture()->picture()->styleSheet().contains(model + "_logo.png"));
        // Logo: breathing (mode 2) shows the entry of mode 2, blue in use.
        QCOMPARE(panel().modeList()->lineEdit()->text(),
                 LightPanel::entryText(mouseType, LightPanel::entryOfMode(mouseType, 2)));
        // Blue, from the logo's 0xff0000 COLORREF; the swatch, the picker and the panel's current
        // colour all agree.
        QCOMPARE(swatchColor(panel(), "label_curUsingColor"), QColor(0, 0, 255));
        QCOMPARE(panel().colorPicker()->color(), QColor(0, 0, 255));
        QCOMPARE(panel().currentColor(), QColor(0, 0, 255));
        QCOMPARE(panel().synchroniseBox()->text(), QStringLiteral("同步至滚轮灯光"));
        if (!twoZones)
            return;

        QTest::mouseClick(page.picture()->wheelButton(), Qt::LeftButton);
        QVERIFY(panel().isEditingWheel());
        QVERIFY(page.picture()->picture()->styleSheet().contains(model + "_wheel.png"));
        // The wheel's stored mode 1 shows as entry 0, with its brightness 5 on the slider and its
        // green in the swatch.
        QCOMPARE(panel().modeList()->lineEdit()->text(), LightPanel::entryText(mouseType, 0));
        QCOMPARE(panel().slider()->value(), 5);
        QCOMPARE(swatchColor(panel(), "label_curUsingColor"), QColor(0, 255, 0));
        QCOMPARE(panel().synchroniseBox()->text(), QStringLiteral("同步至LOGO灯光"));
        QVERIFY(m_sent.isEmpty());
        // Only type 10 is saved as a screenshot, after its wheel view is shown.
        if (mouseType == 10)
            QVERIFY(m_stage->save("lighting_type10"));
    }

    // A record after one of another model lists that model's entries; a
    // record of the same model shows its own mode in the same entries.
    void modeListFollowsTheModel_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("mouseType");
        QTest::newRow("the same model") << 7 << 7;
        QTest::newRow("another model's list") << 7 << 2;
        QTest::newRow("a longer list") << 11 << 13;
    }
    void modeListFollowsTheModel()
    {
        QFETCH(int, before);
        QFETCH(int, mouseType);
        LightMain &page = openPage(before);
        page.slot_SetLightParameter(sampleRecord());
        // The control's type is changed before the page's, the same order openPage uses.
        MouseConfigControl::instance()->setMouseType(mouseType);
        page.setMouseType(mouseType);
        LightColorParam record = sampleRecord();
        // Logo mode 0 makes the expected text the new model's entry for mode 0.
        record.logo.mode = 0;

        page.slot_SetLightParameter(record);

        // The popup must hold exactly the new model's entries, not those left over from the
        // earlier record.
        QCOMPARE(panel().modeList()->popupList()->count(), LightPanel::modeEntries(mouseType).size());
        QCOMPARE(panel().modeList()->lineEdit()->text(),
                 LightPanel::entryText(mouseType, LightPanel::entryOfMode(mouseType, 0)));
    }

    // Echoes of single values change only the copy: the screen shows them at
    // the next zone switch.
    void echoesWaitForTheNextSwitch()
    {
        LightMain &page = openPage(10);
        page.slot_SetLightParameter(sampleRecord());
        // Echo slots with false update the logo's copy and the one with true updates the wheel's
        // speed; the screen keeps blue until the next zone switch.
        page.slot_RefreashMouseColorOnPage(false, 0x0000ff);
        page.slot_RefreashMouseLightModeOnPage(false, 1);
        page.slot_RefreashMouseContinueLightDegreeOnPage(false, 3);
        page.slot_RefreashMouseBreathRateOnPage(true, 2);
        QCOMPARE(swatchColor(panel(), "label_curUsingColor"), QColor(0, 0, 255));
        QCOMPARE(panel().parameterCopy().logo.color, COLORREF(0x0000ff));
        QCOMPARE(panel().parameterCopy().wheel.speed, quint8(2));

        QTest::mouseClick(panel().wheelButton(), Qt::LeftButton);
        QTest::mouseClick(page.picture()->logoButton(), Qt::LeftButton);

        // After leaving the logo and coming back, the screen is redrawn from the copy: 0x0000ff is
        // red as a COLORREF, mode 1 shows as entry 0 on type 10, and the slider shows brightness
        // 3.
        QCOMPARE(swatchColor(panel(), "label_curUsingColor"), QColor(255, 0, 0));
        QCOMPARE(panel().modeList()->lineEdit()->text(), LightPanel::entryText(10, 0));
        QCOMPARE(panel().slider()->value(), 3);
        QVERIFY(m_sent.isEmpty());
    }

    // --- Through the device worker -------------------------------------------------

    // A KR64 on the K516 double: the worker's record fills the page and sends
    // nothing; a mode entry, a slider move and a confirmed colour reach the
    // mouse and the selected configuration file.
    void kr64ThroughTheDeviceWorker()
    {
        FakeDeviceClock clock;
        FakeHidBus bus;
        // Instant timeouts stop the double from making the worker wait during the test.
        K516Double mouse(bus, K516Double::Identity{FacadeRig::kVendor, KR64, 0x0210, {}, {}});
        mouse.setInstantTimeouts(true);
        FacadeRig rig(clock);
        const quint16 pid = findModelByType(KR64)->cableProductId;
        // The worker opens the KR64 by its cable product id and saves the mouse's profile as a
        // configuration, whose id must then be selected and positive.
        rig.run([pid](DCDataHandle &f) {
            f.slot_OpenDevice(pid, FacadeRig::kVendor);
            f.slot_SaveProfileToConfig1();
        });
        const int config = MouseConfigControl::instance()->getSelectConfigId();
        QVERIFY(config > 0);
        LightMain &page = openPage(KR64);
        connectLightPageToDevice(&page, rig.facade);
        // The mouse's settings are captured before the log is cleared, so later frame checks only
        // see what the page causes.
        const K516Test::Settings factory = mouse.settings();
        mouse.clearRecords();

        // Queued, so setPageData runs on the worker's own event loop; the page fills in through
        // its connections, which QTRY waits for.
        QMetaObject::invokeMethod(rig.facade, "setPageData", Qt::QueuedConnection);
        QTRY_VERIFY(panel().modeList());
        QCOMPARE(panel().modeList()->lineEdit()->text(),
                 LightPanel::entryText(KR64, LightPanel::entryOfMode(KR64, factory.lightMode)));
        QCOMPARE(swatchColor(panel(), "label_curUsingColor"),
                 QColor(factory.red, factory.green, factory.blue));
        // The short wait gives any write caused by filling the page time to arrive; none may be a
        // block write.
        QTest::qWait(50);
        QVERIFY(mouse.framesOf(K516Request::BlockWrite).isEmpty());
        QVERIFY(m_sent.isEmpty());
        QVERIFY(m_stage->save("lighting_type7"));

        act("mode:1"); // "单色常亮": mode 2 on this model
        QTRY_COMPARE(int(mouse.settings().lightMode), 2);
        QTRY_COMPARE(int(JsonHandle::getLightStructFromConfigFile(KR64, config).logo.mode), 2);

        act("slider:7");
        QTRY_COMPARE(int(mouse.settings().brightness), 7);
        QTRY_COMPARE(int(JsonHandle::getLightStructFromConfigFile(KR64, config).logo.brightness), 7);

        act("preset:9");
        act("confirm");
        // COLORREF 0xff2ac2 holds red in its low byte: red 0xc2 = 194, green 0x2a = 42, blue 0xff
        // = 255.
        QTRY_COMPARE(QColor(mouse.settings().red, mouse.settings().green, mouse.settings().blue),
                     QColor(194, 42, 255));
        QTRY_COMPARE(JsonHandle::getLightStructFromConfigFile(KR64, config).logo.color,
                     COLORREF(0xff2ac2));
        // Each user action sends exactly one signal, all to the logo zone, in the order taken.
        QCOMPARE(m_sent, (QStringList{"mode 0 2", "brightness 0 7", "colour 0 ff2ac2"}));
        // The echoes reached the page's copy.
        QTRY_COMPARE(panel().parameterCopy().logo.color, COLORREF(0xff2ac2));
        QCOMPARE(int(panel().parameterCopy().logo.brightness), 7);
        QVERIFY(mouse.protocolErrors().isEmpty());
        // Resets the K516 driver's block-write counter once the test's writes are done.
        USBDriver_516::resetBlockWriteCounter();
    }
};

TESSEL_GUI_TEST_MAIN(TestLightPage)
#include "tst_lightpage.moc"
