/*
 * Checks the conversion between a key with its modifier mask and the mouse's four-byte key record,
 * in both directions. A table-driven test pins individual records, and a sweep over the whole
 * usage table with all sixteen modifier masks checks that every record built reads back as the
 * same key. Other tests pin records that must not read as a key, and the media-key records
 * together with the codes they read back as.
 */
#include "config/keycodes.h"
#include "device/kr740/kr740keyrecords.h"

#include "testmain.h"

using Kr740Keys::KeyRecord;

// Lets KeyRecord sit in a QTest data column and be fetched with QFETCH; this must come before any
// addColumn<KeyRecord>.
Q_DECLARE_METATYPE(KeyRecord)

class TestKr740KeyRecords : public QObject
{
    Q_OBJECT

private slots:
    void keyboardKeyRecords_data()
    {
        QTest::addColumn<int>("virtualKey");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("sendable");
        QTest::addColumn<KeyRecord>("record");

        // With no modifiers the usage goes in byte 2 and the other bytes stay zero: virtual key
        // 0x41 gives usage 0x04.
        QTest::newRow("A") << 0x41 << 0 << true << KeyRecord{0x00, 0x00, 0x04, 0x00};
        QTest::newRow("Enter") << 0x0D << 0 << true << KeyRecord{0x00, 0x00, 0x28, 0x00};
        QTest::newRow("left mouse button") << 0x01 << 0 << true << KeyRecord{0x00, 0x00, 0xF0, 0x00};
        QTest::newRow("right Ctrl") << 0xA3 << 0 << true << KeyRecord{0x00, 0x00, 0xE4, 0x00};
        // With modifiers the layout changes: byte 0 becomes 0x02, byte 2 holds the device's
        // modifier value and byte 3 the usage. Mask 3 stays 3, but the next two rows show mask 1
        // becoming 2 and mask 14 becoming 13, so the mask is not copied as it stands.
        QTest::newRow("Ctrl+Shift+A") << 0x41 << 3 << true << KeyRecord{0x02, 0x00, 0x03, 0x04};
        QTest::newRow("Ctrl becomes the device's 2") << 0x41 << 1 << true
                                                     << KeyRecord{0x02, 0x00, 0x02, 0x04};
        QTest::newRow("Shift+Alt+Win becomes 13") << 0x41 << 14 << true
                                                  << KeyRecord{0x02, 0x00, 0x0D, 0x04};
        // A key outside the usage table yields no record; the empty KeyRecord is never compared
        // because sendable is false.
        QTest::newRow("F13 has no usage") << 0x7C << 0 << false << KeyRecord{};
    }

    void keyboardKeyRecords()
    {
        QFETCH(int, virtualKey);
        QFETCH(int, modifiers);
        QFETCH(bool, sendable);
        QFETCH(KeyRecord, record);
        const std::optional<KeyRecord> built = Kr740Keys::keyRecordOfKey(virtualKey, quint8(modifiers));
        QCOMPARE(built.has_value(), sendable);
        // The guard keeps the test from dereferencing an empty optional.
        if (sendable)
            QCOMPARE(*built, record);
    }

    // Every key of the usage table, with every modifier combination, reads
    // back from its record as the same key.
    void everyKeyReadsBackAsWritten()
    {
        for (const HidUsagePair &pair : hidUsageTable()) {
            // Masks 0 to 15 cover every combination of the four modifier bits, so each key is
            // tried in all of its forms.
            for (int modifiers = 0; modifiers <= 15; ++modifiers) {
                const std::optional<KeyRecord> record =
                    Kr740Keys::keyRecordOfKey(pair.virtualKey, quint8(modifiers));
                QVERIFY(record);
                const std::optional<Kr740Keys::KeyAssignment> key = Kr740Keys::keyOfKeyRecord(*record);
                // The message names the failing virtual key in hex.
                QVERIFY2(key, qPrintable(QString::number(pair.virtualKey, 16)));
                QCOMPARE(key->virtualKey, int(pair.virtualKey));
                QCOMPARE(int(key->modifiers), modifiers);
            }
        }
    }

    void otherRecordsAreNoKeys()
    {
        // A disabled record, a mouse-button record and an all-zero record must all read as no key.
        QVERIFY(!Kr740Keys::keyOfKeyRecord(Kr740Keys::kDisabled));
        QVERIFY(!Kr740Keys::keyOfKeyRecord(Kr740Keys::mouseButtonRecord(Kr740Keys::LeftButton)));
        QVERIFY(!Kr740Keys::keyOfKeyRecord(KeyRecord{0x00, 0x00, 0x00, 0x00}));
    }

    void mediaKeys_data()
    {
        QTest::addColumn<int>("mediaKey");
        QTest::addColumn<KeyRecord>("record");
        QTest::addColumn<int>("readBack");

        // Media records carry 0x04 in byte 0 and the code's bytes in bytes 2 and 3; only code 46
        // has byte 2 nonzero.
        QTest::newRow("46 media player") << 46 << KeyRecord{0x04, 0x00, 0x01, 0x83} << 46;
        QTest::newRow("47 play/pause") << 47 << KeyRecord{0x04, 0x00, 0x00, 0xCD} << 47;
        QTest::newRow("48 stop") << 48 << KeyRecord{0x04, 0x00, 0x00, 0xB7} << 48;
        QTest::newRow("49 previous") << 49 << KeyRecord{0x04, 0x00, 0x00, 0xB6} << 49;
        QTest::newRow("50 next") << 50 << KeyRecord{0x04, 0x00, 0x00, 0xB5} << 50;
        QTest::newRow("51 volume down") << 51 << KeyRecord{0x04, 0x00, 0x00, 0xEA} << 51;
        QTest::newRow("52 volume up") << 52 << KeyRecord{0x04, 0x00, 0x00, 0xE9} << 52;
        QTest::newRow("53 mute") << 53 << KeyRecord{0x04, 0x00, 0x00, 0xE2} << 53;
        // An unknown code builds the all-zero record, and that record reads back as 0, meaning no
        // media function.
        QTest::newRow("unknown code: no function") << 54 << KeyRecord{0, 0, 0, 0} << 0;
    }

    void mediaKeys()
    {
        QFETCH(int, mediaKey);
        QFETCH(KeyRecord, record);
        QFETCH(int, readBack);
        QCOMPARE(Kr740Keys::mediaRecord(mediaKey), record);
        QCOMPARE(Kr740Keys::mediaKeyOfRecord(record), readBack);
    }
};

TESSEL_TEST_MAIN(TestKr740KeyRecords)
#include "tst_kr740keyrecords.moc"
