// Opening and setting up a receiver-and-cable mouse through the device worker
// on its own thread: the line's managers and driver on the KR740 doubles, by
// cable and through the receiver, ending in the double's memory and the
// configuration file.

#include "kr740facadefixture.h"
#include "kr740testcodec.h"
#include "bytes.h"
#include "macrobuilders.h"
#include "testmain.h"

#include "config/records.h"
#include "vocabulary/keyfunctions.h"

#include <QDir>
#include <QImage>

#include <functional>

namespace {

using namespace Kr740Test;

constexpr int kProfile = 1; // the profile the facade works on
// Passed as a Windows virtual-key code: the "key A" row stores this code unchanged as the entry's
// code, and the list-macro checks expect it back as HID usage 0x04.
constexpr int kVkA = 0x41;
// The Windows virtual-key code of the right Control key, stored unchanged in the "right Ctrl"
// row's file entry.
constexpr int kVkRightControl = 0xA3;

using Request = std::function<void(DCDataHandle &)>;
using Check = std::function<void(Kr740FacadeFixture &, int configId)>;

// Narrows each int to a byte, so a value above 255 would wrap silently; rows can then write the
// double's four record bytes as plain literals.
KeyRecord record(int b0, int b1, int b2, int b3)
{
    return {quint8(b0), quint8(b1), quint8(b2), quint8(b3)};
}

// Builds a file entry as the configuration stores it: kind, code and one parameter, with the last
// two fields zero; key rows put the modifier mask in the parameter.
MouseKeyRecord entry(int kind, int code, int p1 = 0)
{
    return MouseKeyRecord{quint8(kind), quint8(code), quint8(p1), 0, 0};
}

// Turns a 1-based button number into the double's key-record index for the plugged model. The call
// is qualified so it reaches the namespace's two-argument helper rather than recursing into this
// overload.
KeyRecord keyRecordOfButton(const Kr740MouseDouble &mouse, int button)
{
    return mouse.keyRecord(kProfile, Kr740Test::keyRecordOfButton(mouse.mouseType(), button));
}

// A 64 x 48 picture with a black square in the top-left corner.
QImage screenPicture()
{
    // The same picture is saved as the configuration's BMP before any test that shows a custom
    // picture, so every pixel check depends on this layout.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The square covers x and y from 0 to 7, so (0, 0) is black and (8, 8) is the first white
    // pixel on the diagonal; the picture checks read exactly these two points.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    return image;
}

QString macroPath(const QString &name)
{
    // Files land in the system temp folder under a fixed name, so two tests using the same name
    // overwrite each other's macro file, which is harmless because each test writes before it
    // reads.
    return QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral(".json");
}

} // namespace

// These declarations let QTest data columns and QFETCH carry the lambdas and record types as
// QVariant values; without them addColumn would not compile.
Q_DECLARE_METATYPE(Request)
Q_DECLARE_METATYPE(Check)
Q_DECLARE_METATYPE(Kr740Test::KeyRecord)
Q_DECLARE_METATYPE(MouseKeyRecord)

class TestDCDataHandleKr740 : public QObject
{
    Q_OBJECT

private:
    // A single fixture held by value: init() sets it up and cleanup() tears it down around each
    // test function and each data row, so no double, file or event survives into the next row.
    Kr740FacadeFixture m_f;

    QStringList &events() { return m_f.events(); }

private slots:
    // A failing setUp() fails init(), and QTest then skips the row instead of running it on a
    // half-built fixture.
    void init() { QVERIFY(m_f.setUp()); }
    void cleanup() { m_f.tearDown(); }

    // --- Opening ----------------------------------------------------------------------

    void openEachGroup_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("throughReceiver");
        // Six models times two ways of connecting gives twelve rows.
        for (int type : {KR740, KR740Q, KR160, KR160C, KR160Q, KR740C}) {
            const QString name = getMouseTypeFolderName(type);
            QTest::newRow(qPrintable(name + " by cable")) << type << false;
            QTest::newRow(qPrintable(name + " through the receiver")) << type << true;
        }
    }
    // Opened, read, "默认配置" made; the next open with it selected finds the
    // factory-fresh mouse equal to it.
    void openEachGroup()
    {
        QFETCH(int, type);
        QFETCH(bool, throughReceiver);
        m_f.plug(type);

        m_f.open(throughReceiver);

        // The result event must be present, and the opened event must also be the very last one,
        // so any event logged after opening fails the row.
        QVERIFY(events().contains(m_f.result(true, throughReceiver)));
        QCOMPARE(events().last(), m_f.opened(throughReceiver));
        // The first open reads the factory-fresh mouse without a read or write failure.
        QVERIFY(!events().contains("warning 32"));
        QVERIFY(m_f.defaultConfigId() > 0);

        // Creates the default configuration, selects it and opens once more, so the following open
        // compares the mouse against a selected configuration.
        QVERIFY(m_f.openWithDefaultSelected(throughReceiver));
        m_f.open(throughReceiver);

        // The absence of warning 38 on this second open is how the test measures "equal to it".
        QVERIFY(!events().contains("warning 38"));
        QCOMPARE(events().last(), m_f.opened(throughReceiver));
        QCOMPARE(m_f.mouse->protocolErrors(), QStringList());
        QCOMPARE(m_f.receiver->protocolErrors(), QStringList());
    }

    // A receiver paired with another model's mouse is told to forget it.
    void receiverPairedWithAnotherModel()
    {
        // A second mouse double of another model on the same bus, living only in this function;
        // the receiver is given its address below.
        Kr740MouseDouble other(*m_f.bus, Kr740MouseDouble::Identity{FacadeRig::kVendor, KR160},
                               false);
        m_f.plug(KR740);
        // Pairs the receiver with the KR160 double, so the receiver reports a mouse of a model
        // other than the plugged KR740.
        m_f.receiver->pairWith(&other);

        m_f.open(true);

        // The whole event list is compared, in order: any extra usage event or warning fails the
        // test, and the run ends in a failed result through the receiver.
        QCOMPARE(events(), (QStringList{"usage 设备插入|无线kr740", "warning 44",
                                        "usage 接收器与鼠标不匹配|160_740",
                                        "usage 打开设备失败|无线kr740", m_f.result(false, true)}));
        QStringList commands;
        // Collects the first two command bytes of every receiver command frame as hex, so the
        // check below fixes both the number and the order of the commands.
        for (const Kr740Frame &frame : m_f.receiver->framesOf(Kr740FrameKind::ReceiverCommand))
            commands << QString::fromLatin1(frame.commandBytes.left(2).toHex());
        QCOMPARE(commands, (QStringList{"a081", "a181"}));
        // Unpaired before the local double is destroyed at the end of the function, because the
        // receiver still holds its address.
        m_f.receiver->unpair();
    }

    // A mouse out of reach reads as product id 0: the open goes on, and the
    // read fails.
    void mouseOutOfReach()
    {
        // plug() returns the mouse double, so the link is cut before the open starts.
        m_f.plug(KR740).setLinkUp(false);

        m_f.open(true);

        QVERIFY(events().contains("warning 32"));
        // No mismatch warning: a product id of 0 is not treated as a mouse of another model.
        QVERIFY(!events().contains("warning 44"));
        QVERIFY(events().contains(m_f.result(true, true)));
    }

    // --- Settings -------------------------------------------------------------------------

    void settingReachesMouseThenFile_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<Request>("request");
        QTest::addColumn<Check>("check");

        // Reads the chosen profile from the double each time it is called, so a check sees the
        // state after the request, not a copy taken when the row was built.
        auto settings = [](Kr740FacadeFixture &f) { return f.mouse->settings(kProfile); };
        for (int type : {KR740, KR160}) {
            // Each row name starts with the model folder name and a space, so row names stay
            // unique across both models.
            const QString name = getMouseTypeFolderName(type) + QLatin1Char(' ');
            QTest::newRow(qPrintable(name + "report rate"))
                << type << Request([](DCDataHandle &h) { h.slot_ChangeUsbReportRate(2); }) << Check([=](Kr740FacadeFixture &f, int id) {
                       // The slot value 2 reaches the double as 500 Hz while the file keeps the
                       // raw 2.
                       QCOMPARE(settings(f).reportRateHz, 500);
                       QCOMPARE(f.configRecord(id).reportRate, quint8(2));
                   });
            QTest::newRow(qPrintable(name + "CPI with gaps"))
                << type << Request([](DCDataHandle &h) {
                       // Five levels with flags 1, 0, 1, 0, 1: the double receives only the three
                       // enabled values 400, 1600 and 6400, and the file keeps all five with level
                       // 800 marked disabled.
                       h.slot_setCPIListValueOnMouse({400, 800, 1600, 3200, 6400}, {1, 0, 1, 0, 1});
                   })
                << Check([=](Kr740FacadeFixture &f, int id) {
                       const Settings s = settings(f);
                       QCOMPARE(s.levelCount(), 3);
                       QCOMPARE(QList<int>({s.cpi[0], s.cpi[1], s.cpi[2]}),
                                QList<int>({400, 1600, 6400}));
                       // The word after the three enabled levels is zero, so no leftover level
                       // follows them.
                       QCOMPARE(s.cpiWords[3], quint16(0));
                       QCOMPARE(int(s.stage), 2);
                       const MCDPIStruct dpi = f.configRecord(id).dpi;
                       QCOMPARE(dpi.number, quint8(3));
                       QCOMPARE(dpi.values[1], quint16(800));
                       QCOMPARE(dpi.enabled[1], quint8(0));
                   });
            QTest::newRow(qPrintable(name + "colour"))
                << type << Request([](DCDataHandle &h) { h.slot_SetMouseColor(false, 0x123456); })
                << Check([=](Kr740FacadeFixture &f, int id) {
                       const Settings s = settings(f);
                       QCOMPARE(s.colour(), quint32(0x123456));
                       // Only the first colour entry changes; entries 1 and 2 must keep
                       // 0x00FFFFFF.
                       QCOMPARE(s.colourEntries[1], quint32(0x00FFFFFF));
                       QCOMPARE(s.colourEntries[2], quint32(0x00FFFFFF));
                       QCOMPARE(zoneColour(f.configRecord(id).logoLight), COLORREF(0x123456));
                   });
            QTest::newRow(qPrintable(name + "light mode"))
                << type << Request([](DCDataHandle &h) { h.slot_setMouseLightMode(false, 2); })
                << Check([=](Kr740FacadeFixture &f, int id) {
                       QCOMPARE(settings(f).lightMode, quint8(2));
                       QCOMPARE(f.configRecord(id).logoLight.mode, quint8(2));
                   });
            QTest::newRow(qPrintable(name + "brightness"))
                << type
                << Request([](DCDataHandle &h) { h.slot_MouseContinueLightDegree(false, 7); })
                << Check([=](Kr740FacadeFixture &f, int id) {
                       QCOMPARE(settings(f).brightness, quint8(7));
                       QCOMPARE(f.configRecord(id).logoLight.brightness, quint8(7));
                   });
            QTest::newRow(qPrintable(name + "breathing speed"))
                << type << Request([](DCDataHandle &h) { h.slot_MouseBreathSpeed(false, 2); })
                << Check([=](Kr740FacadeFixture &f, int id) {
                       QCOMPARE(settings(f).breathSpeed, quint8(2));
                       QCOMPARE(f.configRecord(id).logoLight.speed, quint8(2));
                   });
            QTest::newRow(qPrintable(name + "screen picture mode"))
                << type << Request([](DCDataHandle &h) { h.slot_SetOLEDScreenpParameter(3); })
                << Check([=](Kr740FacadeFixture &f, int id) {
                       // The slot value 3 reaches the double as content 8 with the screen on,
                       // while the file keeps the slot's 3.
                       QCOMPARE(settings(f).screenContent, quint8(8));
                       QCOMPARE(settings(f).screenOff, quint8(0));
                       QCOMPARE(f.configRecord(id).oled.mode, quint8(3));
                   });
            QTest::newRow(qPrintable(name + "screen off"))
                << type << Request([](DCDataHandle &h) { h.slot_SetOLEDScreenpParameter(0); })
                << Check([=](Kr740FacadeFixture &f, int id) {
                       QCOMPARE(settings(f).screenContent, quint8(0));
                       // Value 0 turns the screen off: content 0 and the off flag set to 1, with 0
                       // stored in the file.
                       QCOMPARE(settings(f).screenOff, quint8(1));
                       QCOMPARE(f.configRecord(id).oled.mode, quint8(0));
                   });
            QTest::newRow(qPrintable(name + "screen brightness"))
                << type
                << Request([](DCDataHandle &h) { h.slot_SetOLEDScreenLightIntensity(40); })
                << Check([=](Kr740FacadeFixture &f, int id) {
                       QCOMPARE(settings(f).screenBrightness, quint8(40));
                       QCOMPARE(f.configRecord(id).oled.brightness, quint8(40));
                   });
        }
        // The picture of the selected configuration (its number as text).
        QTest::newRow("kr740 custom picture")
            << int(KR740) << Request([](DCDataHandle &h) {
                   // The picture is found only if configNumber() gives the same number the test
                   // function used when saving the BMP under the configuration's id.
                   h.slot_WriteImageToMouse(QString::number(h.configNumber()));
               })
            << Check([=](Kr740FacadeFixture &f, int id) {
                   // The screen lights where the picture is white.
                   QVERIFY(!picturePixel(f.mouse->picture(0), 0, 0));
                   QVERIFY(picturePixel(f.mouse->picture(0), 8, 8));
                   // Showing the custom picture sets the picture number and screen content to 8 on
                   // the double, while the file stores mode 3 and number 8.
                   QCOMPARE(settings(f).pictureNumber, quint32(8));
                   QCOMPARE(settings(f).screenContent, quint8(8));
                   QCOMPARE(f.configRecord(id).oled.mode, quint8(3));
                   QCOMPARE(f.configRecord(id).oled.number, quint8(8));
               });
    }
    // Refused on every pass: warning 32, mouse and file unchanged. Taken: the mouse holds it, then the file.
    void settingReachesMouseThenFile()
    {
        QFETCH(int, type);
        QFETCH(Request, request);
        QFETCH(Check, check);
        m_f.plug(type);
        QVERIFY(m_f.openWithDefaultSelected(false));
        const int id = m_f.defaultConfigId();
        // Saved for every row, though only the custom-picture row reads it.
        QVERIFY(screenPicture().save(getCurrentPicturePath(type, QString::number(id)), "BMP"));
        const QByteArray fileBefore = m_f.configBytes(id);
        const QByteArray memoryBefore = m_f.mouse->memory();

        // A standing reply refuses every memory write, retries included, so the request cannot
        // succeed by trying again.
        m_f.mouse->setStandingReply(Command::WriteMemory, Kr740Reply::refused());
        m_f.rig->run(request);

        QVERIFY(events().contains("warning 32"));
        // Both the file and the double's memory are compared byte for byte, so a partial write on
        // either side fails the row.
        QVERIFY(m_f.configBytes(id) == fileBefore);
        QVERIFY(m_f.mouse->memory() == memoryBefore);

        // Removing the script lets the same request run again on a working mouse; clearing events
        // keeps warning 32 from the first pass out of the second check.
        m_f.mouse->clearScripts();
        events().clear();
        m_f.rig->run(request);

        QVERIFY(!events().contains("warning 32"));
        check(m_f, id);
        QCOMPARE(m_f.mouse->protocolErrors(), QStringList());
    }

    // --- Buttons ----------------------------------------------------------------------------

    void buttonAssignment_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("changeType");
        QTest::addColumn<KeyRecord>("device");
        QTest::addColumn<MouseKeyRecord>("stored");

        for (int type : {KR740, KR160}) {
            const QString name = getMouseTypeFolderName(type) + QLatin1Char(' ');
            // Captures name by reference; this is safe because the lambda runs only inside this
            // iteration of the loop.
            auto row = [&](const char *what, int button, int key, int modifiers, int changeType,
                           KeyRecord device, MouseKeyRecord stored) {
                QTest::newRow(qPrintable(name + what))
                    << type << button << key << modifiers << changeType << device << stored;
            };
            // Columns: button, key, modifiers, change type, the double's four record bytes, and
            // the file entry. Function rows store kind 1 with the change type as code, key rows
            // kind 2 with the key and modifier mask, and media rows kind 3 with the change type.
            row("disabled", 2, 0, 0, 0, record(7, 0, 0, 0), entry(6, 0));
            row("left", 2, 0, 0, 1, record(3, 0, 1, 0), entry(1, 1));
            row("middle", 3, 0, 0, 2, record(3, 0, 4, 0), entry(1, 2));
            row("right", 4, 0, 0, 3, record(3, 0, 2, 0), entry(1, 3));
            row("forward", 5, 0, 0, 4, record(3, 0, 0x10, 0), entry(1, 4));
            row("back", 8, 0, 0, 5, record(3, 0, 8, 0), entry(1, 5));
            row("CPI up", 9, 0, 0, 10, record(8, 0, 5, 0), entry(1, 10));
            row("CPI down", 10, 0, 0, 11, record(8, 0, 6, 0), entry(1, 11));
            row("CPI instant", 11, 0, 0, 12, record(9, 0, 1, 0), entry(1, 12));
            row("fire", 6, 0, 0, 32, record(3, 0, 1, 1), entry(1, 32));
            row("macro switch", 7, 0, 0, 33, record(9, 0, 3, 0), entry(1, 33));
            row("key A", 2, kVkA, 0, 22, record(0, 0, 4, 0), entry(2, kVkA));
            row("Ctrl+Shift+A", 2, kVkA, 3, 22, record(2, 0, 3, 4), entry(2, kVkA, 3));
            row("Ctrl+A", 2, kVkA, 1, 22, record(2, 0, 2, 4), entry(2, kVkA, 1));
            // The mask 13 is 1 + 4 + 8, matching Ctrl, Alt and Win as the other rows use them
            // (Ctrl 1, Shift 2, Alt 4, Win 8).
            row("shortcut Ctrl+Alt+Win+A", 2, kVkA, 13, 23, record(2, 0, 14, 4), entry(2, kVkA, 13));
            row("right Ctrl", 2, kVkRightControl, 0, 22, record(0, 0, 0xE4, 0),
                entry(2, kVkRightControl));
            // A key code of 0 with modifiers set still gives a key entry; only the modifier part
            // is filled.
            row("Ctrl alone", 2, 0, 1, 22, record(2, 0, 2, 0), entry(2, 0, 1));
            row("Shift+Win alone", 3, 0, 10, 22, record(2, 0, 9, 0), entry(2, 0, 10));
            row("shortcut Alt alone", 4, 0, 4, 23, record(2, 0, 4, 0), entry(2, 0, 4));
            row("player", 2, 0, 0, 46, record(4, 0, 1, 0x83), entry(3, 46));
            row("play/pause", 2, 0, 0, 47, record(4, 0, 0, 0xCD), entry(3, 47));
            row("stop", 2, 0, 0, 48, record(4, 0, 0, 0xB7), entry(3, 48));
            row("previous", 2, 0, 0, 49, record(4, 0, 0, 0xB6), entry(3, 49));
            row("next", 2, 0, 0, 50, record(4, 0, 0, 0xB5), entry(3, 50));
            row("volume down", 2, 0, 0, 51, record(4, 0, 0, 0xEA), entry(3, 51));
            row("volume up", 2, 0, 0, 52, record(4, 0, 0, 0xE9), entry(3, 52));
            row("mute", 2, 0, 0, 53, record(4, 0, 0, 0xE2), entry(3, 53));
        }
        // Change type 25 stores the button's own number as the code, here entry(1, 6), but the
        // double's record differs by model, so each model gets its own row.
        QTest::newRow("kr740 factory function of button 6")
            << int(KR740) << 6 << 0 << 0 << 25 << record(3, 0, 0x10, 0) << entry(1, 6);
        QTest::newRow("kr160 factory function of button 6")
            << int(KR160) << 6 << 0 << 0 << 25 << record(0, 0, 0x1E, 0) << entry(1, 6);
    }
    // The record reaches the button's own address in the model's layout,
    // then the file; a refusal on every pass changes neither.
    void buttonAssignment()
    {
        QFETCH(int, type);
        QFETCH(int, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, changeType);
        QFETCH(KeyRecord, device);
        QFETCH(MouseKeyRecord, stored);
        m_f.plug(type);
        QVERIFY(m_f.openWithDefaultSelected(false));
        const int id = m_f.defaultConfigId();
        const QByteArray fileBefore = m_f.configBytes(id);
        // Taken before any request, so the refusal pass can prove that the button's record was not
        // touched.
        const KeyRecord recordBefore = keyRecordOfButton(*m_f.mouse, button);
        auto request = [=](DCDataHandle &h) {
            h.slot_ChangeButtonToKey(button, uint(key), modifiers, changeType);
        };

        // Both passes use the same request lambda, and it captures the row's values by copy.
        m_f.mouse->setStandingReply(Command::WriteMemory, Kr740Reply::refused());
        m_f.rig->run(request);

        QVERIFY(events().contains("warning 32"));
        QVERIFY(m_f.configBytes(id) == fileBefore);
        QCOMPARE(keyRecordOfButton(*m_f.mouse, button), recordBefore);

        m_f.mouse->clearScripts();
        events().clear();
        m_f.rig->run(request);

        QVERIFY(!events().contains("warning 32"));
        QCOMPARE(keyRecordOfButton(*m_f.mouse, button), device);
        // Buttons are numbered from 1 while the file's array starts at 0.
        QCOMPARE(m_f.configRecord(id).buttons.keys[size_t(button - 1)], stored);
    }

    // The only button with the left-button function keeps it; restoring
    // button 1's own function is allowed.
    void leftButtonGuard()
    {
        m_f.plug(KR740);
        QVERIFY(m_f.openWithDefaultSelected(false));
        const int id = m_f.defaultConfigId();
        const QByteArray fileBefore = m_f.configBytes(id);

        // Change type 3 is the right-button function; applied to button 1, the only left button,
        // it is refused before any memory write, so there is no write frame and the file is
        // unchanged.
        m_f.rig->run([](DCDataHandle &h) { h.slot_ChangeButtonToKey(1, 0, 0, 3); });

        QVERIFY(events().contains("warning 6"));
        QVERIFY(!events().contains("warning 32"));
        QVERIFY(m_f.mouse->commandFrames(Command::WriteMemory).isEmpty());
        QVERIFY(m_f.configBytes(id) == fileBefore);

        events().clear();
        // Change type 25 on button 1 restores its own function, which the guard allows; the result
        // equals the "left" row's record and entry.
        m_f.rig->run([](DCDataHandle &h) { h.slot_ChangeButtonToKey(1, 0, 0, 25); });

        QVERIFY(!events().contains("warning 6"));
        QCOMPARE(keyRecordOfButton(*m_f.mouse, 1), record(3, 0, 1, 0));
        QCOMPARE(m_f.configRecord(id).buttons.keys[0], entry(1, 1));
    }

    // --- Macros --------------------------------------------------------------------------------

    // A macro on button 6 goes into single-macro slot 4 and names it.
    void singleMacro()
    {
        m_f.plug(KR740);
        QVERIFY(m_f.openWithDefaultSelected(false));
        const int id = m_f.defaultConfigId();
        // Key A down, a move of (5, -7), then key A up; the third argument of each event is its
        // delay.
        const QString path = writeMacroFile(
            macroPath("single"), {keyEvent(kVkA, 1, 30), moveEvent(5, -7, 20), keyEvent(kVkA, 0, 40)});

        m_f.rig->run([path](DCDataHandle &h) { h.slot_WriteSingleMacro(6, path); });

        // Button 6's macro lands in single-macro slot 4, read here as a slot that is not a list
        // slot.
        const MacroBlock block = m_f.mouse->macro(4, false);
        QVERIFY(block.valid);
        QCOMPARE(block.events.size(), 3);
        QCOMPARE(block.events.at(1).dx, 5);
        QCOMPARE(block.events.at(1).dy, -7);
        QCOMPARE(keyRecordOfButton(*m_f.mouse, 6), record(5, 0, 4, 0));
        // The file entry uses kind 4 with the slot number 4 as its code.
        QCOMPARE(m_f.configRecord(id).buttons.keys[5], entry(4, 4));
        QCOMPARE(JsonHandle::getMacroCommonStructFromConfig(6, KR740, id).events.size(), 3);
    }

    // A list of two lands in list slots 0 and 1; button 1 holds the list.
    void listOfTwoMacros()
    {
        m_f.plug(KR740);
        QVERIFY(m_f.openWithDefaultSelected(false));
        const int id = m_f.defaultConfigId();
        const QString first = writeMacroFile(macroPath("first"), {keyEvent(kVkA, 1), keyEvent(kVkA, 0)});
        const QString second = writeMacroFile(macroPath("second"), {keyEvent(0x42, 1), keyEvent(0x42, 0)});

        // Both list macros are written in one request; warning 37 is expected even though the
        // write succeeds.
        m_f.rig->run([=](DCDataHandle &h) { h.slot_WriteListMacro({first, second}); });

        QVERIFY(events().contains("warning 37"));
        // Virtual key 0x41 arrives as HID usage 0x04 and 0x42 as 0x05, which identifies which file
        // ended up in which slot.
        QCOMPARE(m_f.mouse->macro(0, true).events.first().usage, 0x04);
        QCOMPARE(m_f.mouse->macro(1, true).events.first().usage, 0x05);
        // The list count on the double and in the file is 2, one for each macro in the list.
        QCOMPARE(m_f.mouse->settings(kProfile).recoilNumber, quint8(2));
        // Button 1's device record stays the same as in the "left" row, while the file marks it as
        // holding the list.
        QCOMPARE(keyRecordOfButton(*m_f.mouse, 1), record(3, 0, 1, 0));
        const MouseCommonStruct stored = m_f.configRecord(id);
        QCOMPARE(stored.buttons.keys[0].kind, quint8(KeyKindListMacro));
        QCOMPARE(stored.yaQiang.number, quint8(2));
        QCOMPARE(JsonHandle::getMacroCommonStructFromConfig(19, KR740, id).events.size(), 2);
    }

    // Requests the mouse cannot take are refused before any traffic: nothing
    // written, the file unchanged, and no warning 32 (which asks the user to
    // wake the mouse) nor the usage event of a failed transfer.
    void refusedBeforeAnyTraffic_data()
    {
        QTest::addColumn<Request>("request");
        const QString small = writeMacroFile(macroPath("small"), {keyEvent(kVkA, 1), keyEvent(kVkA, 0)});
        QList<MacroItem> many;
        // 683 press-and-release pairs make 1366 entries, the count the row name states.
        for (int i = 0; i < 683; ++i)
            many << keyEvent(kVkA, 1, 1) << keyEvent(kVkA, 0, 1);
        const QString oversized = writeMacroFile(macroPath("oversized"), many);
        const QString slow = writeMacroFile(macroPath("slow"), {keyEvent(kVkA, 1, 32768)});
        const QString far = writeMacroFile(macroPath("far"), {moveEvent(2048, 0)});
        // Three values against two flags.
        QTest::newRow("CPI lists of unequal length") << Request([](DCDataHandle &h) {
            h.slot_setCPIListValueOnMouse({400, 800, 1600}, {1, 1});
        });
        // Eight levels; the loading test in this file writes seven and they are accepted.
        QTest::newRow("eight CPI levels") << Request([](DCDataHandle &h) {
            h.slot_setCPIListValueOnMouse({400, 800, 1600, 3200, 400, 800, 1600, 3200},
                                          {1, 1, 1, 1, 1, 1, 1, 1});
        });
        QTest::newRow("no CPI level enabled") << Request([](DCDataHandle &h) {
            h.slot_setCPIListValueOnMouse({400, 800, 1600}, {0, 0, 0});
        });
        QTest::newRow("key without a usage")
            << Request([](DCDataHandle &h) { h.slot_ChangeButtonToKey(2, 0x07, 0, 22); });
        QTest::newRow("change type without a form")
            << Request([](DCDataHandle &h) { h.slot_ChangeButtonToKey(2, 0, 0, 27); });
        // Button 12 is one past the highest button used in the assignment rows.
        QTest::newRow("button 12")
            << Request([](DCDataHandle &h) { h.slot_ChangeButtonToKey(12, 0, 0, 2); });
        QTest::newRow("macro of 1366 entries")
            << Request([=](DCDataHandle &h) { h.slot_WriteSingleMacro(2, oversized); });
        QTest::newRow("macro delay of 32768 ms")
            << Request([=](DCDataHandle &h) { h.slot_WriteSingleMacro(2, slow); });
        QTest::newRow("macro move of 2048")
            << Request([=](DCDataHandle &h) { h.slot_WriteSingleMacro(2, far); });
        QTest::newRow("macro on button 12")
            << Request([=](DCDataHandle &h) { h.slot_WriteSingleMacro(12, small); });
        // Four macros; a list of three is accepted in the loading test.
        QTest::newRow("list of four")
            << Request([=](DCDataHandle &h) { h.slot_WriteListMacro({small, small, small, small}); });
        QTest::newRow("list with an oversized macro")
            << Request([=](DCDataHandle &h) { h.slot_WriteListMacro({small, oversized}); });
        QTest::newRow("empty list") << Request([](DCDataHandle &h) { h.slot_WriteListMacro({}); });
        // No picture is saved under the name "3" in this test, so loading it fails.
        QTest::newRow("picture that does not load")
            << Request([](DCDataHandle &h) { h.slot_WriteImageToMouse(QStringLiteral("3")); });
    }
    void refusedBeforeAnyTraffic()
    {
        QFETCH(Request, request);
        m_f.plug(KR740);
        QVERIFY(m_f.openWithDefaultSelected(false));
        const QByteArray fileBefore = m_f.configBytes(m_f.defaultConfigId());

        m_f.rig->run(request);

        // A refusal of this kind must raise neither the wake-up warning nor the failed-transfer
        // usage event, and must send no memory write.
        QVERIFY(!events().contains("warning 32"));
        QVERIFY(events().filter(QStringLiteral("读取或写入鼠标数据失败")).isEmpty());
        QCOMPARE(m_f.mouse->commandFrames(Command::WriteMemory).size(), 0);
        QVERIFY(m_f.configBytes(m_f.defaultConfigId()) == fileBefore);
    }

    // A macro slot that cannot be read whole fails the reading of the mouse.
    void unreadableMacroSlotFailsTheRead()
    {
        m_f.plug(KR740);
        // Key table (2 chunks) and settings block (3 chunks) are read, then
        // the head of button 1's macro slot is refused on every pass.
        m_f.mouse->scriptReplies(Command::ReadMemory, Kr740Reply::times(5, Kr740Reply::done())
                                                          + Kr740Reply::times(4, Kr740Reply::refused()));

        m_f.open(false);

        // The failed read gives warning 32, and no comparison warning follows.
        QVERIFY(events().contains("warning 32"));
        QVERIFY(!events().contains("warning 38"));
        const QList<Kr740Frame> reads = m_f.mouse->commandFrames(Command::ReadMemory);
        // There must be a sixth read, the one after the five accepted chunks.
        QVERIFY(reads.size() > 5);
        // The sixth read (index 5) carries a little-endian 32-bit address at byte offset 2, and it
        // must equal the address of single-macro slot 10.
        QCOMPARE(readLe32(reads.at(5).commandBytes, 2), macroSlotAddress(10, false));
    }

    // Loading a configuration writes its profile and its own macros; after
    // selecting it the mouse equals it, and no other file changed.
    void loadingAConfigurationWritesItsMacros()
    {
        m_f.plug(KR740);
        QVERIFY(m_f.openWithDefaultSelected(false));
        const int id = m_f.defaultConfigId();
        QVERIFY(screenPicture().save(getCurrentPicturePath(KR740, QString::number(id)), "BMP"));
        const QString macro = writeMacroFile(macroPath("m"), {keyEvent(kVkA, 1), keyEvent(kVkA, 0)});
        const QString list2 = writeMacroFile(macroPath("l"), {keyEvent(0x42, 1), keyEvent(0x42, 0)});
        // All four requests run in one pass on the worker: seven CPI levels of which three are
        // enabled, a macro on button 5, a list of three, and the custom picture.
        m_f.rig->run([=](DCDataHandle &h) {
            h.slot_setCPIListValueOnMouse({400, 800, 1600, 3200, 6400, 8000, 12000},
                                          {1, 0, 0, 1, 0, 1, 0});
            h.slot_WriteSingleMacro(5, macro);
            h.slot_WriteListMacro({macro, list2, macro});
            h.slot_WriteImageToMouse(QString::number(id));
        });
        // A second configuration made from the default, used only to prove that loading leaves it
        // untouched.
        const int other = MouseConfigControl::instance()->addConfigFromDefault("B", false).localId;
        QVERIFY(other > 0);
        const QByteArray otherBefore = m_f.configBytes(other);
        const QByteArray templateBefore = m_f.configBytes(0);
        // Wiping the double back to factory memory means everything checked afterwards must have
        // come from the load.
        m_f.mouse->restoreFactoryMemory();
        events().clear();

        m_f.rig->run([=](DCDataHandle &h) { h.slot_LoadLocalConfigFileAndWriteIntoMouse(id); });

        QVERIFY(!events().contains("warning 32"));
        // Button 5's macro is in single-macro slot 3, and the third list entry is in list slot 2.
        QCOMPARE(m_f.mouse->macro(3, false).events.size(), 2);
        QCOMPARE(m_f.mouse->macro(2, true).events.first().usage, 0x04);
        // Flags 1, 0, 0, 1, 0, 1, 0 enable three levels.
        QCOMPARE(m_f.mouse->settings(kProfile).levelCount(), 3);
        QVERIFY(!picturePixel(m_f.mouse->picture(0), 0, 0));
        QVERIFY(MouseConfigControl::instance()->setSelectConfigId(id));
        // Called after the selection and before the events are cleared, so whatever it delivers
        // about the selection is not counted among the open's events.
        FacadeRig::deliver();
        events().clear();

        m_f.open(false);

        QVERIFY(!events().contains("warning 38"));
        QVERIFY(m_f.configBytes(other) == otherBefore);
        QVERIFY(m_f.configBytes(0) == templateBefore);
    }

    // Old text configurations are not converted: the open keeps them, the
    // request to remove them removes them.
    void oldTextConfigurationsKeptUntilRemoved()
    {
        m_f.plug(KR740);
        const QString folder = modelFolderPath(KR740) + QStringLiteral("/AFile/");
        QVERIFY(QDir().mkpath(folder));
        // Two old text files are written by hand, since the open must neither convert nor delete
        // them.
        for (int n : {1, 2})
            QVERIFY(FileTest::writeBytes(folder + QStringLiteral("Config%1.txt").arg(n), "old"));

        m_f.open(false);

        QVERIFY(QFile::exists(folder + "Config1.txt"));
        QVERIFY(QFile::exists(folder + "Config2.txt"));
        // Only this explicit request deletes them.
        m_f.rig->run([](DCDataHandle &h) { h.slot_removeOldTxtFile(); });
        QVERIFY(!QFile::exists(folder + "Config1.txt"));
        QVERIFY(!QFile::exists(folder + "Config2.txt"));
    }

    // Values set, macros and a list written, a custom picture shown: the
    // next open finds the mouse equal to the selected configuration, and no
    // other configuration changed.
    void reopenAfterChangesRaisesNoWarning_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("throughReceiver");
        QTest::newRow("kr740 by cable") << int(KR740) << false;
        QTest::newRow("kr160 through the receiver") << int(KR160) << true;
        QTest::newRow("kr740c by cable") << int(KR740C) << false;
    }
    void reopenAfterChangesRaisesNoWarning()
    {
        QFETCH(int, type);
        QFETCH(bool, throughReceiver);
        m_f.plug(type);
        QVERIFY(m_f.openWithDefaultSelected(throughReceiver));
        const int id = m_f.defaultConfigId();
        const QByteArray templateBefore = m_f.configBytes(0);
        QVERIFY(screenPicture().save(getCurrentPicturePath(type, QString::number(id)), "BMP"));
        const QString macro = writeMacroFile(macroPath("m"), {keyEvent(kVkA, 1), keyEvent(kVkA, 0)});
        const QString list2 = writeMacroFile(macroPath("l"), {keyEvent(0x42, 1), keyEvent(0x42, 0)});

        // Every change runs in one pass: rate, two enabled CPI levels (800 and 3200), a colour,
        // Ctrl+Shift+A on button 2, buttons 6 and 7 set to forward and back, a macro on button 4,
        // a list of two, and the picture.
        m_f.rig->run([=](DCDataHandle &h) {
            h.slot_ChangeUsbReportRate(1);
            h.slot_setCPIListValueOnMouse({400, 800, 1600, 3200, 6400, 8000, 12000},
                                   {0, 1, 0, 1, 0, 0, 0});
            h.slot_SetMouseColor(false, 0x00A0B0C0);
            h.slot_ChangeButtonToKey(2, kVkA, 3, 22);
            h.slot_ChangeButtonToKey(6, 0, 0, 4);
            h.slot_ChangeButtonToKey(7, 0, 0, 5);
            h.slot_WriteSingleMacro(4, macro);
            h.slot_WriteListMacro({macro, list2});
            h.slot_WriteImageToMouse(QString::number(id));
        });
        QVERIFY(!events().contains("warning 32"));
        events().clear();

        m_f.open(throughReceiver);

        // The reopen must find no difference and no read failure, and the opened event must stay
        // last.
        QVERIFY(!events().contains("warning 38"));
        QVERIFY(!events().contains("warning 32"));
        QCOMPARE(events().last(), m_f.opened(throughReceiver));
        QVERIFY(m_f.configBytes(0) == templateBefore);
        // The open must not add a configuration; only the default exists for the model.
        QCOMPARE(MouseConfigControl::getConfigNameList(type).size(), 1);
    }
};

TESSEL_TEST_MAIN(TestDCDataHandleKr740)
#include "tst_dcdatahandle_kr740.moc"
