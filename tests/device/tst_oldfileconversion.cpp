// Configuration files of the old formats: converted into the current form
// when they are loaded, with their macros under their keys and every other
// member kept; the KR610 line's old text files parsed, stored and removed.

#include "testmain.h"

#include "bytes.h"
#include "filetestutils.h"
#include "testhelpers.h"

#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/oldformats.h"
#include "config/paths.h"
#include "device/configloader.h"
#include "device/kr610/kr610oldtextfile.h"
#include "device/kr610/usbdrivermanger_610.h"
#include "vocabulary/enumtexts.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/mousetype.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace FileTest;

namespace {

// The name is not ASCII, so it shows whether the name comes through conversion unchanged.
// kKeptMember is a member outside the known format that the conversion must carry over as it is.
const QString kName = QStringLiteral("我的");
const QString kKeptMember = QStringLiteral("Remark");

QJsonArray numbers(const QList<int> &values)
{
    QJsonArray array;
    for (int value : values)
        array.append(value);
    return array;
}

// An old file of the receiver line (type 11): its factory profile with a
// 125 Hz poll interval, and macro 0 pressing and releasing A (raw events:
// delay * 2, + 1 for a release, then the HID usage).
QJsonObject oldKr740File()
{
    // The profile starts from the type's old factory default, so every byte the test does not set
    // has a valid value.
    OldProfile128 profile{};
    oldDefaultProfile128(KR740, profile);
    // 16 + 44 gives offset 60. The value 8 goes in the first byte and the next three are zeroed,
    // so the four-byte field reads 8 whatever the default held there. The KR740 data row expects
    // report rate 0 from this.
    const int rateOffset = 16 + 44; // the settings block follows the key table
    profile[rateOffset] = 8;
    profile[rateOffset + 1] = profile[rateOffset + 2] = profile[rateOffset + 3] = 0;
    QJsonObject numbered;
    // The old format stores the profile as a JSON object keyed by the decimal byte index ("0",
    // "1", and so on), with each byte as an int.
    for (int i = 0; i < int(profile.size()); ++i)
        numbered.insert(QString::number(i), int(profile[size_t(i)]));
    // Each event takes three numbers: the raw value, 0, and the usage 0x04. Raw 60 is a press
    // after a delay of 30 (30 * 2). Raw 81 is a release after a delay of 40 (40 * 2 + 1).
    const QJsonObject macro{{JsonHandle::kMacroSize, 10},
                            {JsonHandle::kRepeatTimes, 1},
                            {JsonHandle::kMacro, numbers({60, 0, 0x04, 81, 0, 0x04})}};
    return {{JsonHandle::kConfigName, kName},
            {kKeptMember, 7},
            {JsonHandle::kGamingMode, numbered},
            {JsonHandle::kMacroDataOfGamingMode, QJsonObject{{QStringLiteral("0"), macro}}}};
}

// An old file of the KR610 line (type 10): its factory region with a 250 Hz
// report rate, and macro 0 (repeated twice) pressing and releasing A.
QJsonObject oldKr610File()
{
    OldProfile234 region{};
    oldDefaultProfile234(KR610, region);
    region[0] = 1;
    // Repeat count 2, then two items for key 0x04. The first carries the 0x80 bit and the second
    // does not, and a {0, 0} item ends the list.
    const GunShootMacro macro{2, {{0x80 + 30, 0x04}, {40, 0x04}, {0, 0}}};
    return {{JsonHandle::kConfigName, kName},
            {kKeptMember, 7},
            {JsonHandle::kGamingMode, JsonHandle::getGamingModeDataJsonObject(region)},
            {JsonHandle::kMacroDataOfGamingMode,
             QJsonObject{{QStringLiteral("0"), JsonHandle::getGamingModeMacroJsonObject(macro)}}}};
}

// Formats a macro as "repeat: items", with each item as two two-digit hex bytes and the items
// joined by commas. For example, {2, {{0x81, 0x04}, {0, 0}}} gives "2: 81 04,00 00", and a macro
// with no items and repeat 1 gives "1: ".
QString macroText(const GunShootMacro &macro)
{
    QStringList items;
    for (const GunShootMacroItem &item : macro.items)
        items << QStringLiteral("%1 %2").arg(item.first, 2, 16, QLatin1Char('0')).arg(item.second, 2, 16, QLatin1Char('0'));
    return QStringLiteral("%1: %2").arg(macro.repeatTimes).arg(items.join(QLatin1Char(',')));
}

} // namespace

class TestOldFileConversion : public QObject
{
    Q_OBJECT

private slots:
    // Removes the whole configuration folder, so no test sees files left by another.
    void cleanup() { QDir(getConfigFilesPath()).removeRecursively(); }

    // --- old text files ------------------------------------------------------------

    void oldTextPairs_data()
    {
        QTest::addColumn<QByteArray>("pairs");
        QTest::addColumn<QString>("macro0");
        QTest::addColumn<QString>("macro1");
        // With no pairs after the fixed region, every macro keeps its default of repeat 1 and no
        // items.
        QTest::newRow("structure only") << QByteArray() << "1: " << "1: ";
        // The bytes are ff ff, then 00 01 for repeat 1, then item 05 04, then 00 00. Macro 0
        // becomes "1: 05 04,00 00", and macro 1 is left at its default.
        QTest::newRow("marker, repeat, item, end")
            << QByteArray::fromHex("ffff00010504 0000") << "1: 05 04,00 00" << "1: ";
        // With no ff ff marker the pairs start at once. 00 02 gives repeat 2 with item 81 04 and
        // 00 00. Then 00 03 gives repeat 3 with item 01 05 and 00 00.
        QTest::newRow("two macros")
            << QByteArray::fromHex("000281040000 000301050000") << "2: 81 04,00 00"
            << "3: 01 05,00 00";
        // 00 05 followed at once by 00 00 leaves macro 0 with repeat 5 and no items. Then 00 07
        // and 81 04 fill macro 1, and the single trailing 00 is dropped.
        QTest::newRow("empty macro, odd last byte")
            << QByteArray::fromHex("00050000 0007 8104 00") << "5: " << "7: 81 04";
    }

    void oldTextPairs()
    {
        QFETCH(QByteArray, pairs);
        QFETCH(QString, macro0);
        QFETCH(QString, macro1);
        // The pairs follow a zeroed fixed region of kOldProfile234Size bytes. Byte 3 is set to
        // 0x42 to show that this region lands in gunShoot unchanged, and macro 15, which no row
        // reaches, stays at its default.
        QByteArray bytes(int(kOldProfile234Size), '\0');
        bytes[3] = char(0x42);
        const Kr610::OldTextConfiguration old = Kr610::parseOldTextFile(bytes + pairs);
        QCOMPARE(int(old.gunShoot[3]), 0x42);
        QCOMPARE(macroText(old.macros[0]), macro0);
        QCOMPARE(macroText(old.macros[1]), macro1);
        QCOMPARE(macroText(old.macros[15]), QStringLiteral("1: "));
    }

    // The text file ends in the current form and goes only then; a file
    // that cannot be written keeps its text file.
    void oldTextFileEndsInCurrentForm()
    {
        MouseConfigControl::instance()->setMouseType(KR610);
        UsbDriverManger_610 manager(KR610);
        OldProfile234 region{};
        oldDefaultProfile234(KR610, region);
        region[0] = 1;
        // The text is the region with report rate 1, followed by the marker, repeat 1, items 9e 04
        // and 28 04, and the end pair 00 00.
        const QByteArray text = bytesOf(region) + QByteArray::fromHex("ffff0001 9e04 2804 0000");
        // Configuration 1 already has a current file that holds only a name. The conversion must
        // merge into it and keep that name.
        QVERIFY(JsonHandle::writeJsonFile({{JsonHandle::kConfigName, kName}},
                                          getConfigJsonFilePath(KR610, 1)));
        QVERIFY(writeBytes(manager.getConfigFilePath(0), text));
        QVERIFY(writeBytes(manager.getConfigFilePath(1), text));
        QVERIFY(writeBytes(manager.getConfigFilePath(2), text));
        // Configuration 2 cannot be written: a folder stands in its place.
        const QString blocked = getConfigJsonFilePath(KR610, 2);
        QVERIFY(QDir().mkpath(blocked));

        // The text files whose JSON was written are deleted. Number 2 keeps its text file because
        // its JSON path is a folder.
        manager.TurnOldTxtFileToNewJsonFile();
        QVERIFY(!QFile::exists(manager.getConfigFilePath(0)));
        QVERIFY(!QFile::exists(manager.getConfigFilePath(1)));
        QVERIFY(QFile::exists(manager.getConfigFilePath(2)));

        const QJsonObject file = JsonHandle::getJsonObject(getConfigJsonFilePath(KR610, 1));
        QCOMPARE(file.value(JsonHandle::kConfigName).toString(), kName);
        QVERIFY(!file.contains(JsonHandle::kGamingMode));
        QVERIFY(!file.contains(JsonHandle::kMacroDataOfGamingMode));
        // The report rate comes from region[0] = 1. The macro's usage 0x04 comes back as key value
        // 0x41.
        QCOMPARE(int(JsonHandle::getMouseCommonStructFromConfigFile(KR610, 1).reportRate), 1);
        const MacroCommonStruct macro = JsonHandle::getMacroCommonStructFromConfig(
            oldKR610MacroIndexToMouseKey(0), KR610, 1);
        QCOMPARE(macro.repeatTimes, 1);
        QCOMPARE(macro.events.size(), 2);
        QCOMPARE(macro.events.at(0).keyValue, 0x41);
    }

    // --- old configuration files -------------------------------------------------------

    void oldFilesLoadInTheCurrentForm_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<QJsonObject>("old");
        QTest::addColumn<int>("reportRate");
        QTest::addColumn<int>("macroKey");
        QTest::addColumn<int>("repeatTimes");
        // For KR740 the poll value 8 gives report rate 0 and the macro sits at KR740 slot 0 with
        // repeat 1. For KR610 region[0] = 1 gives rate 1 and the macro keeps its repeat of 2.
        QTest::newRow("KR740") << int(KR740) << oldKr740File() << 0 << kr740MacroSlotToMouseKey(0) << 1;
        QTest::newRow("KR610") << int(KR610) << oldKr610File() << 1 << oldKR610MacroIndexToMouseKey(0) << 2;
    }

    void oldFilesLoadInTheCurrentForm()
    {
        QFETCH(int, mouseType);
        QFETCH(QJsonObject, old);
        QFETCH(int, reportRate);
        QFETCH(int, macroKey);
        QFETCH(int, repeatTimes);
        const QString path = getConfigJsonFilePath(mouseType, 3);
        QVERIFY(JsonHandle::writeJsonFile(old, path));

        // Loading is what converts the file. The checks below read the file back from disk, not
        // the returned record.
        const MouseCommonStruct record = loadMouseCommonStructByNumber(mouseType, 3);
        QCOMPARE(int(record.reportRate), reportRate);
        const QJsonObject file = JsonHandle::getJsonObject(path);
        QVERIFY(!file.contains(JsonHandle::kGamingMode));
        QVERIFY(!file.contains(JsonHandle::kMacroDataOfGamingMode));
        // After conversion both old members are gone and only the current gaming-mode member
        // remains. The name and the unknown member stay with their values.
        QVERIFY(file.contains(JsonHandle::kGamingModeV3));
        QCOMPARE(file.value(JsonHandle::kConfigName).toString(), kName);
        QCOMPARE(file.value(kKeptMember).toInt(), 7);
        const MacroCommonStruct macro =
            JsonHandle::getMacroCommonStructFromConfig(macroKey, mouseType, 3);
        QCOMPARE(macro.repeatTimes, repeatTimes);
        QCOMPARE(macro.events.size(), 2);
        QCOMPARE(macro.events.at(0).keyValue, 0x41);
        // The first event is the press (state 1) and the second is the release (state 0).
        QCOMPARE(macro.events.at(0).state, 1);
        QCOMPARE(macro.events.at(1).state, 0);
        // A second load reads the current form as it is.
        const QByteArray converted = readBytes(path);
        // A second load of the converted file gives the same record and leaves its bytes
        // unchanged, so converting twice changes nothing.
        QCOMPARE(loadMouseCommonStructByNumber(mouseType, 3), record);
        QCOMPARE(readBytes(path), converted);
    }

    void filesLeftAsTheyAre_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("number");
        QTest::addColumn<QJsonObject>("content");
        // Three files are not converted: configuration 0 of KR610, an old-format file under a
        // K516-line type, and a KR610 file already in the current form.
        QTest::newRow("template") << int(KR610) << 0 << oldKr610File();
        QTest::newRow("K516 line") << int(K516C) << 1 << oldKr610File();
        QJsonObject current = JsonHandle::getJsonObject(QString());
        JsonHandle::putConfigRecord(current, MouseCommonStruct(), KR610);
        current.insert(JsonHandle::kConfigName, kName);
        QTest::newRow("current form") << int(KR610) << 1 << current;
    }

    void filesLeftAsTheyAre()
    {
        QFETCH(int, mouseType);
        QFETCH(int, number);
        QFETCH(QJsonObject, content);
        const QString path = getConfigJsonFilePath(mouseType, number);
        // The file is written as compact JSON and compared byte for byte after the load, so any
        // rewrite of it, even one that only changes the formatting, fails the test.
        const QByteArray bytes = QJsonDocument(content).toJson(QJsonDocument::Compact);
        QVERIFY(writeBytes(path, bytes));
        loadMouseCommonStructByNumber(mouseType, number);
        QCOMPARE(readBytes(path), bytes);
    }
};

TESSEL_TEST_MAIN(TestOldFileConversion)
#include "tst_oldfileconversion.moc"
