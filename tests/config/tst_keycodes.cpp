/*
 * Checks the keycodes tables: translating virtual-key codes to usages and back, key names, and the
 * modifier-aware usage of a key assignment. It also checks the default 16-bit key table. Two
 * helpers turn short hexadecimal text into lists of codes, so that a single data row can state a
 * whole group of pairs.
 */
#include "config/keycodes.h"
#include "config/factorydefaults.h"

#include "testmain.h"

#include <QSet>

namespace {

// Splits on single spaces and parses each word as hexadecimal, so "01 00 F0" gives 1, 0 and 240. A
// word that does not parse yields 0.
QList<int> hexList(const char *text)
{
    QList<int> values;
    for (const QByteArray &word : QByteArray(text).split(' '))
        values.append(word.toInt(nullptr, 16));
    return values;
}

// Expands "a..b" ranges and lists of hexadecimal codes into single codes.
QList<int> expand(const char *text)
{
    QList<int> codes;
    for (const QByteArray &part : QByteArray(text).split(',')) {
        // Splitting "70..7B" on '.' gives "70", an empty part and "7B". Only the first and last
        // parts are used, so the range is 0x70 to 0x7B, twelve codes. A lone code has equal bounds
        // and gives one code. A range with its end below its start adds nothing.
        const QList<QByteArray> bounds = part.trimmed().split('.');
        const int first = bounds.first().toInt(nullptr, 16);
        const int last = bounds.last().toInt(nullptr, 16);
        for (int code = first; code <= last; ++code)
            codes.append(code);
    }
    return codes;
}

} // namespace

class TestKeyCodes : public QObject
{
    Q_OBJECT

private slots:
    // The key-code table of the device lines, group by group: virtual keys
    // and the usages they map onto, in order.
    void deviceKeyCodeTable_data()
    {
        QTest::addColumn<QString>("virtualKeys");
        QTest::addColumn<QString>("usages");
        QTest::newRow("escape") << "1B" << "29";
        QTest::newRow("F1-F12") << "70..7B" << "3A..45";
        QTest::newRow("A-Z") << "41..5A" << "04..1D";
        QTest::newRow("1-9, 0") << "31..39, 30" << "1E..26, 27";
        QTest::newRow("tab..space") << "09, 14, 0D, 08, 20" << "2B, 39, 28, 2A, 2C";
        QTest::newRow("punctuation") << "DB, DD, DC, BA, DE, BC, BE, BF, C0, BB, BD"
                                     << "2F, 30, 31, 33, 34, 36, 37, 38, 35, 2E, 2D";
        QTest::newRow("print, scroll, pause") << "2C, 91, 13" << "46, 47, 48";
        QTest::newRow("navigation") << "2D, 24, 21, 2E, 23, 22" << "49, 4A, 4B, 4C, 4D, 4E";
        QTest::newRow("arrows") << "26, 28, 25, 27" << "52, 51, 50, 4F";
        QTest::newRow("keypad digits") << "61..69, 60" << "59..61, 62";
        QTest::newRow("keypad operators") << "6B, 6D, 6A, 6F, 90, 6E" << "57, 56, 55, 54, 53, 63";
        QTest::newRow("left modifiers") << "A2, A0, A4, 5B" << "E0, E1, E2, E3";
        QTest::newRow("right modifiers") << "A3, A1, A5, 5C" << "E4, E5, E6, E7";
        QTest::newRow("application") << "5D" << "65";
        QTest::newRow("mouse buttons") << "01, 02, 04" << "F0, F1, F2";
    }
    void deviceKeyCodeTable()
    {
        QFETCH(QString, virtualKeys);
        QFETCH(QString, usages);
        const QList<int> keys = expand(virtualKeys.toLatin1().constData());
        const QList<int> codes = expand(usages.toLatin1().constData());
        // Both lists must be the same length so that the codes pair up by position. For example,
        // "31..39, 30" and "1E..26, 27" each expand to ten codes.
        QCOMPARE(keys.size(), codes.size());
        for (int i = 0; i < keys.size(); ++i) {
            QCOMPARE(vkToHidUsage(keys[i]), codes[i]);
            QCOMPARE(vkCodeToHidUsage(keys[i]), codes[i]);
            // The reverse lookup must return the same virtual key, so every pair in the table maps
            // one-to-one in both directions.
            QCOMPARE(hidUsageToVKCode(codes[i]), keys[i]);
        }
    }

    void lookupsWithoutPair_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("0") << 0;
        QTest::newRow("F13") << 0x7C;
        QTest::newRow("VK print") << 0x2A;
        QTest::newRow("out of byte range") << 0x141;
        QTest::newRow("negative") << -1;
    }
    void lookupsWithoutPair()
    {
        QFETCH(int, code);
        // Codes without a pair, including ones beyond a byte and negative ones, map to usage 0
        // rather than failing.
        QCOMPARE(vkToHidUsage(code), 0);
    }

    // The usage a button assigned a key with modifier bits presses: key 0
    // with modifiers is the modifiers alone (usage 0); no usage at all for a
    // key without one, for neither key nor modifier, or for other bits.
    void keyAssignmentUsages_data()
    {
        QTest::addColumn<int>("virtualKey");
        QTest::addColumn<int>("modifiers");
        // A missing value is compared as -1, so an empty optional and usage 0 ("Ctrl alone") stay
        // distinct.
        QTest::addColumn<int>("usage"); // -1: none
        QTest::newRow("A") << 0x41 << 0 << 0x04;
        QTest::newRow("Ctrl+Shift+A") << 0x41 << 3 << 0x04;
        QTest::newRow("Ctrl alone") << 0 << 1 << 0;
        QTest::newRow("all four alone") << 0 << 15 << 0;
        QTest::newRow("neither key nor modifier") << 0 << 0 << -1;
        QTest::newRow("F13 with Ctrl") << 0x7C << 1 << -1;
        QTest::newRow("bit 16 alone") << 0 << 16 << -1;
        QTest::newRow("A with bit 16") << 0x41 << 17 << -1;
        QTest::newRow("negative bits") << 0 << -1 << -1;
    }
    void keyAssignmentUsages()
    {
        QFETCH(int, virtualKey);
        QFETCH(int, modifiers);
        QFETCH(int, usage);
        const std::optional<quint8> found = keyAssignmentUsage(virtualKey, modifiers);
        QCOMPARE(found ? int(*found) : -1, usage);
    }

    void keypadEnterSharesTheEnterCode()
    {
        // Keypad Enter's usage 0x58 maps back to the Enter key 0x0D, but 0x0D maps forward only to
        // 0x28, so this pair does not round-trip.
        QCOMPARE(hidUsageToVKCode(0x58), 0x0D);
        QCOMPARE(vkToHidUsage(0x0D), 0x28);
        QCOMPARE(VKCodeTransToString(hidUsageToVKCode(0x58)), QString("Enter"));
        QCOMPARE(hidUsageToVKCode(0x00), 0);
        QCOMPARE(hidUsageToVKCode(0xFF), 0);
    }

    void keyNames_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("A") << 0x41 << "A";
        QTest::newRow("Z") << 0x5A << "Z";
        QTest::newRow("0") << 0x30 << "0";
        QTest::newRow("9") << 0x39 << "9";
        QTest::newRow("F1") << 0x70 << "F1";
        QTest::newRow("F12") << 0x7B << "F12";
        QTest::newRow("NUM 0") << 0x60 << "NUM 0";
        QTest::newRow("NUM 9") << 0x69 << "NUM 9";
        QTest::newRow("grave") << 0xC0 << "~";
        QTest::newRow("backslash") << 0xDC << "|";
        QTest::newRow("caps") << 0x14 << "Cap";
        QTest::newRow("L_Win") << 0x5B << "L_Win";
        QTest::newRow("R_Ctrl") << 0xA3 << "R_Ctrl";
        QTest::newRow("NUM Enter") << 0x6C << "NUM Enter";
        QTest::newRow("NUM Del") << 0x6E << "NUM Del";
        QTest::newRow("print") << 0x2A << "Print";
        QTest::newRow("print screen") << 0x2C << "Print Screen";
        QTest::newRow("page down") << 0x22 << "Page Down";
        QTest::newRow("right arrow") << 0x27 << "RIGHT";
        QTest::newRow("right button") << 0x02 << "Right Button";
        QTest::newRow("middle button") << 0x04 << "Middle Button";
        // Code 0 yields an empty name.
        QTest::newRow("zero code") << 0 << "";
    }
    void keyNames()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(VKCodeTransToString(code), name);
    }

    void unnamedCodeIsEmptyAndLogged()
    {
        // ignoreMessage also makes the test fail if the debug line, which prints the code in
        // decimal (0x7C is 124), is not emitted.
        QTest::ignoreMessage(QtDebugMsg, "VKCodeTransToString 124");
        QCOMPARE(VKCodeTransToString(0x7C), QString());
    }

    void nameTableHoldsEachCodeOnce()
    {
        QSet<int> codes;
        for (const KeyName &entry : keyNameTable()) {
            // QVERIFY2 reports the entry's name when a virtual key appears twice in the table.
            QVERIFY2(!codes.contains(entry.virtualKey), entry.name);
            codes.insert(entry.virtualKey);
            QCOMPARE(VKCodeTransToString(entry.virtualKey), QString::fromLatin1(entry.name));
        }
        // The table holds 107 distinct codes, each of whose name matches the lookup.
        QCOMPARE(codes.size(), 107);
    }

    // A named key either travels to a mouse and back unchanged, or has no
    // usage at all so that callers refuse it.
    void everyNamedKeyRoundTripsOrIsRefused()
    {
        QList<int> refused;
        for (const KeyName &entry : keyNameTable()) {
            const int usage = vkToHidUsage(entry.virtualKey);
            if (usage == 0)
                refused.append(entry.virtualKey);
            else
                QCOMPARE(hidUsageToVKCode(usage), int(entry.virtualKey));
        }
        // The table's order is not asserted, so the refused codes are sorted before the
        // comparison.
        std::sort(refused.begin(), refused.end());
        QCOMPARE(refused, QList<int>({0x2A, 0x6C})); // VK print, VK separator
    }

    // The table is filled with 0xEE first, so any byte that initDefaultKeyTable16 leaves unwritten
    // shows up as a mismatch. The expected list has 64 bytes, and the comparison also checks the
    // table's length.
    void defaultKeyTable16()
    {
        const QList<int> expected = hexList("01 00 F0 00 01 00 F1 00 01 00 F2 00 0D 00 03 00 "
                                            "0E 00 03 00 07 00 01 00 07 00 02 00 0A 10 F0 02 "
                                            "0F 00 03 00 08 00 03 00 05 00 03 00 00 00 00 00 "
                                            "00 00 00 00 00 00 00 00 04 00 01 00 04 00 02 00");
        KeyTable16 table;
        table.fill(0xEE);
        initDefaultKeyTable16(table);
        QCOMPARE(QList<int>(table.begin(), table.end()), expected);
    }
};

TESSEL_TEST_MAIN(TestKeyCodes)
#include "tst_keycodes.moc"
