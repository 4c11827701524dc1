/*
 * Checks USBDriver740 against Kr740DriverRig, a simulated bus with a mouse, a receiver and a clock
 * that record every frame, read and sleep. Each test opens a rig by cable or through the receiver,
 * calls driver methods, and compares the recorded traffic with frames built by the test codec. It
 * also checks the simulated memory afterwards and the sleeps taken. Coverage includes the
 * status-driven retries of one transaction, the split of memory transfers into 24-byte chunks, and
 * setters that write their item where the memory map puts it, some of them after reading it. It
 * also covers profile, macro, picture and receiver transfers, and the arguments that must be
 * refused before any traffic.
 */
#include "device/kr740/usbdriver740.h"
#include "vocabulary/modeltable.h"

#include "kr740driverrig.h"
#include "kr740testcodec.h"
#include "testmain.h"
#include "bytes.h"
#include "testvalues.h"

#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {

using namespace Kr740Test;

// The pause the driver is expected to take before every status read; readDelays builds the
// expected sleep list from it.
constexpr int kReadDelayMs = 10;

using DriverCall = std::function<bool(USBDriver740 &)>;

using Rig = Kr740DriverRig;

// Narrows each int to one byte, so command bytes can be written as literals.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray result;
    for (int value : values)
        result.append(char(value));
    return result;
}

// A recognisable run of bytes that differs from the factory memory.
QByteArray pattern(int length, int seed = 0x40)
{
    QByteArray result;
    // Byte i is seed + 7 * i, wrapping modulo 256 for long runs such as a 384-byte picture; seed
    // 0x40 gives 0x40, 0x47, 0x4E and so on.
    for (int i = 0; i < length; ++i)
        result.append(char(seed + i * 7));
    return result;
}

// Memory commands carry the code at byte 0, the chunk length at byte 1, the little-endian 32-bit
// address at bytes 2 to 5 and any data from byte 6. For example, A4 02 00 10 00 00 reads 2 bytes
// at 0x1000.
quint32 chunkAddress(const Kr740Frame &frame)
{
    return readLe32(frame.commandBytes, 2);
}

int chunkLength(const Kr740Frame &frame)
{
    return quint8(frame.commandBytes.at(1));
}

// Turns a list of read or write frames into their start addresses, so tests can compare the order
// in which chunks were sent.
QList<quint32> chunkAddresses(const QList<Kr740Frame> &frames)
{
    QList<quint32> addresses;
    for (const Kr740Frame &frame : frames)
        addresses.append(chunkAddress(frame));
    return addresses;
}

// The data of consecutive write frames, checking that each chunk follows the
// one before it.
QByteArray writtenData(const QList<Kr740Frame> &frames)
{
    QByteArray data;
    for (const Kr740Frame &frame : frames) {
        // Each chunk must start where the data gathered so far ends, measured from the first
        // frame's address. A gap gives a marker text instead of joined data, so the comparison
        // fails visibly.
        if (!data.isEmpty() && chunkAddress(frame) != chunkAddress(frames.first()) + quint32(data.size()))
            return QByteArray("chunk out of order");
        // Only chunkLength bytes of data are taken, because the frame may be longer than the
        // chunk.
        data.append(frame.commandBytes.mid(6, chunkLength(frame)));
    }
    return data;
}

// One expected pause per status read.
QList<int> readDelays(int reads)
{
    QList<int> delays;
    for (int i = 0; i < reads; ++i)
        delays.append(kReadDelayMs);
    return delays;
}

// Planted at the read address of read-modify-write setters, so the expected write shows which byte
// the setter changed: SetDpiStage(9) on this item gives 9, 0x22, 0x33, 0x44.
const QByteArray kPresetItem = bytes({0x11, 0x22, 0x33, 0x44});

} // namespace

// Lets data columns carry driver calls and reply lists.
Q_DECLARE_METATYPE(DriverCall)
Q_DECLARE_METATYPE(Kr740Reply)

class TestUsbDriver740 : public QObject
{
    Q_OBJECT

private:
    // The rig of the running test function; cleanup destroys it, so no device state or recorded
    // traffic carries into the next row.
    std::unique_ptr<Rig> m_rig;

    // Replaces any earlier rig and returns a reference into m_rig, which stays valid until
    // cleanup.
    Rig &open(USBDriver740::ConnectionType type = USBDriver740::Cable)
    {
        m_rig = Rig::opened(type);
        return *m_rig;
    }

private slots:
    // QtTest runs this after each test function.
    void cleanup() { m_rig.reset(); }

    void opensTheInterfaceOfItsConnection_data()
    {
        QTest::addColumn<int>("connection");
        QTest::newRow("cable") << int(USBDriver740::Cable);
        QTest::newRow("receiver") << int(USBDriver740::Receiver);
    }

    void opensTheInterfaceOfItsConnection()
    {
        QFETCH(int, connection);
        Rig &rig = open(USBDriver740::ConnectionType(connection));
        const bool cable = connection == USBDriver740::Cable;
        // Only the interface of the chosen connection is opened, once.
        QCOMPARE(rig.bus.openCount(rig.mouse.path()), cable ? 1 : 0);
        QCOMPARE(rig.bus.openCount(rig.receiver.path()), cable ? 0 : 1);
        QVERIFY(rig.driver.isOpen());

        // After closing, commands fail before reaching either device and before any pause.
        rig.driver.UnInitDevice();
        QVERIFY(!rig.driver.isOpen());
        int profile = -1;
        QVERIFY(!rig.driver.GetCurrentProfile(profile));
        QVERIFY(rig.mouse.frames().isEmpty());
        QVERIFY(rig.receiver.frames().isEmpty());
        QVERIFY(rig.clock.sleeps().isEmpty());
    }

    void openFailsWithoutTheDevice()
    {
        // Built without opening, so InitDevice itself meets the unplugged mouse; the failed open
        // leaves the output at -1 and takes no pause.
        Rig rig(USBDriver740::Cable);
        rig.mouse.unplug();
        QVERIFY(!rig.driver.InitDevice());
        QVERIFY(!rig.driver.isOpen());
        int profile = -1;
        QVERIFY(!rig.driver.GetCurrentProfile(profile));
        QCOMPARE(profile, -1);
        QVERIFY(rig.clock.sleeps().isEmpty());
    }

    // Passes and reads of one transaction for each way the mouse answers.
    void transactFollowsTheStatus_data()
    {
        // One transaction is a series of passes. Each pass sends the report once, then reads up to
        // 25 times with a pause before each read. Busy keeps reading, and past the end of a pass
        // it reads on without resending (25 busy and then done give 1 send and 26 reads). Refused,
        // a stale report, or a pass without any answer makes the driver send again, up to 4 sends.
        // A status value other than these finishes the current pass and then fails without
        // resending.
        QTest::addColumn<QList<Kr740Reply>>("replies");
        QTest::addColumn<int>("sends");
        QTest::addColumn<int>("reads");
        QTest::addColumn<bool>("result");

        const QList<Kr740Reply> done{Kr740Reply::done()};
        QTest::newRow("done") << done << 1 << 1 << true;
        QTest::newRow("busy, then done: one send")
            << QList<Kr740Reply>{Kr740Reply::busy(), Kr740Reply::busy(), Kr740Reply::done()} << 1
            << 3 << true;
        QTest::newRow("refused, then done: sent again")
            << QList<Kr740Reply>{Kr740Reply::refused(), Kr740Reply::done()} << 2 << 2 << true;
        QTest::newRow("refused on every read: four sends")
            << Kr740Reply::times(4, Kr740Reply::refused()) << 4 << 4 << false;
        QTest::newRow("other value ends after the first pass")
            << Kr740Reply::times(25, Kr740Reply::statusValue(3)) << 1 << 25 << false;
        QTest::newRow("busy through a whole pass, read on without sending")
            << Kr740Reply::times(25, Kr740Reply::busy()) + done << 1 << 26 << true;
        QTest::newRow("busy, then other value")
            << QList<Kr740Reply>{Kr740Reply::busy()} + Kr740Reply::times(24, Kr740Reply::statusValue(7))
            << 1 << 25 << false;
        QTest::newRow("stale report of nothing done counts as refused")
            << QList<Kr740Reply>{Kr740Reply::stale(), Kr740Reply::done()} << 2 << 2 << true;
        QTest::newRow("no answer at all: four passes of 25 reads")
            << Kr740Reply::times(100, Kr740Reply::silence()) << 4 << 100 << false;
        QTest::newRow("no answer in the first pass, then done")
            << Kr740Reply::times(25, Kr740Reply::silence()) + done << 2 << 26 << true;
    }

    void transactFollowsTheStatus()
    {
        QFETCH(QList<Kr740Reply>, replies);
        QFETCH(int, sends);
        QFETCH(int, reads);
        QFETCH(bool, result);
        Rig &rig = open();
        rig.mouse.setCurrentProfile(1);
        rig.mouse.scriptReplies(Command::GetProfile, replies);

        // Only the command code is filled in; the same array receives the answer.
        USBDriver740::Report report{};
        report[0] = Command::GetProfile;
        // The driver writes the mouse's reply into the report on success. With current profile 1,
        // the first two bytes both read 1.
        QCOMPARE(rig.driver.transact(report, 2, 2), result);
        QCOMPARE(rig.mouse.commandFrames(Command::GetProfile).size(), sends);
        QCOMPARE(rig.mouse.reads().size(), reads);
        // Every read, including silent ones, is preceded by exactly one pause.
        QCOMPARE(rig.clock.sleeps(), readDelays(reads));
        if (result) {
            QCOMPARE(int(report[0]), 1);
            QCOMPARE(int(report[1]), 1);
        }
        // Any frame the simulated mouse could not parse would be listed here.
        QVERIFY(rig.mouse.protocolErrors().isEmpty());
    }

    // Frame bytes of every command, by cable and through the receiver.
    void commandsBuildTheirFrames_data()
    {
        // Each command is one MouseCommand frame. By cable it is wrapped by cableFrame; through
        // the receiver the same command bytes are wrapped by receiverRoutedFrame.
        QTest::addColumn<int>("connection");
        QTest::addColumn<DriverCall>("call");
        QTest::addColumn<QByteArray>("commandBytes");

        for (int connection : {int(USBDriver740::Cable), int(USBDriver740::Receiver)}) {
            const char *route = connection == USBDriver740::Cable ? "cable" : "receiver";
            // addRow runs while the loop variables still hold the current connection, so capturing
            // them by reference is enough.
            auto row = [&](const char *name, DriverCall call, const QByteArray &command) {
                QTest::addRow("%s: %s", route, name) << connection << call << command;
            };
            row("set profile", [](USBDriver740 &d) { return d.SetCurrentProfile(1); },
                bytes({0xA1, 0x01}));
            row("get profile", [](USBDriver740 &d) { int p; return d.GetCurrentProfile(p); },
                bytes({0xA2, 0x00}));
            row("firmware version",
                [](USBDriver740 &d) { DWORD v; return d.ReadFirmwareVersion(v); },
                bytes({0xA3, 0x00}));
            row("word A9", [](USBDriver740 &d) { USHORT w; return d.ReadWordA9(w); },
                bytes({0xA9}));
            row("battery", [](USBDriver740 &d) { DWORD b; return d.GetBatteryLevel(b); },
                bytes({0xAA}));
            row("memory read",
                [](USBDriver740 &d) {
                    quint8 buffer[2];
                    return d.ReadEEPROM(0x1000, 2, buffer);
                },
                bytes({0xA4, 0x02, 0x00, 0x10, 0x00, 0x00}));
            // A write carries its data after the 6-byte header, so 4 data bytes make 10 command
            // bytes.
            row("memory write of 4 bytes: 10 command bytes",
                [](USBDriver740 &d) {
                    const quint8 data[4] = {1, 2, 3, 4};
                    return d.WriteEEPROM(0x1000, 4, data);
                },
                bytes({0xA5, 0x04, 0x00, 0x10, 0x00, 0x00, 1, 2, 3, 4}));
        }
    }

    void commandsBuildTheirFrames()
    {
        QFETCH(int, connection);
        QFETCH(DriverCall, call);
        QFETCH(QByteArray, commandBytes);
        Rig &rig = open(USBDriver740::ConnectionType(connection));

        QVERIFY(call(rig.driver));
        const QList<Kr740Frame> frames = rig.mouse.framesOf(Kr740FrameKind::MouseCommand);
        QCOMPARE(frames.size(), 1);
        const bool cable = connection == USBDriver740::Cable;
        QCOMPARE(frames.first().report,
                 cable ? cableFrame(commandBytes) : receiverRoutedFrame(commandBytes));
        QCOMPARE(frames.first().route, cable ? Kr740Route::Cable : Kr740Route::Receiver);
        QVERIFY(rig.mouse.protocolErrors().isEmpty());
        QVERIFY(rig.receiver.protocolErrors().isEmpty());
    }

    void commandsDecodeTheirAnswers()
    {
        Rig &rig = open(USBDriver740::Receiver);
        rig.mouse.setCurrentProfile(1);
        // The version is reported in the signal low byte first: 0x04030201 appears as 1 2 3 4.
        rig.mouse.setFirmwareVersion(0x04030201);
        rig.mouse.setWordA9(0xBEEF);
        rig.mouse.setBatteryReading(673);
        QSignalSpy messages(&rig.driver, &USBDriver740::sigMsg);

        int profile = -1;
        QVERIFY(rig.driver.GetCurrentProfile(profile));
        QCOMPARE(profile, 1);
        // The driver keeps the profile it last read, and the reopen below shows that this value
        // outlives closing the device.
        QCOMPARE(rig.driver.currentProfile(), 1);
        DWORD version = 0;
        QVERIFY(rig.driver.ReadFirmwareVersion(version));
        QCOMPARE(version, DWORD(0x04030201));
        QCOMPARE(messages.takeFirst().first().toString(), QStringLiteral("version: 1 2 3 4"));
        USHORT word = 0;
        QVERIFY(rig.driver.ReadWordA9(word));
        QCOMPARE(word, USHORT(0xBEEF));
        DWORD battery = 0;
        QVERIFY(rig.driver.GetBatteryLevel(battery));
        QCOMPARE(battery, DWORD(673));
        QVERIFY(rig.driver.SetCurrentProfile(0));
        QCOMPARE(rig.mouse.currentProfile(), 0);

        // The profile answered last survives closing and reopening.
        rig.driver.UnInitDevice();
        QVERIFY(rig.driver.InitDevice());
        QCOMPARE(rig.driver.currentProfile(), 1);
    }

    void failedCommandLeavesItsOutput()
    {
        Rig &rig = open();
        // Every command is refused on every read, so each call ends after its four sends.
        rig.mouse.setStandingReply(Kr740CommandDevice::kAnyCommand, Kr740Reply::refused());
        int profile = 7;
        DWORD version = 7;
        QVERIFY(!rig.driver.GetCurrentProfile(profile));
        QVERIFY(!rig.driver.ReadFirmwareVersion(version));
        // Failed reads leave their outputs and the driver's kept profile untouched.
        QCOMPARE(profile, 7);
        QCOMPARE(version, DWORD(7));
        QCOMPARE(rig.driver.currentProfile(), 0);
    }

    // Arguments and states that must not reach the device at all.
    void refusedWithoutTraffic_data()
    {
        // opened false means InitDevice is never called, so even valid arguments must be refused.
        QTest::addColumn<bool>("opened");
        QTest::addColumn<DriverCall>("call");

        auto row = [](const char *name, bool opened, DriverCall call) {
            QTest::newRow(name) << opened << call;
        };
        row("command before opening", false, [](USBDriver740 &d) { return d.SetCurrentProfile(1); });
        row("memory read before opening", false, [](USBDriver740 &d) {
            quint8 buffer[4];
            return d.ReadEEPROM(0x480, 4, buffer);
        });
        row("receiver command before opening", false, [](USBDriver740 &d) {
            const quint8 command[] = {0xA7};
            return d.sendDongle(command, 1);
        });
        row("receiver read before opening", false, [](USBDriver740 &d) {
            quint8 answer[2];
            return d.receiveDongle(answer, 2);
        });
        // From the rows: a 31-byte mouse command, a 32-byte receiver command and a 33-byte
        // receiver read are too long.
        row("command of 31 bytes", true, [](USBDriver740 &d) {
            const quint8 command[31] = {0xA1};
            return d.send(command, 31);
        });
        row("receiver command of 32 bytes", true, [](USBDriver740 &d) {
            const quint8 command[32] = {0xA7};
            return d.sendDongle(command, 32);
        });
        row("receiver read of 33 bytes", true, [](USBDriver740 &d) {
            quint8 answer[33];
            return d.receiveDongle(answer, 33);
        });
        // A 6-byte transfer below 0x1000 is refused here, although 4-byte items and the 68-byte
        // settings block below 0x1000 do pass in other checks.
        row("read of 6 bytes below 0x1000", true, [](USBDriver740 &d) {
            quint8 buffer[6];
            return d.ReadEEPROM(0x200, 6, buffer);
        });
        row("write of 6 bytes below 0x1000", true, [](USBDriver740 &d) {
            const quint8 data[6] = {};
            return d.WriteEEPROM(0x200, 6, data);
        });
        row("read of no bytes", true, [](USBDriver740 &d) {
            quint8 buffer[4];
            return d.ReadEEPROM(0x1000, 0, buffer);
        });
        row("read into no buffer", true,
            [](USBDriver740 &d) { return d.ReadEEPROM(0x1000, 4, nullptr); });
        row("write from no buffer", true,
            [](USBDriver740 &d) { return d.WriteEEPROM(0x1000, 4, nullptr); });
        // Profiles are 0 and 1 only; 2 and -1 are refused.
        row("report rate of profile 2", true, [](USBDriver740 &d) { return d.SetReportRate(8, 2); });
        row("lift-off of profile -1", true, [](USBDriver740 &d) {
            DWORD value;
            return d.GetSilentHeight(value, -1);
        });
        row("stage of profile 2", true, [](USBDriver740 &d) { return d.SetDpiStage(1, 2); });
        row("picture number of profile 2", true,
            [](USBDriver740 &d) { return d.SetPictureNumber(8, 2); });
        row("recoil number of profile 2", true,
            [](USBDriver740 &d) { return d.SetSetting89C(1, 2); });
        // Three colour entries are accepted by the setter checks; four are refused.
        row("colour matrix of four entries", true, [](USBDriver740 &d) {
            const COLORREF entries[4] = {};
            return d.SetLedColorMatrixAll(entries, 4, 1);
        });
        // Macro slots run from 0 to 10, in both the plain and the list map.
        row("macro slot 11", true, [](USBDriver740 &d) {
            return d.writeMacroData(11, encodeMacroBlock(1, {}), false);
        });
        row("macro slot -1", true, [](USBDriver740 &d) {
            return d.writeMacroData(-1, encodeMacroBlock(1, {}), true);
        });
        // The block's first word is its length; 0 and 4097 are refused, whatever size the block
        // itself has.
        row("macro of length 0", true, [](USBDriver740 &d) {
            return d.writeMacroData(0, QByteArray(4096, '\0'), false);
        });
        row("macro of length 4097", true, [](USBDriver740 &d) {
            QByteArray block(4097, '\0');
            writeLe16(block, 0, 4097);
            return d.writeMacroData(0, block, false);
        });
        row("macro block shorter than its length", true, [](USBDriver740 &d) {
            // Two events make a length of 10 (see macroWrittenReadsBackAsTheSameMacro), so a
            // 6-byte block is shorter than its own length word.
            return d.writeMacroData(0, encodeMacroBlock(1, {{}, {}}).left(6), false);
        });
        row("picture 1", true,
            [](USBDriver740 &d) { return d.WritePicture(1, QByteArray(kPictureSize, '\0')); });
        // A picture must be exactly kPictureSize bytes, and only picture 0 is accepted.
        row("picture of 383 bytes", true,
            [](USBDriver740 &d) { return d.WritePicture(0, QByteArray(kPictureSize - 1, '\0')); });
    }

    void refusedWithoutTraffic()
    {
        QFETCH(bool, opened);
        QFETCH(DriverCall, call);
        // Receiver connection, so both the receiver's and the mouse's traffic can be checked as
        // empty.
        Rig rig(USBDriver740::Receiver);
        if (opened)
            QVERIFY(rig.driver.InitDevice());
        QVERIFY(!call(rig.driver));
        // Besides failing, no frame, read or pause may occur.
        QVERIFY(rig.receiver.frames().isEmpty());
        QVERIFY(rig.mouse.frames().isEmpty());
        QVERIFY(rig.receiver.reads().isEmpty());
        QVERIFY(rig.clock.sleeps().isEmpty());
    }

    void readSplitsIntoChunks_data()
    {
        // Transfers go out in chunks of at most 24 bytes: 68 bytes become 24, 24 and 20, and a
        // 384-byte picture becomes 16 chunks.
        QTest::addColumn<quint32>("address");
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("chunks");
        QTest::newRow("settings block: two whole chunks and 20") << 0x480u << 68 << QList<int>{24, 24, 20};
        QTest::newRow("48 bytes: two chunks, no rest") << 0x1000u << 48 << QList<int>{24, 24};
        QTest::newRow("2 bytes above 0x1000") << 0x1000u << 2 << QList<int>{2};
        QTest::newRow("one item") << 0x498u << 4 << QList<int>{4};
        QTest::newRow("picture: sixteen chunks") << 0x22000u << 384 << QList<int>{24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24, 24};
    }

    void readSplitsIntoChunks()
    {
        QFETCH(quint32, address);
        QFETCH(int, length);
        QFETCH(QList<int>, chunks);
        Rig &rig = open();
        const QByteArray stored = pattern(length);
        rig.mouse.writeMemory(address, stored);

        // Prefilled with 0xEE, so any byte the read does not deliver stays visible.
        QByteArray buffer(length, '\xEE');
        QVERIFY(rig.driver.ReadEEPROM(address, length, reinterpret_cast<quint8 *>(buffer.data())));
        QCOMPARE(buffer, stored);

        const QList<Kr740Frame> frames = rig.mouse.commandFrames(Command::ReadMemory);
        QCOMPARE(frames.size(), chunks.size());
        quint32 next = address;
        for (int i = 0; i < frames.size(); ++i) {
            // Each chunk must ask for the next address with its own length, in order.
            QCOMPARE(frames[i].report, cableFrame(readCommand(next, chunks[i])));
            next += quint32(chunks[i]);
        }
        // Each chunk is one transaction answered by its first read, so there is one pause per
        // chunk.
        QCOMPARE(rig.clock.sleeps(), readDelays(chunks.size()));
    }

    void writeSplitsIntoChunks_data()
    {
        QTest::addColumn<quint32>("address");
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("chunks");
        QTest::newRow("4 bytes") << 0x1000u << 4 << QList<int>{4};
        QTest::newRow("settings block") << 0x880u << 68 << QList<int>{24, 24, 20};
        QTest::newRow("50 bytes above 0x1000") << 0x2000u << 50 << QList<int>{24, 24, 2};
    }

    void writeSplitsIntoChunks()
    {
        QFETCH(quint32, address);
        QFETCH(int, length);
        QFETCH(QList<int>, chunks);
        Rig &rig = open();
        const QByteArray data = pattern(length);
        QSignalSpy messages(&rig.driver, &USBDriver740::sigMsg);

        QVERIFY(rig.driver.WriteEEPROM(address, length,
                                       asBytes(data)));
        // The simulated memory must hold the data afterwards, not only the frames.
        QCOMPARE(rig.mouse.readMemory(address, length), data);

        const QList<Kr740Frame> frames = rig.mouse.commandFrames(Command::WriteMemory);
        QCOMPARE(frames.size(), chunks.size());
        int offset = 0;
        for (int i = 0; i < frames.size(); ++i) {
            QCOMPARE(frames[i].report,
                     cableFrame(writeCommand(address + quint32(offset), data.mid(offset, chunks[i]))));
            offset += chunks[i];
        }
        // The driver emits one sigMsg per written chunk.
        QCOMPARE(messages.size(), chunks.size());
        QCOMPARE(rig.clock.sleeps(), readDelays(chunks.size()));
    }

    // A chunk that fails after its resends ends the transfer; the chunks
    // before it stay, the ones after it are never sent.
    void failedLaterChunkKeepsEarlierOnes_data()
    {
        QTest::addColumn<bool>("write");
        QTest::newRow("read") << false;
        QTest::newRow("write") << true;
    }

    void failedLaterChunkKeepsEarlierOnes()
    {
        QFETCH(bool, write);
        Rig &rig = open();
        const quint32 address = 0x3000;
        const int length = 68;
        const QByteArray before = pattern(length, 0x10);
        const QByteArray data = pattern(length, 0x90);
        rig.mouse.writeMemory(address, before);
        const quint8 code = write ? Command::WriteMemory : Command::ReadMemory;
        // The first chunk succeeds and the second is refused on all four of its sends.
        rig.mouse.scriptReplies(code, QList<Kr740Reply>{Kr740Reply::done()}
                                          + Kr740Reply::times(4, Kr740Reply::refused()));

        QByteArray buffer(length, '\xEE');
        const bool result = write
            ? rig.driver.WriteEEPROM(address, length, asBytes(data))
            : rig.driver.ReadEEPROM(address, length, reinterpret_cast<quint8 *>(buffer.data()));
        QVERIFY(!result);

        const QList<Kr740Frame> frames = rig.mouse.commandFrames(code);
        QCOMPARE(chunkAddresses(frames),
                 (QList<quint32>{address, address + 24, address + 24, address + 24, address + 24}));
        if (write) {
            // Only the first 24 bytes are changed in memory, or filled into the buffer on a read.
            QCOMPARE(rig.mouse.readMemory(address, length), data.left(24) + before.mid(24));
        } else {
            QCOMPARE(buffer, before.left(24) + QByteArray(length - 24, '\xEE'));
        }
    }

    // Every setter writes its item where the memory map puts it; a
    // read-modify-write reads the item first and changes only its bytes.
    void settersWriteTheirItem_data()
    {
        // readAddress is the start of the single read a read-modify-write makes, or -1 for none.
        // written is the full data expected from writeAddress on.
        QTest::addColumn<DriverCall>("call");
        QTest::addColumn<qint64>("readAddress"); // -1: no read
        QTest::addColumn<quint32>("writeAddress");
        QTest::addColumn<QByteArray>("written");

        auto row = [](const char *name, DriverCall call, qint64 read, quint32 write,
                      const QByteArray &written) {
            QTest::newRow(name) << call << read << write << written;
        };
        // Profile 0's settings block is at 0x480 and profile 1's at 0x880. Profile 1's key table
        // is at 0x600, so key record 0x204 of profile 1 lands at 0x604.
        row("report rate, profile 0", [](USBDriver740 &d) { return d.SetReportRate(2, 0); }, -1,
            0x480, bytes({2, 0, 0, 0}));
        row("report rate, profile 1", [](USBDriver740 &d) { return d.SetReportRate(8, 1); }, -1,
            0x880, bytes({8, 0, 0, 0}));
        row("lift-off, profile 1", [](USBDriver740 &d) { return d.SetSilentHeight(0x12345678, 1); },
            -1, 0x884, bytes({0x78, 0x56, 0x34, 0x12}));
        // The CPI list item is 16 bytes. Its byte 14 is taken from byte 2 of the item read at
        // 0x894 (0x33 of kPresetItem), and byte 15 is sent as 0. An 8-byte list is written
        // unchanged without a read.
        row("CPI list of 16 takes the level byte",
            [](USBDriver740 &d) {
                quint8 list[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
                return d.SetCpiList(list, 16, 0);
            },
            0x894, 0x488, bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0x33, 0}));
        row("CPI list of 8 is written unchanged",
            [](USBDriver740 &d) {
                quint8 list[8] = {1, 2, 3, 4, 5, 6, 7, 8};
                return d.SetCpiList(list, 8, 1);
            },
            -1, 0x888, bytes({1, 2, 3, 4, 5, 6, 7, 8}));
        row("stage and light at the fixed address",
            [](USBDriver740 &d) { return d.SetDpiLedRateLightIntensity(1, 2, 3, 4, 0); }, -1,
            0x898, bytes({1, 2, 3, 4}));
        // Read-modify-write rows change one byte of the planted item: stage byte 0, light mode
        // byte 1, speed byte 2, brightness byte 3.
        row("stage", [](USBDriver740 &d) { return d.SetDpiStage(9, 0); }, 0x498, 0x898,
            bytes({9, 0x22, 0x33, 0x44}));
        row("light mode", [](USBDriver740 &d) { return d.SetLedMode(9, 0); }, 0x498, 0x898,
            bytes({0x11, 9, 0x33, 0x44}));
        row("breathing speed of profile 0", [](USBDriver740 &d) { return d.SetLightRate(3, 0); },
            0x498, 0x898, bytes({0x11, 0x22, 3, 0x44}));
        row("brightness of profile 1", [](USBDriver740 &d) { return d.SetLightIntensity(9, 1); },
            0x898, 0x898, bytes({0x11, 0x22, 0x33, 9}));
        row("screen and recoil item",
            [](USBDriver740 &d) { return d.SetSetting49C(0xAABBCCDD, 1); }, -1, 0x89C,
            bytes({0xDD, 0xCC, 0xBB, 0xAA}));
        row("screen brightness", [](USBDriver740 &d) { return d.SetOledLightIntensity(9, 0); },
            0x49C, 0x49C, bytes({9, 0x22, 0x33, 0x44}));
        row("recoil point", [](USBDriver740 &d) { return d.SetSetting49CByte1(9, 1); }, 0x89C,
            0x89C, bytes({0x11, 9, 0x33, 0x44}));
        row("recoil number at the fixed address",
            [](USBDriver740 &d) { return d.SetSetting89C(2, 0); }, 0x89C, 0x89C,
            bytes({0x11, 0x22, 2, 0x44}));
        row("screen mode at the fixed address",
            [](USBDriver740 &d) { return d.SetOledScreenParameter(8, 1, 0); }, 0x8AC, 0x8AC,
            bytes({0x11, 8, 1, 0x44}));
        row("level count at the fixed address",
            [](USBDriver740 &d) { return d.SetSetting894(6, 0); }, 0x894, 0x894,
            bytes({0x11, 0x22, 6, 0x44}));
        row("picture number at the fixed address",
            [](USBDriver740 &d) { return d.SetPictureNumber(8, 0); }, -1, 0x8A0,
            bytes({8, 0, 0, 0}));
        // Each COLORREF is written as four little-endian bytes, so 0x00030201 becomes 1, 2, 3, 0.
        row("colour matrix at the fixed address",
            [](USBDriver740 &d) {
                const COLORREF entries[3] = {0x00030201, 0x00FFFFFF, 0x00FFFFFF};
                return d.SetLedColorMatrixAll(entries, 3, 0);
            },
            -1, 0x8B8, bytes({1, 2, 3, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0}));
        row("key record of profile 1",
            [](USBDriver740 &d) {
                const quint8 record[4] = {5, 0, 4, 0};
                return d.WriteConfigData(record, 4, 1, 0x204);
            },
            -1, 0x604, bytes({5, 0, 4, 0}));
        row("picture 0", [](USBDriver740 &d) { return d.WritePicture(0, pattern(kPictureSize)); },
            -1, 0x22000, pattern(kPictureSize));
        const QByteArray macro = encodeMacroBlock(
            1, {MacroEvent{MacroEvent::Key, true, 0x04, 100, 0, 0},
                MacroEvent{MacroEvent::Key, false, 0x04, 50, 0, 0}});
        // Macro slot n is at (n + 1) * 0x1000 and list slot n at (n + 16) * 0x1000. Only the block
        // up to its length word is written.
        row("macro slot 2", [macro](USBDriver740 &d) { return d.writeMacroData(2, macro, false); },
            -1, 0x3000, macro.left(readLe16(macro, 0)));
        row("list-macro slot 2", [macro](USBDriver740 &d) { return d.writeMacroData(2, macro, true); },
            -1, 0x12000, macro.left(readLe16(macro, 0)));
        row("macro slot 10", [macro](USBDriver740 &d) { return d.writeMacroData(10, macro, false); },
            -1, 0xB000, macro.left(readLe16(macro, 0)));
        row("list-macro slot 0", [macro](USBDriver740 &d) { return d.writeMacroData(0, macro, true); },
            -1, 0x10000, macro.left(readLe16(macro, 0)));
    }

    void settersWriteTheirItem()
    {
        QFETCH(DriverCall, call);
        QFETCH(qint64, readAddress);
        QFETCH(quint32, writeAddress);
        QFETCH(QByteArray, written);
        Rig &rig = open();
        // Only read-modify-write rows need the planted item; the others must not read at all.
        if (readAddress >= 0)
            rig.mouse.writeMemory(quint32(readAddress), kPresetItem);

        QVERIFY(call(rig.driver));
        const QList<quint32> reads = chunkAddresses(rig.mouse.commandFrames(Command::ReadMemory));
        // Exactly one read at the item's address, or none.
        QCOMPARE(reads, readAddress >= 0 ? QList<quint32>{quint32(readAddress)} : QList<quint32>{});
        const QList<Kr740Frame> writes = rig.mouse.commandFrames(Command::WriteMemory);
        QVERIFY(!writes.isEmpty());
        QCOMPARE(chunkAddress(writes.first()), writeAddress);
        QCOMPARE(writtenData(writes), written);
        // Checks the memory too, in case the frames are right but reach the wrong place.
        QCOMPARE(rig.mouse.readMemory(writeAddress, written.size()), written);
        QVERIFY(rig.mouse.protocolErrors().isEmpty());
    }

    void readModifyWriteWithFailedReadWritesNothing_data()
    {
        QTest::addColumn<DriverCall>("call");
        auto row = [](const char *name, DriverCall call) { QTest::newRow(name) << call; };
        row("stage", [](USBDriver740 &d) { return d.SetDpiStage(1, 1); });
        row("light mode", [](USBDriver740 &d) { return d.SetLedMode(1, 1); });
        row("breathing speed", [](USBDriver740 &d) { return d.SetLightRate(1, 1); });
        row("brightness", [](USBDriver740 &d) { return d.SetLightIntensity(1, 1); });
        row("screen brightness", [](USBDriver740 &d) { return d.SetOledLightIntensity(1, 1); });
        row("screen mode", [](USBDriver740 &d) { return d.SetOledScreenParameter(1, 0, 1); });
        row("recoil point", [](USBDriver740 &d) { return d.SetSetting49CByte1(1, 1); });
        row("recoil number", [](USBDriver740 &d) { return d.SetSetting89C(1, 1); });
        row("level count", [](USBDriver740 &d) { return d.SetSetting894(1, 1); });
    }

    void readModifyWriteWithFailedReadWritesNothing()
    {
        QFETCH(DriverCall, call);
        Rig &rig = open();
        // The read fails after its four sends.
        rig.mouse.scriptReplies(Command::ReadMemory, Kr740Reply::times(4, Kr740Reply::refused()));
        QVERIFY(!call(rig.driver));
        QCOMPARE(rig.mouse.commandFrames(Command::ReadMemory).size(), 4);
        // A setter whose read fails must write nothing rather than write a guessed item.
        QVERIFY(rig.mouse.commandFrames(Command::WriteMemory).isEmpty());
    }

    void cpiListIsWrittenWhenTheLevelReadFails()
    {
        Rig &rig = open();
        rig.mouse.scriptReplies(Command::ReadMemory, Kr740Reply::times(4, Kr740Reply::refused()));
        quint8 list[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        // A failed level read does not fail SetCpiList. The 16-byte list goes out as given, with
        // bytes 14 and 15 left at 15 and 16.
        QVERIFY(rig.driver.SetCpiList(list, 16, 1));
        QCOMPARE(rig.mouse.readMemory(0x888, 16),
                 bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    }

    void profileReadTakesTheMousesProfile()
    {
        Rig &rig = open(USBDriver740::Receiver);
        rig.mouse.setCurrentProfile(1);
        rig.mouse.setWordA9(0x0102);
        rig.mouse.setBatteryReading(640);
        // 44 key-table bytes and 68 settings bytes at profile 1's addresses, which the mouse
        // reports as current.
        rig.mouse.writeMemory(0x600, pattern(44, 0x20));
        rig.mouse.writeMemory(0x880, pattern(68, 0x60));

        DeviceProfile740 record;
        QVERIFY(rig.driver.GetProfileData(record));
        QCOMPARE(record.currentProfile, 1);
        QCOMPARE(record.wordA9, quint16(0x0102));
        QCOMPARE(record.batteryReading, quint32(640));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(record.keyTable.data()), 44),
                 pattern(44, 0x20));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(record.settingsBlock.data()), 68),
                 pattern(68, 0x60));
    }

    void profileReadKeepsPresetFieldsOfFailedCommands()
    {
        Rig &rig = open();
        // These three commands fail; memory reads still succeed.
        for (int code : {Command::GetProfile, Command::WordA9, Command::Battery})
            rig.mouse.setStandingReply(code, Kr740Reply::refused());
        rig.mouse.writeMemory(0x200, pattern(44, 0x30));

        DeviceProfile740 record;
        // Preset values that must survive because their commands failed.
        record.currentProfile = 7;
        record.wordA9 = 0x5555;
        record.batteryReading = 99;
        QVERIFY(rig.driver.GetProfileData(record));
        QCOMPARE(record.currentProfile, 7);
        QCOMPARE(record.wordA9, quint16(0x5555));
        QCOMPARE(record.batteryReading, quint32(99));
        // The driver's own profile (0 so far) chooses the block.
        QCOMPARE(chunkAddresses(rig.mouse.commandFrames(Command::ReadMemory)).first(), 0x200u);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(record.keyTable.data()), 44),
                 pattern(44, 0x30));
    }

    void profileTransfersStayInsideTheProfiles()
    {
        Rig &rig = open();
        // Profile 5 is outside the two profiles, so neither transfer may touch memory.
        rig.mouse.setCurrentProfile(5);
        DeviceProfile740 record;
        QVERIFY(!rig.driver.GetProfileData(record));
        QVERIFY(!rig.driver.WriteProfileData(record));
        QVERIFY(rig.mouse.commandFrames(Command::ReadMemory).isEmpty());
        QVERIFY(rig.mouse.commandFrames(Command::WriteMemory).isEmpty());
    }

    void profileWriteLandsInItsBlocks_data()
    {
        QTest::addColumn<int>("profile");
        QTest::newRow("profile 0: key table still to profile 1") << 0;
        QTest::newRow("profile 1") << 1;
    }

    void profileWriteLandsInItsBlocks()
    {
        QFETCH(int, profile);
        Rig &rig = open();
        rig.mouse.setCurrentProfile(profile);
        int answered = -1;
        // Makes the driver take the mouse's profile before writing.
        QVERIFY(rig.driver.GetCurrentProfile(answered));

        DeviceProfile740 record;
        const QByteArray keys = pattern(44, 0x21);
        const QByteArray settings = pattern(68, 0x61);
        std::copy(keys.begin(), keys.end(), record.keyTable.begin());
        std::copy(settings.begin(), settings.end(), record.settingsBlock.begin());
        QVERIFY(rig.driver.WriteProfileData(record));
        // The key table always lands in profile 1's table, as the row names say; the settings
        // block follows the profile.
        QCOMPARE(rig.mouse.keyTable(1), keys);
        QCOMPARE(rig.mouse.settingsBlock(profile), settings);
        // 44 key bytes take two chunks and 68 settings bytes three.
        QCOMPARE(rig.mouse.commandFrames(Command::WriteMemory).size(), 2 + 3);
    }

    void macroSlotsReadBack_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("listSlot");
        QTest::addColumn<QByteArray>("stored");
        // The read always returns 4096 bytes: the block up to its length, then zeros.
        QTest::addColumn<QByteArray>("expected"); // the block's start, zero beyond
        QTest::addColumn<int>("reads");

        const QByteArray macro = encodeMacroBlock(
            0xFFFE, {MacroEvent{MacroEvent::Key, true, 0x05, 30, 0, 0},
                     MacroEvent{MacroEvent::Move, true, 0, 10, -5, 3},
                     MacroEvent{MacroEvent::Key, false, 0x05, 0, 0, 0}});
        const int length = readLe16(macro, 0);
        // One 4-byte read of the length word, then ceil(length / 24) data chunks.
        QTest::newRow("stored macro") << 3 << false << macro << macro.left(length)
                                      << 1 + (length + 23) / 24;
        QTest::newRow("list slot") << 2 << true << macro << macro.left(length)
                                   << 1 + (length + 23) / 24;
        QByteArray empty(8, '\0');
        // A length of 0 or above 4096 stops after the length read and gives an all-zero block.
        QTest::newRow("length 0: one read, no macro") << 0 << false << empty << QByteArray() << 1;
        QByteArray oversized = pattern(8);
        writeLe16(oversized, 0, 5000);
        QTest::newRow("length above 4096: one read, no macro")
            << 1 << false << oversized << QByteArray() << 1;
        // Slot 11 is outside the map, so nothing is read.
        QTest::newRow("slot outside the map") << 11 << false << QByteArray() << QByteArray() << 0;
    }

    void macroSlotsReadBack()
    {
        QFETCH(int, slot);
        QFETCH(bool, listSlot);
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, expected);
        QFETCH(int, reads);
        Rig &rig = open();
        if (!stored.isEmpty())
            rig.mouse.writeMemory(quint32((slot + (listSlot ? 16 : 1)) * 0x1000), stored);

        const QByteArray block = rig.driver.readMacroData(slot, listSlot);
        QCOMPARE(block, expected + QByteArray(4096 - expected.size(), '\0'));
        const QList<Kr740Frame> frames = rig.mouse.commandFrames(Command::ReadMemory);
        QCOMPARE(frames.size(), reads);
        if (reads > 0) {
            QCOMPARE(chunkAddress(frames.first()), quint32((slot + (listSlot ? 16 : 1)) * 0x1000));
            // The first read fetches only the 4-byte head holding the length.
            QCOMPARE(chunkLength(frames.first()), 4);
        }
    }

    void macroWrittenReadsBackAsTheSameMacro()
    {
        Rig &rig = open();
        const QList<MacroEvent> events{MacroEvent{MacroEvent::Key, true, 0x2C, 100, 0, 0},
                                       MacroEvent{MacroEvent::Key, false, 0x2C, 50, 0, 0}};
        // The 100 trailing zero bytes lie past the length word and must not change the stored
        // macro.
        const QByteArray block = encodeMacroBlock(3, events) + QByteArray(100, '\0');
        QVERIFY(rig.driver.writeMacroData(4, block, false));
        const MacroBlock stored = rig.mouse.macro(4, false);
        QVERIFY(stored.valid);
        QCOMPARE(stored.repeatWord, quint16(3));
        QVERIFY(stored.events == events);
        // Two events make a 10-byte block.
        QCOMPARE(rig.driver.readMacroLength(4), quint16(10));
        QCOMPARE(rig.driver.readMacroData(4, false).left(10), block.left(10));
    }

    void macroLengthOfMissingSlotOrFailedRead()
    {
        Rig &rig = open();
        // A slot outside the map gives 0 without traffic.
        QCOMPARE(rig.driver.readMacroLength(11), quint16(0));
        QVERIFY(rig.mouse.frames().isEmpty());
        rig.mouse.writeMemory(0x1000, bytes({10, 0}));
        // Memory holds a length of 10, but a failed read still gives 0.
        rig.mouse.scriptReplies(Command::ReadMemory, Kr740Reply::times(4, Kr740Reply::refused()));
        QCOMPARE(rig.driver.readMacroLength(0), quint16(0));
    }

    void pairedMousesProductIdThroughTheReceiver()
    {
        Rig &rig = open(USBDriver740::Receiver);
        quint8 low = 0;
        quint8 high = 0;
        QVERIFY(rig.driver.GetMousePid(low, high));
        // The two bytes combine high << 8 | low into the cable product id.
        QCOMPARE(int(high) << 8 | low, int(rig.mouse.cableProductId()));
        const QList<Kr740Frame> frames = rig.receiver.framesOf(Kr740FrameKind::MouseCommand);
        QCOMPARE(frames.size(), 1);
        // The id is read through the receiver as 4 bytes of memory at 0x0004.
        QCOMPARE(frames.first().report, receiverRoutedFrame(readCommand(0x0004, 4)));
    }

    void receiverChannelTalksToTheReceiver()
    {
        Rig &rig = open(USBDriver740::Receiver);
        // A1 8F followed by a little-endian 32-bit address sets the receiver's pairing address,
        // here 0x12345678.
        const quint8 address[] = {0xA1, 0x8F, 0x78, 0x56, 0x34, 0x12};
        QVERIFY(rig.driver.sendDongle(address, 6));
        quint8 answer[2] = {0xEE, 0xEE};
        QVERIFY(rig.driver.receiveDongle(answer, 2));
        QCOMPARE(int(answer[0]), 1);
        QCOMPARE(rig.receiver.pairingAddress(), std::optional<quint32>(0x12345678));

        // A7 asks for the work mode; the answer carries 1 in byte 0 and the mode in byte 1.
        const quint8 workMode[] = {0xA7};
        QVERIFY(rig.driver.sendDongle(workMode, 1));
        QVERIFY(rig.driver.receiveDongle(answer, 2));
        QCOMPARE(int(answer[0]), 1);
        QCOMPARE(answer[1], rig.receiver.workMode());

        const QList<Kr740Frame> frames = rig.receiver.framesOf(Kr740FrameKind::ReceiverCommand);
        QCOMPARE(frames.size(), 2);
        // Receiver commands use receiverFrame and never reach the mouse.
        QCOMPARE(frames[0].report, receiverFrame(bytes({0xA1, 0x8F, 0x78, 0x56, 0x34, 0x12})));
        QCOMPARE(frames[1].report, receiverFrame(bytes({0xA7})));
        QVERIFY(rig.mouse.frames().isEmpty());
        // The receiver channel leaves the waiting to its caller.
        QVERIFY(rig.clock.sleeps().isEmpty());
        QVERIFY(rig.receiver.protocolErrors().isEmpty());
    }

    void receiverReadFailsWithoutAnswer()
    {
        Rig &rig = open(USBDriver740::Receiver);
        const quint8 workMode[] = {0xA7};
        // The receiver stays silent after A7; the send still succeeds.
        rig.receiver.scriptReplies(0xA7, {Kr740Reply::silence()});
        QVERIFY(rig.driver.sendDongle(workMode, 1));
        quint8 answer[2] = {0xEE, 0xEE};
        QVERIFY(!rig.driver.receiveDongle(answer, 2));
        // A failed receive leaves the buffer untouched.
        QCOMPARE(int(answer[0]), 0xEE);
    }
};

TESSEL_TEST_MAIN(TestUsbDriver740)
#include "tst_usbdriver740.moc"
