/*
 * Exercises USBDriver_610 against a simulated mouse of the KR610 family: each test plugs a
 * Kr610Double onto a fake HID bus, opens the driver with SetVidPid and InitDevice, then checks
 * profile reads and writes, status waits, macro slots and picture blocks. Assertions look at three
 * records: the exact request bytes the double logged, the connection counts the bus logged, and
 * the sleeps the fake clock logged instead of waiting. init gives each test a fresh driver on the
 * cleared clock, and cleanup removes the driver, the double, the bus records and any installed
 * model check, so nothing carries over between tests. Profile transfers pass only when no model
 * check is installed or the installed value matches the one computed from the mouse's image.
 */
#include "testmain.h"

#include "config/mouseconfigcontrol.h"
#include "vocabulary/mousetype.h"
#include "device/kr610/kr610protocol.h"
#include "device/kr610/usbdriver_610.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "kr610double.h"

#include <memory>

using Kr610Test::Request;
namespace Image = Kr610Test::Image;

namespace {

// Vendor id given both to every double's identity and to SetVidPid, so the driver looks for the
// mouse that was plugged.
constexpr quint16 kVendor = 0x1A2B;
// The same weight list feeds both the computed check value and the installed check, so the two
// agree.
const QList<int> kWeights{1, 3, 7};

using Faults = QList<Kr610Fault>;
using Sleeps = QList<int>;

// The 1032-byte report a profile write of this image must be.
QByteArray profileWriteReport(const QByteArray &image)
{
    // Starts from a zero-filled report, so every byte not set below is expected to be zero.
    QByteArray report(Kr610Test::kDataReportSize, '\0');
    report[0] = char(Kr610Test::kDataReportId);
    // Fixed seven-byte header after the report id for a profile write.
    report.replace(1, 7, QByteArray::fromHex("03000002000000"));
    // Only image bytes 0 to EchoLast are copied in; the rest of the block stays zero.
    report.replace(Kr610Test::kBlockStart, Image::EchoLast + 1, image.left(Image::EchoLast + 1));
    return report;
}

// Deterministic filler: byte i is (seed + 31 * i) & 0xFF, so seed 3 gives 3, 34, 65, 96, … and i =
// 9 wraps 282 to 26. Two seeds differ by the same amount at every byte, so blocks of different
// seeds never match.
QByteArray patternBlock(int seed)
{
    QByteArray block(Kr610Test::kBlockSize, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((seed + 31 * i) & 0xFF);
    return block;
}

} // namespace

// Registered so these types can serve as data-driven columns read back with QFETCH.
Q_DECLARE_METATYPE(Kr610Fault)
Q_DECLARE_METATYPE(Faults)
Q_DECLARE_METATYPE(Kr610Double::Layout)
Q_DECLARE_METATYPE(Kr610Double::Channels)

class TestUsbDriver610 : public QObject
{
    Q_OBJECT

private:
    // Shared by every double a test creates; records open attempts and live connections per path.
    FakeHidBus m_bus;
    // Records each requested sleep instead of waiting, so timing can be compared as a list of
    // milliseconds.
    FakeDeviceClock m_clock;
    // The mouse created by plug(); replaced by a later plug() and destroyed in cleanup.
    std::unique_ptr<Kr610Double> m_mouse;
    // Created anew in init() with m_clock, so every test starts with a closed driver.
    std::unique_ptr<USBDriver_610> m_driver;

    // Sets the global mouse type before building the double, then replaces any earlier double; the
    // returned reference is valid only until the next plug() or cleanup().
    Kr610Double &plug(int mouseType, Kr610Double::Layout layout = Kr610Double::Layout::TwoInterfaces,
                      Kr610Double::Channels channels = Kr610Double::BothChannels)
    {
        MouseConfigControl::instance()->setMouseType(mouseType);
        Kr610Double::Identity identity;
        identity.vendorId = kVendor;
        identity.mouseType = mouseType;
        identity.layout = layout;
        identity.channels = channels;
        m_mouse = std::make_unique<Kr610Double>(m_bus, identity);
        return *m_mouse;
    }

    // SetVidPid takes the product id first and the vendor second; the result is whatever
    // InitDevice reports.
    bool open()
    {
        m_driver->SetVidPid(m_mouse->productId(), kVendor);
        return m_driver->InitDevice();
    }

    // The installation's model check, made to fit the mouse's profile.
    void installCheckFor(const Kr610Double &mouse)
    {
        // Computes the check value from the mouse's current image and adjustment, so any change to
        // either must be made before this call.
        const quint16 value =
            Kr610Test::modelCheckValue(mouse.image(), mouse.adjustmentSign(), mouse.adjustmentValue(),
                                       mouse.mouseType(), kWeights);
        // Installs that value under the key for the mouse's type, so profile reads and writes of
        // this mouse pass the check.
        Kr610Test::installProfileCheck(
            kWeights, {{Kr610::profileCheckKey(mouse.mouseType()), value}});
    }

    // Opens a KR610, reads its profile and forgets the traffic so far.
    QByteArray openAndRead(int mouseType = KR610)
    {
        // Plugs and installs the check before opening, because GetProfileData fails while the
        // installed check does not match.
        plug(mouseType);
        installCheckFor(*m_mouse);
        QByteArray profile;
        // An empty result tells the caller that opening or reading failed.
        if (!open() || !m_driver->GetProfileData(profile))
            return QByteArray();
        // Clearing the double's records and the clock leaves later assertions to see only traffic
        // after the read.
        m_mouse->clearRecords();
        m_clock.clear();
        return profile;
    }

private slots:
    void init()
    {
        // Cleared before the driver is built so sleeps from an earlier test never show.
        m_clock.clear();
        m_driver = std::make_unique<USBDriver_610>(m_clock);
    }

    void cleanup()
    {
        // The driver goes before the double it is connected to.
        m_driver.reset();
        m_mouse.reset();
        m_bus.clearRecords();
        // Removes the model check, so a test that installs none runs without one.
        Kr610Test::installProfileCheck({}, {});
    }

    // --- opening ----------------------------------------------------------------

    void opensBothChannelsOfOneMouse_data()
    {
        // Only layouts carrying both channels may open; a lone channel must fail before the bus
        // sees any open attempt.
        QTest::addColumn<Kr610Double::Layout>("layout");
        QTest::addColumn<Kr610Double::Channels>("channels");
        QTest::addColumn<bool>("opens");
        using L = Kr610Double::Layout;
        QTest::newRow("two interfaces") << L::TwoInterfaces << Kr610Double::BothChannels << true;
        QTest::newRow("one node, two collections") << L::OneNode << Kr610Double::BothChannels << true;
        QTest::newRow("command channel alone") << L::TwoInterfaces << Kr610Double::CommandOnly << false;
        QTest::newRow("data channel alone") << L::TwoInterfaces << Kr610Double::DataOnly << false;
        QTest::newRow("one node, command only") << L::OneNode << Kr610Double::CommandOnly << false;
    }
    void opensBothChannelsOfOneMouse()
    {
        QFETCH(Kr610Double::Layout, layout);
        QFETCH(Kr610Double::Channels, channels);
        QFETCH(bool, opens);
        // Uses KR830 so the same rows cover both layouts of one type.
        Kr610Double &mouse = plug(KR830, layout, channels);
        QCOMPARE(open(), opens);
        QCOMPARE(m_driver->isOpen(), opens);
        if (!opens) {
            // Zero attempts: a missing channel is detected without opening anything.
            QCOMPARE(m_bus.openAttempts(), 0);
            return;
        }
        // 0x0103 is the version the double reports.
        QCOMPARE(int(m_driver->GetVersionNumber()), 0x0103);
        // Requests reach the command channel and replies come from the data
        // channel: a status query and a profile read work.
        quint8 status = 0xFF;
        QVERIFY(m_driver->GetStatus(status, Kr610::StatusProfile));
        QCOMPARE(int(status), 0);
        QByteArray profile;
        QVERIFY(m_driver->GetProfileData(profile));
        // The host receives only the first kHostProfileSize bytes of the image.
        QCOMPARE(profile, mouse.image().left(Kr610Test::kHostProfileSize));
        QCOMPARE(mouse.protocolErrors(), QStringList());
        // One connection per node, also when the node carries both channels.
        for (const QString &path : mouse.paths())
            QCOMPARE(m_bus.liveConnectionCount(path), 1);
    }

    void channelsOfTwoMiceAreNotMixed()
    {
        // Two halves of the same vendor and type under different path bases, one with only the
        // command channel, one with only the data channel; the driver must not pair them into one
        // device.
        Kr610Double::Identity halfA{kVendor, KR610};
        halfA.channels = Kr610Double::CommandOnly;
        halfA.pathBase = QStringLiteral("mouse-a");
        Kr610Double::Identity halfB{kVendor, KR610};
        halfB.channels = Kr610Double::DataOnly;
        halfB.pathBase = QStringLiteral("mouse-b");
        MouseConfigControl::instance()->setMouseType(KR610);
        Kr610Double a(m_bus, halfA);
        Kr610Double b(m_bus, halfB);
        m_driver->SetVidPid(a.productId(), kVendor);
        // Fails with no open attempt, as when a single mouse lacks a channel.
        QVERIFY(!m_driver->InitDevice());
        QCOMPARE(m_bus.openAttempts(), 0);

        Kr610Double::Identity whole{kVendor, KR610};
        whole.pathBase = QStringLiteral("mouse-c");
        Kr610Double c(m_bus, whole);
        // Once a complete mouse appears, only its two nodes are opened and neither half is ever
        // touched.
        QVERIFY(m_driver->InitDevice());
        QCOMPARE(m_bus.liveConnectionCount(c.commandPath()), 1);
        QCOMPARE(m_bus.liveConnectionCount(c.dataPath()), 1);
        QCOMPARE(m_bus.openCount(a.commandPath()), 0);
        QCOMPARE(m_bus.openCount(b.dataPath()), 0);
    }

    // The second open reopens the command path (two opens) yet leaves one live connection, so the
    // earlier connections were closed first.
    void reopeningClosesTheChannelsItReplaces()
    {
        Kr610Double &mouse = plug(KR420);
        QVERIFY(open());
        QVERIFY(open());
        QCOMPARE(m_bus.openCount(mouse.commandPath()), 2);
        QCOMPARE(m_bus.liveConnectionCount(mouse.commandPath()), 1);
        QCOMPARE(m_bus.liveConnectionCount(mouse.dataPath()), 1);

        // A failed reopen leaves nothing open either.
        mouse.unplug();
        // With the mouse unplugged the reopen fails, and isOpen() turns false.
        QVERIFY(!open());
        QVERIFY(!m_driver->isOpen());
        mouse.plug();
        // Both counts are zero after replugging, so the failed reopen released the earlier
        // connections too.
        QCOMPARE(m_bus.liveConnectionCount(mouse.commandPath()), 0);
        QCOMPARE(m_bus.liveConnectionCount(mouse.dataPath()), 0);

        QVERIFY(open());
        // UnInitDevice closes both channels.
        m_driver->UnInitDevice();
        QCOMPARE(m_bus.liveConnectionCount(mouse.commandPath()), 0);
        QCOMPARE(m_bus.liveConnectionCount(mouse.dataPath()), 0);
    }

    // --- profile ------------------------------------------------------------------

    void profileWriteByteForByte_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("sign");
        QTest::addColumn<int>("value");
        // Each row sets a different adjustment sign and value; the driver must report them
        // unchanged and seal the written image with them.
        QTest::newRow("KR420, adjustment added") << int(KR420) << 0 << 0x15;
        QTest::newRow("KR610, adjustment subtracted") << int(KR610) << 1 << 0x2A;
        QTest::newRow("KR830") << int(KR830) << 0 << 0x00;
        QTest::newRow("KR420S") << int(KR420S) << 2 << 0xFF;
        QTest::newRow("KR830S") << int(KR830S) << 0 << 0x80;
    }
    void profileWriteByteForByte()
    {
        QFETCH(int, mouseType);
        QFETCH(int, sign);
        QFETCH(int, value);
        Kr610Double &mouse = plug(mouseType);
        mouse.setAdjustment(quint8(sign), quint8(value));
        installCheckFor(mouse);
        QVERIFY(open());
        QByteArray profile;
        QVERIFY(m_driver->GetProfileData(profile));
        const QByteArray before = mouse.image();
        QCOMPARE(profile, before.left(Kr610Test::kHostProfileSize));
        QCOMPARE(int(m_driver->adjustment().sign), sign);
        QCOMPARE(int(m_driver->adjustment().value), value);
        mouse.clearRecords();
        m_clock.clear();

        // Edits four host bytes: profile number, rate, screen light and the region end byte.
        profile[Image::ProfileNumber] = 1;
        profile[Image::RegionStart + Kr610Test::Region::Rate] = 2;
        profile[Image::RegionStart + Kr610Test::Region::ScreenLight] = 55;
        profile[Image::RegionEnd] = char(0xEE);
        QVERIFY(m_driver->SetProfileData(profile));

        // The expected image is the image as read with the host bytes laid over it, then sealed
        // with the same sign and value.
        QByteArray expectedImage = before;
        expectedImage.replace(0, profile.size(), profile);
        Kr610Test::seal(expectedImage, quint8(sign), quint8(value));
        const QList<QByteArray> writes = mouse.requestsOf(Request::WriteProfile);
        QCOMPARE(writes.size(), 1);
        // Compared as spaced hex so a mismatch shows which byte differs.
        QCOMPARE(writes.first().toHex(' '), profileWriteReport(expectedImage).toHex(' '));
        // Bytes 481 to 503 go back exactly as read, body byte 511 is zero.
        QCOMPARE(writes.first().mid(Kr610Test::kBlockStart + Image::EchoFirst, 23),
                 before.mid(Image::EchoFirst, 23));
        // The write report puts body byte 511 at index 1 + 511.
        QCOMPARE(int(writes.first().at(1 + 511)), 0);

        QCOMPARE(mouse.protocolErrors(), QStringList());
        QCOMPARE(mouse.image(), expectedImage);
        QCOMPARE(mouse.settings().rate, 2);
        // One write is followed by exactly one status query and one settle sleep.
        QCOMPARE(mouse.countOf(Request::Status), 1);
        QCOMPARE(m_clock.sleeps(), Sleeps{USBDriver_610::kWriteSettleMs});
    }

    void profileWithoutAModelCheckPasses()
    {
        // No check is installed here, and the write still goes through.
        Kr610Double &mouse = plug(KR830S);
        QVERIFY(open());
        QByteArray profile;
        QVERIFY(m_driver->GetProfileData(profile));
        profile[Image::RegionStart] = 1;
        QVERIFY(m_driver->SetProfileData(profile));
        QCOMPARE(mouse.settings().rate, 1);
        QCOMPARE(mouse.protocolErrors(), QStringList());
    }

    void failedModelCheckSendsNothing()
    {
        QByteArray profile = openAndRead(KR610);
        QVERIFY(!profile.isEmpty());
        const QByteArray before = m_mouse->image();

        // The installation expects another value: nothing goes out.
        Kr610Test::installProfileCheck(kWeights, {{QStringLiteral("KR610"), 0x1234}});
        profile[Image::RegionStart] = 1;
        QVERIFY(!m_driver->SetProfileData(profile));
        // No frame at all reaches the mouse and its image stays as it was.
        QVERIFY(m_mouse->frames().isEmpty());
        QCOMPARE(m_mouse->image(), before);

        // A read that fails the check hands the bytes over, but the profile
        // counts as unread: the next write sends nothing.
        QByteArray again;
        // The read returns false, yet the buffer holds the profile bytes.
        QVERIFY(!m_driver->GetProfileData(again));
        QCOMPARE(again, before.left(Kr610Test::kHostProfileSize));
        Kr610Test::installProfileCheck({}, {});
        m_mouse->clearRecords();
        // With the check removed again the write is still refused, since the failed read did not
        // count.
        QVERIFY(!m_driver->SetProfileData(again));
        QCOMPARE(m_mouse->countOf(Request::WriteProfile), 0);
    }

    // A write needs a successful read on the current connection.
    void profileIsWrittenOnlyAfterAReadFromThisMouse()
    {
        Kr610Double &mouse = plug(KR420);
        QVERIFY(open());
        const QByteArray zeroProfile(Kr610Test::kHostProfileSize, '\0');
        // A zero profile of the right size is refused before any read and sends nothing.
        QVERIFY(!m_driver->SetProfileData(zeroProfile));
        QVERIFY(mouse.frames().isEmpty());

        QByteArray profile;
        QVERIFY(m_driver->GetProfileData(profile));
        // Opening again (another mouse may be there now) forgets the read.
        QVERIFY(open());
        mouse.clearRecords();
        QVERIFY(!m_driver->SetProfileData(profile));
        QVERIFY(mouse.frames().isEmpty());
        // A 100-byte buffer is refused as well.
        QVERIFY(!m_driver->SetProfileData(QByteArray(100, '\0')));
    }

    void profileReadNeedsItsOwnReply_data()
    {
        // Each fault must fail the read, leave the caller's buffer as it was and leave
        // hasProfile() false.
        QTest::addColumn<Kr610Fault>("fault");
        QTest::newRow("stale reply") << Kr610Fault::stale();
        QTest::newRow("id 6 missing") << Kr610Fault::wrongReportId();
        QTest::newRow("another command") << Kr610Fault::wrongCommand();
        QTest::newRow("no answer") << Kr610Fault::noAnswer();
        QTest::newRow("request refused") << Kr610Fault::refused();
    }
    void profileReadNeedsItsOwnReply()
    {
        QFETCH(Kr610Fault, fault);
        Kr610Double &mouse = plug(KR610);
        QVERIFY(open());
        // The data channel holds a status reply when the read is stale.
        quint8 status = 0;
        QVERIFY(m_driver->GetStatus(status, Kr610::StatusProfile));
        mouse.injectFault(Request::ReadProfile, fault);
        QByteArray profile("untouched");
        QVERIFY(!m_driver->GetProfileData(profile));
        QCOMPARE(profile, QByteArray("untouched"));
        QVERIFY(!m_driver->hasProfile());
    }

    // --- status -----------------------------------------------------------------------

    void statusWaitOnTheFakeClock_data()
    {
        // Each row gives faults for the write and the status queries, then the expected result,
        // query count and sleeps.
        QTest::addColumn<Faults>("writeFaults");  // of the picture write
        QTest::addColumn<Faults>("statusFaults"); // of the status queries, in order
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("queries");
        QTest::addColumn<Sleeps>("sleeps");
        const int settle = USBDriver_610::kWriteSettleMs;
        const int retry = USBDriver_610::kStatusRetryMs;
        // Worked sequence: one settle sleep after the write, then one retry sleep after each busy
        // reply. busy(3) gives settle, three busy queries each followed by a retry, and a fourth
        // query that succeeds: four queries, four sleeps.
        QTest::newRow("done at once") << Faults() << Faults() << true << 1 << Sleeps{settle};
        QTest::newRow("busy once") << Faults{Kr610Fault::busy(1)} << Faults() << true << 2
                                   << Sleeps{settle, retry};
        QTest::newRow("busy three times") << Faults{Kr610Fault::busy(3)} << Faults() << true << 4
                                          << Sleeps{settle, retry, retry, retry};
        // The wait allows four queries; a retry sleep still follows the fourth busy reply before
        // the write fails.
        QTest::newRow("busy four times: four queries, then failure")
            << Faults{Kr610Fault::busy(4)} << Faults() << false << 4
            << Sleeps{settle, retry, retry, retry, retry};
        QTest::newRow("refused data: the status stays nonzero")
            << Faults{Kr610Fault::statusError()} << Faults() << false << 4
            << Sleeps{settle, retry, retry, retry, retry};
        // A not-ready byte fails the wait only on the first query; the later row shows it ignored
        // on query two.
        QTest::newRow("not ready on the first query") << Faults() << Faults{Kr610Fault::notReady()}
                                                      << false << 1 << Sleeps{settle};
        QTest::newRow("not-ready byte on a later query is ignored")
            << Faults{Kr610Fault::busy(1)} << Faults{Kr610Fault::none(), Kr610Fault::notReady()}
            << true << 2 << Sleeps{settle, retry};
        QTest::newRow("stale status reply") << Faults() << Faults{Kr610Fault::stale()} << false << 1
                                            << Sleeps{settle};
        QTest::newRow("wrong report id") << Faults() << Faults{Kr610Fault::wrongReportId()} << false
                                         << 1 << Sleeps{settle};
        QTest::newRow("no answer") << Faults() << Faults{Kr610Fault::noAnswer()} << false << 1
                                   << Sleeps{settle};
        // An invalid reply ends the wait at once with no further sleep.
        QTest::newRow("a later invalid reply ends the wait")
            << Faults{Kr610Fault::busy(3)} << Faults{Kr610Fault::none(), Kr610Fault::wrongCommand()}
            << false << 2 << Sleeps{settle, retry};
        QTest::newRow("query refused") << Faults() << Faults{Kr610Fault::refused()} << false << 1
                                       << Sleeps{settle};
        // A refused write is followed by no query and no sleep.
        QTest::newRow("write refused: no query") << Faults{Kr610Fault::refused()} << Faults()
                                                 << false << 0 << Sleeps();
    }
    void statusWaitOnTheFakeClock()
    {
        QFETCH(Faults, writeFaults);
        QFETCH(Faults, statusFaults);
        QFETCH(bool, result);
        QFETCH(int, queries);
        QFETCH(Sleeps, sleeps);
        Kr610Double &mouse = plug(KR610);
        QVERIFY(open());
        for (const Kr610Fault &fault : writeFaults)
            mouse.injectFault(Request::WritePicture, fault);
        for (const Kr610Fault &fault : statusFaults)
            mouse.injectFault(Request::Status, fault);
        QCOMPARE(m_driver->WriteDataBlock(patternBlock(3)), result);
        QCOMPARE(mouse.countOf(Request::Status), queries);
        QCOMPARE(m_clock.sleeps(), sleeps);
    }

    void eachWriteWaitsForItsOwnStatusByte()
    {
        // A failed macro write must not leak its status into the later picture write.
        Kr610Double &mouse = plug(KR610);
        QVERIFY(open());
        mouse.injectFault(Request::WriteMacro, Kr610Fault::statusError());
        QVERIFY(!m_driver->SetMacroStruct(GunShootMacro{1, {{0x81, 0x04}, {0, 0}}}, 140));
        // The double's status byte at index 2 holds 2 after the refused macro data.
        QCOMPARE(int(mouse.statusByte(2)), 2);
        QVERIFY(m_driver->WriteDataBlock(patternBlock(9)));
        quint8 status = 0;
        // The macro status still reads 2 and fails after the picture write succeeded, so each kind
        // keeps its own status.
        QVERIFY(!m_driver->GetStatus(status, Kr610::StatusMacro));
        QCOMPARE(int(status), 2);
        QVERIFY(m_driver->GetStatus(status, Kr610::StatusPicture));
        // Status indices 0 and 4 are refused.
        QVERIFY(!m_driver->GetStatus(status, 0));
        QVERIFY(!m_driver->GetStatus(status, 4));
    }

    // --- macros -------------------------------------------------------------------------

    void macroReadAtItsIndex()
    {
        Kr610Double &mouse = plug(KR830);
        QVERIFY(open());
        // Slot 144 holds repeat count 2 and four item pairs.
        mouse.setMacroBlock(144, Kr610Test::macroBlockOfPairs(
                                     2, {{0x85, 0x04}, {0x00, 0x02}, {0xFB, 0x05}, {0x05, 0x04}}));
        GunShootMacro macro;
        QVERIFY(m_driver->ReadOneMacro(144, macro));
        QCOMPARE(int(macro.repeatTimes), 2);
        const QList<GunShootMacroItem> expected{{0x85, 0x04}, {0x00, 0x02}, {0xFB, 0x05}, {0x05, 0x04}};
        QCOMPARE(macro.items, expected);
        // The exact six-byte read request is checked, followed by one macro-read settle sleep and
        // one status query.
        QCOMPARE(mouse.requestsOf(Request::ReadMacro).first().toHex(), QByteArray("058490000000"));
        QCOMPARE(m_clock.sleeps(), Sleeps{USBDriver_610::kMacroReadSettleMs});
        QCOMPARE(mouse.countOf(Request::Status), 1);

        // An empty slot is a failed read without a status query; the macro
        // stays as it was.
        mouse.clearRecords();
        // Slot 208 was never filled.
        QVERIFY(!m_driver->ReadOneMacro(208, macro));
        QCOMPARE(macro.items, expected);
        QCOMPARE(mouse.countOf(Request::Status), 0);

        // A stale reply (the status reply of the last read) is no macro.
        mouse.injectFault(Request::ReadMacro, Kr610Fault::stale());
        QVERIFY(!m_driver->ReadOneMacro(144, macro));
        // A failed status fails the read and keeps the macro.
        mouse.setMacroBlock(148, Kr610Test::macroBlockOfPairs(1, {{0x81, 0x05}}));
        mouse.injectFault(Request::Status, Kr610Fault::notReady());
        // The block at 148 is valid, but the not-ready status alone fails the read.
        QVERIFY(!m_driver->ReadOneMacro(148, macro));
        QCOMPARE(macro.items, expected);
    }

    void macroWriteAtItsIndex()
    {
        Kr610Double &mouse = plug(KR420S);
        QVERIFY(open());
        // Seven items with a {0, 0} pair last and repeat count 0x0103.
        const GunShootMacro macro{0x0103, {{0x85, 0x04}, {0x00, 0x02}, {0x05, 0xFB}, {0x00, 0x03},
                                           {0x01, 0x2C}, {0x05, 0x04}, {0x00, 0x00}}};
        QVERIFY(m_driver->SetMacroStruct(macro, 212));
        // Only the requested slot is written, and the decoded block keeps the repeat count and is
        // marked ended.
        QCOMPARE(mouse.writtenMacroIndexes(), QList<int>{212});
        const Kr610Test::MacroBlock block = Kr610Test::decodeMacroBlock(mouse.macroBlock(212));
        QCOMPARE(block.repeat, 0x0103);
        QVERIFY(block.ended);
        QStringList steps;
        for (const Kr610Test::MacroStep &step : block.steps)
            steps << Kr610Test::stepText(step);
        // The seven items decode to three steps.
        QCOMPARE(steps, (QStringList{"press 4 after 5", "move 5,5 after 300", "release 4 after 5"}));
        QCOMPARE(mouse.protocolErrors(), QStringList());
        QCOMPARE(m_clock.sleeps(), Sleeps{USBDriver_610::kWriteSettleMs});

        GunShootMacro readBack;
        QVERIFY(m_driver->ReadOneMacro(212, readBack));
        QCOMPARE(readBack.repeatTimes, macro.repeatTimes);
        // Reading back gives every item except the final {0, 0} pair.
        QCOMPARE(readBack.items, macro.items.mid(0, macro.items.size() - 1));
    }

    void macroThatDoesNotFitSendsNothing()
    {
        Kr610Double &mouse = plug(KR610);
        QVERIFY(open());
        GunShootMacro macro{1, {}};
        // kMaxMacroItems items plus a {0, 0} pair is one too many: the write fails without any
        // frame.
        for (int i = 0; i < Kr610::kMaxMacroItems; ++i)
            macro.items.append({0x81, 0x04});
        macro.items.append({0x00, 0x00});
        QVERIFY(!m_driver->SetMacroStruct(macro, 140));
        QVERIFY(mouse.frames().isEmpty());

        // Dropping one item leaves kMaxMacroItems items including the {0, 0} pair, which fits and
        // decodes to kMaxMacroItems - 1 steps, so the limit counts the closing pair.
        macro.items.removeFirst();
        QVERIFY(m_driver->SetMacroStruct(macro, 140));
        QCOMPARE(Kr610Test::decodeMacroBlock(mouse.macroBlock(140)).steps.size(),
                 Kr610::kMaxMacroItems - 1);
    }

    // --- picture block ------------------------------------------------------------------

    void pictureBlockRoundTrip()
    {
        // Uses the one-node layout, where both channels share a single path.
        Kr610Double &mouse = plug(KR830S, Kr610Double::Layout::OneNode);
        QVERIFY(open());
        const QByteArray block = patternBlock(7);
        QVERIFY(m_driver->WriteDataBlock(block));
        QCOMPARE(mouse.pictureBlock(), block);
        const QByteArray written = mouse.requestsOf(Request::WritePicture).first();
        // The first eight bytes of the write report are fixed.
        QCOMPARE(written.left(8).toHex(), QByteArray("0605800004000000"));
        QByteArray readBack;
        QVERIFY(m_driver->ReadDataBlock(readBack));
        QCOMPARE(readBack, block);
        QCOMPARE(mouse.requestsOf(Request::ReadPicture).first().toHex(), QByteArray("058580000000"));

        // A reply to another command fails the read.
        mouse.injectFault(Request::ReadPicture, Kr610Fault::wrongCommand());
        QVERIFY(!m_driver->ReadDataBlock(readBack));
        mouse.clearRecords();
        // A block cut to 512 bytes is refused and sends nothing.
        QVERIFY(!m_driver->WriteDataBlock(block.left(512)));
        QVERIFY(mouse.frames().isEmpty());
        QCOMPARE(mouse.protocolErrors(), QStringList());
    }

    void closedDriverSendsNothing()
    {
        // The mouse is plugged but the driver never opened it.
        Kr610Double &mouse = plug(KR610);
        GunShootMacro macro;
        QByteArray buffer;
        quint8 status = 0;
        QVERIFY(!m_driver->GetProfileData(buffer));
        QVERIFY(!m_driver->ReadOneMacro(140, macro));
        QVERIFY(!m_driver->WriteDataBlock(patternBlock(1)));
        QVERIFY(!m_driver->GetStatus(status, 1));
        // Every call fails and not one frame reaches the mouse.
        QVERIFY(mouse.frames().isEmpty());
    }
};

// Generates the entry point that runs this test class.
TESSEL_TEST_MAIN(TestUsbDriver610)
#include "tst_usbdriver_610.moc"
