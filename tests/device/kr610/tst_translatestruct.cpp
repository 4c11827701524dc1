/*
 * Checks TranslateStruct, which converts between the app's records (MouseCommonStruct,
 * MouseKeyRecord, MacroCommonStruct) and the mouse's GunShootStruct bytes and macro items. Most
 * checks decode the written bytes with the Kr610Test codec, so the product code and the test-side
 * reading must agree. Writes start from patternStruct, so a byte changed by mistake shows. The
 * sections cover CPI codes per model, button key records, the button and macro-index table, light
 * and screen modes, a whole-record round trip, and the macro codec. A single TranslateStruct
 * member serves every test, with inputs and outputs passed in for each call.
 */
#include "testmain.h"

#include "config/factorydefaults.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/enumtexts.h"
#include "device/kr610/kr610buttons.h"
#include "device/kr610/translatestruct.h"
#include "kr610testcodec.h"
#include "macroevents.h"

using Kr610::GunShootStruct;
using Kr610::KeyRecord;
using MacroEvents::keyEvent;
using MacroEvents::moveEvent;
namespace Region = Kr610Test::Region;

namespace {

QByteArray hexOf(const KeyRecord &record)
{
    // The four bytes of a key record as hex, matching the rows' record strings.
    return QByteArray(reinterpret_cast<const char *>(record.data()), 4).toHex();
}

// Builds a key record from four hex bytes; callers pass exactly eight hex digits.
KeyRecord recordOf(const char *hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    return {quint8(bytes[0]), quint8(bytes[1]), quint8(bytes[2]), quint8(bytes[3])};
}

QByteArray bytesOf(const GunShootStruct &gunShoot)
{
    return QByteArray(reinterpret_cast<const char *>(gunShoot.data()), int(gunShoot.size()));
}

// A structure whose every byte is non-zero and differs from its neighbours,
// so that a byte written by mistake shows.
GunShootStruct patternStruct()
{
    GunShootStruct gunShoot;
    for (size_t g = 0; g < gunShoot.size(); ++g)
        gunShoot[g] = quint8(0x31 + 7 * g) ? quint8(0x31 + 7 * g) : 0x5A;
    return gunShoot;
}

// Defaults are ignoreDelays 0 and repeat 1. macroCodec turns a repeat of 1 into 0x0102 before
// encoding.
MacroCommonStruct macroOf(const QList<MacroItem> &events, int ignoreDelays = 0, int repeat = 1)
{
    MacroCommonStruct macro;
    macro.events = events;
    macro.ignoreDelayTime = ignoreDelays;
    macro.repeatTimes = repeat;
    return macro;
}

// Writes each item as four hex digits, first byte then second, joined by spaces, in the form of
// macroCodec's items column.
QString itemsText(const QList<GunShootMacroItem> &items)
{
    QStringList words;
    for (const GunShootMacroItem &item : items)
        words << QString::asprintf("%02x%02x", item.first, item.second);
    return words.join(' ');
}

// The inverse of itemsText; each word must hold two bytes.
QList<GunShootMacroItem> itemsOf(const QString &text)
{
    QList<GunShootMacroItem> items;
    for (const QString &word : text.split(' ', Qt::SkipEmptyParts)) {
        const QByteArray pair = QByteArray::fromHex(word.toLatin1());
        items.append({quint8(pair[0]), quint8(pair[1])});
    }
    return items;
}

// "key 41 down 20", "key 41 up 5", "move -5,5 300", "stray 1".
QString eventsText(const QList<MacroItem> &events)
{
    QStringList words;
    for (const MacroItem &e : events) {
        // valueType 3 is a key event and 6 a move, as keyEvent and moveEvent build them in the
        // rows. Anything else prints as stray with its delay.
        if (e.valueType == 3)
            words << QStringLiteral("key %1 %2 %3 %4")
                         .arg(e.keyValue, 0, 16)
                         .arg(e.state == 1 ? "down" : "up")
                         .arg(e.timeLapse)
                         .arg(e.text);
        else if (e.valueType == 6)
            words << QStringLiteral("move %1,%2 %3").arg(e.x).arg(e.y).arg(e.timeLapse);
        else
            words << QStringLiteral("stray %1").arg(e.timeLapse);
    }
    return words.join(QStringLiteral("; "));
}

} // namespace

Q_DECLARE_METATYPE(MacroCommonStruct)

class TestTranslateStruct : public QObject
{
    Q_OBJECT

private:
    // The single translator used by every test.
    TranslateStruct m_translator;

private slots:
    // --- CPI ------------------------------------------------------------------

    void cpiWritten_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("cpi");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("readBack");
        // For KR610, KR420S and KR830S the code is CPI / 50 in 16 bits. So 1600 gives 32, 16000
        // gives 320 (low 0x40, high 1), and 12800 gives 256. KR830 and KR420 take their codes from
        // tables instead. A KR420 4200 falls to the next lower level, 4100, code 92. A KR830 100
        // has nothing lower, so it gets code 0 and CPI 0.
        QTest::newRow("KR610 1600") << int(KR610) << 1600 << true << 0x20 << 0 << 1600;
        QTest::newRow("KR610 16000 needs the high byte") << int(KR610) << 16000 << true << 0x40 << 1
                                                        << 16000;
        QTest::newRow("KR610 50") << int(KR610) << 50 << true << 1 << 0 << 50;
        QTest::newRow("KR420S on the 50 scale") << int(KR420S) << 1600 << true << 32 << 0 << 1600;
        QTest::newRow("KR830S 12800") << int(KR830S) << 12800 << true << 0 << 1 << 12800;
        QTest::newRow("KR830 1600 from its table") << int(KR830) << 1600 << true << 36 << 0 << 1600;
        QTest::newRow("KR830 4200") << int(KR830) << 4200 << true << 98 << 0 << 4200;
        QTest::newRow("KR830 6200") << int(KR830) << 6200 << true << 145 << 0 << 6200;
        QTest::newRow("KR420 200") << int(KR420) << 200 << true << 4 << 0 << 200;
        QTest::newRow("KR420 1600") << int(KR420) << 1600 << true << 36 << 0 << 1600;
        QTest::newRow("KR420 4200: the next lower level, 4100") << int(KR420) << 4200 << true << 92
                                                                << 0 << 4100;
        QTest::newRow("KR420 4300") << int(KR420) << 4300 << true << 97 << 0 << 4300;
        QTest::newRow("KR420 6200") << int(KR420) << 6200 << true << 140 << 0 << 6200;
        QTest::newRow("disabled level: code 0") << int(KR610) << 3000 << false << 0 << 0 << 0;
        QTest::newRow("disabled on a table model") << int(KR830) << 3000 << false << 0 << 0 << 0;
        QTest::newRow("nothing lower on the table") << int(KR830) << 100 << true << 0 << 0 << 0;
    }
    void cpiWritten()
    {
        QFETCH(int, mouseType);
        QFETCH(int, cpi);
        QFETCH(bool, enabled);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, readBack);
        constexpr int level = 2; // level 3
        // Index 2 starts at 0, so the written code there comes only from the row.
        TranslateStruct::CpiValues values{800, 1000, 0, 2000, 3000, 4000, 5000};
        TranslateStruct::CpiFlags flags{1, 1, 1, 1, 1, 1, 1};
        values[level] = quint16(cpi);
        flags[level] = enabled ? 1 : 0;
        // Written over patternStruct, so the code must replace whatever the mouse had in those
        // bytes.
        GunShootStruct gunShoot = patternStruct();
        m_translator.setDPIValueListInGunshootStruct(values, flags, gunShoot, mouseType);

        const Kr610Test::Settings written = Kr610Test::decodeRegion(bytesOf(gunShoot));
        // The same code goes to both the X and Y entries of the level.
        QCOMPARE(written.xCodes[level], low + 256 * high);
        QCOMPARE(written.yCodes[level], low + 256 * high);
        QCOMPARE(written.cpi(mouseType).at(level), readBack);
        // Level 0 still reads 800, and below level 3 still reads 2000, so only the row's level
        // changed.
        QCOMPARE(written.cpi(mouseType).at(0), 800);

        TranslateStruct::CpiValues read{};
        m_translator.setGunShootStructDPIValueListInMouseCommonStruct(gunShoot, read, mouseType);
        QCOMPARE(int(read[level]), readBack);
        QCOMPARE(int(read[3]), 2000);
        // For enabled rows, deviceCpiValue must give the CPI the level reads back as, including
        // the table's rounding down, for example 4200 to 4100 on KR420.
        if (enabled)
            QCOMPARE(m_translator.deviceCpiValue(cpi, mouseType), readBack);
    }

    void cpiRead_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::addColumn<int>("cpi");
        // KR830 has no level for code 1. KR420 reads only the low byte, so low 4 with high 7 still
        // reads 200, and 0xFF is no level. KR610 multiplies the 16-bit code by 50 and keeps 16
        // bits: 0xFFFF × 50 = 3276750, less 49 × 65536, gives 65486.
        QTest::newRow("KR610 0x20") << int(KR610) << 0x20 << 0 << 1600;
        QTest::newRow("KR830 code 1 is no level") << int(KR830) << 1 << 0 << 0;
        QTest::newRow("KR420 92") << int(KR420) << 92 << 0 << 4100;
        QTest::newRow("KR420 reads the low byte only") << int(KR420) << 4 << 7 << 200;
        QTest::newRow("KR420 code 0xFF") << int(KR420) << 0xFF << 0 << 0;
        QTest::newRow("KR610 taken as 16 bits") << int(KR610) << 0xFF << 0xFF << 65486;
    }
    void cpiRead()
    {
        QFETCH(int, mouseType);
        QFETCH(int, low);
        QFETCH(int, high);
        QFETCH(int, cpi);
        // Only level 0's X bytes are set; zero initialisation leaves everything else 0.
        GunShootStruct gunShoot{};
        gunShoot[size_t(Region::XLow)] = quint8(low);
        gunShoot[size_t(Region::XHigh)] = quint8(high);
        TranslateStruct::CpiValues values{};
        m_translator.setGunShootStructDPIValueListInMouseCommonStruct(gunShoot, values, mouseType);
        QCOMPARE(int(values[0]), cpi);
    }

    // --- key records --------------------------------------------------------------

    void keyRecords_data()
    {
        // Each row writes an entry for one button and reads the record back on the same button.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("p1");
        QTest::addColumn<int>("button");
        QTest::addColumn<QByteArray>("record");   // empty: the slot keeps its record
        QTest::addColumn<QByteArray>("readBack"); // kind, code, p1 as hex; empty: as written

        const struct
        {
            const char *name;
            int function;
            const char *record;
        } functions[] = {
            {"left", LeftKey, "0100f000"},       {"middle", MidKey, "0100f200"},
            {"right", RightKey, "0100f100"},     {"forward", ForwardKeyL, "0100f400"},
            {"back", BackKeyL, "0100f300"},      {"wheel forward", WheelForward, "04000100"},
            {"wheel back", WheelBack, "04000200"}, {"CPI up", DPIAdd, "07000100"},
            {"CPI down", DPIReduce, "07000200"}, {"CPI instant", DpiInstant, "0700040a"},
            {"custom 2", Custom2, "11000000"},   {"custom 1", Custom1, "00002100"},
            {"custom 3", Custom3, "08000300"},   {"CPI loop", DPILoop, "07000300"},
            {"fire key", FireKey, "0af01002"},   {"macro switch", SwitchMacroKey, "10000300"},
        };
        // Every mouse function is written as kind 1 on button 1 and reads back unchanged.
        for (const auto &f : functions)
            QTest::newRow(f.name) << 1 << f.function << 0 << 1 << QByteArray(f.record) << QByteArray();
        // ForwardKeyR has no record of its own, so it is written as the left button's record and
        // reads back as function code 1.
        QTest::newRow("function without a record: left button")
            << 1 << int(ForwardKeyR) << 0 << 2 << QByteArray("0100f000") << QByteArray("010100");
        QTest::newRow("key A with Ctrl") << 2 << 0x41 << 1 << 3 << QByteArray("00010400")
                                         << QByteArray();
        QTest::newRow("key F1") << 2 << 0x70 << 0 << 3 << QByteArray("00003a00") << QByteArray();
        QTest::newRow("media player") << 3 << 46 << 0 << 1 << QByteArray("03018300") << QByteArray();
        QTest::newRow("play/pause") << 3 << 47 << 0 << 1 << QByteArray("0300cd00") << QByteArray();
        QTest::newRow("stop") << 3 << 48 << 0 << 1 << QByteArray("0300b700") << QByteArray();
        QTest::newRow("previous track") << 3 << 49 << 0 << 1 << QByteArray("0300b600") << QByteArray();
        QTest::newRow("next track") << 3 << 50 << 0 << 1 << QByteArray("0300b500") << QByteArray();
        QTest::newRow("volume down") << 3 << 51 << 0 << 1 << QByteArray("0300ea00") << QByteArray();
        QTest::newRow("volume up") << 3 << 52 << 0 << 1 << QByteArray("0300e900") << QByteArray();
        QTest::newRow("mute") << 3 << 53 << 0 << 1 << QByteArray("0300e200") << QByteArray();
        // An unknown media code is still written as a kind 3 record, but it reads back as media
        // code 51, volume down.
        QTest::newRow("unknown media code") << 3 << 60 << 0 << 1 << QByteArray("033c3c00")
                                            << QByteArray("033300");
        // A macro entry keeps its code and carries its button in p1. Code 2 on button 3 writes 09
        // 02 00 90, whose last byte 0x90 is index 144; custom 2 ends in 0xb0, which is 176.
        QTest::newRow("macro on the right button: index 144") << 4 << 2 << 3 << 3
                                                              << QByteArray("09020090") << QByteArray();
        QTest::newRow("macro on custom 2: index 176") << 4 << 0 << 13 << 13 << QByteArray("090000b0")
                                                      << QByteArray();
        QTest::newRow("macro list") << 5 << 0 << 0 << 1 << QByteArray("11010000") << QByteArray();
        QTest::newRow("disabled") << 6 << 0 << 0 << 9 << QByteArray("00000000") << QByteArray();
        // An unknown kind writes nothing and the call returns false.
        QTest::newRow("unknown kind") << 7 << 1 << 0 << 1 << QByteArray() << QByteArray();
    }
    void keyRecords()
    {
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(int, p1);
        QFETCH(int, button);
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, readBack);
        const MouseKeyRecord entry{quint8(kind), quint8(code), quint8(p1), 0, 0};
        // Starts from a1a2a3a4, so a call that writes nothing leaves that pattern visible.
        KeyRecord written = recordOf("a1a2a3a4");
        QCOMPARE(m_translator.buttonToKeyRecord(entry, written, button), !record.isEmpty());
        if (record.isEmpty()) {
            QCOMPARE(hexOf(written), QByteArray("a1a2a3a4"));
            return;
        }
        QCOMPARE(hexOf(written), record);
        // The double's own reading agrees.
        const auto testSide = Kr610Test::recordOfEntry(entry, button);
        QVERIFY(testSide);
        QCOMPARE(hexOf(*testSide), record);

        // Starts every field at 9, so each field must be set by the reader, including the last
        // two, which must come back 0.
        MouseKeyRecord read{9, 9, 9, 9, 9};
        QVERIFY(m_translator.keyRecordToButton(read, written, button));
        const QByteArray other = QByteArray::fromHex(readBack);
        const MouseKeyRecord expected =
            readBack.isEmpty() ? entry
                               : MouseKeyRecord{quint8(other[0]), quint8(other[1]), quint8(other[2]), 0, 0};
        QCOMPARE(read, expected);
    }

    void keyRecordsRead_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("kind"); // 0: the entry stays as it was
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("p1");
        // Reading a macro record takes the second byte as code and the button as p1: 090500a0 on
        // button 1 gives kind 4, code 5, p1 1.
        QTest::newRow("macro 5 in the left button's slot") << QByteArray("090500a0") << 1 << 4 << 5 << 1;
        QTest::newRow("usage 0x21 without modifier is custom 1") << QByteArray("00002100") << 14 << 1
                                                                 << int(Custom1) << 0;
        QTest::newRow("key A") << QByteArray("00000400") << 2 << 2 << 0x41 << 0;
        // A media usage that matches no known code reads as 51, volume down.
        QTest::newRow("an unknown media usage is volume down") << QByteArray("03123400") << 1 << 3
                                                               << 51 << 0;
        // An unknown record returns false and leaves all five fields as they were.
        QTest::newRow("unknown record") << QByteArray("ff000000") << 1 << 0 << 0 << 0;
    }
    void keyRecordsRead()
    {
        QFETCH(QByteArray, record);
        QFETCH(int, button);
        QFETCH(int, kind);
        QFETCH(int, code);
        QFETCH(int, p1);
        const MouseKeyRecord before{9, 8, 7, 6, 5};
        MouseKeyRecord entry = before;
        QCOMPARE(m_translator.keyRecordToButton(entry, recordOf(record.constData()), button), kind != 0);
        const MouseKeyRecord expected =
            kind ? MouseKeyRecord{quint8(kind), quint8(code), quint8(p1), 0, 0} : before;
        QCOMPARE(entry, expected);
    }

    void keyValueRecord()
    {
        QCOMPARE(hexOf(m_translator.puttChangeKeyValueIntoGunShootStruct(0x1B, 0x04)),
                 QByteArray("00042900"));
    }

    // --- the button table ------------------------------------------------------------

    void buttonTable()
    {
        QList<int> withIndex;
        // Checks every button from 0 to SwitchMacroKey against the test-side table, including
        // buttons with no macro index or key slot.
        for (int button = 0; button <= SwitchMacroKey; ++button) {
            QCOMPARE(int(Kr610::macroIndexOfButton(button)), Kr610Test::macroIndex(button));
            QCOMPARE(Kr610::keySlotOfButton(button), Kr610Test::keySlot(button));
            QCOMPARE(Kr610::isKeyTableButton(button), Kr610Test::keySlot(button) >= 0);
            if (Kr610::macroIndexOfButton(button) != 0) {
                withIndex << button;
                // Mapping an index back to a button inverts the button-to-index mapping for every
                // button that has an index.
                QCOMPARE(Kr610::buttonOfMacroIndex(Kr610::macroIndexOfButton(button)), button);
            }
        }
        // Walks go in ascending button number; buttons without an entry of
        // their own (6, 7, 12, 16, 17) have no index.
        QList<int> walked;
        for (const Kr610::ButtonSlot &slot : Kr610::buttonSlots())
            walked << slot.button;
        QCOMPARE(walked, withIndex);
        QCOMPARE(withIndex, (QList<int>{1, 2, 3, 4, 5, 8, 9, 10, 11, 13, 14, 15, 18, 19, 20, 21}));
        QCOMPARE(Kr610::listMacroButtons(), (QList<int>{18, 19, 20, 21}));
        // Index 0, and an index between entries such as 141, map to no button.
        QCOMPARE(Kr610::buttonOfMacroIndex(0), 0);
        QCOMPARE(Kr610::buttonOfMacroIndex(141), 0);
        int slot = 0;
        for (int button : Kr610::keyTableButtonsInSlotOrder()) {
            QCOMPARE(Kr610::keySlotOfButton(button), slot);
            // Key slots run from 0 to 9 and then jump to 14. Slots 10 to 13 are skipped, and
            // recordRoundTrip expects their bytes, 130 to 145, to stay untouched.
            slot = slot == 9 ? 14 : slot + 1;
        }
    }

    // --- light and screen -------------------------------------------------------------

    void lightModeCodes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("readBack");
        // Modes 0 to 5 are written as 0x80 plus the mode, except that 3 and 4 swap to 0x84 and
        // 0x83. Any other mode passes through unchanged and reads back as 0.
        QTest::newRow("0") << 0 << 0x80 << 0;
        QTest::newRow("1") << 1 << 0x81 << 1;
        QTest::newRow("2") << 2 << 0x82 << 2;
        QTest::newRow("3") << 3 << 0x84 << 3;
        QTest::newRow("4") << 4 << 0x83 << 4;
        QTest::newRow("5") << 5 << 0x85 << 5;
        QTest::newRow("other modes pass unchanged, read as 0") << 9 << 9 << 0;
    }
    void lightModeCodes()
    {
        QFETCH(int, mode);
        QFETCH(int, code);
        QFETCH(int, readBack);
        // Both zones get the same inputs; the fixed byte differs, 0x0A for the logo and 0 for the
        // wheel.
        for (bool wheel : {false, true}) {
            const LightZoneStruct zone = makeLightZone(quint8(mode), 7, 3, 10, 20, 30);
            GunShootStruct gunShoot = patternStruct();
            const GunShootStruct before = gunShoot;
            m_translator.setLightModeInGunShootStruct(zone, gunShoot, wheel);
            const Kr610Test::Settings s = Kr610Test::decodeRegion(bytesOf(gunShoot));
            const Kr610Test::Zone &written = wheel ? s.wheel : s.logo;
            QCOMPARE(written.modeCode, code);
            QCOMPARE(written.brightness, 7);
            QCOMPARE(written.speed, 3);
            QCOMPARE(written.fixed, wheel ? 0x00 : 0x0A);
            QCOMPARE((QList<int>{written.red, written.green, written.blue}), (QList<int>{10, 20, 30}));
            QByteArray pattern = wheel ? Kr610Test::wheelPattern() : Kr610Test::logoPattern();
            // Only byte 3 of the test-side pattern is expected to change, to 3.
            pattern[3] = 3;
            QCOMPARE(written.pattern.toHex(), pattern.toHex());
            // The other zone is untouched.
            const Kr610Test::Zone &other = wheel ? s.logo : s.wheel;
            const Kr610Test::Settings old = Kr610Test::decodeRegion(bytesOf(before));
            QCOMPARE(other.pattern, (wheel ? old.logo : old.wheel).pattern);

            MouseCommonStruct record;
            m_translator.gunShootStructToMouseCommonStruct(gunShoot, record, KR610);
            QCOMPARE(int((wheel ? record.wheelLight : record.logoLight).mode), readBack);
        }
    }

    void screenCodes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("readBack");
        // Screen modes 0 to 3 are written as 0, 1, 4 and 7. Any other mode is written as 1, so it
        // reads back as CPI.
        QTest::newRow("off") << 0 << 0 << 0;
        QTest::newRow("CPI") << 1 << 1 << 1;
        QTest::newRow("APM") << 2 << 4 << 2;
        QTest::newRow("picture") << 3 << 7 << 3;
        QTest::newRow("any other mode shows CPI") << 7 << 1 << 1;
    }
    void screenCodes()
    {
        QFETCH(int, mode);
        QFETCH(int, code);
        QFETCH(int, readBack);
        MouseCommonStruct record = factoryConfigRecord(KR610);
        record.oled.mode = quint8(mode);
        record.oled.brightness = 66;
        GunShootStruct gunShoot = patternStruct();
        m_translator.mouseCommonStructToGunShootStruct(gunShoot, record, KR610);
        QCOMPARE(int(gunShoot[size_t(Region::Screen)]), code);
        QCOMPARE(int(gunShoot[size_t(Region::ScreenLight)]), 66);
        MouseCommonStruct read;
        m_translator.gunShootStructToMouseCommonStruct(gunShoot, read, KR610);
        QCOMPARE(int(read.oled.mode), readBack);
        QCOMPARE(int(read.oled.brightness), 66);
    }

    void screenCodesRead()
    {
        // Codes 2, 5 and 0xFF match no screen mode and read as mode 1.
        for (int code : {2, 5, 0xFF}) {
            GunShootStruct gunShoot{};
            gunShoot[size_t(Region::Screen)] = quint8(code);
            MouseCommonStruct read;
            m_translator.gunShootStructToMouseCommonStruct(gunShoot, read, KR610);
            QCOMPARE(int(read.oled.mode), 1);
        }
    }

    // --- the whole record -------------------------------------------------------------

    void recordRoundTrip_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::newRow("KR420") << int(KR420);
        QTest::newRow("KR610") << int(KR610);
        QTest::newRow("KR830") << int(KR830);
        QTest::newRow("KR420S") << int(KR420S);
        QTest::newRow("KR830S") << int(KR830S);
    }
    void recordRoundTrip()
    {
        QFETCH(int, mouseType);
        MouseCommonStruct record = factoryConfigRecord(mouseType);
        // gear 2 is written as level index 1, OLED mode 3 as screen code 7, and logo mode 2 as
        // 0x82, as the checks below expect.
        record.reportRate = 1;
        record.dpi.gear = 2;
        record.logoLight = makeLightZone(2, 5, 4, 1, 2, 3);
        record.oled = OLEDStruct{3, 80, 7};
        record.buttons.keys[LeftKey - 1] = makeKeyboardKeyRecord(0x41, 2);
        record.buttons.keys[RightKey - 1] = MouseKeyRecord{KeyKindNormalMacro, 2, RightKey, 0, 0};
        record.buttons.keys[MidKey - 1] = makeMediaKeyRecord(MediaKeyNext);
        record.buttons.keys[BackKeyL - 1] = makeDisabledKeyRecord();
        record.buttons.keys[WheelBack - 1] = makeMouseFunctionRecord(DPILoop);

        const GunShootStruct before = patternStruct();
        GunShootStruct gunShoot = before;
        m_translator.mouseCommonStructToGunShootStruct(gunShoot, record, mouseType);

        // What the mouse reads: the test-side decoding of the structure.
        const Kr610Test::Settings s = Kr610Test::decodeRegion(bytesOf(gunShoot));
        QCOMPARE(s.rate, 1);
        QCOMPARE(s.levelIndex, 1);
        QCOMPARE(s.levelCount, int(record.dpi.number));
        QCOMPARE(s.screenCode, 7);
        QCOMPARE(s.screenBrightness, 80);
        QCOMPARE(s.logo.modeCode, 0x82);
        for (int level = 0; level < int(record.dpi.number); ++level)
            QCOMPARE(s.cpi(mouseType).at(level), int(record.dpi.values[size_t(level)]));
        // Each key-table button's written entry must equal the test-side reading of the record
        // recordOfEntry gives for that button's entry.
        for (const Kr610::ButtonSlot &slot : Kr610::buttonSlots()) {
            if (slot.keySlot < 0)
                continue;
            QCOMPARE(s.button(slot.button).value(), Kr610Test::entryOfRecord(
                                                        *Kr610Test::recordOfEntry(
                                                            record.buttons.keys[size_t(slot.button - 1)],
                                                            slot.button),
                                                        slot.button)
                                                        .value());
        }
        QCOMPARE(s.button(RightKey)->kind, quint8(KeyKindNormalMacro));
        // Key slot 1 holds the right button's macro record, the same bytes keyRecords expects for
        // it.
        QCOMPARE(hexOf(s.keys[1]), QByteArray("09020090"));

        // Bytes the structure does not name keep what the mouse gave.
        QList<int> kept{1, 2, 3, 4, 7, 8, 9, 10, 13, 65, 73, 81, 89};
        for (int g = 130; g < 146; ++g) // key slots 10 to 13
            kept << g;
        for (int g = 154; g < int(before.size()); ++g)
            kept << g;
        for (int g : kept)
            QVERIFY2(gunShoot[size_t(g)] == before[size_t(g)], qPrintable(QString::number(g)));

        MouseCommonStruct read = factoryConfigRecord(mouseType);
        // The read leaves dpi.enabled as it was, so the flags are set back to the written record's
        // before the final comparison.
        read.dpi.enabled = {1, 0, 1, 0, 1, 0, 1};
        m_translator.gunShootStructToMouseCommonStruct(gunShoot, read, mouseType);
        QCOMPARE(read.dpi.enabled, (std::array<quint8, 7>{1, 0, 1, 0, 1, 0, 1}));
        // Disabled levels travel as code 0 and read back as CPI 0.
        read.dpi.enabled = record.dpi.enabled;
        MouseCommonStruct expected = record;
        for (size_t level = 0; level < expected.dpi.values.size(); ++level) {
            if (!expected.dpi.enabled[level])
                expected.dpi.values[level] = 0;
        }
        QCOMPARE(read, expected);
    }

    // --- macros ------------------------------------------------------------------------

    void macroCodec_data()
    {
        QTest::addColumn<MacroCommonStruct>("macro");
        QTest::addColumn<QString>("items"); // empty: does not fit
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<int>("ignoreDelays");

        // A key item holds 0x80 for a press plus the delay in its low seven bits, then the key's
        // usage. So 94 04 is a press of 0x41 after 20, and 00 00 ends the items.
        QTest::newRow("key press and release")
            << macroOf({keyEvent(0x41, 1, 20), keyEvent(0x41, 0, 5)}) << "9404 0504 0000"
            << "key 41 down 20 A; key 41 up 5 A" << 0;
        QTest::newRow("delay 0 is written as 1")
            << macroOf({keyEvent(0x41, 1, 0), keyEvent(0x42, 0, 3)}) << "8104 0305 0000"
            << "key 41 down 1 A; key 42 up 3 B" << 0;
        // A longer delay splits into a rest below 100, kept on the key item, and a count of
        // hundreds in a following 0001 00nn pair. So 150 gives 32 then 0001 0001. 300 gives a rest
        // of 0, written as 1, then 0001 0003, so it reads back as 301.
        QTest::newRow("delay 300: the rest 0 becomes 1")
            << macroOf({keyEvent(0x41, 1, 300)}) << "8104 0001 0003 0000" << "key 41 down 301 A" << 0;
        QTest::newRow("delay 150 released")
            << macroOf({keyEvent(0x41, 0, 150)}) << "3204 0001 0001 0000" << "key 41 up 150 A" << 0;
        QTest::newRow("mouse button")
            << macroOf({keyEvent(0x01, 1, 10), keyEvent(0x01, 0, 10)}) << "8af0 0af0 0000"
            << "key 1 down 10 Left Button; key 1 up 10 Left Button" << 0;
        // When every delay is 1, the read marks the macro as ignoring delays (2) and sets each
        // delay to 0.
        QTest::newRow("every delay 1 reads back as delays ignored")
            << macroOf({keyEvent(0x41, 1, 1), keyEvent(0x41, 0, 1)}) << "8104 0104 0000"
            << "key 41 down 0 A; key 41 up 0 A" << 2;
        // With delays ignored on write, key items get delay 1 and moves get no delay pair.
        QTest::newRow("ignored delays: keys at 1, moves without delay")
            << macroOf({keyEvent(0x41, 1, 50), moveEvent(3, 4, 30)}, 2) << "8104 0002 03fc 0000"
            << "key 41 down 1 A; move 3,4 0" << 0;
        // A move is 00 02, then X and the negated Y as bytes, then 00 03 and a 16-bit delay: -5, 5
        // gives fb fb, and 300 gives 01 2c. Because Y is negated, Y = -128 does not fit while X =
        // -128 does.
        QTest::newRow("negative moves stay negative")
            << macroOf({moveEvent(-5, 5, 300)}) << "0002 fbfb 0003 012c 0000" << "move -5,5 300" << 0;
        QTest::newRow("moves at the edges of a byte")
            << macroOf({moveEvent(127, -127, 0), moveEvent(-128, 127, 0)}) << "0002 7f7f 0002 8081 0000"
            << "move 127,-127 0; move -128,127 0" << 0;
        // A 0, 0 move and event kinds other than key and move are dropped together with their
        // delays.
        QTest::newRow("a move to 0,0 is left out")
            << macroOf({moveEvent(0, 0, 20), keyEvent(0x41, 1, 2)}) << "8204 0000" << "key 41 down 2 A" << 0;
        QTest::newRow("other event kinds are left out")
            << macroOf({MacroItem(), keyEvent(0x41, 0, 2)}) << "0204 0000" << "key 41 up 2 A" << 0;
        QTest::newRow("X beyond a byte does not fit") << macroOf({moveEvent(128, 0, 0)}) << QString()
                                                      << QString() << 0;
        QTest::newRow("Y beyond a byte does not fit") << macroOf({moveEvent(0, -128, 0)}) << QString()
                                                      << QString() << 0;
        QTest::newRow("a key without a usage does not fit") << macroOf({keyEvent(0x07, 1, 5)})
                                                            << QString() << QString() << 0;
        QTest::newRow("a move delay beyond 16 bits does not fit")
            << macroOf({moveEvent(1, 1, 70000)}) << QString() << QString() << 0;
        QTest::newRow("a repeat count beyond 16 bits does not fit")
            << macroOf({keyEvent(0x41, 1, 5)}, 0, 70000) << QString() << QString() << 0;
    }
    void macroCodec()
    {
        QFETCH(MacroCommonStruct, macro);
        QFETCH(QString, items);
        QFETCH(QString, readBack);
        QFETCH(int, ignoreDelays);
        // A repeat of 1 becomes 0x0102, so both bytes of the repeat count are checked; 70000 stays
        // as it is, to be refused.
        macro.repeatTimes = macro.repeatTimes == 1 ? 0x0102 : macro.repeatTimes;
        // The target starts out holding other data, so a refused macro must leave it exactly as it
        // was.
        GunShootMacro device{7, {{0x11, 0x22}}};
        const GunShootMacro before = device;
        QCOMPARE(m_translator.macroCommonStructToGunShootMacro(device, macro), !items.isEmpty());
        if (items.isEmpty()) {
            QCOMPARE(device, before);
            // When the events do not fit, the item list is empty too. The repeat-count row is
            // skipped here, because its events do fit.
            if (macro.repeatTimes <= 0xFFFF)
                QVERIFY(m_translator.macroEventsToGunShootItems(macro).isEmpty());
            return;
        }
        QCOMPARE(itemsText(device.items), items);
        QCOMPARE(int(device.repeatTimes), 0x0102);

        // Read back as the driver hands it over: without the end item.
        device.items.removeLast();
        MacroCommonStruct read;
        read.name = QStringLiteral("kept");
        QVERIFY(m_translator.turnMacroStructToMouseCommonStruct(device, read));
        QCOMPARE(eventsText(read.events), readBack);
        QCOMPARE(read.ignoreDelayTime, ignoreDelays);
        QCOMPARE(read.repeatTimes, 0x0102);
        QCOMPARE(read.name, QStringLiteral("kept"));
    }

    void macroDecodeOfStrayItems()
    {
        MacroCommonStruct read;
        // 00 01 and 00 03 standing alone decode as stray events with delay 1 and with keyValue and
        // valueType -1. Decoding stops at 00 00, so the trailing 81 04 is never read.
        const GunShootMacro device{1, itemsOf("0001 8504 0003 0504 0000 8104")};
        QVERIFY(m_translator.turnMacroStructToMouseCommonStruct(device, read));
        QCOMPARE(eventsText(read.events), QStringLiteral("stray 1; key 41 down 5 A; stray 1; key 41 up 5 A"));
        QCOMPARE(read.events.first().keyValue, -1);
        QCOMPARE(read.events.first().valueType, -1);
    }

    void macroWithoutItemsLeavesTheRecord()
    {
        MacroCommonStruct macro = macroOf({keyEvent(0x41, 1, 5)});
        const MacroCommonStruct before = macro;
        // With no items there is no macro: the call fails and the record is left untouched.
        QVERIFY(!m_translator.turnMacroStructToMouseCommonStruct(GunShootMacro{1, {}}, macro));
        QCOMPARE(macro, before);
    }
};

TESSEL_TEST_MAIN(TestTranslateStruct)
#include "tst_translatestruct.moc"
