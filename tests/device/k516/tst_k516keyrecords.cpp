/*
 * Checks the K516 conversions between 4-byte matrix entries and 5-byte device key records, in both
 * directions, through hand-written tables and through full sweeps compared with the independent
 * test-side codec. The later cases go through whole settings blocks: writing a matrix into a block
 * and reading it back slot by slot, the defaults an empty record reads as, and which bytes a write
 * may touch. The last cases cover collecting macro records by id and the media-key numbers. Hex
 * text is turned into records and entries by the helpers at the top, and results are compared as
 * hex.
 */
#include "testmain.h"
#include "bytes.h"

#include "device/k516/k516keyrecords.h"
#include "k516testcodec.h"

#include <algorithm>

using namespace K516;

namespace {

// Records and entries are written as hexadecimal text in the tables; a
// record given by its first bytes is padded with zeros.
DeviceKeyRecord record(const QByteArray &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    DeviceKeyRecord result{};
    // Input longer than a record is cut at kKeyRecordLength bytes, and shorter input leaves the
    // value-initialised tail at zero, so "b0" and "b000000000" give the same record.
    std::copy_n(bytes.constData(), qMin(bytes.size(), kKeyRecordLength), result.begin());
    return result;
}

// Same padding and cutting as record(), for a 4-byte matrix entry.
MatrixEntry entry(const QByteArray &hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    MatrixEntry result{};
    std::copy_n(bytes.constData(), qMin(bytes.size(), 4), result.begin());
    return result;
}

using ::hexOf;

// Copies a library entry into the test-side codec's struct, keeping the byte order kind, b1, b2,
// b3.
K516Test::MatrixEntry testEntry(const MatrixEntry &e)
{
    return K516Test::MatrixEntry{e[0], e[1], e[2], e[3]};
}

// Test-side overload next to the imported global hexOf overloads. No entry gives an empty array,
// which is the "no entry" convention of the tables.
QByteArray hexOf(const std::optional<K516Test::MatrixEntry> &e)
{
    if (!e)
        return QByteArray();
    return hexOf(MatrixEntry{e->kind, e->b1, e->b2, e->b3});
}

// Slot n sits in bytes 4n to 4n+3 of the matrix; for example, slot 15 reads bytes 60 to 63. Every
// byte of result is overwritten, so it needs no initialiser.
MatrixEntry slotEntry(const KeyMatrix &matrix, int slot)
{
    MatrixEntry result;
    std::copy_n(matrix.begin() + 4 * slot, 4, result.begin());
    return result;
}

void setSlotEntry(KeyMatrix &matrix, int slot, const MatrixEntry &e)
{
    // Writes the four bytes of the entry over slot n's bytes and leaves every other slot as it
    // was.
    std::copy(e.begin(), e.end(), matrix.begin() + 4 * slot);
}

// A block whose every byte is non-zero and differs from its neighbours, so
// that a changed byte shows.
SettingsBlock patternBlock()
{
    SettingsBlock block;
    for (int i = 0; i < kBlockLength; ++i)
        block[size_t(i)] = quint8(0x11 + 7 * i);
    return block;
}

} // namespace

// Each private slot is a Qt Test case. A slot with a _data twin runs once for every row the twin
// adds.
class TestK516KeyRecords : public QObject
{
    Q_OBJECT

private slots:
    void readsEveryCode_data();
    void readsEveryCode();
    void writesEveryEntry_data();
    void writesEveryEntry();
    void readingAgreesWithProtocolTables();
    void writingAgreesWithProtocolTables();
    void macroEntryWriting_data();
    void macroEntryWriting();
    void slotRoundTrip_data();
    void slotRoundTrip();
    void emptyRecordsReadAsSlotDefaults();
    void matrixTouchesOnlyKeyRecords();
    void collectMacroRecordsKeepsLastPerId();
    void mediaKeys_data();
    void mediaKeys();
};

void TestK516KeyRecords::readsEveryCode_data()
{
    QTest::addColumn<QByteArray>("recordHex");
    QTest::addColumn<QByteArray>("expected"); // empty: no entry
    QTest::addColumn<bool>("unknownCode");

    // Each row gives a record by its first bytes and the entry it must read as. "b0ffffffff" shows
    // that the trailing bytes of a mouse-button code are ignored, and b3 and b4 read as f4 and f3,
    // crossed.
    const struct
    {
        const char *record;
        const char *entry;
    } rows[] = {
        {"b0", "0100f000"}, {"b0ffffffff", "0100f000"}, {"b1", "0100f100"},
        {"b2", "0100f200"}, {"b3", "0100f400"},         {"b4", "0100f300"},
        {"b5", "04000100"}, {"b6", "04000200"},         {"b9", "0af01802"},
        {"bb", "07000300"}, {"bc", "07000200"},         {"bf", "07000000"},
        {"c200040400", "07000405"},
        {"90", "0300e900"}, {"91", "0300ea00"},         {"92", "0300e200"},
        {"93", "0300cd00"}, {"94", "0300b700"},         {"95", "0300b600"},
        {"96", "0300b500"}, {"a0", "03008301"},
        {"98", "00081500"}, {"9a", "00080700"},         {"9d", "00080f00"},
        {"a5", "00010900"},
        {"fc0304", "00030400"}, {"fc0f04", "000f0400"},
        // The crossed codes: read back as the keys they were written for.
        {"fc0156", "00012d00"}, {"fc0157", "00012e00"}, {"fc043d", "00011a00"},
        {"fc0256", "00025600"}, {"fc013d", "00013d00"},
        {"01", "00000100"}, {"04", "00000400"},         {"8f", "00008f00"},
        {"f005", "09000500"}, {"f106", "09000600"},     {"f207", "09000700"},
        {"f308010203", "09000800"},
    };
    // The record text is also the row name, so a failure is logged under its bytes. Every listed
    // code is known, so the unknown flag must stay false.
    for (const auto &row : rows)
        QTest::newRow(row.record) << QByteArray(row.record) << QByteArray(row.entry) << false;

    // Modified keys without modifier bits, or with more than four bits.
    QTest::newRow("fc without modifiers") << QByteArray("fc0004") << QByteArray() << false;
    // 0x10 is the first modifier value beyond the four bits 0x01 to 0x08, and it is refused like
    // 0.
    QTest::newRow("fc modifiers 16") << QByteArray("fc1004") << QByteArray() << false;
    // These codes give no entry and must set the flag. "f4010203" shows that f4, unlike f0 to f3,
    // is no macro code.
    for (const char *unknown : {"00", "97", "99", "b7", "ba", "e0", "f4010203", "ff"})
        QTest::newRow(unknown) << QByteArray(unknown) << QByteArray() << true;
}

void TestK516KeyRecords::readsEveryCode()
{
    QFETCH(QByteArray, recordHex);
    QFETCH(QByteArray, expected);
    QFETCH(bool, unknownCode);

    // Seeding the flag with the opposite of the expected value makes the check fail unless
    // matrixEntryFromRecord writes the flag itself.
    bool unknown = !unknownCode;
    const std::optional<MatrixEntry> result = matrixEntryFromRecord(record(recordHex), &unknown);
    // No entry maps to an empty array so that it can be compared with the empty expected column.
    QCOMPARE(result ? hexOf(*result) : QByteArray(), expected);
    QCOMPARE(unknown, unknownCode);
}

void TestK516KeyRecords::writesEveryEntry_data()
{
    QTest::addColumn<QByteArray>("entryHex");
    QTest::addColumn<QByteArray>("expected");

    // Each row names an entry and the whole 5-byte record it must write; an all-zero record means
    // the entry has no device form. "left with other bytes" shows that only the kind and b2 decide
    // a mouse button, and "ctrl f" takes the single code a5 instead of an fc record.
    const struct
    {
        const char *name;
        const char *entry;
        const char *record;
    } rows[] = {
        {"key a", "00000400", "0400000000"},
        {"key usage above the plain codes", "0000e000", "e000000000"},
        {"ctrl a", "00010400", "fc01040000"},
        {"all modifiers", "000f0400", "fc0f040000"},
        {"modifiers 16", "00100400", "0000000000"},
        {"ctrl f", "00010900", "a500000000"},
        {"shift f", "00020900", "fc02090000"},
        {"ctrl w", "00011a00", "fc043d0000"},
        {"ctrl minus", "00012d00", "fc01560000"},
        {"ctrl equals", "00012e00", "fc01570000"},
        {"win d", "00080700", "9a00000000"},
        {"win l", "00080f00", "9d00000000"},
        {"win r", "00081500", "9800000000"},
        {"left", "0100f000", "b000000000"},
        {"left with other bytes", "0105f007", "b000000000"},
        {"right", "0100f100", "b100000000"},
        {"middle", "0100f200", "b200000000"},
        {"f3 crossed", "0100f300", "b400000000"},
        {"f4 crossed", "0100f400", "b300000000"},
        {"button f5", "0100f500", "0000000000"},
        {"media player", "03008301", "a000000000"},
        {"media player any high byte", "03008300", "a000000000"},
        {"next track", "0300b500", "9600000000"},
        {"previous track", "0300b600", "9500000000"},
        {"stop", "0300b700", "9400000000"},
        {"play pause", "0300cd00", "9300000000"},
        {"mute", "0300e200", "9200000000"},
        {"volume up", "0300e900", "9000000000"},
        {"volume down", "0300ea00", "9100000000"},
        {"consumer unknown", "0300cc00", "0000000000"},
        {"wheel 0", "04000000", "bf00000000"},
        {"wheel forward", "04000100", "b500000000"},
        {"wheel back", "04000200", "b600000000"},
        {"wheel 3", "04000300", "0000000000"},
        {"wheel 4", "04000400", "c200040400"},
        {"nothing", "07000000", "bf00000000"},
        {"function 1", "07000100", "0000000000"},
        {"function 2 read only", "07000200", "0000000000"},
        {"function 3 read only", "07000300", "0000000000"},
        {"function 4", "07000405", "c200040400"},
        {"function 4 any byte 3", "07000400", "c200040400"},
        {"fire key", "0af01802", "b902000000"},
        {"fire key other bytes", "0af01803", "0000000000"},
        {"kind 2", "02000400", "0000000000"},
        {"kind 5", "05000100", "0000000000"},
        {"kind 6", "06000000", "0000000000"},
        {"kind 8", "08000300", "0000000000"},
        {"kind 11", "0b000100", "0000000000"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << QByteArray(row.entry) << QByteArray(row.record);
}

void TestK516KeyRecords::writesEveryEntry()
{
    QFETCH(QByteArray, entryHex);
    QFETCH(QByteArray, expected);
    // Default MacroKeySettings hold no macro records, so kind 9 entries are covered in
    // macroEntryWriting instead.
    QCOMPARE(hexOf(recordFromMatrixEntry(entry(entryHex), MacroKeySettings())), expected);
}

// Every function code with a spread of argument bytes, against the test-side
// tables written independently from the same protocol.
void TestK516KeyRecords::readingAgreesWithProtocolTables()
{
    // Each argument string supplies the four bytes after the code. They include the crossed pairs
    // 0156, 0157 and 043d, the modifier bytes 00, 10 and 0f, and a spread of other bytes.
    const QList<QByteArray> arguments = {"00000000", "01020304", "01560000", "01570000",
                                         "043d0000", "00040000", "10040000", "0f2a0000"};
    QStringList mismatches;
    // Code 0 is left out because an empty record reads as the slot's default on the test side but
    // as no entry here, as row "00" of readsEveryCode shows.
    for (int code = 1; code <= 0xFF; ++code) {
        for (const QByteArray &args : arguments) {
            // One code byte in hex followed by eight hex digits of arguments makes exactly one
            // 5-byte record.
            const DeviceKeyRecord r = record(QByteArray(1, char(code)).toHex() + args);
            const K516Test::KeyRecord testRecord{r[0], r[1], r[2], r[3], r[4]};
            const std::optional<MatrixEntry> ours = matrixEntryFromRecord(r);
            const QByteArray mine = ours ? hexOf(*ours) : QByteArray();
            // Slot 1 applies no default to a record whose code is not 0.
            const QByteArray theirs = hexOf(K516Test::matrixEntryOfRecord(1, testRecord));
            if (mine != theirs)
                mismatches << QString::fromLatin1(hexOf(r) + " -> " + mine + " / " + theirs);
        }
    }
    QCOMPARE(mismatches, QStringList());
}

void TestK516KeyRecords::writingAgreesWithProtocolTables()
{
    // The first bytes cover no modifier, single bits, all four bits (0x0F), the refused 0x10, and
    // 0xF0, the first byte of the fire key entry.
    const QList<int> firstBytes = {0x00, 0x01, 0x04, 0x08, 0x0F, 0x10, 0xF0};
    const QList<int> lastBytes = {0x00, 0x01, 0x02, 0x05};
    QStringList mismatches;
    // 12 kinds × 7 first bytes × 256 b2 values × 4 last bytes is 86016 entries, each compared with
    // the test-side record.
    for (int kind = 0; kind <= 11; ++kind) {
        for (int b1 : firstBytes) {
            for (int b2 = 0; b2 <= 0xFF; ++b2) {
                for (int b3 : lastBytes) {
                    const MatrixEntry e{quint8(kind), quint8(b1), quint8(b2), quint8(b3)};
                    const QByteArray mine = hexOf(recordFromMatrixEntry(e, MacroKeySettings()));
                    const K516Test::KeyRecord theirs
                        = K516Test::keyRecordOfMatrixEntry(testEntry(e), 0, 1);
                    // The test-side record is turned into hex over its whole size, so a difference
                    // in any of the five bytes counts.
                    if (mine != hexOf(theirs.data(), int(theirs.size())))
                        mismatches << QString::fromLatin1(hexOf(e) + " -> " + mine);
                }
            }
        }
    }
    QCOMPARE(mismatches, QStringList());
}

void TestK516KeyRecords::macroEntryWriting_data()
{
    QTest::addColumn<int>("macroType");
    QTest::addColumn<int>("repeatTimes");
    QTest::addColumn<QByteArray>("knownRecord"); // held for id 3; empty: none
    QTest::addColumn<QByteArray>("expected");

    // Type 4 writes code f0 and type 2 writes f1; any other type writes f3 with the repeat count
    // in bytes 2 and 3, high byte first: 0x0102 gives 01 02 and 300 (0x012c) gives 01 2c. The id 3
    // comes from b2 of the entry.
    QTest::newRow("while held") << 4 << 9 << QByteArray() << QByteArray("f003000000");
    QTest::newRow("toggle") << 2 << 9 << QByteArray() << QByteArray("f103000000");
    QTest::newRow("repeated") << 0 << 0x0102 << QByteArray() << QByteArray("f303010200");
    QTest::newRow("other type repeats") << 1 << 300 << QByteArray() << QByteArray("f303012c00");
    // A known record for the macro's id is written back byte for byte, whatever the type and
    // repeat count say.
    QTest::newRow("record held by the mouse")
        << 4 << 9 << QByteArray("f203aabbcc") << QByteArray("f203aabbcc");
}

void TestK516KeyRecords::macroEntryWriting()
{
    QFETCH(int, macroType);
    QFETCH(int, repeatTimes);
    QFETCH(QByteArray, knownRecord);
    QFETCH(QByteArray, expected);

    MacroKeySettings macros;
    macros.macroType = macroType;
    macros.repeatTimes = repeatTimes;
    // A record under another id is always present, so the case shows that only id 3's record is
    // taken.
    macros.records.insert(7, record("f307000100"));
    if (!knownRecord.isEmpty())
        macros.records.insert(3, record(knownRecord));
    // Entry 09000300 is kind 9 with the macro id 3 in b2, the same place where readsEveryCode's
    // "f207" puts id 7.
    QCOMPARE(hexOf(recordFromMatrixEntry(entry("09000300"), macros)), expected);
}

void TestK516KeyRecords::slotRoundTrip_data()
{
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QByteArray>("readBack"); // per slot: the default when empty

    // Entries that must come back unchanged from every slot.
    const char *same[] = {"0100f000", "0100f100", "0100f200", "0100f300", "0100f400",
                          "04000100", "04000200", "0af01802", "07000000", "07000405",
                          "0300e900", "0300ea00", "0300e200", "0300cd00", "0300b700",
                          "0300b600", "0300b500", "03008301", "00081500", "00080700",
                          "00080f00", "00010900", "00000400", "00050400", "00012d00",
                          "00012e00", "00011a00", "09000500"};
    for (const char *e : same)
        QTest::newRow(e) << QByteArray(e) << QByteArray(e);
    // Alt + F4 is kept as Ctrl + W's code and so reads as Ctrl + W.
    QTest::newRow("alt f4") << QByteArray("00043d00") << QByteArray("00011a00");
    // Wheel 0 is written as bf and reads as "nothing"; wheel 4 is written as c200040400 and reads
    // as function 4 with byte 3 set to 05.
    QTest::newRow("wheel 0") << QByteArray("04000000") << QByteArray("07000000");
    QTest::newRow("wheel 4") << QByteArray("04000400") << QByteArray("07000405");
    // Entries without a record leave the record empty: the slot's default.
    QTest::newRow("function 3") << QByteArray("07000300") << QByteArray();
    QTest::newRow("zero entry") << QByteArray("00000000") << QByteArray();
}

void TestK516KeyRecords::slotRoundTrip()
{
    QFETCH(QByteArray, written);
    QFETCH(QByteArray, readBack);

    // Every slot is checked alone, with the other slots left zero in the matrix.
    for (const KeySlot &slot : keySlots()) {
        KeyMatrix matrix{};
        setSlotEntry(matrix, slot.matrixSlot, entry(written));
        // The block starts filled with the pattern, so a record that applyKeyMatrix left unwritten
        // would read back as pattern bytes and not as the slot's default.
        SettingsBlock block = patternBlock();
        applyKeyMatrix(block, matrix, MacroKeySettings());
        const KeyMatrix result = readKeyMatrix(block);

        QByteArray expected = readBack;
        // An expected empty result becomes the slot's default, read from its default code as a
        // one-byte record: a slot with default BB expects 07000300. A negative defaultCode means
        // no default, and the result is then the zero entry.
        if (expected.isEmpty() && slot.defaultCode >= 0)
            expected = hexOf(*matrixEntryFromRecord({quint8(slot.defaultCode), 0, 0, 0, 0}));
        if (expected.isEmpty())
            expected = "00000000";
        QVERIFY2(hexOf(slotEntry(result, slot.matrixSlot)) == expected,
                 qPrintable(QStringLiteral("slot %1").arg(slot.matrixSlot)));
    }
}

void TestK516KeyRecords::emptyRecordsReadAsSlotDefaults()
{
    // All zero, so every key record is empty.
    SettingsBlock block{};
    const KeyMatrix fromEmpty = readKeyMatrix(block);
    // Sixteen slots of eight hex digits each, 128 digits in all; slots 8 to 13 stay zero.
    const QByteArray expected = QByteArray("0100f000"  // slot 0 left
                                           "0100f100"  // 1 right
                                           "0100f200"  // 2 middle
                                           "07000300"  // 3 from BB
                                           "0100f300"  // 4 from B4
                                           "0100f400"  // 5 from B3
                                           "07000200"  // 6 from BC
                                           "00000000") // 7 has no default
                                + QByteArray(6 * 8, '0') // 8 to 13 are never exchanged
                                + "04000100"             // 14 from B5
                                + "04000200";            // 15 from B6
    QCOMPARE(hexOf(fromEmpty.data(), kKeyMatrixLength), expected);

    // Only the first four bytes decide that a record is empty; slot 0 also
    // takes F4 01 02 03 for empty, other slots do not.
    setKeyRecordAt(block, 0, record("f401020399"));
    // The zero prefix makes this record empty despite its ff last byte, so slot 1 reads its
    // default, the right button.
    setKeyRecordAt(block, 1, record("00000000ff"));
    // In slot 2 the same prefix is a real record with the unknown code f4, so the slot reads as
    // zero and not as its default.
    setKeyRecordAt(block, 2, record("f4010203"));
    const KeyMatrix marked = readKeyMatrix(block);
    QCOMPARE(hexOf(slotEntry(marked, 0)), QByteArray("0100f000"));
    QCOMPARE(hexOf(slotEntry(marked, 1)), QByteArray("0100f100"));
    QCOMPARE(hexOf(slotEntry(marked, 2)), QByteArray("00000000"));
}

void TestK516KeyRecords::matrixTouchesOnlyKeyRecords()
{
    KeyMatrix matrix{};
    // All 16 slots get the right button, including 8 to 13, which have no record.
    for (int slot = 0; slot < 16; ++slot)
        setSlotEntry(matrix, slot, entry("0100f100")); // slots 8 to 13 are ignored
    const SettingsBlock before = patternBlock();
    SettingsBlock block = before;
    applyKeyMatrix(block, matrix, MacroKeySettings());

    for (int i = 0; i < kBlockLength; ++i) {
        // Division truncates toward zero, so bytes just before ByteFirstKeyRecord also give record
        // 0. The i >= ByteFirstKeyRecord test keeps them outside the key records.
        const int record = (i - ByteFirstKeyRecord) / kKeyRecordLength;
        const bool keyByte = i >= ByteFirstKeyRecord && record < kKeyRecordCount;
        if (!keyByte)
            QVERIFY2(block[size_t(i)] == before[size_t(i)], qPrintable(QString::number(i)));
    }
    // Every key record holds the right-button code, so each record is fed by one of the written
    // slots.
    for (int k = 0; k < kKeyRecordCount; ++k)
        QCOMPARE(hexOf(keyRecordAt(block, k)), QByteArray("b100000000"));
}

void TestK516KeyRecords::collectMacroRecordsKeepsLastPerId()
{
    SettingsBlock block{};
    // Macro records carry their id in byte 1. Ids 2 and 4 come from codes f0, f3 and f1; f4 and ef
    // are not macro codes, so ids 5 and 6 are dropped.
    setKeyRecordAt(block, 0, record("f0020000"));
    setKeyRecordAt(block, 3, record("f302000501"));
    setKeyRecordAt(block, 5, record("f1040000"));
    setKeyRecordAt(block, 6, record("f4050000")); // not a macro code
    setKeyRecordAt(block, 9, record("ef060000"));
    const MacroRecordMap records = collectMacroRecords(block);
    // Id 2 appears in records 0 and 3, and the later record 3 wins. The keys come back in
    // ascending order.
    QCOMPARE(records.keys(), (QList<quint8>{2, 4}));
    QCOMPARE(hexOf(records.value(2)), QByteArray("f302000501"));
    // The 4-byte record was padded by record(), so the stored copy ends in a zero fifth byte.
    QCOMPARE(hexOf(records.value(4)), QByteArray("f104000000"));
}

void TestK516KeyRecords::mediaKeys_data()
{
    QTest::addColumn<int>("mediaKey");
    QTest::addColumn<QByteArray>("deviceRecord"); // empty: the key has none

    // Media keys 46 to 53 each have a device code; 45 and 54 lie just outside that range and have
    // none.
    QTest::newRow("media player") << 46 << QByteArray("a000000000");
    QTest::newRow("play pause") << 47 << QByteArray("9300000000");
    QTest::newRow("stop") << 48 << QByteArray("9400000000");
    QTest::newRow("previous track") << 49 << QByteArray("9500000000");
    QTest::newRow("next track") << 50 << QByteArray("9600000000");
    QTest::newRow("volume down") << 51 << QByteArray("9100000000");
    QTest::newRow("volume up") << 52 << QByteArray("9000000000");
    QTest::newRow("mute") << 53 << QByteArray("9200000000");
    QTest::newRow("45") << 45 << QByteArray();
    QTest::newRow("54") << 54 << QByteArray();
}

// A media key goes to the mouse under its own code and comes back as itself.
void TestK516KeyRecords::mediaKeys()
{
    QFETCH(int, mediaKey);
    QFETCH(QByteArray, deviceRecord);

    // A media key without a device code gives no entry, and the case stops there.
    const std::optional<MatrixEntry> written = matrixEntryOfMediaKey(mediaKey);
    QCOMPARE(bool(written), !deviceRecord.isEmpty());
    if (!written)
        return;
    const DeviceKeyRecord r = recordFromMatrixEntry(*written, MacroKeySettings());
    QCOMPARE(hexOf(r), deviceRecord);
    const std::optional<MatrixEntry> readBack = matrixEntryFromRecord(r);
    QVERIFY(readBack);
    // The round trip must end at the same media key number.
    QCOMPARE(mediaKeyOfMatrixEntry(*readBack), mediaKey);
}

TESSEL_TEST_MAIN(TestK516KeyRecords)
#include "tst_k516keyrecords.moc"
