/*
 * Exercises JsonHandle's reading and writing of macros against files under the test data root. A
 * standalone macro file is written, edited member by member, and read back. Malformed or
 * out-of-range content must read back as defaults. A macro is saved into a device configuration
 * file and read from it again. Because init empties the data root before every test function and
 * every data row, no file written by one case can be seen by another.
 */
#include "config/jsonhandle.h"

#include "vocabulary/mousetype.h"
#include "config/paths.h"
#include "filetestutils.h"
#include "testmain.h"
#include "macrobuilders.h"

#include <QFile>
#include <QJsonDocument>

namespace {

using namespace FileTest;

// Key press and release, a mouse button, a relative move and a pause.
const QList<MacroItem> kEvents{
    macroEvent(3, -1, 0x41, 50, -1, -1, 1, QStringLiteral("A")),
    macroEvent(3, -1, 0x41, 20, -1, -1, 0, QStringLiteral("A")),
    macroEvent(3, 7, 1, 10, -1, -1, 1, QStringLiteral("左键")),
    macroEvent(6, -1, -1, 5, -12, 30, -1, QString()),
};

// Every member is set to a value that differs from the defaults the reading tests expect, so a
// round trip that dropped any member fails the equality checks. The path places the file in the
// default macro folder under the macro's own name.
MacroCommonStruct sampleMacro(const QString &name)
{
    MacroCommonStruct macro;
    macro.ignoreDelayTime = 2;
    macro.repeatTimes = 9;
    macro.macroType = 4;
    macro.name = name;
    macro.path = getApplicationDirPath() + "/ConfigFiles/MacroFiles/默认文件夹/" + name + ".json";
    macro.events = kEvents;
    return macro;
}

} // namespace

class TestJsonMacros : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and before each data row, so each case starts
    // with no configuration or macro files on disk.
    void init() { clearDataRoot(); }

    void macroFileRoundTrip()
    {
        const QString path = getApplicationDirPath() + "/ConfigFiles/MacroFiles/默认文件夹/宏1.json";
        // A new macro is written indented; every later change compact.
        QVERIFY(JsonHandle::writeJsonFile({{"Name", "宏1"}, {"MacroType", 0}, {"RepeatTimes", 1},
                                           {"IgnoreDelayTime", 0}},
                                          path, QJsonDocument::Indented));
        // Indented output puts each top-level member on its own line with four spaces of indent,
        // which only the initial indented write produces.
        QVERIFY(readBytes(path).contains("\n    \"Name\""));
        QCOMPARE(JsonHandle::getMacroName(path), QString("宏1"));

        // Each setter rewrites the whole file. Once they have all run, no newline may remain,
        // which shows that every later write is compact and not indented.
        QVERIFY(JsonHandle::setMacroEvents(path, kEvents));
        QVERIFY(JsonHandle::setMacroType(path, 2));
        QVERIFY(JsonHandle::setRepeatTimes(path, 7));
        QVERIFY(JsonHandle::setIgnoreDelayTime(path, 2));
        QVERIFY(JsonHandle::setMacroLength(path, 5));
        QVERIFY(!readBytes(path).contains('\n'));

        // Reading everything back checks that each setter kept the members written by the others,
        // and that the event list survives exactly.
        const MacroCommonStruct read = JsonHandle::getMacroCommonStructFromFile(path);
        QCOMPARE(read.name, QString("宏1"));
        QCOMPARE(read.path, path);
        QCOMPARE(read.macroType, 2);
        QCOMPARE(read.repeatTimes, 7);
        QCOMPARE(read.ignoreDelayTime, 2);
        QVERIFY(read.events == kEvents);
        QCOMPARE(JsonHandle::getMacroEventCount(path), kEvents.size());
        // MacroLength has no field in the struct, so it is checked through the generic integer
        // reader with a default of 0.
        QCOMPARE(JsonHandle::getIntValue(path, "MacroLength", 0), 5);

        // Every member of an event is written, "MouseValue" included.
        const QJsonObject first = JsonHandle::getJsonObject(path).value("Macro").toArray().at(2).toObject();
        // Index 2 is the mouse-button event, the only one whose MouseValue is not -1. keys()
        // returns the member names in sorted order, which is why the list is alphabetical.
        QCOMPARE(first.keys(), QStringList({"CoordinateX", "CoordinateY", "KeyValue", "MouseValue",
                                            "State", "Text", "TimeLapse", "ValueType"}));
        QCOMPARE(first.value("MouseValue").toInt(), 7);
        QCOMPARE(first.value("State").toInt(), 1);
    }

    // Each row gives file content, the expected name, the expected ignoreDelayTime, repeatTimes
    // and macroType in that order, and the events flattened four numbers per event. Defaults seen
    // here are the name "ErrorName", 0, 1 and 0.
    void macroFileReading_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("ignoreRepeatType");
        QTest::addColumn<QList<int>>("events"); // per event: value type, time lapse, key, state
        QTest::newRow("missing file") << QByteArray() << "ErrorName" << QList<int>{0, 1, 0} << QList<int>{};
        QTest::newRow("no members") << QByteArray("{}") << "ErrorName" << QList<int>{0, 1, 0} << QList<int>{};
        QTest::newRow("invalid") << QByteArray("{\"Name\":") << "ErrorName" << QList<int>{0, 1, 0} << QList<int>{};
        // The bare number 5 is skipped rather than read as an event, so only two events come back.
        // The second event lacks ValueType, TimeLapse and State, which read as -1, 1 and -1.
        QTest::newRow("number among events")
            << QByteArray(R"({"Name":"n","RepeatTimes":3,"Macro":[{"ValueType":3,"TimeLapse":9,"KeyValue":65,"State":0},5,{"KeyValue":66}]})")
            << "n" << QList<int>{0, 3, 0} << QList<int>{3, 9, 65, 0, -1, 1, 66, -1};
        // A string KeyValue and a boolean State read as 0, and MacroType given as the string "4"
        // reads as the default 0.
        QTest::newRow("event member not a number")
            << QByteArray(R"({"Macro":[{"KeyValue":"x","State":true}],"MacroType":"4"})")
            << "ErrorName" << QList<int>{0, 1, 0} << QList<int>{-1, 1, 0, 0};
        // Numbers outside int read as the member's missing value, never as a
        // double cut into an int out of range.
        QTest::newRow("numbers out of range")
            << QByteArray(R"({"Name":"n","RepeatTimes":1e300,"MacroType":-3e9,"IgnoreDelayTime":2147483648,)"
                          R"("Macro":[{"ValueType":3,"TimeLapse":1e300,"KeyValue":-1e300,"State":4294967297}]})")
            << "n" << QList<int>{0, 1, 0} << QList<int>{3, 1, -1, -1};
        // The exact limits of int are kept, not treated as out of range.
        QTest::newRow("int limits stay")
            << QByteArray(R"({"RepeatTimes":2147483647,"Macro":[{"ValueType":-2147483648,"TimeLapse":2147483647,"KeyValue":0,"State":1}]})")
            << "ErrorName" << QList<int>{0, 2147483647, 0} << QList<int>{-2147483648, 2147483647, 0, 1};
        // Only whole numbers are taken: 2.5 and 0.5 fall back to the defaults 1 and 1, while 65.0
        // reads as 65.
        QTest::newRow("fractions")
            << QByteArray(R"({"RepeatTimes":2.5,"Macro":[{"ValueType":3,"TimeLapse":0.5,"KeyValue":65.0,"State":1}]})")
            << "ErrorName" << QList<int>{0, 1, 0} << QList<int>{3, 1, 65, 1};
        // A Macro member that is an object rather than an array yields no events, while the other
        // members are still read.
        QTest::newRow("macro not an array")
            << QByteArray(R"({"Macro":{"KeyValue":1},"IgnoreDelayTime":2})") << "ErrorName" << QList<int>{2, 1, 0} << QList<int>{};
    }
    void macroFileReading()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, name);
        QFETCH(QList<int>, ignoreRepeatType);
        QFETCH(QList<int>, events);
        // The path lies outside the macro folder, so reading does not depend on where a macro file
        // sits.
        const QString path = getApplicationDirPath() + "/macro.json";
        // Empty content means no file is written, so the "missing file" row reads a path that does
        // not exist.
        if (!content.isEmpty())
            QVERIFY(writeBytes(path, content));
        const MacroCommonStruct macro = JsonHandle::getMacroCommonStructFromFile(path);
        QCOMPARE(macro.name, name);
        QCOMPARE(JsonHandle::getMacroName(path), name);
        QCOMPARE(QList<int>({macro.ignoreDelayTime, macro.repeatTimes, macro.macroType}), ignoreRepeatType);
        QCOMPARE(QList<int>({JsonHandle::getIgnoreDelayTime(path), JsonHandle::getRepeatTimes(path),
                             JsonHandle::getMacroType(path)}),
                 ignoreRepeatType);
        QList<int> read;
        for (const MacroItem &e : macro.events)
            read << e.valueType << e.timeLapse << e.keyValue << e.state;
        QCOMPARE(read, events);
        QVERIFY(JsonHandle::getMacroEvents(path) == macro.events);
        // Reading must not create the file: it exists afterwards only if the row wrote it.
        QCOMPARE(QFileInfo::exists(path), !content.isEmpty());
    }

    void emptyPathGivesDefaults()
    {
        // An empty path yields a default-constructed struct, equal to MacroCommonStruct() in every
        // member.
        QVERIFY(JsonHandle::getMacroCommonStructFromFile(QString()) == MacroCommonStruct());
    }

    // Each row pairs a button number with the MacroData member name that the save is expected to
    // use for it.
    void configurationMacrosRoundTrip_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("word");
        QTest::newRow("single macro") << 4 << "ForwardKeyL";
        QTest::newRow("first of a list") << 18 << "PullDownMacro1";
        QTest::newRow("last of a list") << 21 << "PullDownMacro4";
    }
    void configurationMacrosRoundTrip()
    {
        QFETCH(int, button);
        QFETCH(QString, word);
        const QString path = getConfigJsonFilePath(KR740, 2);
        // The file is prepared with unrelated members, a macro for another button, and an old
        // macro object under the target name, so the test can show what the save keeps.
        QVERIFY(writeBytes(path, R"({"configName":"c","MacroData":{"LeftKey":{"Name":"other"},)"
                                 R"(")" + word.toUtf8() + R"(":{"Extra":1,"Name":"old"}},"MouseType":"kr740"})"));

        const MacroCommonStruct macro = sampleMacro(word);
        QVERIFY(JsonHandle::saveMacroToConfigFile(2, button, macro, KR740));
        // Reading from the configuration returns the saved struct unchanged, including the name
        // and path members.
        QVERIFY(JsonHandle::getMacroCommonStructFromConfig(button, KR740, 2) == macro);

        const QByteArray bytes = readBytes(path);
        QVERIFY(!bytes.contains('\n'));
        const QJsonObject file = QJsonDocument::fromJson(bytes).object();
        QCOMPARE(file.value("configName").toString(), QString("c"));
        QCOMPARE(file.value("MouseType").toString(), QString("kr740"));
        const QJsonObject macros = file.value("MacroData").toObject();
        QCOMPARE(macros.value("LeftKey").toObject().value("Name").toString(), QString("other"));
        const QJsonObject stored = macros.value(word).toObject();
        // "Extra" survives and the name is replaced, so saving updates the existing macro object
        // in place rather than replacing it. Unlike the standalone file, no MacroLength is added.
        QCOMPARE(stored.value("Extra").toInt(), 1);
        QVERIFY(!stored.contains("MacroLength"));
        QJsonObject object;
        JsonHandle::getMacroCommonStructJsonObject(button, KR740, 2, object);
        // The raw object lookup for the same button, model and configuration returns exactly the
        // stored object.
        QCOMPARE(object, stored);
    }

    // Members that are missing, and numbers out of range that read as
    // missing, give the defaults of a configuration macro.
    void configurationMacroWithoutMembers_data()
    {
        QTest::addColumn<QByteArray>("macro");
        // The bare 7 in the event list is skipped, leaving one event.
        QTest::newRow("no members") << QByteArray(R"({"Macro":[{"ValueType":3},7]})");
        QTest::newRow("numbers out of range")
            << QByteArray(R"({"RepeatTimes":1e300,"MacroType":4294967296,"IgnoreDelayTime":-1e20,)"
                          R"("Macro":[{"ValueType":3,"TimeLapse":-1e300}]})");
    }
    void configurationMacroWithoutMembers()
    {
        QFETCH(QByteArray, macro);
        QVERIFY(writeBytes(getConfigJsonFilePath(K420, 1),
                           R"({"MacroData":{"MidKey":)" + macro + "}}"));
        // Button 2 is read from the "MidKey" member here. In a configuration, repeatTimes defaults
        // to 0, unlike the 1 of a standalone macro file.
        const MacroCommonStruct read = JsonHandle::getMacroCommonStructFromConfig(2, K420, 1);
        QCOMPARE(read.repeatTimes, 0);
        QCOMPARE(read.macroType, 0);
        QCOMPARE(read.ignoreDelayTime, 0);
        QVERIFY(read.name.isEmpty());
        QVERIFY(read.path.isEmpty());
        QCOMPARE(read.events.size(), 1);
        QCOMPARE(read.events.first().valueType, 3);
        // A TimeLapse that is missing or out of range reads as 1.
        QCOMPARE(read.events.first().timeLapse, 1);
    }
};

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
TESSEL_TEST_MAIN(TestJsonMacros)
#include "tst_jsonmacros.moc"
