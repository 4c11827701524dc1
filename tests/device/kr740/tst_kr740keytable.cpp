/*
 * Checks the KR740 and KR160 key-table layouts: where each button's four-byte record lies in
 * memory, which button each record index belongs to, and the factory records of both layouts.
 * Because one record can serve several functions, turning a record back into a function depends on
 * the layout and on the button it sits on. Further tests pin function numbers that have no factory
 * record and the mapping from keys to macro slots.
 */
#include "device/kr740/kr740keytable.h"

#include "testmain.h"

using namespace Kr740Keys;

Q_DECLARE_METATYPE(Kr740Keys::KeyRecord)
Q_DECLARE_METATYPE(Kr740Keys::KeyLayout)

namespace {

// Splits a word least significant byte first, so the factory words below are given little-endian:
// 0x00010003 gives {0x03, 0x00, 0x01, 0x00}.
KeyRecord recordOfWord(quint32 word)
{
    return {quint8(word), quint8(word >> 8), quint8(word >> 16), quint8(word >> 24)};
}

} // namespace

class TestKr740KeyTable : public QObject
{
    Q_OBJECT

private slots:
    // The address of each button's record, as the two layouts give them.
    void keyRecordAddresses_data()
    {
        QTest::addColumn<KeyLayout>("layout");
        QTest::addColumn<QList<int>>("addresses"); // buttons 1 to 11

        // Records start at 0x200 and are 4 bytes apart; both layouts use the same eleven slots in
        // a different order. Button 1 is at 0x200 on the KR740 but at 0x210 on the KR160.
        QTest::newRow("KR740") << KeyLayout::Kr740
                               << QList<int>{0x200, 0x204, 0x208, 0x214, 0x218, 0x21C,
                                             0x220, 0x224, 0x228, 0x20C, 0x210};
        QTest::newRow("KR160") << KeyLayout::Kr160
                               << QList<int>{0x210, 0x21C, 0x220, 0x200, 0x218, 0x20C,
                                             0x214, 0x224, 0x228, 0x208, 0x204};
    }

    void keyRecordAddresses()
    {
        QFETCH(KeyLayout, layout);
        QFETCH(QList<int>, addresses);
        for (int button = 1; button <= 11; ++button) {
            const std::optional<DWORD> address = keyRecordAddress(layout, button);
            QVERIFY(address);
            QCOMPARE(int(*address), addresses.at(button - 1));
            // Subtracting 0x200 and dividing by 4 gives the record index, so buttonOfRecord must
            // invert keyRecordAddress. On the KR740, button 4 at 0x214 is index 5, which must map
            // back to 4.
            QCOMPARE(buttonOfRecord(layout, int(*address - 0x200) / 4), button);
        }
        // A button the mouse does not have has no record.
        for (int button : {0, 12, 15, 18, -1})
            QVERIFY(!keyRecordAddress(layout, button));
        // Index 11 lies past the eleven records and maps to button 0.
        QCOMPARE(buttonOfRecord(layout, 11), 0);
    }

    void factoryTables_data()
    {
        QTest::addColumn<KeyLayout>("layout");
        QTest::addColumn<QList<quint32>>("words"); // records 0 to 10 as 32-bit words

        // Records 9 and 10 are all 0xFF bytes in both layouts.
        QTest::newRow("KR740") << KeyLayout::Kr740
                               << QList<quint32>{0x00010003, 0x00040003, 0x00020003, 0x00050008,
                                                 0x00060008, 0x00100003, 0x00080003, 0x00100003,
                                                 0x00080003, 0xFFFFFFFF, 0xFFFFFFFF};
        // Record 0 is button 4, 3 button 6 (key 0x1E), 5 button 7 (key 0x20).
        QTest::newRow("KR160") << KeyLayout::Kr160
                               << QList<quint32>{0x00100003, 0x00060008, 0x00050008, 0x001E0000,
                                                 0x00010003, 0x00200000, 0x00080003, 0x00040003,
                                                 0x00020003, 0xFFFFFFFF, 0xFFFFFFFF};
    }

    void factoryTables()
    {
        QFETCH(KeyLayout, layout);
        QFETCH(QList<quint32>, words);
        const DeviceKeyTable table = factoryKeyTable(layout);
        for (int i = 0; i < 11; ++i) {
            QCOMPARE(table[size_t(i)], recordOfWord(words.at(i)));
            // Each factory record reads back as its own button's function.
            const int button = buttonOfRecord(layout, i);
            // Each factory record read on its own button must give that button as its function.
            // This also holds where a record repeats: on the KR740, 0x00100003 sits at indexes 5
            // and 7, which are buttons 4 and 6.
            QCOMPARE(functionOfRecord(layout, table[size_t(i)], button), button);
        }
        const KeyTableBytes bytes = keyTableBytes(table);
        // Record i occupies bytes 4i to 4i + 3.
        QCOMPARE(KeyRecord({bytes[4], bytes[5], bytes[6], bytes[7]}), recordOfWord(words.at(1)));
        // Turning the bytes back into a table must restore it exactly, so the two conversions are
        // inverses for a whole factory table.
        QCOMPARE(keyTableOf(bytes), table);
    }

    // Records that serve more than one function are told apart by the
    // button they sit on.
    void functionOfSharedRecords_data()
    {
        QTest::addColumn<KeyLayout>("layout");
        QTest::addColumn<KeyRecord>("record");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("function");

        // The forward and back mouse-button records serve several functions, and the button they
        // sit on chooses which one.
        const KeyRecord forward = mouseButtonRecord(ForwardButton);
        const KeyRecord back = mouseButtonRecord(BackButton);
        QTest::newRow("forward on 6") << KeyLayout::Kr740 << forward << 6 << 6;
        QTest::newRow("forward on 4") << KeyLayout::Kr740 << forward << 4 << 4;
        // On a button that is not one of its own, forward falls back to function 4 on the KR740.
        QTest::newRow("forward on 2") << KeyLayout::Kr740 << forward << 2 << 4;
        QTest::newRow("back on 7") << KeyLayout::Kr740 << back << 7 << 7;
        QTest::newRow("back on 5") << KeyLayout::Kr740 << back << 5 << 5;
        // On the KR160, forward reads as 4 even on button 6, because that layout's factory record
        // for button 6 is key 0x1E. That key reads as 6 only on button 6. On any other button, or
        // on the KR740, it reads as 0.
        QTest::newRow("KR160 forward on 6") << KeyLayout::Kr160 << forward << 6 << 4;
        QTest::newRow("KR160 back on 7") << KeyLayout::Kr160 << back << 7 << 5;
        QTest::newRow("KR160 key 1E on 6") << KeyLayout::Kr160 << KeyRecord{0, 0, 0x1E, 0} << 6 << 6;
        QTest::newRow("KR160 key 1E on 4") << KeyLayout::Kr160 << KeyRecord{0, 0, 0x1E, 0} << 4 << 0;
        QTest::newRow("KR160 key 20 on 7") << KeyLayout::Kr160 << KeyRecord{0, 0, 0x20, 0} << 7 << 7;
        QTest::newRow("KR740 key 1E on 6") << KeyLayout::Kr740 << KeyRecord{0, 0, 0x1E, 0} << 6 << 0;
        QTest::newRow("wheel on 8") << KeyLayout::Kr740 << kWheelFactory << 8 << 8;
        QTest::newRow("wheel on 9") << KeyLayout::Kr160 << kWheelFactory << 9 << 9;
        // On a button that is not its own, the wheel factory record reads as 9.
        QTest::newRow("wheel on 1") << KeyLayout::Kr740 << kWheelFactory << 1 << 9;
        // These fixed records map to functions outside the button range whatever button they sit
        // on: fire key 32, DPI instant 12, macro switch 33.
        QTest::newRow("fire key") << KeyLayout::Kr740 << kFireKey << 1 << 32;
        QTest::newRow("DPI instant") << KeyLayout::Kr160 << kDpiInstant << 3 << 12;
        QTest::newRow("macro switch") << KeyLayout::Kr740 << kSwitchMacroKey << 3 << 33;
        // Both the disabled record and the all-zero record read as function 0.
        QTest::newRow("disabled is no function") << KeyLayout::Kr740 << kDisabled << 3 << 0;
        QTest::newRow("all zero is no function") << KeyLayout::Kr740 << kNoFunction << 3 << 0;
    }

    void functionOfSharedRecords()
    {
        QFETCH(KeyLayout, layout);
        QFETCH(KeyRecord, record);
        QFETCH(int, button);
        QFETCH(int, function);
        QCOMPARE(functionOfRecord(layout, record, button), function);
    }

    void functionsWithoutRecord()
    {
        // These function numbers have no factory record on the KR740 and give kNoFunction.
        // Function 32 on the KR160 does have one, the fire key.
        for (int function : {0, 13, 14, 15, 17, 18, 31, 34})
            QCOMPARE(factoryRecordOfFunction(KeyLayout::Kr740, function), kNoFunction);
        QCOMPARE(factoryRecordOfFunction(KeyLayout::Kr160, 32), kFireKey);
    }

    void macroSlots()
    {
        // Key 1 takes slot 10 and keys 2 to 11 take slots 0 to 9.
        const QList<int> expected{10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        // value_or(-1) turns a missing slot into -1, which no expected entry holds, so a missing
        // slot fails the comparison.
        for (int key = 1; key <= 11; ++key)
            QCOMPARE(macroSlotOfKey(key).value_or(-1), expected.at(key - 1));
        // Keys 18 to 20 share slots 0 to 2 with keys 2 to 4.
        QCOMPARE(macroSlotOfKey(18).value_or(-1), 0);
        QCOMPARE(macroSlotOfKey(19).value_or(-1), 1);
        QCOMPARE(macroSlotOfKey(20).value_or(-1), 2);
        // Keys outside 1 to 11 and 18 to 20 have no macro slot.
        for (int key : {0, 12, 13, 14, 15, 17, 21})
            QVERIFY(!macroSlotOfKey(key));
    }
};

TESSEL_TEST_MAIN(TestKr740KeyTable)
#include "tst_kr740keytable.moc"
