/*
 * Checks four groups of conversions: the configuration files' enumeration words to and from their
 * numbers, and the small numeric codings between report rates, intervals, light modes and macro
 * indices. It also checks the per-type lists of key functions with their intersection, and the
 * builders of key records and light zones. The six word tables are described once as data in
 * wordTables, and wordTablesRoundTrip runs the same checks on each of them, one row per table by
 * index. Numeric codings are checked the same way, through an array of functions selected by each
 * row's map index.
 */
#include "vocabulary/mousetype.h"
#include "config/factorydefaults.h"
#include "config/records.h"
#include "vocabulary/enumtexts.h"

#include "testmain.h"

#include <functional>

// Registering the record type lets it be a column of QTest data rows, as factoryKeyRecord_data
// uses it.
Q_DECLARE_METATYPE(MouseKeyRecord)

namespace {

// One word table: its conversions both ways and what unknown input gives.
struct WordTable
{
    // Row name under which the table's checks are reported.
    const char *name;
    std::function<QString(int)> toWord;
    std::function<int(const QString &)> fromWord;
    QList<QPair<int, QString>> entries;
    // A number outside the table's entries; toWord is expected to give unknownNumberWord for it,
    // just as it does for -1.
    int unknownNumber;
    QString unknownNumberWord;
    // Number fromWord is expected to return for an unknown, empty or case-changed word.
    int unknownWordNumber;
};

// Written from the file format documentation.
const QList<WordTable> &wordTables()
{
    // Built once and returned by reference, so the data function and the test slot index the same
    // list. The mouse-key reader takes a fallback argument. It is wrapped with -7, a number no
    // entry has, so an unknown word visibly returns the fallback that was passed in.
    static const QList<WordTable> tables{
        {"key kind", keyTypeToString, keyTypeFromString,
         {{1, "MouseKey"}, {2, "ButtonKey"}, {3, "MediaKey"}, {4, "NormalMacroKey"},
          {5, "ListMacroKey"}, {6, "ForbiddenKey"}},
         7, "Error", 1},
        {"light mode", lightModeToString, lightModeFromString,
         {{0, "CloseLight"}, {1, "ContinueLight"}, {2, "BreathMode"}, {3, "AmpBreath"},
          {4, "LightCircle"}, {5, "ColorIntrigue"}, {6, "KR64LightMode_1"},
          {7, "KR64LightMode_2"}, {8, "KR64LightMode_3"}, {9, "KR64LightMode_4"}},
         10, "ContinueLight", 1},
        {"media key", mediaKeyToString, mediaKeyFromString,
         {{46, "MediaPlayer"}, {47, "MediaPlayPause"}, {48, "MediaStop"}, {49, "MediaPrevious"},
          {50, "MediaNext"}, {51, "VolumeDown"}, {52, "VolumeUp"}, {53, "Mute"}},
         54, "MeidaError", 46},
        {"mouse key", mouseKeyToString, [](const QString &w) { return mouseKeyFromString(w, -7); },
         {{0, "DisableKey"}, {1, "LeftKey"}, {2, "MidKey"}, {3, "RightKey"}, {4, "ForwardKeyL"},
          {5, "BackKeyL"}, {6, "ForwardKeyR"}, {7, "BackKeyR"}, {8, "WheelForward"},
          {9, "WheelBack"}, {10, "DPIAdd"}, {11, "DPIReduce"}, {12, "DpiInstant"},
          {13, "Custom2"}, {14, "Custom1"}, {15, "Custom3"}, {17, "DPILoop"},
          {18, "PullDownMacro1"}, {19, "PullDownMacro2"}, {20, "PullDownMacro3"},
          {21, "PullDownMacro4"}, {32, "FireKey"}, {33, "SwitchMacroKey"}},
         16, "DisableKey", -7},
        {"screen mode", oledModeToString, oledModeFromString,
         {{0, "CloseOLEDScreen"}, {1, "ShowDPIValue"}, {2, "ShowUserAPM"}, {3, "ShowUserPicture"}},
         4, "ShowDPIValue", 1},
        {"report rate", reportRateToString, reportRateFromString,
         {{0, "Hz125"}, {1, "Hz250"}, {2, "Hz500"}, {3, "Hz1000"}},
         7, "Hz1000", 3},
    };
    return tables;
}

} // namespace

// Enumeration words of the configuration files, the small numeric codings,
// the key-function lists and the key record builders.
class TestEnumTexts : public QObject
{
    Q_OBJECT

private slots:
    // One row per table, named after it and carrying only its index into wordTables.
    void wordTablesRoundTrip_data()
    {
        QTest::addColumn<int>("tableIndex");
        for (int i = 0; i < wordTables().size(); ++i)
            QTest::newRow(wordTables().at(i).name) << i;
    }

    void wordTablesRoundTrip()
    {
        QFETCH(int, tableIndex);
        const WordTable &t = wordTables().at(tableIndex);
        // Every entry must convert both ways, which also means no two entries in a table share a
        // number or a word.
        for (const auto &entry : t.entries) {
            QCOMPARE(t.toWord(entry.first), entry.second);
            QCOMPARE(t.fromWord(entry.second), entry.first);
        }
        QCOMPARE(t.toWord(t.unknownNumber), t.unknownNumberWord);
        QCOMPARE(t.toWord(-1), t.unknownNumberWord);
        QCOMPARE(t.fromWord(QStringLiteral("NoSuchWord")), t.unknownWordNumber);
        QCOMPARE(t.fromWord(QString()), t.unknownWordNumber);
        // Words are compared exactly.
        const QString first = t.entries.constFirst().second;
        // The first word's case is flipped one way or the other so the probe always differs from
        // the word; for example, Hz125 is tried as HZ125.
        QCOMPARE(t.fromWord(first.toUpper() == first ? first.toLower() : first.toUpper()),
                 t.unknownWordNumber);
    }

    void specialWords()
    {
        // 34 lies outside the mouse-key table yet gives DisableKey, the same word as the unlisted
        // 16.
        QCOMPARE(mouseKeyToString(34), QStringLiteral("DisableKey"));
        // For an unknown word, whatever fallback is passed is returned as it stands.
        QCOMPARE(mouseKeyFromString(QStringLiteral("Unknown"), 5), 5);
        // The error word of the media table is not a media key of its own.
        QCOMPARE(mediaKeyFromString(QStringLiteral("MeidaError")), 46);
        // Error, the word keyTypeToString gives for unknown numbers, reads back as kind 1 rather
        // than as a kind of its own.
        QCOMPARE(keyTypeFromString(QStringLiteral("Error")), 1);
    }

    void mouseTypeFromFolderName_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("mouseType");
        QTest::newRow("k516c") << "k516c" << 2;
        QTest::newRow("kr610") << "kr610" << 10;
        QTest::newRow("kr420s") << "kr420s" << 14;
        QTest::newRow("kr740q") << "kr740q" << 19;
        // Folder names are matched exactly in lower case; upper-case, unknown and empty names all
        // give 0.
        QTest::newRow("upper case") << "KR740" << 0;
        QTest::newRow("unknown") << "kr999" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void mouseTypeFromFolderName()
    {
        QFETCH(QString, word);
        QFETCH(int, mouseType);
        QCOMPARE(mouseTypeFromString(word), mouseType);
    }

    void folderNamesRoundTrip()
    {
        // Every type from kFirstMouseType to kLastMouseType must come back from its own folder
        // name, so no two types may share a folder name.
        for (int type = kFirstMouseType; type <= kLastMouseType; ++type)
            QCOMPARE(mouseTypeFromString(getMouseTypeFolderName(type)), type);
    }

    void numericMaps_data()
    {
        QTest::addColumn<int>("mapIndex");
        QTest::addColumn<QList<int>>("inputs");
        QTest::addColumn<QList<int>>("outputs");

        // Each row gives a map index into numericMaps' array and two equal-length lists, inputs
        // and expected outputs, which are compared pairwise.
        auto row = [](const char *name, int map, QList<int> in, QList<int> out) {
            QTest::newRow(name) << map << in << out;
        };
        // Report rate codes 0 to 3 become intervals 8, 4, 2 and 1, and unknown codes give 1. Going
        // back, unknown intervals such as 3 or 0 give code 3.
        row("report rate to interval", 0, {0, 1, 2, 3, 7, -1}, {8, 4, 2, 1, 1, 1});
        row("interval to report rate", 1, {8, 4, 2, 1, 3, 0}, {0, 1, 2, 3, 3, 3});
        // Modes 3 and 4 swap places in the line's codes (3 becomes 132, 4 becomes 131). Other
        // numbers such as 6 and 200 pass through, while unknown codes read back as mode 0.
        row("light mode to KR610 code", 2, {0, 1, 2, 3, 4, 5, 6, 200}, {128, 129, 130, 132, 131, 133, 6, 200});
        row("KR610 code to light mode", 3, {128, 129, 130, 131, 132, 133, 134, 0, 5},
            {0, 1, 2, 4, 3, 5, 0, 0, 0});
        // Mode 0 sits at combo index 4, and modes 1 to 4 each move down one place. 5 and 9 keep
        // their number, and out-of-range values fall back to 0 in one direction and to 1 in the
        // other.
        row("light mode to combo index", 4, {0, 1, 2, 3, 4, 5, 9, 10, -1}, {4, 0, 1, 2, 3, 5, 9, 0, 0});
        row("combo index to light mode", 5, {0, 1, 2, 3, 4, 5, 9, 10, -1}, {1, 2, 3, 4, 0, 5, 9, 1, 1});
        // Indices 0 to 17 map to mouse-key numbers. 40, past the list, passes through unchanged,
        // as 30 does in the next map.
        row("old KR610 macro index", 6,
            {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 40},
            {1, 3, 2, 5, 4, 9, 8, 10, 11, 13, 14, 15, 18, 19, 20, 21, 12, 17, 40});
        row("KR740 macro slot", 7, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 30},
            {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 1, 18, 19, 20, 14, 30});
    }

    void numericMaps()
    {
        QFETCH(int, mapIndex);
        QFETCH(QList<int>, inputs);
        QFETCH(QList<int>, outputs);
        // The order of this array defines what a row's map index means.
        static const std::function<int(int)> maps[] = {
            reportRateToPollInterval, pollIntervalToReportRate,
            lightModeToKR610Code,     lightModeFromKR610Code,
            lightModeToComboIndex,    comboIndexToLightMode,
            oldKR610MacroIndexToMouseKey, kr740MacroSlotToMouseKey,
        };
        // Equal lengths are required first, so a short output list cannot silently skip inputs.
        QCOMPARE(inputs.size(), outputs.size());
        for (int i = 0; i < inputs.size(); ++i) {
            if (maps[mapIndex](inputs.at(i)) != outputs.at(i)) {
                QFAIL(qPrintable(QStringLiteral("%1 gives %2, expected %3")
                                     .arg(inputs.at(i))
                                     .arg(maps[mapIndex](inputs.at(i)))
                                     .arg(outputs.at(i))));
            }
        }
    }

    void lightModesSurviveThePageAndTheKR610Line()
    {
        // Modes 0 to 9 must survive the trip to a combo index and back, and modes 0 to 5 the trip
        // through the line's codes and back.
        for (int mode = 0; mode <= 9; ++mode)
            QCOMPARE(comboIndexToLightMode(lightModeToComboIndex(mode)), mode);
        for (int mode = 0; mode <= 5; ++mode)
            QCOMPARE(lightModeFromKR610Code(lightModeToKR610Code(mode)), mode);
    }

    void keyEnumLists_data()
    {
        QTest::addColumn<QList<int>>("mouseTypes");
        QTest::addColumn<QList<int>>("functions");
        const QList<int> a{1, 2, 3, 4, 5, 8, 9, 10};
        // Unknown types 0, 1, 20 and -1 are expected to get list A, the same list as the models
        // named in this row.
        QTest::newRow("A: K516 line, KR830 family, no model")
            << QList<int>{2, 3, 4, 5, 6, 7, 8, 13, 15, 0, 1, 20, -1} << a;
        QTest::newRow("B: KR420 family") << QList<int>{9, 14} << QList<int>{1, 2, 3, 4, 5, 8, 9, 10, 11, 13};
        QTest::newRow("C: KR610") << QList<int>{10}
                                  << QList<int>{1, 2, 3, 4, 5, 8, 9, 10, 11, 13, 14, 15};
        QTest::newRow("D: KR740 and KR160 families")
            << QList<int>{11, 12, 16, 17, 18, 19} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    }

    void keyEnumLists()
    {
        QFETCH(QList<int>, mouseTypes);
        QFETCH(QList<int>, functions);
        for (int type : mouseTypes)
            QCOMPARE(getKeyEnumListByMouseType(type), functions);
    }

    void intersectionKeepsTheFirstListsOrder()
    {
        const QList<int> d = getKeyEnumListByMouseType(11);
        const QList<int> a = getKeyEnumListByMouseType(2);
        // The first argument's order is kept: d intersected with a gives a's functions in d's
        // order, and {10, 3, 1, 7} with {1, 3, 10} gives 10, 3, 1. An empty second list gives an
        // empty result.
        QCOMPARE(getIntersectionKeyEnumList(d, a), (QList<int>{1, 2, 3, 4, 5, 8, 9, 10}));
        QCOMPARE(getIntersectionKeyEnumList({10, 3, 1, 7}, {1, 3, 10}), (QList<int>{10, 3, 1}));
        QCOMPARE(getIntersectionKeyEnumList({1, 2}, {}), QList<int>{});
    }

    void keyRecordBuilders()
    {
        // The first field matches the key kind word table: 1 mouse key, 2 button key, 3 media key,
        // 5 list macro, 6 forbidden. Making a list macro from a record sets kind 5, keeps the next
        // three fields and clears the last one.
        QCOMPARE(makeMouseFunctionRecord(9), (MouseKeyRecord{1, 9, 0, 0, 0}));
        QCOMPARE(makeKeyboardKeyRecord(0x41, 3), (MouseKeyRecord{2, 0x41, 3, 0, 0}));
        QCOMPARE(makeMediaKeyRecord(52), (MouseKeyRecord{3, 52, 0, 0, 0}));
        QCOMPARE(makeMacroListRecord(MouseKeyRecord{4, 7, 8, 9, 10}), (MouseKeyRecord{5, 7, 8, 9, 0}));
        QCOMPARE(makeDisabledKeyRecord(), (MouseKeyRecord{6, 0, 0, 0, 0}));
    }

    void factoryKeyRecord_data()
    {
        QTest::addColumn<int>("function");
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<MouseKeyRecord>("record");
        const MouseKeyRecord dpiAdd{1, 10, 0, 0, 0};
        const MouseKeyRecord dpiLoop{1, 17, 0, 0, 0};
        // Function 10, DPIAdd in the mouse-key table, is expected to become 17, DPILoop, on these
        // types and to stay 10 on the next list. Other functions pass through unchanged.
        for (int type : {2, 5, 8, 13, 15})
            QTest::addRow("DPIAdd on type %d cycles", type) << 10 << type << dpiLoop;
        for (int type : {0, 9, 10, 11, 14, 19})
            QTest::addRow("DPIAdd on type %d steps", type) << 10 << type << dpiAdd;
        QTest::newRow("other function unchanged") << 11 << 2 << MouseKeyRecord{1, 11, 0, 0, 0};
        QTest::newRow("left button") << 1 << 13 << MouseKeyRecord{1, 1, 0, 0, 0};
    }

    void factoryKeyRecord()
    {
        QFETCH(int, function);
        QFETCH(int, mouseType);
        QFETCH(MouseKeyRecord, record);
        QCOMPARE(makeMouseKeyRecord(function, mouseType), record);
    }

    void lightZones()
    {
        // The arguments are mode, brightness, speed, red, green and blue, in that order.
        const LightZoneStruct zone = makeLightZone(2, 7, 1, 255, 0, 16);
        QCOMPARE(int(zone.mode), 2);
        QCOMPARE(int(zone.brightness), 7);
        QCOMPARE(int(zone.speed), 1);
        QCOMPARE(int(zone.red), 255);
        QCOMPARE(int(zone.green), 0);
        QCOMPARE(int(zone.blue), 16);

        // The factory wheel zone differs between the checked types only in brightness: 4 on types
        // 13 and 15, 9 on the others.
        for (int type : {13, 15})
            QCOMPARE(factoryWheelZone(type), makeLightZone(4, 4, 5, 0, 0, 255));
        for (int type : {0, 2, 9, 10, 11, 14, 19})
            QCOMPARE(factoryWheelZone(type), makeLightZone(4, 9, 5, 0, 0, 255));
    }
};

TESSEL_TEST_MAIN(TestEnumTexts)
#include "tst_enumtexts.moc"
