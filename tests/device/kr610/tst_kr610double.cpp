/*
 * Checks the KR610 double against the factory table and its protocol with no driver in between.
 * Host opens connections on the double's command and data paths through the shared fake bus and
 * sends raw feature reports. The tests cover the starting state for five models, which profile
 * writes the double takes, and its replies and injected faults per request. Each test builds its
 * own double on the member bus.
 */
#include "testmain.h"

#include "config/factorydefaults.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/enumtexts.h"
#include "vocabulary/modeltable.h"
#include "fakehidbus.h"
#include "kr610double.h"

#include <memory>

using Kr610Test::Request;
namespace Image = Kr610Test::Image;

namespace {

constexpr quint16 kVendor = 0x1A2B;

// A host talking to the double through the bus, without the driver.
struct Host
{
    std::unique_ptr<HidConnection> command;
    std::unique_ptr<HidConnection> data;

    // Byte 0 holds the command report id, the body follows from byte 1, and the rest of the
    // fixed-size report stays zero.
    bool request(const QByteArray &body)
    {
        QByteArray report(Kr610Test::kCommandReportSize, '\0');
        report[0] = char(Kr610Test::kDefaultCommandReportId);
        report.replace(1, body.size(), body);
        return command->setFeatureReport(report, kHidTransferTimeoutMs);
    }
    QByteArray reply()
    {
        QByteArray report(Kr610Test::kDataReportSize, '\0');
        report[0] = char(Kr610Test::kDataReportId);
        // A failed read yields an empty array, which repliesAndFaultsPerRequest uses to recognise
        // a request that was not answered.
        return data->getFeatureReport(report, kHidTransferTimeoutMs) ? report : QByteArray();
    }
    bool write(const QByteArray &body)
    {
        QByteArray report(Kr610Test::kDataReportSize, '\0');
        report[0] = char(Kr610Test::kDataReportId);
        report.replace(1, body.size(), body);
        return data->setFeatureReport(report, kHidTransferTimeoutMs);
    }
};

QByteArray profileWriteBody(const QByteArray &image)
{
    // The body is the fixed prefix followed by image bytes 0 through EchoLast inclusive.
    return QByteArray::fromHex("03000002000000") + image.left(Image::EchoLast + 1);
}

} // namespace

class TestKr610Double : public QObject
{
    Q_OBJECT

private:
    FakeHidBus m_bus;

private slots:
    void startsFromTheFactoryTable_data()
    {
        QTest::addColumn<int>("type");
        for (int type : {KR420, KR610, KR830, KR420S, KR830S})
            QTest::newRow(qPrintable(getMouseTypeFolderName(type))) << type;
    }
    void startsFromTheFactoryTable()
    {
        QFETCH(int, type);
        Kr610Double mouse(m_bus, {kVendor, type});
        const MouseCommonStruct factory = factoryConfigRecord(type);
        const Kr610Test::Settings s = mouse.settings();
        QCOMPARE(s.rate, int(factory.reportRate));
        // The record's gear counts from 1 and the double's index from 0, so gear 2 is index 1.
        QCOMPARE(s.levelIndex, factory.dpi.gear - 1);
        QCOMPARE(s.levelCount, int(factory.dpi.number));
        for (int level = 0; level < factory.dpi.number; ++level)
            QCOMPARE(s.cpi(type).at(level), int(factory.dpi.values[size_t(level)]));
        QCOMPARE(s.wheel.modeCode, Kr610Test::lightCode(factory.wheelLight.mode));
        QCOMPARE(s.screenCode, Kr610Test::screenCode(factory.oled.mode));
        QCOMPARE(s.button(DPIAdd).value(), factory.buttons.keys[DPIAdd - 1]);
        const QByteArray image = mouse.image();
        QVERIFY(Kr610Test::isSealed(image, mouse.adjustmentSign(), mouse.adjustmentValue()));
        // The model and echo regions must hold no zero byte; these are the regions a profile write
        // may not change.
        QVERIFY(!image.mid(Image::ModelFirst, Image::ModelLast).contains('\0'));
        QVERIFY(!image.mid(Image::EchoFirst).contains('\0'));
        QCOMPARE(mouse.productId(), findModelByType(type)->cableProductId);
    }

    // The double takes a profile write only as the mouse would: sealed with
    // its adjustment, with its own model region and echo bytes.
    void refusesProfilesThatAreNotItsOwn_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<bool>("reseal");
        QTest::addColumn<bool>("taken");
        QTest::newRow("a settings byte, sealed again") << int(Image::RegionStart) << true << true;
        QTest::newRow("a settings byte, old seal") << int(Image::RegionStart) << false << false;
        QTest::newRow("a model byte") << int(Image::ModelFirst + 5) << true << false;
        QTest::newRow("an echo byte") << int(Image::EchoLast) << true << false;
    }
    void refusesProfilesThatAreNotItsOwn()
    {
        QFETCH(int, byte);
        QFETCH(bool, reseal);
        QFETCH(bool, taken);
        Kr610Double mouse(m_bus, {kVendor, KR610});
        Host host{m_bus.open(mouse.commandPath()), m_bus.open(mouse.dataPath())};
        QByteArray image = mouse.image();
        // Flipping the low bit changes the chosen byte. With reseal the seal is recomputed, so
        // only the model and echo checks can refuse the write.
        image[byte] = char(image.at(byte) ^ 0x01);
        if (reseal)
            Kr610Test::seal(image, mouse.adjustmentSign(), mouse.adjustmentValue());
        QVERIFY(host.write(profileWriteBody(image)));
        QVERIFY(host.request(QByteArray(1, char(0x82))));
        const QByteArray status = host.reply();
        QCOMPARE(status.left(2).toHex(), QByteArray("0682"));
        // A zero third status byte means the write was taken; then the image is replaced and no
        // protocol error is noted, and otherwise the image stays as it was and an error is
        // recorded.
        QCOMPARE(status.at(2) == 0, taken);
        QCOMPARE(mouse.image() == image, taken);
        QCOMPARE(mouse.protocolErrors().isEmpty(), taken);
    }

    void repliesAndFaultsPerRequest()
    {
        Kr610Double mouse(m_bus, {kVendor, KR830, 0x0103, Kr610Double::Layout::OneNode});
        Host host{m_bus.open(mouse.commandPath()), m_bus.open(mouse.dataPath())};
        // The block is placed at index 160, and the request bytes a0 00 ask for that same index;
        // the reply echoes the request and then shows the block's header and its single pair.
        mouse.setMacroBlock(160, Kr610Test::macroBlockOfPairs(3, {{0x81, 0x04}}));
        QVERIFY(host.request(QByteArray::fromHex("84a000")));
        QByteArray reply = host.reply();
        QCOMPARE(reply.left(12).toHex(), QByteArray("0684a00000000000" "00038104"));

        // A stale fault answers with the previous reply, so the profile request returns the macro
        // reply unchanged.
        mouse.injectFault(Request::ReadProfile, Kr610Fault::stale());
        QVERIFY(host.request(QByteArray::fromHex("8300")));
        QCOMPARE(host.reply(), reply);
        // With noAnswer the read fails, so the Host gets an empty array.
        mouse.injectFault(Request::ReadPicture, Kr610Fault::noAnswer());
        QVERIFY(host.request(QByteArray::fromHex("8580")));
        QVERIFY(host.reply().isEmpty());
        // With refused the status request itself is rejected.
        mouse.injectFault(Request::Status, Kr610Fault::refused());
        QVERIFY(!host.request(QByteArray(1, char(0x82))));

        // A report of the wrong length is refused and noted.
        QVERIFY(!host.command->setFeatureReport(QByteArray::fromHex("0582"), kHidTransferTimeoutMs));
        // The count of 1 shows that the three injected faults are not counted as protocol errors;
        // only the wrong-length report is.
        QCOMPARE(mouse.protocolErrors().size(), 1);
    }
};

TESSEL_TEST_MAIN(TestKr610Double)
#include "tst_kr610double.moc"
