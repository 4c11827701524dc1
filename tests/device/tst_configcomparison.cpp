/*
 * Tests how the comparer from createCompareFileAndMouseData judges a record read from the mouse
 * against a model's stored configuration file, and what it changes in that record. Each row writes
 * a known stored record, loads it back as the mouse side through arrange, edits one or both sides,
 * then checks the verdict of compare or compareWithConfiguration. compare goes through the
 * MouseConfigControl singleton's selected configuration, so rows that use it set the mouse type
 * and select a configuration first. cleanup resets the singleton and deletes the configuration
 * folder after each row, so no selection or file carries over.
 */
#include "testmain.h"

#include "../config/recordtext.h"
#include "config/factorydefaults.h"
#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/paths.h"
#include "vocabulary/mousetype.h"
#include "device/configcomparison.h"
#include "device/configloader.h"
#include "vocabulary/enumtexts.h"

#include <functional>

namespace {

// The configuration number every row writes and compares against; comparesTheSelectedConfiguration
// selects it through the control.
constexpr int kConfig = 1;

using Edit = std::function<void(MouseCommonStruct &)>;

// Leaves the record untouched, for rows that edit only one side or neither.
const Edit kNone = [](MouseCommonStruct &) {};

// The stored configuration of a model: its factory record with a few values
// of its own.
MouseCommonStruct storedRecord(int type)
{
    MouseCommonStruct record = factoryConfigRecord(type);
    // Fixed values give rows known bytes to edit: the logo zone is mode 1, brightness 6, speed 2,
    // colour 10, 20, 30 (the argument order wheelText prints), so zeroing blue in the KR64 row
    // changes 30 to 0.
    record.dpi.gear = 1;
    record.logoLight = makeLightZone(1, 6, 2, 10, 20, 30);
    record.yaQiang = YaQiangStruct{2, 3};
    return record;
}

} // namespace

// Lets the QTest columns hold std::function edits.
Q_DECLARE_METATYPE(Edit)

class TestConfigComparison : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void comparesTheSelectedConfiguration_data();
    void comparesTheSelectedConfiguration();
    void plainComparerLightRuleByType_data();
    void plainComparerLightRuleByType();
    void differenceLimitsTheCurrentLevel_data();
    void differenceLimitsTheCurrentLevel();
    void eachDifferingByteIsLogged();
    void buttonsCompareAsTheMouseKeepsThem_data();
    void buttonsCompareAsTheMouseKeepsThem();
    void noSelectedConfigurationIsADifferenceThatChangesNothing_data();
    void noSelectedConfigurationIsADifferenceThatChangesNothing();

private:
    // Stores the configuration, reads it back as the mouse record and edits
    // both as the row says.
    MouseCommonStruct arrange(int type, const Edit &fileEdit, const Edit &mouseEdit);
};

// Without the reset, the selected configuration and mouse type of one row would decide the next
// row's compare.
void TestConfigComparison::cleanup()
{
    MouseConfigControl::resetInstance();
    QDir(getConfigFilesPath()).removeRecursively();
}

// Order matters: the file edit goes in before writing, and the mouse side is read from that file,
// so both sides differ only by mouseEdit; a row cannot run without the file, hence qFatal.
MouseCommonStruct TestConfigComparison::arrange(int type, const Edit &fileEdit,
                                                const Edit &mouseEdit)
{
    MouseCommonStruct stored = storedRecord(type);
    fileEdit(stored);
    if (!JsonHandle::createDefaultConfigFile(stored, type, kConfig))
        qFatal("cannot write the configuration");
    MouseCommonStruct mouse = loadMouseCommonStructByNumber(type, kConfig);
    mouseEdit(mouse);
    return mouse;
}

void TestConfigComparison::comparesTheSelectedConfiguration_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Edit>("fileEdit");
    QTest::addColumn<Edit>("mouseEdit");
    QTest::addColumn<bool>("equal");

    // Identity helper: converting each lambda to Edit gives the QTest stream the exact column
    // type.
    const auto mouse = [](Edit e) { return e; };
    QTest::newRow("same settings") << int(KR64) << kNone << kNone << true;
    QTest::newRow("report rate") << int(KR64) << kNone
                                 << mouse([](MouseCommonStruct &r) { r.reportRate ^= 1; }) << false;
    QTest::newRow("number of levels") << int(KR740) << kNone
                                      << mouse([](MouseCommonStruct &r) { --r.dpi.number; }) << false;
    QTest::newRow("a CPI value") << int(KR740) << kNone
                                 << mouse([](MouseCommonStruct &r) { r.dpi.values[1] += 100; })
                                 << false;
    // The file keeps seven values with two enabled; the mouse reports zeros past its two levels.
    // This still counts as equal, and the test then expects the mouse record to take the file's
    // seven values.
    QTest::newRow("mouse packs its levels first")
        << int(KR64)
        << Edit([](MouseCommonStruct &r) {
               r.dpi.values = {400, 800, 1200, 1600, 2000, 2400, 3000};
               r.dpi.enabled = {1, 1, 0, 0, 0, 0, 0};
               r.dpi.number = 2;
           })
        << mouse([](MouseCommonStruct &r) {
               r.dpi.values = {400, 800, 0, 0, 0, 0, 0};
               r.dpi.enabled = {1, 1, 0, 0, 0, 0, 0};
           })
        << true;
    // With logo mode 2 the K516C ignores brightness but counts speed; the K81S in its stored mode
    // does the reverse.
    QTest::newRow("K516C breathing: brightness ignored")
        << int(K516C) << Edit([](MouseCommonStruct &r) { r.logoLight.mode = 2; })
        << mouse([](MouseCommonStruct &r) { r.logoLight.brightness = 9; }) << true;
    QTest::newRow("K516C breathing: speed counts")
        << int(K516C) << Edit([](MouseCommonStruct &r) { r.logoLight.mode = 2; })
        << mouse([](MouseCommonStruct &r) { r.logoLight.speed = 0; }) << false;
    QTest::newRow("K81S steady: brightness counts")
        << int(K81S) << kNone << mouse([](MouseCommonStruct &r) { r.logoLight.brightness = 9; })
        << false;
    QTest::newRow("K81S steady: speed ignored")
        << int(K81S) << kNone << mouse([](MouseCommonStruct &r) { r.logoLight.speed = 0; }) << true;
    QTest::newRow("KR64: brightness ignored")
        << int(KR64) << kNone << mouse([](MouseCommonStruct &r) { r.logoLight.brightness = 9; })
        << true;
    QTest::newRow("KR64: colour counts")
        << int(KR64) << kNone << mouse([](MouseCommonStruct &r) { r.logoLight.blue = 0; }) << false;
    QTest::newRow("K420: wheel zone ignored")
        << int(K420) << kNone << mouse([](MouseCommonStruct &r) { r.wheelLight.mode = 0; }) << true;
    // Recoil bytes are ignored for this model but counted for the KR610 below.
    QTest::newRow("K516 line: recoil ignored")
        << int(K420) << kNone << mouse([](MouseCommonStruct &r) { r.yaQiang.point = 9; }) << true;
    QTest::newRow("KR610: wheel zone counts")
        << int(KR610) << kNone << mouse([](MouseCommonStruct &r) { r.wheelLight.speed = 1; })
        << false;
    QTest::newRow("KR610: recoil counts")
        << int(KR610) << kNone << mouse([](MouseCommonStruct &r) { r.yaQiang.number = 0; }) << false;
    // The screen number is compared on the KR740 but not on the KR160.
    QTest::newRow("KR740: screen number counts")
        << int(KR740) << kNone << mouse([](MouseCommonStruct &r) { r.oled.number = 8; }) << false;
    QTest::newRow("KR160: screen number ignored")
        << int(KR160) << kNone << mouse([](MouseCommonStruct &r) { r.oled.number = 8; }) << true;
    QTest::newRow("screen brightness")
        << int(KR160) << kNone << mouse([](MouseCommonStruct &r) { r.oled.brightness = 50; })
        << false;
    // keys[14] is button 15; disabling it makes the button blocks differ.
    QTest::newRow("a button")
        << int(KR64) << kNone
        << mouse([](MouseCommonStruct &r) { r.buttons.keys[14] = makeDisabledKeyRecord(); })
        << false;
}

void TestConfigComparison::comparesTheSelectedConfiguration()
{
    QFETCH(int, type);
    QFETCH(Edit, fileEdit);
    QFETCH(Edit, mouseEdit);
    QFETCH(bool, equal);

    MouseCommonStruct mouse = arrange(type, fileEdit, mouseEdit);
    MouseConfigControl *control = MouseConfigControl::instance();
    control->setMouseType(type);
    // compare reads the selected configuration, so selecting it must succeed for the verdict to
    // mean anything.
    QVERIFY(control->setSelectConfigId(kConfig));

    // Loaded again to get the stored CPI levels the mouse record should take over.
    const MouseCommonStruct file = loadMouseCommonStructByNumber(type, kConfig);
    // compare takes the mouse record by reference and may rewrite it, so a copy is kept for the
    // expectation.
    const MouseCommonStruct before = mouse;
    QCOMPARE(createCompareFileAndMouseData(type)->compare(mouse, type), equal);
    if (equal) {
        // The mouse record takes the stored CPI levels and nothing else.
        MouseCommonStruct expected = before;
        expected.dpi.values = file.dpi.values;
        expected.dpi.enabled = file.dpi.enabled;
        // Comparing the text forms makes a failure show which field moved.
        QCOMPARE(recordText(mouse), recordText(expected));
    }
}

// The plain comparer's light rule: on the KR64 and the K420 only the logo
// mode counts, on other models every byte of both zones.
void TestConfigComparison::plainComparerLightRuleByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Edit>("mouseEdit");
    QTest::addColumn<bool>("equal");

    // XOR with 1 changes exactly one byte of the zone.
    const Edit colour = [](MouseCommonStruct &r) { r.logoLight.red ^= 1; };
    const Edit wheel = [](MouseCommonStruct &r) { r.wheelLight.speed ^= 1; };
    const Edit mode = [](MouseCommonStruct &r) { r.logoLight.mode ^= 1; };
    QTest::newRow("KR64: colour ignored") << int(KR64) << colour << true;
    QTest::newRow("K420: wheel zone ignored") << int(K420) << wheel << true;
    QTest::newRow("KR64: mode counts") << int(KR64) << mode << false;
    QTest::newRow("KR160: colour counts") << int(KR160) << colour << false;
    // A model without a wheel zone reads none back.
    QTest::newRow("KR160: wheel zone ignored") << int(KR160) << wheel << true;
}

void TestConfigComparison::plainComparerLightRuleByType()
{
    QFETCH(int, type);
    QFETCH(Edit, mouseEdit);
    QFETCH(bool, equal);

    // The plain comparer is fed both records directly; no file or selection is involved.
    const MouseCommonStruct file = storedRecord(type);
    MouseCommonStruct mouse = file;
    mouseEdit(mouse);
    QCOMPARE(CompareFileAndMouseData().isLogoLightEquals(mouse, file, type), equal);
}

void TestConfigComparison::differenceLimitsTheCurrentLevel_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("levelsInUse");
    QTest::addColumn<int>("gear");

    // gear is what the comparer leaves in the mouse record after finding a difference; with gear 1
    // on both sides the result depends on the model and the number of levels in use, e.g. 4 for
    // the KR740 with five and 2 with two.
    QTest::newRow("KR160, 5 in use") << int(KR160) << 5 << 3;
    QTest::newRow("KR740, 5 in use") << int(KR740) << 5 << 4;
    QTest::newRow("KR740, 2 in use") << int(KR740) << 2 << 2;
}

void TestConfigComparison::differenceLimitsTheCurrentLevel()
{
    QFETCH(int, type);
    QFETCH(int, levelsInUse);
    QFETCH(int, gear);

    MouseCommonStruct mouse = arrange(type, kNone, [&](MouseCommonStruct &r) {
        // The flipped report rate makes the records differ, so the comparison returns false and
        // the level is limited.
        r.reportRate ^= 1;
        r.dpi.number = quint8(levelsInUse);
        r.dpi.gear = 1;
    });
    const MouseCommonStruct before = mouse;
    QVERIFY(!createCompareFileAndMouseData(type)->compareWithConfiguration(mouse, type, kConfig));
    QCOMPARE(int(mouse.dpi.gear), gear);
    // Only the current level may change; the CPI values stay as the mouse sent them.
    QCOMPARE(mouse.dpi.values, before.dpi.values);
}

void TestConfigComparison::eachDifferingByteIsLogged()
{
    MouseCommonStruct mouse = arrange(KR610, kNone, [](MouseCommonStruct &r) {
        r.oled.brightness = 50;
        r.buttons.keys[0].p3 = 7; // block byte 7: after the three screen bytes
    });
    // Each line gives the mouse value, the stored value and the byte's position, e.g. screen
    // brightness 50 against the stored 100 at position 1. The test fails if an expected message is
    // not logged.
    QTest::ignoreMessage(QtDebugMsg, "difference 50 100 1");
    QTest::ignoreMessage(QtDebugMsg, "difference 7 0 7");
    QVERIFY(!createCompareFileAndMouseData(KR610)->compareWithConfiguration(mouse, KR610, kConfig));
}

// On the receiver-and-cable line buttons compare as the mouse keeps them:
// forward on button 6 is that button's own record, a byte the key record
// has no room for is no difference.
void TestConfigComparison::buttonsCompareAsTheMouseKeepsThem_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<Edit>("fileEdit");
    QTest::addColumn<bool>("equal");
    // Forward on button 6 matches what the KR740 reads back for that button, so the file edit
    // makes no difference; on the KR160 it does.
    QTest::newRow("KR740: forward on button 6")
        << int(KR740) << Edit([](MouseCommonStruct &r) { r.buttons.keys[5] = makeMouseFunctionRecord(ForwardKeyL); })
        << true;
    QTest::newRow("KR740: back on button 7")
        << int(KR740) << Edit([](MouseCommonStruct &r) { r.buttons.keys[6] = makeMouseFunctionRecord(BackKeyL); })
        << true;
    QTest::newRow("KR160: forward on button 6 is another record")
        << int(KR160) << Edit([](MouseCommonStruct &r) { r.buttons.keys[5] = makeMouseFunctionRecord(ForwardKeyL); })
        << false;
    QTest::newRow("KR740: middle on button 6")
        << int(KR740) << Edit([](MouseCommonStruct &r) { r.buttons.keys[5] = makeMouseFunctionRecord(MidKey); })
        << false;
}

void TestConfigComparison::buttonsCompareAsTheMouseKeepsThem()
{
    QFETCH(int, type);
    QFETCH(Edit, fileEdit);
    QFETCH(bool, equal);
    // The mouse side is read before the file is rewritten, so it keeps the unedited buttons while
    // only the file gets fileEdit.
    MouseCommonStruct mouse = arrange(type, kNone, kNone);
    MouseCommonStruct stored = storedRecord(type);
    fileEdit(stored);
    QVERIFY(JsonHandle::createDefaultConfigFile(stored, type, kConfig));
    QCOMPARE(createCompareFileAndMouseData(type)->compareWithConfiguration(mouse, type, kConfig),
             equal);
}

void TestConfigComparison::noSelectedConfigurationIsADifferenceThatChangesNothing_data()
{
    QTest::addColumn<int>("selected");
    // -2 is never selected, so the reset control has no selection; 7 is selected but no file was
    // written for it.
    QTest::newRow("none selected") << -2;
    QTest::newRow("selected file missing") << 7;
}

void TestConfigComparison::noSelectedConfigurationIsADifferenceThatChangesNothing()
{
    QFETCH(int, selected);
    // Gear 6 against the stored gear 1 would give the comparer something to change.
    MouseCommonStruct mouse = arrange(KR740, kNone, [](MouseCommonStruct &r) { r.dpi.gear = 6; });
    MouseConfigControl *control = MouseConfigControl::instance();
    control->setMouseType(KR740);
    if (selected >= 0)
        QVERIFY(control->setSelectConfigId(selected));
    const MouseCommonStruct before = mouse;
    QVERIFY(!createCompareFileAndMouseData(KR740)->compare(mouse, KR740));
    // A missing configuration counts as a difference yet leaves every field of the mouse record as
    // it was.
    QCOMPARE(recordText(mouse), recordText(before));
}

TESSEL_TEST_MAIN(TestConfigComparison)
#include "tst_configcomparison.moc"
