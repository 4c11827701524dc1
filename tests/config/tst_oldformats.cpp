/*
 * Tests how JsonHandle reads and writes the older fixed-size profiles of 234 and 128 bytes, and
 * the old per-slot macros. It checks these against JSON files stored per mouse type and
 * configuration id. Each test writes raw bytes or a JSON object to the path that
 * getConfigJsonFilePath builds, calls a JsonHandle reader or writer, then compares the bytes, the
 * JSON or whether the file exists. The data-driven tests pair a _data slot, which adds rows, with
 * a slot of the same name that fetches them. The helpers in the anonymous namespace build paths,
 * files and expected byte tables. A failed QVERIFY or QCOMPARE inside a void helper returns only
 * from that helper, so the calling test goes on after the failure has been recorded.
 */
#include "config/jsonhandle.h"

#include "config/damagedfiles.h"
#include "config/paths.h"

#include "testmain.h"
#include "bytes.h"

#include <QFile>

namespace {

// Nonzero, so every file here lands under AFile/ConfigJsonFile as Config2.json rather than in the
// OriginalFile slot that id 0 uses.
constexpr int kConfigId = 2;

QByteArray hexBytes(const char *text)
{
    // fromHex skips characters that are not hex digits, so the spaces in the byte tables only
    // group the pairs.
    return QByteArray::fromHex(text);
}

QString configPath(int mouseType)
{
    return getConfigJsonFilePath(mouseType, kConfigId);
}

void writeRaw(const QString &path, const QByteArray &content)
{
    // Truncate makes shorter content fully replace an earlier, longer file. Empty content still
    // leaves an empty file behind, which the "empty" damaged-file row relies on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Comparing the returned count with the size catches a partial write.
    QCOMPARE(file.write(content), qint64(content.size()));
}

QByteArray readRaw(const QString &path)
{
    QFile file(path);
    // A missing file and an empty file both read as an empty array, so tests that must tell them
    // apart check existence separately.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeConfig(int mouseType, const QJsonObject &object)
{
    // Uses JsonHandle's own writer, so the file has the layout its readers expect.
    QVERIFY(JsonHandle::writeJsonFile(object, configPath(mouseType)));
}

QJsonObject oldMacroFile(const QJsonObject &macro, int number = 3)
{
    // The macro object is stored under its slot number written as text, so the default slot 3
    // becomes the member "3". That is the slot kr610Macro reads.
    return QJsonObject{{JsonHandle::kMacroDataOfGamingMode,
                        QJsonObject{{QString::number(number), macro}}}};
}

// The initial device structure of the KR610 line: zero bytes with the
// default key table at offset 90.
QByteArray initialProfile234()
{
    QByteArray bytes(234, '\0');
    // Sixty-four bytes replace sixty-four bytes, so the size stays 234 and the table fills offsets
    // 90 to 153.
    bytes.replace(90, 64,
                  hexBytes("01 00 F0 00 01 00 F1 00 01 00 F2 00 0D 00 03 00 "
                           "0E 00 03 00 07 00 01 00 07 00 02 00 0A 10 F0 02 "
                           "0F 00 03 00 08 00 03 00 05 00 03 00 00 00 00 00 "
                           "00 00 00 00 00 00 00 00 04 00 01 00 04 00 02 00"));
    return bytes;
}

QByteArray initialProfile128()
{
    QByteArray bytes(128, '\0');
    // The 44 bytes cover offsets 16 to 59; every other byte of the 128 stays zero.
    bytes.replace(16, 44,
                  hexBytes("03 00 01 00 03 00 04 00 03 00 02 00 08 00 05 00 08 00 06 00 "
                           "03 00 10 00 03 00 08 00 03 00 10 00 03 00 08 00 "
                           "FF FF FF FF FF FF FF FF"));
    return bytes;
}

} // namespace

class TestOldFormats : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before each test function and each data row, so every case starts with no
    // files and no folders.
    void init() { clearDataRoot(); }

    // Factory profiles of the old formats, byte for byte.
    void defaultProfiles_data()
    {
        // defaultProfiles picks the format from this column's size. Rows of 234 bytes use the
        // 234-byte readers, and any other row must be exactly 128.
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("type 9") << 9 << hexBytes(
            "03 80 80 00 00 03 05 02 00 04 00 01 5A 02 83 09 "
            "0A 83 09 00 00 FF 00 08 09 09 05 08 05 08 09 09 "
            "05 08 01 09 09 09 09 00 00 FF 00 09 02 05 08 05 "
            "03 01 08 09 08 01 09 1E 09 1E 12 1B 28 43 8C 00 "
            "00 00 00 00 00 00 00 00 00 00 12 1B 28 43 8C 00 "
            "00 00 00 00 00 00 00 00 00 00 01 00 F0 00 01 00 "
            "F1 00 01 00 F2 00 01 00 F3 00 01 00 F4 00 07 00 "
            "01 00 07 00 02 00 11 00 00 00 00 00 00 00 00 00 "
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
            "00 00 04 00 01 00 04 00 02 00 FF 00 00 FF 60 00 "
            "FF FF 00 00 FF 00 00 FF FF 00 00 FF FF 00 FF 10 "
            "55 AA FF 00 00 00 FF 00 00 00 FF FF FF 00 FF 00 "
            "FF 00 FF FF FF FF FF 10 55 AA FF 00 00 00 FF 00 "
            "00 00 FF FF FF 00 FF 00 FF 00 FF FF FF FF FF FF "
            "FF FF 00 00 00 00 00 00 00 02 ");
        QTest::newRow("type 10") << 10 << hexBytes(
            "03 80 80 00 00 03 07 03 00 04 00 01 5A 02 83 09 "
            "0A 83 09 00 00 FF 00 08 09 09 05 08 05 08 09 09 "
            "05 08 01 09 09 09 09 00 00 FF 00 09 02 05 08 05 "
            "03 01 08 09 08 01 09 1E 09 1E 10 14 1E 28 3C A0 "
            "40 00 00 00 00 00 00 00 01 00 10 14 1E 28 3C A0 "
            "40 00 00 00 00 00 00 00 01 00 01 00 F0 00 01 00 "
            "F1 00 01 00 F2 00 01 00 F3 00 01 00 F4 00 07 00 "
            "01 00 07 00 02 00 11 00 00 00 00 00 21 00 08 00 "
            "03 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
            "00 00 04 00 01 00 04 00 02 00 FF 00 00 FF 60 00 "
            "FF FF 00 00 FF 00 00 FF FF 00 00 FF FF 00 FF 10 "
            "55 AA FF 00 00 00 FF 00 00 00 FF FF FF 00 FF 00 "
            "FF 00 FF FF FF FF FF 10 55 AA FF 00 00 00 FF 00 "
            "00 00 FF FF FF 00 FF 00 FF 00 FF FF FF FF FF FF "
            "FF FF 00 00 00 00 00 00 00 02 ");
        QTest::newRow("type 13") << 13 << hexBytes(
            "03 80 80 00 00 03 07 02 00 04 00 01 5A 02 85 05 "
            "0A 83 04 00 00 FF 00 00 09 00 05 08 05 03 01 08 "
            "03 08 01 09 09 09 09 00 00 FF 00 09 00 05 08 05 "
            "03 01 08 03 08 01 09 1E 09 1E 09 12 1B 24 2E 37 "
            "45 00 00 00 00 00 00 00 00 00 09 12 1B 24 2E 37 "
            "45 00 00 00 00 00 00 00 00 00 01 00 F0 00 01 00 "
            "F1 00 01 00 F2 00 01 00 F3 00 01 00 F4 00 07 00 "
            "03 00 07 00 02 00 11 00 00 00 00 00 00 00 00 00 "
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
            "00 00 04 00 01 00 04 00 02 00 FF 00 00 FF 60 00 "
            "FF FF 00 00 FF 00 00 FF FF 00 00 FF FF 00 FF 10 "
            "55 AA FF 00 00 00 FF 00 00 00 FF FF FF 00 FF 00 "
            "FF 00 FF FF FF FF FF 10 55 AA FF 00 00 00 FF 00 "
            "00 00 FF FF FF 00 FF 00 FF 00 FF FF FF FF FF FF "
            "FF FF 00 00 00 00 00 00 00 02 ");
        QTest::newRow("type 14") << 14 << hexBytes(
            "03 80 80 00 00 03 05 02 00 04 00 01 5A 02 83 09 "
            "00 83 09 00 00 FF 00 00 09 00 05 08 05 03 01 08 "
            "03 08 01 09 09 09 09 00 00 FF 00 09 00 05 08 05 "
            "03 01 08 01 08 01 09 1E 09 1E 0C 14 18 20 28 00 "
            "00 00 00 00 00 00 00 00 00 00 0C 14 18 20 28 00 "
            "00 00 00 00 00 00 00 00 00 00 01 00 F0 00 01 00 "
            "F1 00 01 00 F2 00 01 00 F3 00 01 00 F4 00 07 00 "
            "01 00 07 00 02 00 11 00 00 00 00 00 00 00 00 00 "
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
            "00 00 04 00 01 00 04 00 02 00 FF 00 00 FF 60 00 "
            "FF FF 00 00 FF 00 00 FF FF 00 00 FF FF 00 FF 10 "
            "55 AA FF 00 00 00 FF 00 00 00 FF FF FF 00 FF 00 "
            "FF 00 FF FF FF FF FF 10 55 AA FF 00 00 00 FF 00 "
            "00 00 FF FF FF 00 FF 00 FF 00 FF FF FF FF FF FF "
            "FF FF 00 00 00 00 00 00 00 02 ");
        QTest::newRow("type 15") << 15 << hexBytes(
            "03 80 80 00 00 03 07 02 00 04 00 01 5A 02 85 05 "
            "0A 83 04 00 00 FF 00 00 09 00 05 08 05 03 01 08 "
            "03 08 01 09 09 09 09 00 00 FF 00 09 00 05 08 05 "
            "03 01 08 03 08 01 09 1E 09 1E 08 10 18 20 28 30 "
            "3C 00 00 00 00 00 00 00 00 00 08 10 18 20 28 30 "
            "3C 00 00 00 00 00 00 00 00 00 01 00 F0 00 01 00 "
            "F1 00 01 00 F2 00 01 00 F3 00 01 00 F4 00 07 00 "
            "03 00 07 00 02 00 11 00 00 00 00 00 00 00 00 00 "
            "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
            "00 00 04 00 01 00 04 00 02 00 FF 00 00 FF 60 00 "
            "FF FF 00 00 FF 00 00 FF FF 00 00 FF FF 00 FF 10 "
            "55 AA FF 00 00 00 FF 00 00 00 FF FF FF 00 FF 00 "
            "FF 00 FF FF FF FF FF 10 55 AA FF 00 00 00 FF 00 "
            "00 00 FF FF FF 00 FF 00 FF 00 FF FF FF FF FF FF "
            "FF FF 00 00 00 00 00 00 00 02 ");
        QTest::newRow("type 11") << 11 << hexBytes(
            "01 00 00 00 CD CD CD CD D0 07 CD CD D7 02 00 00 "
            "03 00 01 00 03 00 04 00 03 00 02 00 08 00 05 00 "
            "08 00 06 03 03 10 10 03 03 08 08 03 03 10 10 03 "
            "03 08 08 FF FF FF FF FF FF FF FF 01 01 00 00 FF "
            "FF FF FF FF 10 00 14 00 1E 00 25 00 3C 00 82 00 "
            "40 01 06 00 03 03 02 04 32 00 00 00 07 00 00 00 "
            "00 01 02 03 04 05 06 07 00 01 00 00 00 00 00 00 "
            "03 00 00 00 4B 9F 60 00 00 00 FF 00 00 00 FF 00 ");
        QTest::newRow("type 12") << 12 << hexBytes(
            "01 00 00 00 CD CD CD CD D0 07 CD CD C8 02 00 00 "
            "03 00 10 00 08 00 06 00 08 00 05 00 00 00 1E 00 "
            "03 00 01 00 00 00 20 00 03 00 08 00 03 00 04 00 "
            "03 00 02 00 FF FF FF FF FF FF FF FF 01 00 00 00 "
            "FF FF FF FF 08 00 0D 00 12 00 1C 00 30 00 26 00 "
            "26 00 04 00 02 04 02 04 32 00 00 00 07 00 00 00 "
            "00 01 02 03 04 05 06 07 00 01 00 00 00 00 00 00 "
            "03 00 00 00 FF FF FF 00 FF FF FF 00 FF FF FF 00 ");
    }
    void defaultProfiles()
    {
        QFETCH(int, mouseType);
        QFETCH(QByteArray, expected);
        if (expected.size() == 234) {
            OldProfile234 profile;
            // Filling with 0xEE first proves that the reader writes every byte: a byte it skipped
            // would still be 0xEE and fail the comparison.
            profile.fill(0xEE);
            JsonHandle::getDefaultGamingModeData234(profile, mouseType);
            QCOMPARE(bytesOf(profile), expected);
            // A configuration without a file reads the same and stays missing.
            profile.fill(0xEE);
            JsonHandle::getGamingModeData234(profile, mouseType, kConfigId);
            QCOMPARE(bytesOf(profile), expected);
        } else {
            QCOMPARE(expected.size(), 128);
            OldProfile128 profile;
            profile.fill(0xEE);
            JsonHandle::getDefaultGamingModeData128(profile, mouseType);
            QCOMPARE(bytesOf(profile), expected);
            profile.fill(0xEE);
            JsonHandle::getGamingModeData128(profile, mouseType, kConfigId);
            QCOMPARE(bytesOf(profile), expected);
        }
        // Neither reader creates a file when it falls back to the defaults.
        QVERIFY(!QFile::exists(configPath(mouseType)));
    }

    void typesWithoutDefaultStartFromTheInitialStructure()
    {
        OldProfile234 profile234;
        profile234.fill(0xEE);
        // No factory table exists for type 11 in the 234-byte format, so the default getter leaves
        // all 234 bytes at 0xEE.
        JsonHandle::getDefaultGamingModeData234(profile234, 11);
        QCOMPARE(bytesOf(profile234), QByteArray(234, '\xEE'));
        // The file reader, by contrast, overwrites the still-0xEE profile for type 0 with the
        // initial structure, not a factory table.
        JsonHandle::getGamingModeData234(profile234, 0, kConfigId);
        QCOMPARE(bytesOf(profile234), initialProfile234());

        OldProfile128 profile128;
        profile128.fill(0xEE);
        JsonHandle::getDefaultGamingModeData128(profile128, 9);
        QCOMPARE(bytesOf(profile128), QByteArray(128, '\xEE'));
        // The 128-byte reader does the same for type 16, even though the default getter for type 9
        // wrote nothing.
        JsonHandle::getGamingModeData128(profile128, 16, kConfigId);
        QCOMPARE(bytesOf(profile128), initialProfile128());
    }

    void damagedFileIsRepairedOnlyFor234Bytes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not json") << QByteArray("{\"MouseDataOf");
        QTest::newRow("array") << QByteArray("[1,2]");
        // The raw 0x01 after the number makes an otherwise complete object invalid JSON, so it is
        // handled like the other damaged rows.
        QTest::newRow("one bad byte") << QByteArray("{\"MouseDataOfGamingMode\":{\"0\":3,\"1\":1\x01}}");
    }
    void damagedFileIsRepairedOnlyFor234Bytes()
    {
        QFETCH(QByteArray, content);
        writeRaw(configPath(10), content);
        OldProfile234 profile;
        JsonHandle::getGamingModeData234(profile, 10, kConfigId);
        OldProfile234 expected;
        JsonHandle::getDefaultGamingModeData234(expected, 10);
        QCOMPARE(bytesOf(profile), bytesOf(expected));
        // After the repair the file holds gaming-mode data again, so hasGamingModeData reports
        // true.
        QVERIFY(JsonHandle::hasGamingModeData(10, kConfigId));
        const QJsonObject repaired = JsonHandle::getJsonObject(configPath(10));
        // The rewritten file has only the kGamingMode member with the default bytes; nothing else
        // from the damaged content survives.
        QCOMPARE(repaired, (QJsonObject{{JsonHandle::kGamingMode,
                                         JsonHandle::getGamingModeDataJsonObject(expected)}}));
        // Byte 6 of the type 10 table is 0x07 in the "type 10" row, so member "6" of the repaired
        // object holds 7 as a number.
        QCOMPARE(repaired.value(JsonHandle::kGamingMode).toObject().value("6").toInt(), 0x07);
        // The old bytes are kept before the repair replaces them; an empty
        // file holds nothing to keep.
        QCOMPARE(QFileInfo::exists(damagedCopyPath(configPath(10))), !content.isEmpty());
        // When there is no copy, readRaw returns an empty array, so this comparison also holds for
        // the "empty" row.
        QCOMPARE(readRaw(damagedCopyPath(configPath(10))), content);

        writeRaw(configPath(11), content);
        OldProfile128 profile128;
        JsonHandle::getGamingModeData128(profile128, 11, kConfigId);
        // The 128-byte reader also gives the default table for type 11, whose byte 12 is 0xD7 in
        // the "type 11" row. It does not rewrite the file, so the damaged content stays as
        // written.
        QCOMPARE(profile128[12], quint8(0xD7));
        QCOMPARE(readRaw(configPath(11)), content);
    }

    void storedBytesAreRead()
    {
        QJsonObject numbered;
        // Each member is named by its byte index in decimal. For example, member "16" holds 112
        // and member "233" holds 1631 & 0xFF = 95.
        for (int i = 0; i < 234; ++i)
            numbered.insert(QString::number(i), (i * 7) & 0xFF);
        numbered.remove("17");
        numbered.insert("18", 0x1FF); // cut to a byte
        writeConfig(9, {{JsonHandle::kGamingMode, numbered}});
        OldProfile234 profile;
        JsonHandle::getGamingModeData234(profile, 9, kConfigId);
        QCOMPARE(profile[0], quint8(0));
        QCOMPARE(profile[16], quint8(16 * 7));
        // A missing member reads as zero rather than keeping a default.
        QCOMPARE(profile[17], quint8(0));
        // Only the low byte of 0x1FF is kept, which gives 0xFF.
        QCOMPARE(profile[18], quint8(0xFF));
        QCOMPARE(profile[233], quint8((233 * 7) & 0xFF));

        writeConfig(12, {{JsonHandle::kGamingMode, numbered}});
        OldProfile128 profile128;
        JsonHandle::getGamingModeData128(profile128, 12, kConfigId);
        // The 128-byte reader takes the members "0" to "127" from the same 234-member object and
        // ignores the rest; byte 127 is 889 & 0xFF = 121.
        QCOMPARE(profile128[17], quint8(0));
        QCOMPARE(profile128[127], quint8((127 * 7) & 0xFF));
    }

    void currentFormatFileKeepsDefaultsAndStaysUntouched()
    {
        writeConfig(13, {{JsonHandle::kGamingModeV3, QJsonObject{{"ReportRate", "Hz500"}}}});
        const QByteArray before = readRaw(configPath(13));
        // A file with only the kGamingModeV3 member parses but has no old-format data.
        QVERIFY(!JsonHandle::hasGamingModeData(13, kConfigId));
        OldProfile234 profile;
        JsonHandle::getGamingModeData234(profile, 13, kConfigId);
        OldProfile234 expected;
        JsonHandle::getDefaultGamingModeData234(expected, 13);
        QCOMPARE(bytesOf(profile), bytesOf(expected));
        // Because the file parses, it is not treated as damaged and is neither rewritten nor
        // copied.
        QCOMPARE(readRaw(configPath(13)), before);
    }

    void savedProfileKeepsOtherMembers()
    {
        writeConfig(9, {{JsonHandle::kConfigName, "Mine"}});
        OldProfile234 profile;
        for (std::size_t i = 0; i < profile.size(); ++i)
            profile[i] = quint8(255 - i);
        // Saving merges into the existing object: kConfigName stays and kGamingMode gets one
        // member per byte.
        QVERIFY(JsonHandle::saveGamingModeData(profile, 9, kConfigId));
        const QJsonObject file = JsonHandle::getJsonObject(configPath(9));
        QCOMPARE(file.value(JsonHandle::kConfigName).toString(), QString("Mine"));
        const QJsonObject numbered = file.value(JsonHandle::kGamingMode).toObject();
        QCOMPARE(numbered.size(), 234);
        QCOMPARE(numbered.value("0").toInt(), 255);
        QCOMPARE(numbered.value("233").toInt(), 22);
        OldProfile234 back;
        JsonHandle::getGamingModeData234(back, 9, kConfigId);
        // Reading back gives the exact array that was saved.
        QVERIFY(back == profile);
    }

    void kr610Macro_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<int>("repeat");
        // Each item's two bytes are laid out flat, so two items give four bytes.
        QTest::addColumn<QByteArray>("items"); // first and second byte of each item

        // The repeat count 0x0102 comes back whole. In the third pair, 0x1FF is cut to 0xFF.
        QTest::newRow("even list") << QJsonObject{{"RepeatTimes", 0x0102},
                                                  {"Macro", QJsonArray{5, 4, 0, 0, 0x1FF, 1}}}
                                   << 0x0102 << hexBytes("05 04 00 00 FF 01");
        // With an odd number of values no items are read at all, although the repeat count still
        // is.
        QTest::newRow("odd list") << QJsonObject{{"RepeatTimes", 7}, {"Macro", QJsonArray{1, 2, 3}}}
                                  << 7 << QByteArray();
        // Without a RepeatTimes member the count reads as 0, not 1.
        QTest::newRow("no repeat member") << QJsonObject{{"Macro", QJsonArray{9, 8}}} << 0
                                          << hexBytes("09 08");
        QTest::newRow("empty member") << QJsonObject{} << 0 << QByteArray();
    }
    void kr610Macro()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(int, repeat);
        QFETCH(QByteArray, items);
        writeConfig(9, oldMacroFile(stored));
        // Reads slot 3, the slot oldMacroFile fills by default.
        const GunShootMacro macro = JsonHandle::getGamingModeMacroList(9, kConfigId, 3);
        QCOMPARE(int(macro.repeatTimes), repeat);
        QByteArray read;
        for (const GunShootMacroItem &item : macro.items)
            read.append(char(item.first)).append(char(item.second));
        QCOMPARE(read, items);
    }

    void kr610MacroWithoutOldMacrosRepeatsOnce()
    {
        // With no file at all the repeat count is 1, unlike the "empty member" row, where the slot
        // exists without RepeatTimes and reads as 0.
        const GunShootMacro macro = JsonHandle::getGamingModeMacroList(9, kConfigId, 0);
        QCOMPARE(int(macro.repeatTimes), 1);
        QVERIFY(macro.items.isEmpty());
        QVERIFY(!QFile::exists(configPath(9)));
    }

    void kr610MacroSaveAndRead()
    {
        writeConfig(10, oldMacroFile(QJsonObject{{"RepeatTimes", 1}}, 0));
        const GunShootMacro macro{0x0203, {{0x05, 0x04}, {0x81, 0x00}}};
        // The items are written as one flat Macro array, first byte then second byte, next to the
        // repeat count.
        QCOMPARE(JsonHandle::getGamingModeMacroJsonObject(macro),
                 (QJsonObject{{"RepeatTimes", 0x0203}, {"Macro", QJsonArray{5, 4, 0x81, 0}}}));
        // Saving to slot 15 leaves the slot 0 entry already in the file in place.
        QVERIFY(JsonHandle::saveGamingModeMacro(macro, 15, 10, kConfigId));
        QVERIFY(JsonHandle::getGamingModeMacroList(10, kConfigId, 15) == macro);
        // The other old macro stays.
        QCOMPARE(int(JsonHandle::getGamingModeMacroList(10, kConfigId, 0).repeatTimes), 1);
        // Saving a macro adds no kGamingMode member.
        QVERIFY(!JsonHandle::hasGamingModeData(10, kConfigId));
    }

    void receiverMacroBuffer()
    {
        writeConfig(11, oldMacroFile(QJsonObject{{"MacroSize", 0x1234},
                                                 {"RepeatTimes", 3},
                                                 {"Macro", QJsonArray{1, 2, 3, 4, 5, 6, 7}}}));
        OldMacroBuffer buffer;
        buffer.fill(0xEE);
        JsonHandle::getGamingModeMacroBuffer(buffer, 11, kConfigId, 3);
        // The buffer layout is MacroSize in bytes 0-1 (0x1234 as 34 12), RepeatTimes in bytes 2-3,
        // then three-byte events. Seven values make two complete events, or 6 bytes; the trailing
        // seventh value is dropped, and 4 + 6 = 10 bytes are set.
        QByteArray expected(4096, '\0');
        expected.replace(0, 10, hexBytes("34 12 03 00 01 02 03 04 05 06"));
        QCOMPARE(bytesOf(buffer), expected);

        buffer.fill(0xEE);
        JsonHandle::getGamingModeMacroBuffer(buffer, 11, kConfigId, 4);
        // A slot that is missing zeroes the whole buffer; none of the 0xEE fill remains.
        QCOMPARE(bytesOf(buffer), QByteArray(4096, '\0'));
    }

    void receiverMacroBufferDropsEventsBeyondItsEnd()
    {
        QJsonArray values;
        // 1366 events of the values 1, 2, 3 each, written with no MacroSize member.
        for (int i = 0; i < 1366 * 3; ++i)
            values.append(i % 3 + 1);
        writeConfig(12, oldMacroFile(QJsonObject{{"Macro", values}}));
        OldMacroBuffer buffer;
        JsonHandle::getGamingModeMacroBuffer(buffer, 12, kConfigId, 3);
        // No MacroSize member, so byte 0 stays zero.
        QCOMPARE(int(buffer[0]), 0);
        QCOMPARE(int(buffer[4]), 1);
        // After the 4 header bytes, 1364 events take 4092 bytes and end exactly at byte 4095; the
        // last two events do not fit and are dropped.
        QCOMPARE(int(buffer[4093]), 1); // event 1364 fills the block to its end
        QCOMPARE(int(buffer[4095]), 3);
    }
};

TESSEL_TEST_MAIN(TestOldFormats)
#include "tst_oldformats.moc"
