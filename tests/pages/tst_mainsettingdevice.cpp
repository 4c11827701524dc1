// The main settings page on the real device worker, wired as the main
// window wires it, against the K516-line double with the default
// configuration selected: what the user does on the CPI rows and the
// report-rate buttons reaches the mouse and the configuration file, and
// what the worker reports fills the page without traffic.

#include "cpitestutils.h"
#include "mainsettingsdevicerig.h"
#include "mainsettingstestworld.h"
#include "testmain.h"

#include "config/coremetatypes.h"

#include "config/jsonhandle.h"
#include "vocabulary/mousetype.h"
#include "device/dcdatahandle.h"
#include "device/k516/usbdriver_516.h"
#include "pages/computerparameterpage.h"
#include "pages/cpipage.h"
#include "pages/mainsettingwidget.h"
#include "pages/settingbuttonwidget.h"

#include <QPushButton>

#include <QRadioButton>

#include <functional>
#include <memory>

namespace {

using RowAction = std::function<void(CPIForm *)>;

// The CPI of the mouse's enabled stages, as its stage codes read.
QList<int> expectedStages(int mouseType, const CpiLevels &levels)
{
    QList<int> stages;
    for (int i = 0; i < levels.values.size(); ++i) {
        if (levels.flags.at(i))
            stages << (K516Test::stageValueOfCpi(mouseType, int(levels.values.at(i))) + 1) * 100;
    }
    return stages;
}

// Stage mask with only the given stages in use.
quint8 stageMask(std::initializer_list<int> stages)
{
    quint8 mask = 0;
    for (int stage : stages)
        mask |= quint8(1 << stage);
    return mask;
}

} // namespace

Q_DECLARE_METATYPE(RowAction)

class TestMainSettingDevice : public QObject
{
    Q_OBJECT

private:
    MainSettingsDeviceStage m_stage;

    CPIPage *cpi() { return m_stage.page->cpiPage(); }

    // Opens the mouse with only the given stages in use and keeps its
    // settings as the selected default configuration.
    void openWithStages(int type, std::initializer_list<int> stages)
    {
        K516Double &mouse = m_stage.rig->plugK516(type);
        mouse.setBlockByte(K516Test::BlockByte::StageMask, stageMask(stages));
        m_stage.rig->openKeepingMouseSettings();
        QVERIFY(m_stage.rig->defaultConfigId() > 0);
        QCOMPARE(cpi()->levelCount(), 7);
        mouse.clearRecords();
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
        USBDriver_516::resetBlockWriteCounter();
    }

    // The worker's values fill the rows and the rate; showing them sends
    // nothing to the mouse.
    void reportedValuesFillThePageWithoutTraffic()
    {
        openWithStages(KR64, {0, 1, 2, 3, 5});
        const int id = m_stage.rig->defaultConfigId();

        m_stage.rig->run([](DCDataHandle &f) { f.setPageData(); });
        m_stage.rig->sync();

        // A level without a value (0) keeps the row's own.
        const CpiLevels file = fileCpiLevels(KR64, id);
        for (int i = 0; i < 7; ++i) {
            if (file.values.at(i) != 0)
                QCOMPARE(DWORD(cpi()->row(i)->value()), file.values.at(i));
            QCOMPARE(BOOL(cpi()->row(i)->isChecked()), file.flags.at(i));
        }
        QCOMPARE(file.flags, (QList<BOOL>{1, 1, 1, 1, 0, 1, 0}));
        const int rate = JsonHandle::getReportRate(KR64, id);
        const char *const rateButtons[] = {"Hz125RadioButton", "Hz250RadioButton", "Hz500RadioButton",
                                           "Hz1000RadioButton"};
        QVERIFY(m_stage.page->parameterPage()->findChild<QRadioButton *>(rateButtons[rate])->isChecked());
        QVERIFY2(m_stage.rig->mouse->receivedFrames().isEmpty(), "the page sent something back");
    }

    void cpiChangesReachTheMouseAndTheFile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("row");
        QTest::addColumn<RowAction>("action");
        QTest::addColumn<int>("value"); // the row's new value; 0: as it was
        QTest::addColumn<bool>("enabled");

        QTest::newRow("KR64, untick") << int(KR64) << 1 << RowAction(clickTick) << 0 << false;
        QTest::newRow("KR64, tick") << int(KR64) << 4 << RowAction(clickTick) << 0 << true;
        QTest::newRow("KR64, drag")
            << int(KR64) << 0 << RowAction([](CPIForm *r) { dragSlider(r, 3, sliderXFor(r, 3000)); })
            << 3000 << true;
        QTest::newRow("KR64, typed") << int(KR64) << 2 << RowAction([](CPIForm *r) { typeValue(r, 2350); })
                                     << 2300 << true;
        QTest::newRow("K420, drag")
            << int(K420) << 0 << RowAction([](CPIForm *r) { dragSlider(r, 3, sliderXFor(r, 1200)); })
            << 1200 << true;
        QTest::newRow("K420, drag to the maximum")
            << int(K420) << 3 << RowAction([](CPIForm *r) { dragSlider(r, 3, sliderXFor(r, 5000)); })
            << 5000 << true;
        QTest::newRow("K420, typed") << int(K420) << 1 << RowAction([](CPIForm *r) { typeValue(r, 1550); })
                                     << 1500 << true;
        QTest::newRow("K420, untick") << int(K420) << 2 << RowAction(clickTick) << 0 << false;
    }
    void cpiChangesReachTheMouseAndTheFile()
    {
        QFETCH(int, type);
        QFETCH(int, row);
        QFETCH(RowAction, action);
        QFETCH(int, value);
        QFETCH(bool, enabled);
        openWithStages(type, {0, 1, 2, 3, 5});
        const int id = m_stage.rig->defaultConfigId();
        CpiLevels expected = fileCpiLevels(type, id);
        const DWORD before = DWORD(cpi()->row(row)->value());

        action(cpi()->row(row));
        m_stage.rig->sync();

        // The page sends every row's value, those of unticked levels too.
        for (int i = 0; i < 7; ++i)
            expected.values[i] = DWORD(cpi()->row(i)->value());
        QCOMPARE(expected.values.at(row), value ? DWORD(value) : before);
        expected.flags[row] = enabled ? 1 : 0;
        const CpiLevels file = fileCpiLevels(type, id);
        QCOMPARE(file.values, expected.values);
        QCOMPARE(file.flags, expected.flags);
        QCOMPARE(m_stage.rig->mouse->settings().enabledCpi(), expectedStages(type, expected));
        QVERIFY(m_stage.rig->mouse->protocolErrors().isEmpty());
    }

    void uncheckingTheLastLevelSendsNothing()
    {
        openWithStages(KR64, {3});
        const int id = m_stage.rig->defaultConfigId();
        const CpiLevels before = fileCpiLevels(KR64, id);

        clickTick(cpi()->row(3));
        m_stage.rig->sync();

        QVERIFY(cpi()->row(3)->isChecked());
        QVERIFY(m_stage.rig->mouse->receivedFrames().isEmpty());
        QCOMPARE(fileCpiLevels(KR64, id).flags, before.flags);
        QCOMPARE(m_stage.rig->mouse->settings().stageMask, stageMask({3}));
    }

    void reportRateButtonsReachTheMouseAndTheFile_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("hz");
        QTest::newRow("125 Hz") << "Hz125RadioButton" << 0 << 125;
        QTest::newRow("250 Hz") << "Hz250RadioButton" << 1 << 250;
        QTest::newRow("500 Hz") << "Hz500RadioButton" << 2 << 500;
        QTest::newRow("1000 Hz") << "Hz1000RadioButton" << 3 << 1000;
    }
    void reportRateButtonsReachTheMouseAndTheFile()
    {
        QFETCH(QString, button);
        QFETCH(int, index);
        QFETCH(int, hz);
        K516Double &mouse = m_stage.rig->plugK516(K420);
        // Start from a rate no row asks for, so every row changes it.
        mouse.setBlockByte(K516Test::BlockByte::ReportRate, quint8(K516Test::rateCode(hz == 500 ? 125 : 500)));
        m_stage.rig->openKeepingMouseSettings();
        QTest::mouseClick(m_stage.page->settingButtons()->button(1), Qt::LeftButton);
        auto *radio = m_stage.page->parameterPage()->findChild<QRadioButton *>(button);

        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(8, radio->height() / 2));
        m_stage.rig->sync();

        QCOMPARE(mouse.settings().reportRateHz, hz);
        QCOMPARE(JsonHandle::getReportRate(K420, m_stage.rig->defaultConfigId()), index);
    }
};

TESSEL_GUI_TEST_MAIN(TestMainSettingDevice)
#include "tst_mainsettingdevice.moc"
