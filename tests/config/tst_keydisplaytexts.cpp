/*
 * Checks how JsonHandle turns a button's five-byte assignment record into a display state and
 * text. For macros it looks up names stored under MacroData in a configuration file. writeConfig
 * writes only the members a test needs into configuration kConfigId, and init empties the data
 * root before each case.
 */
#include "config/jsonhandle.h"

#include "vocabulary/keyfunctionnames.h"
#include "config/paths.h"

#include "testmain.h"

namespace {

constexpr int kConfigId = 1;

// Writes configuration kConfigId of a model with the given members of the
// settings object and macro copies.
void writeConfig(int mouseType, const QJsonObject &settings, const QJsonObject &macros = {})
{
    // Settings go under kGamingModeV3. MacroData is added only when macros are given, so tests
    // without macros leave that member out.
    QJsonObject file{{JsonHandle::kGamingModeV3, settings}};
    if (!macros.isEmpty())
        file.insert(JsonHandle::kMacroData, macros);
    // Inside a void helper, a failed QVERIFY records the failure and returns from this helper
    // only.
    QVERIFY(JsonHandle::writeJsonFile(file, getConfigJsonFilePath(mouseType, kConfigId)));
}

QJsonObject namedMacro(const QString &name)
{
    return QJsonObject{{JsonHandle::kName, name}};
}

const int kK516 = 2;
const int kKR740 = 11;

} // namespace

class TestKeyDisplayTexts : public QObject
{
    Q_OBJECT

private slots:
    void init() { clearDataRoot(); }

    void singleEntry_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("button");
        // The first byte of the entry is the record's kind, and the rest follow in order.
        QTest::addColumn<QList<int>>("entry");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("text");

        QTest::newRow("factory left") << kKR740 << 1 << QList<int>{1, 1, 0, 0, 0} << 0
                                      << getPhysicalButtonName(kKR740, 1);
        // The same record shows as factory on one model's button 10 and as a function on the
        // other's, so the result depends on the model as well as the record.
        QTest::newRow("K516 CPI loop is factory")
            << kK516 << 10 << QList<int>{1, 17, 0, 0, 0} << 0 << getPhysicalButtonName(kK516, 10);
        QTest::newRow("KR740 CPI loop is a function")
            << kKR740 << 10 << QList<int>{1, 17, 0, 0, 0} << 1 << getBasicFunctionString(17);
        QTest::newRow("mouse function") << kKR740 << 1 << QList<int>{1, 3, 0, 0, 0} << 1
                                        << getBasicFunctionString(3);
        QTest::newRow("media key") << kKR740 << 4 << QList<int>{3, 52, 0, 0, 0} << 1
                                   << getBasicFunctionString(52);
        // Modifier bits print as "CTRL", "SHIFT" and so on, joined by " + ". Without CTRL the text
        // starts with a space, as in " A". A key with no name leaves just "CTRL ".
        QTest::newRow("ctrl A") << kKR740 << 4 << QList<int>{2, 0x41, 1, 0, 0} << 2 << "CTRL + A";
        QTest::newRow("A alone") << kKR740 << 4 << QList<int>{2, 0x41, 0, 0, 0} << 2 << " A";
        // Ctrl+W and Win+L are shown as named functions, while Shift+W stays a plain key.
        QTest::newRow("ctrl W shortcut") << kKR740 << 4 << QList<int>{2, 0x57, 1, 0, 0} << 1
                                         << getBasicFunctionString(34);
        QTest::newRow("win L shortcut") << kKR740 << 4 << QList<int>{2, 0x4C, 8, 0, 0} << 1
                                        << getBasicFunctionString(35);
        QTest::newRow("shift W is no shortcut") << kKR740 << 4 << QList<int>{2, 0x57, 2, 0, 0}
                                                << 2 << "SHIFT + W";
        QTest::newRow("unnamed key") << kKR740 << 4 << QList<int>{2, 0x7C, 1, 0, 0} << 2 << "CTRL ";
        QTest::newRow("print screen") << kKR740 << 4 << QList<int>{2, 0x2C, 3, 0, 0} << 2
                                      << "CTRL + SHIFT + Print Screen";
        QTest::newRow("alt win") << kKR740 << 4 << QList<int>{2, 0xA3, 12, 0, 0} << 2
                                 << " ALT + WIN + R_Ctrl";
        QTest::newRow("disabled") << kKR740 << 5 << QList<int>{6, 0, 0, 0, 0} << 5
                                  << getDisableKeyString();
    }
    void singleEntry()
    {
        QFETCH(int, mouseType);
        QFETCH(int, button);
        QFETCH(QList<int>, entry);
        QFETCH(int, state);
        QFETCH(QString, text);
        MouseKeyRecord record{quint8(entry[0]), quint8(entry[1]), quint8(entry[2]),
                              quint8(entry[3]), quint8(entry[4])};
        const MouseKeyRecord before = record;
        const MouseKeyStateAndString shown =
            JsonHandle::getSingleKeyStateAndString(button, mouseType, kConfigId, record);
        QCOMPARE(shown.state, state);
        QCOMPARE(shown.text, text);
        // For these valid kinds the record passed by reference is left unchanged.
        QCOMPARE(record, before);
    }

    void unknownKindBecomesDisabled_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("0") << 0;
        QTest::newRow("9") << 9;
    }
    void unknownKindBecomesDisabled()
    {
        QFETCH(int, kind);
        MouseKeyRecord record{quint8(kind), 7, 1, 0, 0};
        const MouseKeyStateAndString shown =
            JsonHandle::getSingleKeyStateAndString(3, kKR740, kConfigId, record);
        QCOMPARE(shown.state, int(MouseKeyStateDisabled));
        QCOMPARE(shown.text, getDisableKeyString());
        // An unknown kind is rewritten in place to kind 6, with the other bytes kept.
        QCOMPARE(record, (MouseKeyRecord{6, 7, 1, 0, 0}));
    }

    void singleMacroShowsItsName()
    {
        writeConfig(kKR740, {}, {{"MidKey", namedMacro("Combo")}, {"RightKey", namedMacro("")}});
        MouseKeyRecord withName{4, 0, 2, 0, 0};
        // Button 2 takes the name of the "MidKey" macro.
        QCOMPARE(JsonHandle::getSingleKeyStateAndString(2, kKR740, kConfigId, withName),
                 (MouseKeyStateAndString{MouseKeyStateMacro, "Combo"}));
        // An empty or missing name shows the generic macro text.
        QCOMPARE(JsonHandle::getMacroKeyString(3, kKR740, kConfigId), QString("宏按键"));
        // Button 3's macro has an empty name and button 4 has none; both show the generic macro
        // text.
        QCOMPARE(JsonHandle::getMacroKeyString(4, kKR740, kConfigId), QString("宏按键"));
    }

    // The count names how many list macros to show. Names are joined with '/', and unnamed slots
    // show the generic macro text. A count of 100000 still gives four entries, and a negative
    // count gives empty text.
    void macroList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("one") << 1 << "First";
        QTest::newRow("two") << 2 << "First/Second";
        QTest::newRow("four, two unnamed") << 4 << "First/Second/宏按键/宏按键";
        QTest::newRow("damaged count") << 100000 << "First/Second/宏按键/宏按键";
        QTest::newRow("negative count") << -3 << "";
    }
    void macroList()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        writeConfig(kKR740, {{JsonHandle::kYaQiang, QJsonObject{{JsonHandle::kNumber, count}}}},
                    {{"PullDownMacro1", namedMacro("First")},
                     {"PullDownMacro2", namedMacro("Second")}});
        QCOMPARE(JsonHandle::getListMacroKeyString(kKR740, kConfigId), text);
        // Kind 5 shows the same list text, with the macro-list state.
        MouseKeyRecord list{5, 0, 0, 0, 0};
        QCOMPARE(JsonHandle::getSingleKeyStateAndString(1, kKR740, kConfigId, list),
                 (MouseKeyStateAndString{MouseKeyStateMacroList, text}));
    }

    void displayListOfAConfiguration()
    {
        const QJsonObject buttons{
            {"MidKey", QJsonObject{{"State", "ButtonKey"}, {"Value", QJsonArray{0x41, 1}}}},
            {"RightKey", QJsonObject{{"State", "ForbiddenKey"}, {"Value", QJsonArray{}}}},
            {"ForwardKeyL", QJsonObject{{"State", "NormalMacroKey"}, {"Value", QJsonArray{0, 4}}}},
        };
        writeConfig(kKR740, {{JsonHandle::kMouseButton, buttons}},
                    {{"ForwardKeyL", namedMacro("Burst")}});
        const QList<MouseKeyStateAndString> list =
            JsonHandle::getMouseButtonDisplayStringList(kKR740, kConfigId);
        // All 15 buttons are listed. Buttons without a member show their factory names with state
        // 0, while the first four show states 0, 2, 5 and 3.
        QCOMPARE(list.size(), 15);
        QCOMPARE(list[0], (MouseKeyStateAndString{0, getPhysicalButtonName(kKR740, 1)}));
        QCOMPARE(list[1], (MouseKeyStateAndString{2, "CTRL + A"}));
        QCOMPARE(list[2], (MouseKeyStateAndString{5, getDisableKeyString()}));
        // The macro button shows the name from MacroData, not anything from its "Value" array.
        QCOMPARE(list[3], (MouseKeyStateAndString{3, "Burst"}));
        for (int button = 5; button <= 15; ++button)
            QCOMPARE(list[button - 1],
                     (MouseKeyStateAndString{0, getPhysicalButtonName(kKR740, button)}));
    }

    void displayListOfMissingConfigurationCreatesNoFile()
    {
        const QString path = getConfigJsonFilePath(kKR740, 7);
        const QList<MouseKeyStateAndString> list =
            JsonHandle::getMouseButtonDisplayStringList(kKR740, 7);
        QCOMPARE(list.size(), 15);
        for (const MouseKeyStateAndString &entry : list)
            QCOMPARE(entry.state, int(MouseKeyStateDefault));
        // Building the list for a configuration that does not exist gives all defaults and writes
        // no file.
        QVERIFY(!QFile::exists(path));
    }
};

TESSEL_TEST_MAIN(TestKeyDisplayTexts)
#include "tst_keydisplaytexts.moc"
