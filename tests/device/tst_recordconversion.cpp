/*
 * Checks convertRecordToMouseType, which rewrites in place a configuration record made for one
 * mouse type so that it fits another. Each test builds a record with sourceRecord, whose fields
 * hold marker values that differ from the factory values, converts it, and compares one area with
 * a table of expected results for each source and target pair. The areas are the buttons the
 * target lacks, the wheel light zone, the screen, the light modes and recoil, the CPI values, and
 * the levels in use. The last test checks what a KR740 to KR610 conversion leaves alone.
 */
#include "testmain.h"

#include "vocabulary/mousetype.h"
#include "vocabulary/enumtexts.h"
#include "device/recordconversion.h"

#include <QSet>

namespace {

using Flags = std::array<quint8, 7>;
using Values = std::array<quint16, 7>;

// A button record unlike any factory function. A button that still holds it after conversion was
// not touched.
const MouseKeyRecord kMarker{KeyKindButton, 0x41, 0x02, 0, 0};
const LightZoneStruct kWheel = makeLightZone(2, 7, 3, 10, 20, 30);

// A record of the source model whose every field shows whether it was
// touched.
MouseConfigRecord sourceRecord(int source)
{
    MouseConfigRecord record;
    record.mouseType = quint8(source);
    for (MouseKeyRecord &key : record.buttons.keys)
        key = kMarker;
    record.wheelLight = kWheel;
    record.logoLight = makeLightZone(1, 5, 2, 1, 2, 3);
    record.oled = OLEDStruct{2, 50, 8};
    record.yaQiang = YaQiangStruct{3, 4};
    record.dpi.gear = 2;
    record.dpi.values = {400, 800, 1200, 1600, 2000, 2400, 3000};
    // A single macro under LeftKey, which recordTypeAndMacrosPassUnchanged compares after
    // conversion.
    record.macroMap.insert(LeftKey, MacroCommonStruct{0, 3, 2, "m", "/x", {}});
    return record;
}

} // namespace

// These declarations let the types serve as QTest data columns and pass through QFETCH.
Q_DECLARE_METATYPE(LightZoneStruct)
Q_DECLARE_METATYPE(OLEDStruct)
Q_DECLARE_METATYPE(Flags)
Q_DECLARE_METATYPE(Values)

class TestRecordConversion : public QObject
{
    Q_OBJECT

private slots:
    void buttonsTheTargetLacksGetItsFactoryFunction_data();
    void buttonsTheTargetLacksGetItsFactoryFunction();
    void wheelZone_data();
    void wheelZone();
    void screen_data();
    void screen();
    void lightModesAndRecoil_data();
    void lightModesAndRecoil();
    void cpiValuesAreRounded_data();
    void cpiValuesAreRounded();
    void levelsInUse_data();
    void levelsInUse();
    void recordTypeAndMacrosPassUnchanged();
};

void TestRecordConversion::buttonsTheTargetLacksGetItsFactoryFunction_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<QList<int>>("factoryButtons");

    // The 1-based buttons listed are expected to become {KeyKindMouse, button number}. Every other
    // button of 1 to 15 must keep kMarker.
    QTest::newRow("KR610 to KR740") << int(KR610) << int(KR740) << QList<int>{6, 7, 12, 13, 14, 15};
    QTest::newRow("KR740 to K516C") << int(KR740) << int(K516C)
                                    << QList<int>{6, 7, 11, 12, 13, 14, 15};
    QTest::newRow("KR420 to KR610") << int(KR420) << int(KR610) << QList<int>{6, 7, 12, 14, 15};
    // The row name notes that button 10 keeps its marker, even though the KR610 to KR740 row
    // already puts buttons 12 to 15 back to factory.
    QTest::newRow("KR610 to KR64, button 10 stays") << int(KR610) << int(KR64)
                                                    << QList<int>{6, 7, 11, 12, 13, 14, 15};
}

void TestRecordConversion::buttonsTheTargetLacksGetItsFactoryFunction()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(QList<int>, factoryButtons);

    MouseConfigRecord record = sourceRecord(source);
    convertRecordToMouseType(record, target);
    // Button n is stored at keys[n - 1], so buttons 1 to 15 cover the whole array.
    for (int button = 1; button <= 15; ++button) {
        const MouseKeyRecord expected = factoryButtons.contains(button)
                                            ? MouseKeyRecord{KeyKindMouse, quint8(button), 0, 0, 0}
                                            : kMarker;
        QVERIFY2(record.buttons.keys[size_t(button - 1)] == expected,
                 qPrintable(QString("button %1").arg(button)));
    }
}

void TestRecordConversion::wheelZone_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<LightZoneStruct>("expected");

    // A K516-line source gives the target's own factory zone. KR830's zone differs from KR610's in
    // its second field. KR610 to KR740 clears the zone to all zeros. The last two rows keep the
    // source zone.
    QTest::newRow("K516 line to KR610: factory zone")
        << int(KR64) << int(KR610) << makeLightZone(4, 9, 5, 0, 0, 255);
    QTest::newRow("K516 line to KR830: its factory zone")
        << int(K420) << int(KR830) << makeLightZone(4, 4, 5, 0, 0, 255);
    QTest::newRow("KR610 to KR740: cleared") << int(KR610) << int(KR740)
                                             << makeLightZone(0, 0, 0, 0, 0, 0);
    QTest::newRow("KR740 to K516C: kept") << int(KR740) << int(K516C) << kWheel;
    QTest::newRow("KR610 to KR830: kept") << int(KR610) << int(KR830) << kWheel;
}

void TestRecordConversion::wheelZone()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(LightZoneStruct, expected);

    MouseConfigRecord record = sourceRecord(source);
    convertRecordToMouseType(record, target);
    QVERIFY(record.wheelLight == expected);
}

void TestRecordConversion::screen_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<OLEDStruct>("expected");

    // The screen is kept between two screen models. A target with a screen that comes from a model
    // without one gets {1, 100, 7}, and every other case gets {2, 100, 7}.
    QTest::newRow("between screen models: kept") << int(KR610) << int(KR740) << OLEDStruct{2, 50, 8};
    QTest::newRow("to a screen model: shows CPI") << int(KR64) << int(KR740Q)
                                                  << OLEDStruct{1, 100, 7};
    QTest::newRow("from a screen model") << int(KR740) << int(K516C) << OLEDStruct{2, 100, 7};
    QTest::newRow("neither has a screen") << int(KR420) << int(KR830) << OLEDStruct{2, 100, 7};
}

void TestRecordConversion::screen()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(OLEDStruct, expected);

    MouseConfigRecord record = sourceRecord(source);
    convertRecordToMouseType(record, target);
    QVERIFY(record.oled == expected);
}

void TestRecordConversion::lightModesAndRecoil_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<int>("expectedMode");
    QTest::addColumn<bool>("recoilCleared");

    // Mode 5 stays on KR830 and K516C and becomes 4 on KR740 and KR610. In these rows recoil is
    // cleared only when the source is KR64.
    QTest::newRow("K516 line to KR830 keeps mode 5") << int(KR64) << int(KR830) << 5 << true;
    QTest::newRow("K516 line to KR740: 5 becomes 4") << int(KR64) << int(KR740) << 4 << true;
    QTest::newRow("KR830 to KR610: 5 becomes 4") << int(KR830) << int(KR610) << 4 << false;
    QTest::newRow("KR610 to K516C keeps mode 5") << int(KR610) << int(K516C) << 5 << false;
}

void TestRecordConversion::lightModesAndRecoil()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(int, expectedMode);
    QFETCH(bool, recoilCleared);

    MouseConfigRecord record = sourceRecord(source);
    // Both zones are set to mode 5 before converting, so any mode change can only come from the
    // conversion.
    record.logoLight.mode = 5;
    record.wheelLight.mode = 5;
    convertRecordToMouseType(record, target);
    QCOMPARE(int(record.logoLight.mode), expectedMode);
    // The wheel zone keeps its mode unless it was replaced or cleared.
    if (record.wheelLight.brightness == kWheel.brightness)
        QCOMPARE(int(record.wheelLight.mode), expectedMode);
    QVERIFY(record.yaQiang == (recoilCleared ? YaQiangStruct{0, 0} : YaQiangStruct{3, 4}));
}

void TestRecordConversion::cpiValuesAreRounded_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<Values>("values");
    QTest::addColumn<Values>("expected");

    // The K516C rounds on its two-step scale (250 below 2000, 1000 from it,
    // 250 to 4000); the others on their one-step scale.
    QTest::newRow("to K516C, two steps")
        << int(KR740) << int(K516C) << Values{1234, 2600, 9000, 100, 1999, 2000, 0xFFFB}
        << Values{1250, 3000, 4000, 250, 2000, 2000, 250};
    // Traced: 1234 → 1250 and 1220 → 1200. 20000 → 16000 at the top. Both 0 and 49 → 50, and
    // 0xFFFB → 50.
    QTest::newRow("to KR740, steps of 50")
        << int(KR610) << int(KR740) << Values{1234, 1220, 20000, 0, 16000, 49, 0xFFFB}
        << Values{1250, 1200, 16000, 50, 16000, 50, 50};
    // Only the first five values are rounded and capped: 1234 → 1200, 7000 → 6200, 150 → 200, 250
    // → 200. Levels 6 and 7 (7777 and 1) come through untouched.
    QTest::newRow("five-level source rounds its five only")
        << int(KR160) << int(KR64) << Values{1234, 7000, 150, 6200, 250, 7777, 1}
        << Values{1200, 6200, 200, 6200, 200, 7777, 1};
}

void TestRecordConversion::cpiValuesAreRounded()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(Values, values);
    QFETCH(Values, expected);

    MouseConfigRecord record = sourceRecord(source);
    record.dpi.values = values;
    convertRecordToMouseType(record, target);
    QCOMPARE(record.dpi.values, expected);
}

void TestRecordConversion::levelsInUse_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<Flags>("enabled");
    QTest::addColumn<Flags>("expectedEnabled");
    QTest::addColumn<int>("expectedNumber");

    // On KR740 the number is the count of enabled flags. The K516 line uses all 7 levels and KR420
    // all 5, whatever the flags say. In every row the flags are checked separately from the
    // number.
    QTest::newRow("KR610 to KR740 counts the flags")
        << int(KR610) << int(KR740) << Flags{1, 0, 1, 0, 0, 0, 0} << Flags{1, 0, 1, 0, 0, 0, 0} << 2;
    QTest::newRow("to the K516 line: all its levels")
        << int(KR740) << int(K516C) << Flags{1, 0, 1, 0, 0, 0, 0} << Flags{1, 0, 1, 0, 0, 0, 0} << 7;
    QTest::newRow("to the KR610 line: all its levels")
        << int(KR740) << int(KR420) << Flags{1, 1, 0, 0, 0, 0, 0} << Flags{1, 1, 0, 0, 0, 0, 0} << 5;
    // On KR160, when only levels 6 and 7 are in use they move to levels 4 and 5, and the count of
    // 2 is taken after the move. With level 5 also in use, nothing moves and the expected number
    // is 1.
    QTest::newRow("last two move down, counted after the move")
        << int(KR740) << int(KR160) << Flags{0, 0, 0, 0, 0, 1, 1} << Flags{0, 0, 0, 1, 1, 0, 0} << 2;
    QTest::newRow("last two of more do not move")
        << int(KR740) << int(KR160) << Flags{0, 0, 0, 0, 1, 1, 1} << Flags{0, 0, 0, 0, 1, 1, 1} << 1;
    // When nothing is left in use after the conversion, level 1 is turned on. This holds beside a
    // lone level 7 and on an empty seven-level target, and the number is 1 in both.
    QTest::newRow("only level 7: level 1 stays in use")
        << int(KR740) << int(KR160) << Flags{0, 0, 0, 0, 0, 0, 1} << Flags{1, 0, 0, 0, 0, 0, 1} << 1;
    QTest::newRow("nothing in use on a seven-level target")
        << int(KR160) << int(KR740) << Flags{0, 0, 0, 0, 0, 0, 0} << Flags{1, 0, 0, 0, 0, 0, 0} << 1;
}

void TestRecordConversion::levelsInUse()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(Flags, enabled);
    QFETCH(Flags, expectedEnabled);
    QFETCH(int, expectedNumber);

    MouseConfigRecord record = sourceRecord(source);
    record.dpi.enabled = enabled;
    // The number is set to 99 so that the expected result cannot come from the input count.
    record.dpi.number = 99;
    convertRecordToMouseType(record, target);
    QCOMPARE(record.dpi.enabled, expectedEnabled);
    QCOMPARE(int(record.dpi.number), expectedNumber);
    // A move shows as level 4 in use after the conversion but not before. sourceRecord set levels
    // 6 and 7 to 2400 and 3000.
    if (expectedEnabled[3] && !enabled[3]) {
        // The moved levels carry the former values of levels 6 and 7.
        QCOMPARE(int(record.dpi.values[3]), 2400);
        QCOMPARE(int(record.dpi.values[4]), 3000);
    }
}

void TestRecordConversion::recordTypeAndMacrosPassUnchanged()
{
    MouseConfigRecord record = sourceRecord(KR740);
    const MouseConfigRecord before = record;
    convertRecordToMouseType(record, KR610);
    // The record's own type field stays KR740 after converting to KR610, so the conversion does
    // not restamp it.
    QCOMPARE(int(record.mouseType), int(KR740));
    QVERIFY(record.macroMap == before.macroMap);
    QVERIFY(record.logoLight == before.logoLight);
    QCOMPARE(record.dpi.gear, before.dpi.gear);
    QCOMPARE(int(record.reportRate), int(before.reportRate));
}

TESSEL_TEST_MAIN(TestRecordConversion)
#include "tst_recordconversion.moc"
