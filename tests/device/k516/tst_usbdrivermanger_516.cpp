/*
 * Tests UsbDriverManger_516 against a simulated mouse supplied by K516ManagerFixture, checking
 * each manager call in three places: the settings the mouse double holds, the manager's in-memory
 * record, and the configuration file on disk. Data-driven tests store calls as ManagerAction
 * callables, a "prepare" run first to reach a starting state and an "operation" under test, so the
 * same rows can drive the success, silent-mouse and retry checks. Expectations are views that turn
 * state into text, so a failing QCOMPARE prints what was actually held. Every test first calls
 * setUp for a model, and cleanup tears the fixture down after each row, so rows never share a
 * mouse or files.
 */
#include "testmain.h"

#include "k516managerfixture.h"
#include "testhelpers.h"

#include "vocabulary/mousetype.h"

namespace {

// What a row expects of the mouse: the settings it looks at, as text, and
// that text; a failing row shows what the mouse holds instead.
struct MouseExpect
{
    // Maps the double's settings to text; the result is compared with text, so a mismatch prints
    // the mouse's actual value.
    std::function<QString(const K516Test::Settings &)> view;
    QString text;
};
// The same for the record after the operation (and the record before it).
struct RecordExpect
{
    // Called with the record after the operation first and the snapshot taken before it second, so
    // rows can expect text such as "unchanged" or "kept" relative to the earlier state.
    std::function<QString(const MouseConfigRecord &, const MouseConfigRecord &)> view;
    QString text;
};

// Formats the double's rate in hertz, e.g. 125 becomes "125 Hz".
QString rateText(const K516Test::Settings &s) { return QStringLiteral("%1 Hz").arg(s.reportRateHz); }
// Joins only the enabled CPI levels the mouse holds, so disabled or zero levels vanish from the
// text, e.g. "800,1600".
QString cpiText(const K516Test::Settings &s) { return joined(s.enabledCpi()); }
// Base-16 text without prefix or leading zeros and in lower case: 0x00332211 gives "332211",
// 0x00A0B0C0 gives "a0b0c0".
QString colourText(const K516Test::Settings &s) { return QString::number(s.colour(), 16); }
// Puts all three light fields in one string so a single comparison covers mode, brightness and
// speed.
QString lightText(const K516Test::Settings &s)
{
    return QStringLiteral("mode %1 brightness %2 speed %3")
        .arg(s.lightMode)
        .arg(s.brightness)
        .arg(s.breathSpeed);
}
// Only the light mode, for rows whose brightness and speed on the mouse are not asserted.
QString modeText(const K516Test::Settings &s) { return QStringLiteral("mode %1").arg(s.lightMode); }

// Copies a fixed-size array into a QList so joined can format record arrays such as the seven CPI
// values.
template<typename T, std::size_t N>
QString arrayText(const std::array<T, N> &values)
{
    return joined(QList<T>(values.begin(), values.end()));
}

// Prepare action for rows that need no starting step; it returns true so the QVERIFY on prepare
// passes.
const ManagerAction kNothing = [](UsbDriverManger_516 &) { return true; };

// Converts plain ints to the DWORD list that SetCPIListValue takes as its first argument.
QList<DWORD> dwords(const QList<int> &values)
{
    QList<DWORD> result;
    for (int value : values)
        result << DWORD(value);
    return result;
}

// A KR64 configuration that differs from the factory one in every part the
// line keeps.
MouseCommonStruct customRecord()
{
    // Starts from the factory record so only the fields set below differ from it.
    MouseCommonStruct record = factoryConfigRecord(KR64);
    // Rate index 2; readAllFromMouse expects it back as 2 and the mouse reports 500 Hz once it is
    // written.
    record.reportRate = 2;
    record.dpi.values = {400, 800, 1600, 0, 0, 0, 0};
    // Three levels enabled, so enabledCpi yields 400,800,1600 and the zero levels stay off.
    record.dpi.enabled = {1, 1, 1, 0, 0, 0, 0};
    // The tests read this zone back as light mode 2 with red 0x11 and blue 0x33, which together
    // form colour 0x332211.
    record.logoLight = makeLightZone(2, 5, 1, 0x11, 0x22, 0x33);
    record.buttons.keys[1] = makeKeyboardKeyRecord(0x41, 1);         // Ctrl + A
    record.buttons.keys[3] = makeMediaKeyRecord(MediaKeyPlayPause);  // button 4
    record.buttons.keys[4] = makeMediaKeyRecord(MediaKeyNext);       // button 5
    record.buttons.keys[10] = makeDisabledKeyRecord();               // button 11
    return record;
}

} // namespace

// Lets the two expectation structs serve as QTest data columns and QFETCH targets.
Q_DECLARE_METATYPE(MouseExpect)
Q_DECLARE_METATYPE(RecordExpect)

class TestUsbDriverManger516 : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every test function and after every data row, so each row begins on
    // a fresh fixture.
    void cleanup();

    void settingWritesMouseThenRecordAndFile_data();
    void settingWritesMouseThenRecordAndFile();
    void failedSettingWriteChangesNothing_data();
    void failedSettingWriteChangesNothing();
    void refusedBeforeAnyTraffic_data();
    void refusedBeforeAnyTraffic();
    void stageValueMapFollowsTheModel_data();
    void stageValueMapFollowsTheModel();
    void freshMouseMatchesTheDefaultConfiguration_data();
    void freshMouseMatchesTheDefaultConfiguration();
    void settingChangeSurvivesAReopen_data();
    void settingChangeSurvivesAReopen();
    void settingWriteTriesAsOftenAsItMay_data();
    void settingWriteTriesAsOftenAsItMay();

    void readAllFromMouse();
    void failedReadKeepsTheRecord();
    void writeAllToMouseWritesTheRecordOnly();
    void failedWriteAllReportsFailure();

    void loadConfigurationIntoRecordAndMouse_data();
    void loadConfigurationIntoRecordAndMouse();
    void loadConvertsAFileOfAnotherModel();
    void failedLoadKeepsTheRecord();
    void saveConfigurationWithItsMacros();
    void templateIsNeverSavedInto();
    void comparisonWithTheSelectedConfiguration();

private:
    // Owns the manager, the mouse double and the files they use; setUp fills manager and mouse,
    // and tearDown clears them.
    K516ManagerFixture m_fixture;
};

void TestUsbDriverManger516::cleanup()
{
    m_fixture.tearDown();
}

// Each row names a model, a prepare step, the operation, and what the mouse and the record must
// show afterwards.
void TestUsbDriverManger516::settingWritesMouseThenRecordAndFile_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<ManagerAction>("prepare");
    QTest::addColumn<ManagerAction>("operation");
    QTest::addColumn<MouseExpect>("onMouse");
    QTest::addColumn<RecordExpect>("inRecord");

    // The light stored in the fixture's configuration; several rows derive the brightness and
    // speed they expect from it.
    const LightZoneStruct stored = K516ManagerFixture::storedLogo();
    // Wraps a generic lambda into ManagerAction, since a row value must have exactly the column's
    // type and a lambda has its own.
    const auto op = [](ManagerAction a) { return a; };
    const auto logoSpeed = [](const MouseConfigRecord &r, const MouseConfigRecord &) {
        return QStringLiteral("speed %1").arg(r.logoLight.speed);
    };
    const auto logoBrightness = [](const MouseConfigRecord &r, const MouseConfigRecord &) {
        return QStringLiteral("brightness %1").arg(r.logoLight.brightness);
    };
    const auto rate = [](const MouseConfigRecord &r, const MouseConfigRecord &) {
        return QString::number(r.reportRate);
    };

    // Rate index 0 shows as 125 Hz on the mouse, and the record keeps the index 0 itself rather
    // than the hertz.
    QTest::newRow("report rate 125 Hz")
        << int(KR64) << kNothing << op([](auto &m) { return m.SetReportRate(0, 1); })
        << MouseExpect{rateText, "125 Hz"} << RecordExpect{rate, "0"};
    // Prepare sets index 0 first, so writing 7 is a real change; index 7 shows as 1000 Hz while
    // the record keeps 7.
    QTest::newRow("report rate index 7 sends 1000 Hz")
        << int(KR64) << op([](auto &m) { return m.SetReportRate(0, 1); })
        << op([](auto &m) { return m.SetReportRate(7, 1); })
        << MouseExpect{rateText, "1000 Hz"} << RecordExpect{rate, "7"};
    // Level three is enabled but zero and levels four to seven are disabled, so the mouse gets
    // only 800 and 1600; the record still keeps all seven values and flags as they were passed.
    QTest::newRow("CPI levels: disabled and zero levels are not sent")
        << int(KR64) << kNothing
        << op([](auto &m) {
               return m.SetCPIListValue(dwords({800, 1600, 0, 3200, 100, 100, 100}),
                                        {1, 1, 1, 0, 0, 0, 0}, 1);
           })
        << MouseExpect{cpiText, "800,1600"}
        << RecordExpect{[](auto &r, auto &) {
                            return arrayText(r.dpi.values) + " / " + arrayText(r.dpi.enabled);
                        },
                        "800,1600,0,3200,100,100,100 / 1,1,1,0,0,0,0"};
    // The stage list goes to the mouse only; the mouse then reports CPI 1000,200, while the
    // record's dpi must compare equal to the snapshot.
    QTest::newRow("K516C stage list: 3000 is stage value 9")
        << int(K516C) << kNothing << op([](auto &m) { return m.SetCPIStageList({3000, 0, 250}); })
        << MouseExpect{cpiText, "1000,200"}
        << RecordExpect{[](auto &r, auto &before) {
                            return r.dpi == before.dpi ? QStringLiteral("unchanged")
                                                       : arrayText(r.dpi.values);
                        },
                        "unchanged"};
    // The colour reaches the mouse and the record's logo zone with the same value, 0x332211.
    QTest::newRow("colour")
        << int(KR64) << kNothing << op([](auto &m) { return m.SetMouseColor(true, 0x00332211, 1); })
        << MouseExpect{colourText, "332211"}
        << RecordExpect{[](auto &r, auto &) { return QString::number(zoneColour(r.logoLight), 16); },
                        "332211"};
    // On KR64 the mouse gets the stored brightness and a speed of abs(2 - stored speed): a stored
    // speed of 0 gives 2, of 2 gives 0. The record changes the mode and keeps its brightness.
    QTest::newRow("KR64 light mode with the stored brightness and speed")
        << int(KR64) << kNothing << op([](auto &m) { return m.SetMouseLightMode(false, 3, 1); })
        << MouseExpect{lightText, QStringLiteral("mode 3 brightness %1 speed %2")
                                      .arg(stored.brightness)
                                      .arg(std::abs(2 - stored.speed))}
        << RecordExpect{[](auto &r, auto &before) {
                            return QStringLiteral("mode %1 brightness %2")
                                .arg(r.logoLight.mode)
                                .arg(r.logoLight.brightness == before.logoLight.brightness
                                         ? QStringLiteral("kept")
                                         : QString::number(r.logoLight.brightness));
                        },
                        "mode 3 brightness kept"};
    // On K516C the mouse's brightness field carries the stored speed in breathing mode, while the
    // record stores that value as speed with mode 2.
    QTest::newRow("K516C breathing sends the stored speed as brightness")
        << int(K516C) << kNothing << op([](auto &m) { return m.SetMouseLightMode(false, 2, 1); })
        << MouseExpect{[](auto &s) {
                           return QStringLiteral("mode %1 brightness %2").arg(s.lightMode).arg(s.brightness);
                       },
                       QStringLiteral("mode 2 brightness %1").arg(stored.speed)}
        << RecordExpect{[](auto &r, auto &) {
                            return QStringLiteral("mode %1 speed %2")
                                .arg(r.logoLight.mode)
                                .arg(r.logoLight.speed);
                        },
                        QStringLiteral("mode 2 speed %1").arg(stored.speed)};
    // Record speed 0 shows as mouse speed 2, the same abs(2 - speed) rule as above, and the mouse
    // brightness stays at the stored value.
    QTest::newRow("KR64 breathing speed")
        << int(KR64) << kNothing << op([](auto &m) { return m.SetMouseBreathSpeed(false, 0, 1); })
        << MouseExpect{[](auto &s) {
                           return QStringLiteral("speed %1 brightness %2").arg(s.breathSpeed).arg(s.brightness);
                       },
                       QStringLiteral("speed 2 brightness %1").arg(stored.brightness)}
        << RecordExpect{logoSpeed, "speed 0"};
    // Prepare switches K516C into breathing first; speed 7 then appears on the mouse in its
    // brightness field, and the record stores speed 7.
    QTest::newRow("K516C breathing speed in breathing mode")
        << int(K516C) << op([](auto &m) { return m.SetMouseLightMode(false, 2, 1); })
        << op([](auto &m) { return m.SetMouseBreathSpeed(false, 7, 1); })
        << MouseExpect{[](auto &s) {
                           return QStringLiteral("mode %1 brightness %2").arg(s.lightMode).arg(s.brightness);
                       },
                       "mode 2 brightness 7"}
        << RecordExpect{logoSpeed, "speed 7"};
    // Prepare switches to steady light first; a requested brightness of 7 leaves the mouse shining
    // at 10 while the record keeps 7.
    QTest::newRow("KR64 steady brightness: the mouse shines at 10")
        << int(KR64) << op([](auto &m) { return m.SetMouseLightMode(false, 1, 1); })
        << op([](auto &m) { return m.SetMouseContinueLightDegree(false, 7, 1); })
        << MouseExpect{[](auto &s) {
                           return QStringLiteral("mode %1 brightness %2").arg(s.lightMode).arg(s.brightness);
                       },
                       "mode 1 brightness 10"}
        << RecordExpect{logoBrightness, "brightness 7"};
    // Only the steady mode is asserted on the K47S mouse; the record keeps brightness 4.
    QTest::newRow("K47S steady brightness")
        << int(K47S) << op([](auto &m) { return m.SetMouseLightMode(false, 1, 1); })
        << op([](auto &m) { return m.SetMouseContinueLightDegree(false, 4, 1); })
        << MouseExpect{modeText, "mode 1"} << RecordExpect{logoBrightness, "brightness 4"};
}

// Runs setUp, prepare, a snapshot of the record, then the operation, and checks mouse, record and
// saved file against each other in that order.
void TestUsbDriverManger516::settingWritesMouseThenRecordAndFile()
{
    QFETCH(int, type);
    QFETCH(ManagerAction, prepare);
    QFETCH(ManagerAction, operation);
    QFETCH(MouseExpect, onMouse);
    QFETCH(RecordExpect, inRecord);

    QVERIFY(m_fixture.setUp(type));
    UsbDriverManger_516 &manager = *m_fixture.manager;
    // A failing prepare would leave the row in a state it does not describe, so it must succeed
    // before anything is measured.
    QVERIFY(prepare(manager));
    // A copy, not a reference, so the RecordExpect view can compare against the record as it was
    // before the operation.
    const MouseConfigRecord before = manager.record();

    QVERIFY(operation(manager));
    QCOMPARE(onMouse.view(m_fixture.mouse->settings()), onMouse.text);
    QCOMPARE(inRecord.view(manager.record(), before), inRecord.text);
    // The file of the selected configuration must hold the manager's record as the stored form
    // would give it, which shows a successful setting write also saves.
    QCOMPARE(recordText(K516ManagerFixture::fileRecord()),
             recordText(K516ManagerFixture::asStored(manager.record())));
    // The double records any frame it could not accept; an empty list means every frame sent was
    // well formed.
    QVERIFY(m_fixture.mouse->protocolErrors().isEmpty());
}

// Reuses every row of the success test; only type, prepare and operation are fetched, so the
// expectation columns are ignored here.
void TestUsbDriverManger516::failedSettingWriteChangesNothing_data()
{
    settingWritesMouseThenRecordAndFile_data();
}

void TestUsbDriverManger516::failedSettingWriteChangesNothing()
{
    QFETCH(int, type);
    QFETCH(ManagerAction, prepare);
    QFETCH(ManagerAction, operation);

    QVERIFY(m_fixture.setUp(type));
    UsbDriverManger_516 &manager = *m_fixture.manager;
    QVERIFY(prepare(manager));
    const MouseConfigRecord before = manager.record();
    const QByteArray file = K516ManagerFixture::fileBytes();

    // Silenced only after prepare, so prepare still succeeds and only the operation goes
    // unanswered.
    m_fixture.mouse->setSilent(true);
    QVERIFY(!operation(manager));
    // A failed write must leave both the record and the file byte for byte as they were.
    QVERIFY(manager.record() == before);
    QCOMPARE(K516ManagerFixture::fileBytes(), file);
}

// Rows the manager must reject from their arguments or the current light mode alone, without
// sending anything to the mouse.
void TestUsbDriverManger516::refusedBeforeAnyTraffic_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<ManagerAction>("operation");

    // Six values and flags where the other rows pass seven.
    QTest::newRow("six CPI levels") << int(KR64) << ManagerAction([](auto &m) {
        return m.SetCPIListValue(dwords({400, 800, 1200, 1600, 2000, 2400}), {1, 1, 1, 1, 1, 1}, 1);
    });
    QTest::newRow("no CPI level in use") << int(KR64) << ManagerAction([](auto &m) {
        return m.SetCPIListValue(dwords({400, 800, 1200, 1600, 2000, 2400, 3000}),
                                 {0, 0, 0, 0, 0, 0, 0}, 1);
    });
    // Two levels are enabled but both hold 0, so no usable level remains.
    QTest::newRow("levels in use hold no value") << int(KR64) << ManagerAction([](auto &m) {
        return m.SetCPIListValue(dwords({0, 0, 0, 0, 0, 0, 0}), {1, 1, 0, 0, 0, 0, 0}, 1);
    });
    QTest::newRow("empty stage list")
        << int(KR64) << ManagerAction([](auto &m) { return m.SetCPIStageList({}); });
    QTest::newRow("K516C has no light mode 6")
        << int(K516C) << ManagerAction([](auto &m) { return m.SetMouseLightMode(false, 6, 1); });
    // With no prepare, the fresh K516C is not in breathing mode, so a speed change is refused.
    QTest::newRow("K516C speed outside breathing")
        << int(K516C) << ManagerAction([](auto &m) { return m.SetMouseBreathSpeed(false, 1, 1); });
    // Likewise the K516C is not in steady light, so a brightness change is refused.
    QTest::newRow("K516C brightness outside steady light") << int(K516C) << ManagerAction(
        [](auto &m) { return m.SetMouseContinueLightDegree(false, 5, 1); });
}

void TestUsbDriverManger516::refusedBeforeAnyTraffic()
{
    QFETCH(int, type);
    QFETCH(ManagerAction, operation);

    QVERIFY(m_fixture.setUp(type));
    const MouseConfigRecord before = m_fixture.manager->record();
    const QByteArray file = K516ManagerFixture::fileBytes();
    QVERIFY(!operation(*m_fixture.manager));
    // No frame at all reached the double, which separates a refusal from a failed exchange.
    QVERIFY(m_fixture.mouse->receivedFrames().isEmpty());
    QVERIFY(m_fixture.manager->record() == before);
    QCOMPARE(K516ManagerFixture::fileBytes(), file);
}

// Each row names a stage value and the CPI the model's map must give it; the bounds rows expect no
// entry.
void TestUsbDriverManger516::stageValueMapFollowsTheModel_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("stageValue");
    QTest::addColumn<int>("cpi"); // 0: no entry

    QTest::newRow("K516C 1") << int(K516C) << 1 << 250;
    QTest::newRow("K516C 9") << int(K516C) << 9 << 3000;
    QTest::newRow("K516C 11") << int(K516C) << 11 << 0;
    QTest::newRow("KR64 1") << int(KR64) << 1 << 200;
    QTest::newRow("KR64 61") << int(KR64) << 61 << 6200;
    QTest::newRow("KR64 62") << int(KR64) << 62 << 0;
    QTest::newRow("KR64 0") << int(KR64) << 0 << 0;
}

void TestUsbDriverManger516::stageValueMapFollowsTheModel()
{
    QFETCH(int, type);
    QFETCH(int, stageValue);
    QFETCH(int, cpi);

    QVERIFY(m_fixture.setUp(type));
    // value with a default of 0 turns a missing key into 0, matching the rows that expect no
    // entry, such as KR64 0 or 62.
    QCOMPARE(int(m_fixture.manager->stageValueMap().value(stageValue, 0)), cpi);
}

void TestUsbDriverManger516::freshMouseMatchesTheDefaultConfiguration_data()
{
    QTest::addColumn<int>("type");
    // One row for each enum value from K516C through K420, named by the model's folder name.
    for (int type = K516C; type <= K420; ++type)
        QTest::newRow(qPrintable(getMouseTypeFolderName(type))) << type;
}

void TestUsbDriverManger516::freshMouseMatchesTheDefaultConfiguration()
{
    QFETCH(int, type);
    // With the mouse holding the default configuration, the comparison must find no difference and
    // the manager must report the selected id.
    QVERIFY(m_fixture.setUpWithDefaultConfiguration(type));
    QVERIFY(m_fixture.manager->CompareFileAndMouse());
    QCOMPARE(m_fixture.manager->configureNumber(), K516ManagerFixture::selectedId());
}

// Every setting change on a mouse that holds "默认配置": the mouse takes it,
// the configuration keeps it, and a new manager on the same mouse reads back
// what the configuration holds.
void TestUsbDriverManger516::settingChangeSurvivesAReopen_data()
{
    // Same row shape as the first test, minus the record view; the check here is the file and what
    // a reopened manager reads.
    QTest::addColumn<int>("type");
    QTest::addColumn<ManagerAction>("prepare");
    QTest::addColumn<ManagerAction>("operation");
    QTest::addColumn<MouseExpect>("onMouse");

    const auto op = [](ManagerAction a) { return a; };
    // Every row below is added once for KR64 and once for K420.
    for (int type : {int(KR64), int(K420)}) {
        // Kept as UTF-8 bytes so constData can feed the printf-style %s of addRow.
        const QByteArray model = getMouseTypeFolderName(type).toUtf8();
        QTest::addRow("%s report rate", model.constData())
            << type << kNothing << op([](auto &m) { return m.SetReportRate(1, 1); })
            << MouseExpect{rateText, "250 Hz"};
        QTest::addRow("%s report rate index 7", model.constData())
            << type << op([](auto &m) { return m.SetReportRate(0, 1); })
            << op([](auto &m) { return m.SetReportRate(7, 1); })
            << MouseExpect{rateText, "1000 Hz"};
        // Enabled flags 1,0,1,1 select 500, 1500 and 4000; the 0 and 900 at disabled positions are
        // not sent.
        QTest::addRow("%s CPI levels", model.constData())
            << type << kNothing
            << op([](auto &m) {
                   return m.SetCPIListValue(dwords({500, 0, 1500, 4000, 900, 100, 100}),
                                            {1, 0, 1, 1, 0, 0, 0}, 1);
               })
            << MouseExpect{cpiText, "500,1500,4000"};
        QTest::addRow("%s colour", model.constData())
            << type << kNothing << op([](auto &m) { return m.SetMouseColor(false, 0x00A0B0C0, 1); })
            << MouseExpect{colourText, "a0b0c0"};
        // mode is captured by value so each row's action writes its own mode after the loop moves
        // on.
        for (int mode : {0, 1, 2, 3, 4, 5})
            QTest::addRow("%s light mode %d", model.constData(), mode)
                << type << kNothing
                << op([mode](auto &m) { return m.SetMouseLightMode(false, mode, 1); })
                << MouseExpect{modeText, QStringLiteral("mode %1").arg(mode)};
        // Speed 0 shows as 2 on the mouse, the same abs(2 - speed) rule as in the first test.
        QTest::addRow("%s breathing speed", model.constData())
            << type << op([](auto &m) { return m.SetMouseLightMode(false, 2, 1); })
            << op([](auto &m) { return m.SetMouseBreathSpeed(false, 0, 1); })
            << MouseExpect{[](auto &s) {
                               return QStringLiteral("mode %1 speed %2").arg(s.lightMode).arg(s.breathSpeed);
                           },
                           "mode 2 speed 2"};
        QTest::addRow("%s steady brightness", model.constData())
            << type << op([](auto &m) { return m.SetMouseLightMode(false, 1, 1); })
            << op([](auto &m) { return m.SetMouseContinueLightDegree(false, 3, 1); })
            << MouseExpect{modeText, "mode 1"};
    }
}

void TestUsbDriverManger516::settingChangeSurvivesAReopen()
{
    QFETCH(int, type);
    QFETCH(ManagerAction, prepare);
    QFETCH(ManagerAction, operation);
    QFETCH(MouseExpect, onMouse);

    // The selected id is read before any change so the file checked later is the one the operation
    // wrote.
    QVERIFY(m_fixture.setUpWithDefaultConfiguration(type));
    const int selected = K516ManagerFixture::selectedId();
    QVERIFY(prepare(*m_fixture.manager));
    QVERIFY(operation(*m_fixture.manager));
    QCOMPARE(onMouse.view(m_fixture.mouse->settings()), onMouse.text);
    QCOMPARE(recordText(K516ManagerFixture::fileRecord(selected)),
             recordText(K516ManagerFixture::asStored(m_fixture.manager->record())));

    // Replaces the manager with a new one on the same mouse, which then reads its record from the
    // mouse.
    QVERIFY(m_fixture.reopen());
    // Taken after reopen, so it refers to the new manager's record, not the one destroyed.
    const MouseConfigRecord &reread = m_fixture.manager->record();
    const MouseCommonStruct file = K516ManagerFixture::fileRecord(selected);
    // Only rate, light mode, red and blue are compared field by field; CompareFileAndMouse then
    // covers the whole record against the file.
    QCOMPARE(int(reread.reportRate), int(file.reportRate));
    QCOMPARE(int(reread.logoLight.mode), int(file.logoLight.mode));
    QCOMPARE(reread.logoLight.red, file.logoLight.red);
    QCOMPARE(reread.logoLight.blue, file.logoLight.blue);
    QVERIFY(m_fixture.manager->CompareFileAndMouse());
    QVERIFY(m_fixture.mouse->protocolErrors().isEmpty());
}

// A setting write is tried as often as it may be: when every try goes
// unanswered it fails and nothing is saved; one try fewer failing, it
// succeeds on the last one.
void TestUsbDriverManger516::settingWriteTriesAsOftenAsItMay_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<ManagerAction>("prepare");
    QTest::addColumn<ManagerAction>("operation");
    // How many block reads the operation may make before it gives up; the second half of the test
    // answers only the last.
    QTest::addColumn<int>("tries");

    const auto op = [](ManagerAction a) { return a; };
    QTest::newRow("report rate") << int(KR64) << kNothing
                                 << op([](auto &m) { return m.SetReportRate(1, 1); }) << 3;
    QTest::newRow("CPI levels") << int(KR64) << kNothing << op([](auto &m) {
        return m.SetCPIListValue(dwords({500, 1000, 0, 0, 0, 0, 0}), {1, 1, 0, 0, 0, 0, 0}, 1);
    }) << 3;
    QTest::newRow("colour") << int(KR64) << kNothing
                            << op([](auto &m) { return m.SetMouseColor(false, 0x123456, 1); }) << 3;
    // On KR64 a light mode change is expected to make just one read, so one unanswered read
    // already fails it.
    QTest::newRow("KR64 light mode: one call")
        << int(KR64) << kNothing << op([](auto &m) { return m.SetMouseLightMode(false, 3, 1); })
        << 1;
    QTest::newRow("K516C light mode")
        << int(K516C) << kNothing << op([](auto &m) { return m.SetMouseLightMode(false, 3, 1); })
        << 3;
    QTest::newRow("K516C breathing speed")
        << int(K516C) << op([](auto &m) { return m.SetMouseLightMode(false, 2, 1); })
        << op([](auto &m) { return m.SetMouseBreathSpeed(false, 1, 1); }) << 3;
    // Six reads in all: up to three for the first write, then up to three for the steady-light
    // write that follows it.
    QTest::newRow("KR64 steady brightness: three tries, then three of the steady form")
        << int(KR64) << op([](auto &m) { return m.SetMouseLightMode(false, 1, 1); })
        << op([](auto &m) { return m.SetMouseContinueLightDegree(false, 3, 1); }) << 6;
}

void TestUsbDriverManger516::settingWriteTriesAsOftenAsItMay()
{
    QFETCH(int, type);
    QFETCH(ManagerAction, prepare);
    QFETCH(ManagerAction, operation);
    QFETCH(int, tries);

    QVERIFY(m_fixture.setUp(type));
    UsbDriverManger_516 &manager = *m_fixture.manager;
    QVERIFY(prepare(manager));
    const MouseConfigRecord before = manager.record();
    const QByteArray file = K516ManagerFixture::fileBytes();
    // The mouse's raw settings block before the attempt, to show that nothing was written while
    // reads went unanswered.
    const QByteArray block = m_fixture.mouse->settingsBlock();

    // Each try starts with a read of the mouse's block; none is answered.
    m_fixture.mouse->clearRecords();
    // Leaves exactly tries block reads unanswered; further frames are answered as usual.
    m_fixture.mouse->silenceNext(K516Request::BlockRead, tries);
    QVERIFY(!operation(manager));
    // The read count must equal tries exactly, and no block write may follow a read that was never
    // answered.
    QCOMPARE(m_fixture.mouse->framesOf(K516Request::BlockRead).size(), tries);
    QVERIFY(m_fixture.mouse->framesOf(K516Request::BlockWrite).isEmpty());
    QCOMPARE(m_fixture.mouse->settingsBlock(), block);
    QVERIFY(manager.record() == before);
    QCOMPARE(K516ManagerFixture::fileBytes(), file);

    // With tries 3, two reads go unanswered and the third is answered, so the operation succeeds
    // on its last allowed try and both the block and the file change.
    m_fixture.mouse->silenceNext(K516Request::BlockRead, tries - 1);
    QVERIFY(operation(manager));
    QVERIFY(m_fixture.mouse->settingsBlock() != block);
    QVERIFY(K516ManagerFixture::fileBytes() != file);
}

// The setUp callback seeds the double's block with customRecord before the manager reads it, so
// the record must reflect those values.
void TestUsbDriverManger516::readAllFromMouse()
{
    const MouseCommonStruct custom = customRecord();
    QVERIFY(m_fixture.setUp(KR64, [&](K516Double &mouse) {
        mouse.setSettingsBlock(K516Test::encodeBlock(custom));
    }));
    const K516Test::Settings settings = m_fixture.mouse->settings();
    const MouseConfigRecord &record = m_fixture.manager->record();

    QCOMPARE(int(record.mouseType), int(KR64));
    QCOMPARE(int(record.reportRate), 2);
    QCOMPARE(int(record.dpi.gear), 1);
    QCOMPARE(int(record.dpi.number), 7);
    QCOMPARE(record.dpi.values, (std::array<quint16, 7>{400, 800, 1600, 0, 0, 0, 0}));
    QCOMPARE(record.dpi.enabled, (std::array<quint8, 7>{1, 1, 1, 0, 0, 0, 0}));
    QCOMPARE(int(record.logoLight.mode), 2);
    // Brightness and speed are taken from the mouse as they are there, without the conversion used
    // when writing.
    QCOMPARE(record.logoLight.brightness, settings.brightness);
    QCOMPARE(record.logoLight.speed, settings.breathSpeed); // the mouse's own code
    QCOMPARE(int(record.logoLight.red), 0x11);
    QCOMPARE(int(record.logoLight.blue), 0x33);
    QCOMPARE(int(record.wheelLight.mode), 0);
    QCOMPARE(int(record.oled.mode), 1);
    // The light parameter read back through the manager's API must match the record: colour
    // 0x332211 from red 0x11, green 0x22, blue 0x33.
    LightColorParam light;
    QVERIFY(m_fixture.manager->GetLightParameter(light, 1));
    QCOMPARE(light.logo.color, 0x332211u);
    QCOMPARE(int(light.logo.mode), 2);
    QCOMPARE(int(light.wheel.mode), 0);
    DWORD version = 0;
    // The firmware version is read from the double and must equal the value the double reports.
    QVERIFY(m_fixture.manager->GetFwVersion(version));
    QCOMPARE(version, DWORD(0x0215));
    // Button numbers start at 1, so button n sits at keys[n - 1]; only the buttons the model lists
    // are compared.
    for (int button : K516Test::buttonList(KR64)) {
        const MouseKeyRecord &entry = record.buttons.keys[size_t(button - 1)];
        QVERIFY2(entry == custom.buttons.keys[size_t(button - 1)],
                 qPrintable(QString("button %1").arg(button)));
    }
}

// After setUp the mouse gets different settings and then goes silent, so a successful read would
// change the record; failing, it must leave it as it was.
void TestUsbDriverManger516::failedReadKeepsTheRecord()
{
    QVERIFY(m_fixture.setUp(KR64));
    const MouseConfigRecord before = m_fixture.manager->record();
    m_fixture.mouse->setSettingsBlock(K516Test::encodeBlock(customRecord()));
    m_fixture.mouse->setSilent(true);
    QVERIFY(!m_fixture.manager->ReadAllFromMouse());
    QVERIFY(m_fixture.manager->record() == before);
}

// The mouse is seeded with the custom settings so the record holds them, then reset to factory, so
// only WriteAllToMouse can bring them back.
void TestUsbDriverManger516::writeAllToMouseWritesTheRecordOnly()
{
    const MouseCommonStruct custom = customRecord();
    QVERIFY(m_fixture.setUp(KR64, [&](K516Double &mouse) {
        mouse.setSettingsBlock(K516Test::encodeBlock(custom));
    }));
    m_fixture.mouse->restoreFactorySettings();
    const QByteArray file = K516ManagerFixture::fileBytes();

    QVERIFY(m_fixture.manager->WriteAllToMouse());
    const K516Test::Settings settings = m_fixture.mouse->settings();
    // Rate index 2 in the record shows as 500 Hz on the mouse.
    QCOMPARE(settings.reportRateHz, 500);
    QCOMPARE(settings.enabledCpi(), (QList<int>{400, 800, 1600}));
    QCOMPARE(int(settings.lightMode), 2);
    QCOMPARE(settings.colour(), 0x332211u);
    for (int button : K516Test::buttonList(KR64))
        QVERIFY2(m_fixture.mouse->button(button) == custom.buttons.keys[size_t(button - 1)],
                 qPrintable(QString("button %1").arg(button)));
    // Writing everything is not a settings change: nothing is saved.
    QCOMPARE(K516ManagerFixture::fileBytes(), file);
    // No malformed frame in the whole write.
    QVERIFY(m_fixture.mouse->protocolErrors().isEmpty());
}

// With the mouse silent, both full-write entry points must report failure.
void TestUsbDriverManger516::failedWriteAllReportsFailure()
{
    QVERIFY(m_fixture.setUp(KR64));
    m_fixture.mouse->setSilent(true);
    QVERIFY(!m_fixture.manager->WriteAllToMouse());
    QVERIFY(!m_fixture.manager->WriteRecordToMouse());
}

// Configuration 2 is loaded: record and mouse take its settings, its light
// and the macro of each macro button from its own record, whatever the id;
// the selected configuration is neither read nor written.
void TestUsbDriverManger516::loadConfigurationIntoRecordAndMouse_data()
{
    // Each row turns one button into a macro key with its own macro id.
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("macroId");
    QTest::newRow("button 4, id 2") << int(ForwardKeyL) << 2;
    QTest::newRow("button 10, id 9") << int(DPIAdd) << 9;
    QTest::newRow("button 12, id 5") << int(DpiInstant) << 5;
}

void TestUsbDriverManger516::loadConfigurationIntoRecordAndMouse()
{
    QFETCH(int, button);
    QFETCH(int, macroId);

    QVERIFY(m_fixture.setUp(KR64));
    MouseCommonStruct stored = customRecord();
    // Makes the row's button a normal macro key naming macroId.
    stored.buttons.keys[size_t(button - 1)] =
        MouseKeyRecord{KeyKindNormalMacro, 0, quint8(macroId), 0, 0};
    // Writes configuration 2 with the macro button in place.
    QVERIFY(JsonHandle::createDefaultConfigFile(stored, KR64, 2));
    // Two events, a press and its release, each with a delay of 30.
    MacroItem press;
    press.valueType = 3;
    press.keyValue = 0x41;
    press.state = 1;
    press.timeLapse = 30;
    MacroItem release = press;
    release.state = 0;
    // The 3 here shows up as the repeat count in the key record expected below.
    const MacroCommonStruct macro{0, 3, 0, "m", "/macros/m.json", {press, release}};
    QVERIFY(JsonHandle::saveMacroToConfigFile(2, button, macro, KR64));
    // The selected configuration holds another macro for the button.
    const MacroCommonStruct selectedMacro{0, 1, 0, "s", "/macros/s.json", {press}};
    QVERIFY(JsonHandle::saveMacroToConfigFile(K516ManagerFixture::kSelected, button,
                                              selectedMacro, KR64));
    // Bytes of the selected configuration's file before the load, for the check at the end.
    const QByteArray selected = K516ManagerFixture::fileBytes();

    QVERIFY(m_fixture.manager->LoadConfigFileByNumber(2));

    const MouseConfigRecord &record = m_fixture.manager->record();
    // The record must equal configuration 2 in stored form, and the macro for the button must be
    // the one saved with configuration 2, not the selected one.
    MouseCommonStruct expected = K516ManagerFixture::asStored(stored);
    QCOMPARE(recordText(record), recordText(expected));
    QVERIFY(record.macroMap.value(button) == macro);

    const K516Test::Settings settings = m_fixture.mouse->settings();
    QCOMPARE(settings.reportRateHz, 500);
    QCOMPARE(settings.enabledCpi(), (QList<int>{400, 800, 1600}));
    // The light of configuration 2 (breathing, brightness 5, speed 1), not
    // that of the selected one.
    QCOMPARE(int(settings.lightMode), 2);
    // Brightness 5 reaches the mouse unchanged, while speed 1 becomes abs(2 - 1) = 1.
    QCOMPARE(int(settings.brightness), int(stored.logoLight.brightness));
    QCOMPARE(int(settings.breathSpeed), std::abs(2 - int(stored.logoLight.speed)));
    QCOMPARE(m_fixture.mouse->button(button), stored.buttons.keys[size_t(button - 1)]);
    // A repeated macro is named by F3 with its repeat count; its events sit
    // in the macro memory of its id.
    QCOMPARE(m_fixture.mouse->keyRecord(K516Test::keyRecordOfSlot(K516Test::slotOfButton(button))),
             (K516Test::KeyRecord{0xF3, quint8(macroId), 0, 3, 0}));
    // The macro memory for the id must decode into the two saved events, the first keeping its
    // delay of 30.
    const auto steps =
        K516Test::decodeMacroStream(m_fixture.mouse->macroMemory(macroId).stream());
    QVERIFY(steps.has_value());
    QCOMPARE(steps->size(), 2);
    QCOMPARE(steps->at(0).delay, 30);
    // Loading changes the mouse, not the selected configuration.
    QCOMPARE(K516ManagerFixture::fileBytes(), selected);
    // No malformed frame during the whole load.
    QVERIFY(m_fixture.mouse->protocolErrors().isEmpty());
}

// A file written for KR740 is loaded on a KR64: the record takes the KR64 type, the first CPI of
// 1234 is read as 1200, and the file itself is rewritten with the model "kr64".
void TestUsbDriverManger516::loadConvertsAFileOfAnotherModel()
{
    QVERIFY(m_fixture.setUp(KR64));
    MouseCommonStruct foreign = factoryConfigRecord(KR740);
    foreign.dpi.values = {1234, 1600, 2000, 3000, 5000, 5000, 5000};
    QVERIFY(JsonHandle::writeConfigRecord(foreign, KR740, K516ManagerFixture::configPath(3)));

    QVERIFY(m_fixture.manager->LoadConfigFileByNumber(3));
    QCOMPARE(int(m_fixture.manager->record().mouseType), int(KR64));
    QCOMPARE(int(m_fixture.manager->record().dpi.values[0]), 1200);
    QCOMPARE(JsonHandle::getJsonObject(K516ManagerFixture::configPath(3))
                 .value(JsonHandle::kMouseType)
                 .toString(),
             QStringLiteral("kr64"));
}

// Configuration 2 exists but the mouse is silent, so the load must fail and leave the record as it
// was.
void TestUsbDriverManger516::failedLoadKeepsTheRecord()
{
    QVERIFY(m_fixture.setUp(KR64));
    QVERIFY(JsonHandle::createDefaultConfigFile(customRecord(), KR64, 2));
    const MouseConfigRecord before = m_fixture.manager->record();
    m_fixture.mouse->setSilent(true);
    QVERIFY(!m_fixture.manager->LoadConfigFileByNumber(2));
    QVERIFY(m_fixture.manager->record() == before);
}

// Loads configuration 2 with a macro on button 10, saves it as configuration 5, and expects both
// the record and the macro in the new file.
void TestUsbDriverManger516::saveConfigurationWithItsMacros()
{
    QVERIFY(m_fixture.setUp(KR64));
    const MacroCommonStruct macro{2, 1, 4, "held", "/macros/held.json", {}};
    MouseCommonStruct stored = customRecord();
    stored.buttons.keys[9] = MouseKeyRecord{KeyKindNormalMacro, 0, 7, 0, 0}; // button 10, id 7
    QVERIFY(JsonHandle::createDefaultConfigFile(stored, KR64, 2));
    QVERIFY(JsonHandle::saveMacroToConfigFile(2, DPIAdd, macro, KR64));
    QVERIFY(m_fixture.manager->LoadConfigFileByNumber(2));

    // Its result is not checked; the file contents are checked instead.
    m_fixture.manager->SaveConfigFileByConfigureNumber(5);
    QCOMPARE(recordText(K516ManagerFixture::fileRecord(5)),
             recordText(K516ManagerFixture::asStored(m_fixture.manager->record())));
    QVERIFY(JsonHandle::getMacroCommonStructFromConfig(DPIAdd, KR64, 5) == macro);
}

// Configuration 0 is written, the colour is changed, and saving into 0 must leave that file's
// bytes as they were.
void TestUsbDriverManger516::templateIsNeverSavedInto()
{
    QVERIFY(m_fixture.setUp(KR64));
    QVERIFY(JsonHandle::createDefaultConfigFile(factoryConfigRecord(KR64), KR64, 0));
    const QByteArray stored = K516ManagerFixture::fileBytes(0);
    QVERIFY(m_fixture.manager->SetMouseColor(false, 0x123456, 1));
    m_fixture.manager->SaveConfigFileByConfigureNumber(0);
    QCOMPARE(K516ManagerFixture::fileBytes(0), stored);
}

void TestUsbDriverManger516::comparisonWithTheSelectedConfiguration()
{
    // The mouse holds its factory settings, the selected configuration
    // another light: a difference, the configuration number stays.
    QVERIFY(m_fixture.setUp(KR64));
    // Selecting configuration 4 succeeds, but its stored light differs from the factory light on
    // the mouse, so the comparison fails and the number stays 4.
    QVERIFY(m_fixture.manager->SetConfigureNumber(4));
    QVERIFY(!m_fixture.manager->CompareFileAndMouse());
    QCOMPARE(m_fixture.manager->configureNumber(), 4);
    // Torn down by hand so the second setUp starts with a new mouse and manager.
    m_fixture.tearDown();

    // A mouse that holds the selected configuration.
    MouseCommonStruct selected = factoryConfigRecord(KR64);
    // Factory settings with the fixture's stored light, so the mouse holds what the selected
    // configuration holds.
    selected.logoLight = K516ManagerFixture::storedLogo();
    QVERIFY(m_fixture.setUp(KR64, [&](K516Double &mouse) {
        mouse.setSettingsBlock(K516Test::encodeBlock(selected));
    }));
    QVERIFY(m_fixture.manager->SetConfigureNumber(4));
    // This time the comparison succeeds, and the manager switches its number from 4 to the
    // selected configuration's id.
    QVERIFY(m_fixture.manager->CompareFileAndMouse());
    QCOMPARE(m_fixture.manager->configureNumber(), K516ManagerFixture::kSelected);
}

TESSEL_TEST_MAIN(TestUsbDriverManger516)
#include "tst_usbdrivermanger_516.moc"
