/*
 * Checks the KR610 protocol helpers as plain functions on bytes and HID descriptors. Each test
 * builds its input directly, mostly a zeroed image from zeroImage, and calls one helper, with no
 * device or shared state. The helpers covered are the seal written into a settings image, the
 * weighted model-region check and its per-model keys, and which replies answer a request and where
 * their status bytes sit. The rest are macro blocks to and from replies, screen bytes from a
 * screen-sized mono image, and the pairing of a command channel with a data channel. Pairs and
 * QList<HidDeviceInfo> are declared as metatypes so they can serve as row columns.
 */
#include "testmain.h"

#include "device/kr610/kr610channels.h"
#include "device/kr610/kr610profile.h"
#include "device/kr610/kr610protocol.h"
#include "kr610testcodec.h"

using namespace Kr610;

namespace {

using Pairs = QList<QPair<int, int>>;

// A zeroed settings image of kImageLength bytes. Each test fills in only the bytes it checks.
QByteArray zeroImage()
{
    return QByteArray(kImageLength, '\0');
}

// Gives a raw view of the image for helpers that take a quint8 pointer. The pointer stays valid
// only while the image is not resized.
quint8 *bytes(QByteArray &image)
{
    return reinterpret_cast<quint8 *>(image.data());
}

// A macro reply: 06 84 i 00, then the block.
QByteArray macroReply(const QByteArray &block)
{
    // The index bytes are 8c 00, so every reply built here names macro index 0x8c, which is 140.
    return Kr610Test::replyReport(0x84, QByteArray::fromHex("8c00"), block);
}

// Flattens decoded items to int pairs, so a row's Pairs column compares directly.
Pairs pairsOf(const GunShootMacro &macro)
{
    Pairs pairs;
    for (const GunShootMacroItem &item : macro.items)
        pairs << qMakePair(int(item.first), int(item.second));
    return pairs;
}

HidCollectionInfo collection(quint16 usagePage, quint16 usage, quint16 featureLength,
                             QList<quint8> ids)
{
    HidCollectionInfo info;
    info.usagePage = usagePage;
    info.usage = usage;
    info.featureReportLength = featureLength;
    info.featureReportIds = ids;
    return info;
}

// vendorId and releaseNumber are fixed. productId defaults to 0x4122, the id channelPairs asks
// findChannelPair for, so only a row that passes another id is off-product.
HidDeviceInfo node(const QString &path, const QString &usbDevice,
                   const QList<HidCollectionInfo> &collections, quint16 productId = 0x4122)
{
    HidDeviceInfo info;
    info.path = path;
    info.vendorId = 0x1A2B;
    info.productId = productId;
    info.releaseNumber = 0x0105;
    info.usbDevice = usbDevice;
    info.collections = collections;
    return info;
}

// The two collections of a whole mouse, both on page 0xFF00 with usage 1. The command collection
// has feature length 6 and report id 5; the data collection has length 1032 and id 6.
const HidCollectionInfo kCommand = collection(0xFF00, 1, 6, {5});
const HidCollectionInfo kData = collection(0xFF00, 1, 1032, {6});

} // namespace

Q_DECLARE_METATYPE(Pairs)
Q_DECLARE_METATYPE(QList<HidDeviceInfo>)

class TestKr610Protocol : public QObject
{
    Q_OBJECT

private slots:
    // --- seal -----------------------------------------------------------------

    void seal_data()
    {
        // The expected seal is five bytes: sign, value, a zero byte, then the low and high byte of
        // the region's sum.
        QTest::addColumn<QByteArray>("regionBytes"); // bytes from 242 on
        QTest::addColumn<int>("sign");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("low");
        QTest::addColumn<int>("high");
        QTest::newRow("zero region") << QByteArray() << 0 << 0 << 0 << 0;
        // In the sum, bytes at even offsets from 242 count three times and odd ones once. So 01 01
        // gives 3 + 1 = 4, and 00 00 02 gives 3 × 2 = 6. Sign 1 and value 9 are only stored and
        // leave the sum at 4.
        QTest::newRow("242 and 243 of 1 give 3 + 1")
            << QByteArray::fromHex("0101") << 1 << 9 << 4 << 0;
        QTest::newRow("even bytes count three times") << QByteArray::fromHex("000002") << 0 << 0
                                                      << 6 << 0;
        QTest::newRow("every byte 0xFF: the sum is cut to 16 bits")
            << QByteArray(kSettingsRegionLength, char(0xFF)) << 0 << 0 << 0x2C << 0xD2;
    }
    void seal()
    {
        QFETCH(QByteArray, regionBytes);
        QFETCH(int, sign);
        QFETCH(int, value);
        QFETCH(int, low);
        QFETCH(int, high);
        QByteArray image = zeroImage();
        image.replace(SettingsRegionFirst, regionBytes.size(), regionBytes);
        // Whatever the seal bytes held before is replaced.
        image.replace(AdjustmentSign, 5, QByteArray(5, char(0x77)));
        sealProfile(bytes(image), Adjustment{quint8(sign), quint8(value)});
        QByteArray seal;
        seal.append(char(sign)).append(char(value)).append('\0').append(char(low)).append(char(high));
        QCOMPARE(image.mid(AdjustmentSign, 5).toHex(' '), seal.toHex(' '));
        // No byte before the settings region may change.
        QCOMPARE(image.left(SettingsRegionFirst), zeroImage().left(SettingsRegionFirst));
    }

    // --- model check ----------------------------------------------------------

    void modelCheck_data()
    {
        QTest::addColumn<QByteArray>("modelBytes"); // bytes from 1 on
        QTest::addColumn<QList<quint16>>("weights");
        QTest::addColumn<int>("sign");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("expected"); // -1: no value configured
        QTest::addColumn<int>("result");

        const QByteArray twoBytes = QByteArray::fromHex("1020");
        // 0x10 × 1 + 0x20 × 2 = 0x50. Sign 0 adds the value 5 to give 0x55, and a nonzero sign
        // subtracts it to give 0x4B. With sign 1, 0x55 therefore fails.
        QTest::newRow("weighted sum, adjustment added")
            << twoBytes << QList<quint16>{1, 2} << 0 << 5 << 9 << 0x0055
            << int(ModelCheckOutcome::Passed);
        QTest::newRow("adjustment subtracted with a nonzero sign")
            << twoBytes << QList<quint16>{1, 2} << 1 << 5 << 9 << 0x004B
            << int(ModelCheckOutcome::Passed);
        QTest::newRow("the sum of the other sign does not pass")
            << twoBytes << QList<quint16>{1, 2} << 1 << 5 << 9 << 0x0055
            << int(ModelCheckOutcome::Failed);
        QByteArray withByte13(13, '\0');
        withByte13[0] = 0x10;
        withByte13[12] = 0x03;
        QTest::newRow("byte 13 is taken off the low byte")
            << withByte13 << QList<quint16>{1} << 0 << 0 << 13 << 0x0010
            << int(ModelCheckOutcome::Passed);
        QByteArray withByte19(19, '\0');
        withByte19[18] = 0x04;
        QTest::newRow("KR610 leaves byte 19 out")
            << withByte19 << QList<quint16>{1} << 0 << 0 << 10 << 0x0000
            << int(ModelCheckOutcome::Passed);
        QTest::newRow("KR830S counts byte 19 and uses the shared value")
            << withByte19 << QList<quint16>{1} << 0 << 0 << 15 << 0x0004
            << int(ModelCheckOutcome::Passed);
        QTest::newRow("the low byte borrows past zero")
            << withByte13 << QList<quint16>{0} << 0 << 1 << 14 << 0x00FE
            << int(ModelCheckOutcome::Passed);
        // 0xff × 0x0101 = 0xFFFF, and adding 2 wraps the 16-bit sum to 0x0001.
        QTest::newRow("the corrected sum wraps at 16 bits")
            << QByteArray::fromHex("ff") << QList<quint16>{0x0101} << 0 << 2 << 9 << 0x0001
            << int(ModelCheckOutcome::Passed);
        // 0xff × 0x0100 = 0xFF00. Its low byte matches 0x00FF but its high byte does not, so the
        // check fails.
        QTest::newRow("high byte compared too")
            << QByteArray::fromHex("ff") << QList<quint16>{0x0100} << 0 << 0 << 9 << 0x00FF
            << int(ModelCheckOutcome::Failed);
        // Having no weights, or no expected value under the model's key, gives NotConfigured
        // whatever the bytes hold.
        QTest::newRow("no weights: not configured")
            << twoBytes << QList<quint16>{} << 0 << 0 << 9 << 0x0030
            << int(ModelCheckOutcome::NotConfigured);
        QTest::newRow("no value for the type: not configured")
            << twoBytes << QList<quint16>{1} << 0 << 0 << 9 << -1
            << int(ModelCheckOutcome::NotConfigured);
    }
    void modelCheck()
    {
        QFETCH(QByteArray, modelBytes);
        QFETCH(QList<quint16>, weights);
        QFETCH(int, sign);
        QFETCH(int, value);
        QFETCH(int, mouseType);
        QFETCH(int, expected);
        QFETCH(int, result);
        QByteArray image = zeroImage();
        image.replace(ModelRegionFirst, modelBytes.size(), modelBytes);
        ProfileCheckSettings settings;
        settings.weights = weights;
        // A negative expected column leaves the map with no entry for the model's key.
        if (expected >= 0)
            settings.expected.insert(profileCheckKey(mouseType), quint16(expected));
        const ModelCheckOutcome outcome =
            checkModelRegion(bytes(image), Adjustment{quint8(sign), quint8(value)}, mouseType, settings);
        QCOMPARE(int(outcome.result), result);
        // For configured rows, the test-side computation on the same image must give the helper's
        // high and low bytes, including rows where the check fails.
        if (expected >= 0 && !weights.isEmpty()) {
            // The test-side check agrees on the two bytes.
            QList<int> intWeights;
            for (quint16 w : weights)
                intWeights << w;
            const quint16 testSide = Kr610Test::modelCheckValue(image, quint8(sign), quint8(value),
                                                                mouseType, intWeights);
            QCOMPARE(int(outcome.high << 8 | outcome.low), int(testSide));
        }
    }

    void checkKeys_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<QString>("key");
        QTest::newRow("KR420") << 9 << "KR420";
        QTest::newRow("KR610") << 10 << "KR610";
        QTest::newRow("KR830") << 13 << "KR830";
        QTest::newRow("KR420S") << 14 << "KR420S";
        // KR830S (15) and a type with no model (0) fall to the shared "Others" key. The other four
        // types have keys of their own.
        QTest::newRow("KR830S shares") << 15 << "Others";
        QTest::newRow("no model") << 0 << "Others";
    }
    void checkKeys()
    {
        QFETCH(int, mouseType);
        QFETCH(QString, key);
        QCOMPARE(profileCheckKey(mouseType), key);
    }

    // --- replies ----------------------------------------------------------------

    void replyBelongsToItsRequest_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<bool>("accepted");
        // For CmdReadProfile only id 06 followed by 83 is accepted. Another command, the same
        // command under id 0x16, or a head cut to one byte are all refused.
        QTest::newRow("06 83") << QByteArray::fromHex("0683") << true;
        QTest::newRow("id 6, another command") << QByteArray::fromHex("0682") << false;
        QTest::newRow("the command under another id") << QByteArray::fromHex("1683") << false;
        QTest::newRow("cut off") << QByteArray::fromHex("06") << false;
    }
    void replyBelongsToItsRequest()
    {
        QFETCH(QByteArray, head);
        QFETCH(bool, accepted);
        QCOMPARE(isReplyTo(head, CmdReadProfile), accepted);
    }

    void statusBytes_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("first");
        QTest::addColumn<int>("status"); // -1: no status
        // In a 06 82 reply, status i is byte i + 1. Indexes 1 to 3 give 03, 04 and 05 here.
        QTest::newRow("profile") << QByteArray::fromHex("0682030405000000") << 1 << true << 3;
        QTest::newRow("macro") << QByteArray::fromHex("0682030405000000") << 2 << true << 4;
        QTest::newRow("picture") << QByteArray::fromHex("0682030405000000") << 3 << true << 5;
        // A last byte of 01 means not ready only on the first query, which then gives no status.
        // On a later query it is ignored and status 00 is returned.
        QTest::newRow("not ready on the first query")
            << QByteArray::fromHex("0682000000000001") << 1 << true << -1;
        QTest::newRow("not-ready byte ignored later")
            << QByteArray::fromHex("0682000000000001") << 1 << false << 0;
        // A reply other than 06 82, or an index past 3, gives no status.
        QTest::newRow("not a status reply") << QByteArray::fromHex("0683000000000000") << 1 << false << -1;
        QTest::newRow("index out of range") << QByteArray::fromHex("0682000000000000") << 4 << false << -1;
    }
    void statusBytes()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, index);
        QFETCH(bool, first);
        QFETCH(int, status);
        const std::optional<quint8> value = statusOf(reply, index, first);
        QCOMPARE(value ? int(*value) : -1, status);
    }

    // --- macro blocks ---------------------------------------------------------------

    void macroReplyDecoding_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<int>("repeat");
        QTest::addColumn<Pairs>("items");

        // A repeat count of 0 marks an empty slot and decodes to nothing, whatever items follow. A
        // nonzero count with no items is refused as well.
        QTest::newRow("empty slot even when items follow")
            << macroReply(Kr610Test::macroBlockOfPairs(0, {{0x85, 0x04}, {0x05, 0x04}})) << false
            << 0 << Pairs();
        QTest::newRow("a repeat count without items")
            << macroReply(Kr610Test::macroBlockOfPairs(1, {})) << false << 0 << Pairs();
        // Decoding stops at the first 00 00 pair, which is not returned, so the 81 05 after it is
        // dropped. The count 0x0102 checks that both bytes of the repeat count are read.
        QTest::newRow("items up to the end pair")
            << macroReply(Kr610Test::macroBlockOfPairs(0x0102, {{0x85, 0x04}, {0x05, 0x04}, {0, 0},
                                                                {0x81, 0x05}}))
            << true << 0x0102 << Pairs{{0x85, 0x04}, {0x05, 0x04}};
        // Item contents are not judged: 00 02 and FB 05 come back as stored.
        QTest::newRow("repeat count high byte only")
            << macroReply(Kr610Test::macroBlockOfPairs(0x0100, {{0x00, 0x02}, {0xFB, 0x05}}))
            << true << 0x0100 << Pairs{{0x00, 0x02}, {0xFB, 0x05}};
        Pairs full;
        for (int i = 0; i < kMaxMacroItems; ++i)
            full << qMakePair(0x81, 0x04 + i % 20);
        // A block filled with kMaxMacroItems items and no end pair still decodes, returning every
        // item.
        QTest::newRow("no end pair: items run to the end of the report")
            << macroReply(Kr610Test::macroBlockOfPairs(1, full)) << true << 1 << full;
    }
    void macroReplyDecoding()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, decoded);
        QFETCH(int, repeat);
        QFETCH(Pairs, items);
        const std::optional<GunShootMacro> macro = decodeMacroReply(reply);
        QCOMPARE(macro.has_value(), decoded);
        if (macro) {
            QCOMPARE(int(macro->repeatTimes), repeat);
            QCOMPARE(pairsOf(*macro), items);
        }
    }

    void macroBlockFitsOrIsRefused()
    {
        // The caller's end pair counts as an item: kMaxMacroItems - 1 steps plus that pair fit,
        // and one more pair below is refused.
        GunShootMacro macro{0x0203, {}};
        for (int i = 0; i < kMaxMacroItems - 1; ++i)
            macro.items.append({0x81, 0x04});
        macro.items.append({0x00, 0x00});
        const std::optional<QByteArray> block = encodeMacroBlock(macro);
        QVERIFY(block);
        // The encoded block has the fixed length kBlockLength, and decoding it finds the steps
        // followed by an end.
        QCOMPARE(block->size(), kBlockLength);
        const Kr610Test::MacroBlock read = Kr610Test::decodeMacroBlock(*block);
        QCOMPARE(read.repeat, 0x0203);
        QCOMPARE(read.steps.size(), kMaxMacroItems - 1);
        QVERIFY(read.ended);

        macro.items.append({0x00, 0x00});
        QVERIFY(!encodeMacroBlock(macro));
    }

    // --- pictures -----------------------------------------------------------------------

    void pictureBytes_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("byteIndex");
        QTest::addColumn<int>("bit");
        // Each byte holds eight rows of one column, with the top row in bit 7, and each band of
        // eight rows takes 128 bytes. So byte = (y / 8) × 128 + x and bit = 7 - y % 8. For
        // example, (5, 9) gives 133, bit 6, and (64, 23) gives 256 + 64 = 320, bit 0.
        QTest::newRow("5, 9") << 5 << 9 << 133 << 6;
        QTest::newRow("top left") << 0 << 0 << 0 << 7;
        QTest::newRow("bottom right") << 127 << 31 << 511 << 0;
        QTest::newRow("page 2, last row") << 64 << 23 << 320 << 0;
    }
    void pictureBytes()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, byteIndex);
        QFETCH(int, bit);
        // MonoLSB and Mono differ only in the bit order of QImage's scanlines, so both must give
        // the same screen bytes.
        for (QImage::Format format : {QImage::Format_MonoLSB, QImage::Format_Mono}) {
            QImage picture(kScreenWidth, kScreenHeight, format);
            picture.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
            picture.fill(1);
            picture.setPixel(x, y, 0);
            const std::optional<QByteArray> screen = screenBytesOfImage(picture);
            QVERIFY(screen);
            QByteArray expected(kScreenBytes, '\0');
            expected[byteIndex] = char(1 << bit);
            QCOMPARE(screen->toHex(), expected.toHex());
            QVERIFY(Kr610Test::pixelOn(*screen, x, y));
            // The picture block is the screen bytes sent twice.
            const QByteArray block = pictureBlock(*screen);
            QCOMPARE(block, expected + expected);
        }
    }

    void pictureOfAnotherShapeIsRefused()
    {
        // A taller image, a non-mono format and a screen buffer one byte short are all refused.
        QVERIFY(!screenBytesOfImage(QImage(128, 64, QImage::Format_MonoLSB)));
        QVERIFY(!screenBytesOfImage(QImage(128, 32, QImage::Format_RGB32)));
        QVERIFY(pictureBlock(QByteArray(511, '\0')).isEmpty());
    }

    // --- channels -------------------------------------------------------------------------

    void channelPairs_data()
    {
        QTest::addColumn<QList<HidDeviceInfo>>("interfaces");
        QTest::addColumn<QString>("command"); // empty: no pair
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("commandId");

        // Command and data pair when they sit on one node, or on nodes that share a nonempty
        // usbDevice.
        QTest::newRow("two interfaces of one device")
            << QList<HidDeviceInfo>{node("c", "usb1", {kCommand}), node("d", "usb1", {kData})} << "c"
            << "d" << 5;
        QTest::newRow("one node with both collections")
            << QList<HidDeviceInfo>{node("n", QString(), {kData, kCommand})} << "n" << "n" << 5;
        // With ids 3 and 4 on the command collection, the last one, 4, becomes the command report
        // id.
        QTest::newRow("the last feature id of the collection")
            << QList<HidDeviceInfo>{node("n", QString(), {collection(0xFF00, 1, 6, {3, 4}), kData})}
            << "n" << "n" << 4;
        // A command collection matches on vendor page 0xFF00 with any usage, or on usage 1 with
        // any page. Its feature length must still be 6.
        QTest::newRow("vendor page with any usage")
            << QList<HidDeviceInfo>{node("n", QString(), {collection(0xFF00, 7, 6, {5}), kData})}
            << "n" << "n" << 5;
        QTest::newRow("usage 1 on another page")
            << QList<HidDeviceInfo>{node("n", QString(), {collection(0x000C, 1, 6, {5}), kData})}
            << "n" << "n" << 5;
        QTest::newRow("one channel alone")
            << QList<HidDeviceInfo>{node("c", "usb1", {kCommand})} << QString() << QString() << 0;
        // Halves with different usbDevice strings, or with none at all, stay unpaired.
        QTest::newRow("halves of two mice are not paired")
            << QList<HidDeviceInfo>{node("c", "usb1", {kCommand}), node("d", "usb2", {kData})}
            << QString() << QString() << 0;
        QTest::newRow("nodes without a known device are not paired")
            << QList<HidDeviceInfo>{node("c", QString(), {kCommand}), node("d", QString(), {kData})}
            << QString() << QString() << 0;
        // c1 is the first command node and its data node d1 is present. The result is c1 and d1,
        // even though d2 comes before d1.
        QTest::newRow("the first whole mouse wins")
            << QList<HidDeviceInfo>{node("c1", "usb1", {kCommand}), node("c2", "usb2", {kCommand}),
                                    node("d2", "usb2", {kData}), node("d1", "usb1", {kData})}
            << "c1" << "d1" << 5;
        QTest::newRow("another product id is not looked at")
            << QList<HidDeviceInfo>{node("c", "usb1", {kCommand}, 0x4123),
                                    node("d", "usb1", {kData})}
            << QString() << QString() << 0;
        // No pair forms when the command collection has no feature report ids, sits on another
        // page with another usage, or when the lengths differ from 6 and 1032.
        QTest::newRow("no feature report")
            << QList<HidDeviceInfo>{node("n", QString(), {collection(0xFF00, 1, 6, {}), kData})}
            << QString() << QString() << 0;
        QTest::newRow("other page and usage")
            << QList<HidDeviceInfo>{node("n", QString(), {collection(0x0001, 2, 6, {5}), kData})}
            << QString() << QString() << 0;
        QTest::newRow("other lengths")
            << QList<HidDeviceInfo>{node("n", QString(), {collection(0xFF00, 1, 8, {5}),
                                                          collection(0xFF00, 1, 1024, {6})})}
            << QString() << QString() << 0;
    }
    void channelPairs()
    {
        QFETCH(QList<HidDeviceInfo>, interfaces);
        QFETCH(QString, command);
        QFETCH(QString, data);
        QFETCH(int, commandId);
        // Vendor 0x1A2B and product 0x4122 are the defaults that node gives every interface.
        const std::optional<ChannelPair> pair = findChannelPair(interfaces, 0x1A2B, 0x4122);
        QCOMPARE(pair.has_value(), !command.isEmpty());
        if (!pair)
            return;
        QCOMPARE(pair->command.path, command);
        QCOMPARE(pair->data.path, data);
        QCOMPARE(int(pair->command.reportId), commandId);
        // The data report id, both feature lengths and the release number are taken from the
        // matched nodes.
        QCOMPARE(int(pair->data.reportId), 6);
        QCOMPARE(int(pair->command.featureLength), 6);
        QCOMPARE(int(pair->data.featureLength), 1032);
        QCOMPARE(int(pair->releaseNumber), 0x0105);
    }
};

TESSEL_TEST_MAIN(TestKr610Protocol)
#include "tst_kr610protocol.moc"
