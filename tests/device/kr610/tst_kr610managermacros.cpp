// The KR610-line manager's macros and screen picture on the KR610 double:
// single macros at their button's index, lists on the left button, loading
// a configuration with its macros, reading macros back, and the picture
// block with the screen mode that shows it.

#include "testmain.h"

#include "kr610managerfixture.h"
#include "macrobuilders.h"

#include "vocabulary/keyfunctions.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/settingmodes.h"

#include <QDir>
#include <QFile>
#include <QImage>

using Kr610Test::MacroStep;
using Kr610Test::Request;

namespace {

// Usages the macro blocks are expected to hold for the keys macroPath writes. The default key 0x41
// is checked against kUsageA, and key 0x42 against kUsageB.
constexpr int kUsageA = 0x04;
constexpr int kUsageB = 0x05;

// Writes a two-event macro file named after name into the temp directory: the key goes down after
// 30 and comes up after 40. The returned string is what the tests treat as the macro's path.
QString macroPath(const QString &name, int macroType, int key = 0x41)
{
    return writeMacroFile(QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral(".json"),
                          {keyEvent(key, 1, 30), keyEvent(key, 0, 40)}, {name, macroType});
}

// The steps a decoded block should hold for a macroPath macro. The delays 30 and 40 match its
// events, so the block keeps the file's delays as written.
QList<MacroStep> pressAndRelease(int usage)
{
    return {MacroStep{MacroStep::Press, usage, 0, 0, 30},
            MacroStep{MacroStep::Release, usage, 0, 0, 40}};
}

// Joins kind, code and p1 as "kind code p1", so one comparison checks all three fields of a button
// entry. The right-button macro reads "4 2 3".
QString entryText(const MouseKeyRecord &entry)
{
    return QStringLiteral("%1 %2 %3").arg(entry.kind).arg(entry.code).arg(entry.p1);
}

// A 128 x 32 picture with one pixel of colour index 0.
bool writeOnePixelPicture(const QString &path, int x, int y)
{
    QImage image(128, 32, QImage::Format_MonoLSB);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Every pixel gets index 1 and the chosen pixel gets index 0. The screen bytes mark index-0
    // pixels as lit, which is how resetSendsTheFactoryPicture matches pixelOn against pixelIndex.
    image.fill(1);
    image.setPixel(x, y, 0);
    // Returns false if saving the BMP fails, and every caller verifies this before touching the
    // manager.
    return image.save(path, "BMP");
}

} // namespace

// init sets the fixture up for KR610 before every test and cleanup tears it down after. A failed
// set-up fails the test before its body runs.
class TestKr610ManagerMacros : public QObject
{
    Q_OBJECT

private:
    Kr610ManagerFixture m_fixture;

    UsbDriverManger_610 &manager() { return *m_fixture.manager; }
    Kr610Double &mouse() { return *m_fixture.mouse; }
    // Gives the picture file of a configuration number, kSelected by default.
    // pictureThatDoesNotLoadSendsNothing shows that writeImageToMouse with "1" reads this file.
    QString picturePath(int number = Kr610ManagerFixture::kSelected)
    {
        return getCurrentPicturePath(KR610, QString::number(number));
    }

private slots:
    void init() { QVERIFY(m_fixture.setUp(KR610)); }
    void cleanup() { m_fixture.tearDown(); }

    // --- single macros and lists ------------------------------------------------

    void singleMacroAtTheButtonsIndex()
    {
        const QString path = macroPath(QStringLiteral("toggle"), MacroTypeToggle);
        // A single macro on the right button goes to macro index 144 and to no other. The checks
        // then follow it into the decoded block, the file's button entry, the double's button kind
        // and the macro stored in the file.
        QVERIFY(manager().WriteSingleMacro(RightKey, path));
        QCOMPARE(mouse().writtenMacroIndexes(), QList<int>{144});
        QCOMPARE(Kr610Test::decodeMacroBlock(mouse().macroBlock(144)).steps, pressAndRelease(kUsageA));
        QCOMPARE(entryText(m_fixture.fileRecord().buttons.keys[RightKey - 1]), QStringLiteral("4 2 3"));
        QCOMPARE(mouse().settings().button(RightKey)->kind, quint8(KeyKindNormalMacro));
        const MacroCommonStruct stored = m_fixture.fileMacro(RightKey);
        QCOMPARE(stored.path, path);
        QCOMPARE(stored.macroType, int(MacroTypeToggle));
        QCOMPARE(stored.events.size(), 2);
    }

    // A macro the mouse does not take leaves slot, entry and file as they
    // were; no profile is written.
    void failedMacroWriteKeepsTheSlot()
    {
        const MouseConfigRecord record = manager().record();
        const QByteArray file = m_fixture.fileBytes();
        // Record and file bytes were captured before the fault, so any partial update made by the
        // failed write shows in the comparisons below.
        mouse().injectFault(Request::WriteMacro, Kr610Fault::statusError());
        QVERIFY(!manager().WriteSingleMacro(RightKey, macroPath(QStringLiteral("m"), MacroTypeRepeat)));
        QCOMPARE(manager().record(), record);
        QCOMPARE(m_fixture.fileBytes(), file);
        QCOMPARE(mouse().countOf(Request::WriteProfile), 0);
    }

    void listOfTwoOnTheLeftButton()
    {
        QVERIFY(manager().ChangeButtonToKey(RightKey, 0, 0, LeftKey, 1));
        QVERIFY(manager().WriteListMacro({macroPath(QStringLiteral("a"), MacroTypeRepeat),
                                          macroPath(QStringLiteral("b"), MacroTypeRepeat, 0x42)}));
        // The two files go to the first two list indexes, 208 and 212, in the order given. The
        // second file's key 0x42 comes out as kUsageB.
        QCOMPARE(mouse().writtenMacroIndexes(), (QList<int>{208, 212}));
        QCOMPARE(Kr610Test::decodeMacroBlock(mouse().macroBlock(212)).steps, pressAndRelease(kUsageB));
        const MouseCommonStruct stored = m_fixture.fileRecord();
        QCOMPARE(int(stored.yaQiang.number), 2);
        QCOMPARE(int(stored.buttons.keys[0].kind), int(KeyKindListMacro));
        // Both list entries are stored as MacroTypeWhileHeld, although macroPath wrote them as
        // MacroTypeRepeat.
        QCOMPARE(m_fixture.fileMacro(PullDownMacro1).macroType, int(MacroTypeWhileHeld));
        QCOMPARE(m_fixture.fileMacro(PullDownMacro2).macroType, int(MacroTypeWhileHeld));
        QCOMPARE(int(mouse().settings().button(LeftKey)->kind), int(KeyKindListMacro));
    }

    // Zero paths and five paths are both refused. loadingFillsEveryMacroIndex shows four list
    // indexes, 208 to 220.
    void listCountsRefusedBeforeTraffic_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("five") << 5;
    }

    void listCountsRefusedBeforeTraffic()
    {
        QFETCH(int, count);
        QVERIFY(manager().ChangeButtonToKey(RightKey, 0, 0, LeftKey, 1));
        // Clears the frames left by the button change, so the empty check below sees only what
        // WriteListMacro sent.
        mouse().clearRecords();
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << macroPath(QStringLiteral("m%1").arg(i), MacroTypeRepeat);
        QVERIFY(!manager().WriteListMacro(paths));
        QVERIFY(mouse().frames().isEmpty());
    }

    // --- loading and reading ---------------------------------------------------------

    void loadingFillsEveryMacroIndex()
    {
        MouseCommonStruct stored = factoryConfigRecord(KR610);
        stored.reportRate = Hz125;
        // Marks the middle button as a normal macro in the stored record. The macro itself is
        // saved into configuration 2 just below.
        stored.buttons.keys[MidKey - 1] = MouseKeyRecord{KeyKindNormalMacro, 0, MidKey, 0, 0};
        QVERIFY(JsonHandle::createDefaultConfigFile(stored, KR610, 2));
        MacroCommonStruct macro = JsonHandle::getMacroCommonStructFromFile(
            macroPath(QStringLiteral("mid"), MacroTypeRepeat, 0x42));
        QVERIFY(JsonHandle::saveMacroToConfigFile(2, MidKey, macro, KR610));

        QVERIFY(manager().LoadConfigFileByNumber(2));
        // All sixteen indexes are written in ascending order, although only the middle button has
        // a macro. Its block is the one at 148.
        QCOMPARE(mouse().writtenMacroIndexes(),
                 (QList<int>{140, 144, 148, 152, 156, 160, 164, 168, 172, 176, 180, 184, 208, 212,
                             216, 220}));
        QCOMPARE(Kr610Test::decodeMacroBlock(mouse().macroBlock(148)).steps, pressAndRelease(kUsageB));
        QCOMPARE(mouse().settings().rate, int(Hz125));
    }

    void loadFailsWhenAMacroWriteFails()
    {
        const MouseConfigRecord record = manager().record();
        // A refused macro write fails the whole load before any profile is written, and the
        // manager's record stays as it was.
        mouse().injectFault(Request::WriteMacro, Kr610Fault::refused());
        QVERIFY(!manager().LoadConfigFileByNumber(Kr610ManagerFixture::kSelected));
        QCOMPARE(mouse().countOf(Request::WriteProfile), 0);
        QCOMPARE(manager().record(), record);
    }

    // A macro read back with every delay 1 is one whose delays are ignored.
    void macroReadBack()
    {
        // Repeat count 3, then a press and a release of kUsageA with delay 1 each, then the pair
        // 0x00 0x00 that ends the items.
        mouse().setMacroBlock(144, Kr610Test::macroBlockOfPairs(
                                       3, {{0x81, kUsageA}, {0x01, kUsageA}, {0x00, 0x00}}));
        QVERIFY(manager().ReadAllFromMouse());
        const MacroCommonStruct macro = manager().record().macroMap.value(RightKey);
        QCOMPARE(macro.ignoreDelayTime, int(kMacroIgnoreDelays));
        QCOMPARE(macro.repeatTimes, 3);
        QCOMPARE(macro.events.size(), 2);
        for (const MacroItem &event : macro.events)
            QCOMPARE(event.timeLapse, 0);
    }

    // --- the screen picture --------------------------------------------------------------

    void pictureBlockAndScreenMode()
    {
        QVERIFY(writeOnePixelPicture(picturePath(), 5, 9));
        // The picture block is the 512 screen bytes twice. Pixel (5, 9) falls in the second band
        // of eight rows, which gives byte 128 + 5 = 133 and bit 6 (0x40).
        QVERIFY(manager().writeImageToMouse(KR610, QStringLiteral("1"), 0, 1));
        const QByteArray block = mouse().pictureBlock();
        QByteArray screen(512, '\0');
        screen[133] = char(0x40);
        QCOMPARE(block.toHex(), (screen + screen).toHex());
        QCOMPARE(mouse().settings().screenCode, Kr610Test::screenCode(ShowUserPicture));
        QCOMPARE(int(m_fixture.fileRecord().oled.mode), int(ShowUserPicture));
    }

    void pictureReadBackMismatchFails()
    {
        QVERIFY(writeOnePixelPicture(picturePath(), 5, 9));
        // Only the ReadPicture request is faulted, so the call reports failure after the picture
        // has already been sent.
        mouse().injectFault(Request::ReadPicture, Kr610Fault::stale());
        QVERIFY(!manager().writeImageToMouse(KR610, QStringLiteral("1"), 0, 1));
        // Written and saved all the same.
        QCOMPARE(int(m_fixture.fileRecord().oled.mode), int(ShowUserPicture));
    }

    // "0" puts the factory picture back with the screen showing the CPI.
    void resetSendsTheFactoryPicture()
    {
        QVERIFY(writeOnePixelPicture(picturePath(), 5, 9));
        QVERIFY(manager().writeImageToMouse(KR610, QStringLiteral("1"), 0, 1));
        // Calling with "0" after a custom picture removes the picture file and sends the factory
        // picture. The block is then checked pixel by pixel against the image at
        // getDefaultPicturePath.
        QVERIFY(manager().writeImageToMouse(KR610, QStringLiteral("0"), 0, 1));
        QVERIFY(!QFile::exists(picturePath()));
        QImage factory(getDefaultPicturePath(KR610));
        QVERIFY(!factory.isNull());
        factory = factory.convertToFormat(QImage::Format_MonoLSB);
        const QByteArray block = mouse().pictureBlock();
        int lit = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 128; ++x) {
                QCOMPARE(Kr610Test::pixelOn(block, x, y), factory.pixelIndex(x, y) == 0);
                lit += Kr610Test::pixelOn(block, x, y) ? 1 : 0;
            }
        }
        // Requires at least one lit pixel, so an all-blank block cannot pass.
        QVERIFY(lit > 0);
        // The second half of the block repeats the first, as it does for a custom picture.
        QCOMPARE(block.mid(512), block.left(512));
        QCOMPARE(mouse().settings().screenCode, Kr610Test::screenCode(ShowDPIValue));
    }

    void pictureThatDoesNotLoadSendsNothing()
    {
        QVERIFY(FileTest::writeBytes(picturePath(), "not a picture"));
        // A file QImage cannot load fails the call before any frame reaches the double.
        QVERIFY(!manager().writeImageToMouse(KR610, QStringLiteral("1"), 0, 1));
        QVERIFY(mouse().frames().isEmpty());
    }

    // A save after the picture keeps the screen on the picture.
    void saveKeepsTheCustomPicture()
    {
        QVERIFY(writeOnePixelPicture(picturePath(), 5, 9));
        QVERIFY(manager().writeImageToMouse(KR610, QStringLiteral("1"), 0, 1));
        // The save keeps ShowUserPicture in the file. Writing the record afterwards sends the
        // picture's screen code again.
        manager().SaveConfigFileByConfigureNumber(Kr610ManagerFixture::kSelected);
        QCOMPARE(int(m_fixture.fileRecord().oled.mode), int(ShowUserPicture));
        QVERIFY(manager().WriteRecordToMouse());
        QCOMPARE(mouse().settings().screenCode, Kr610Test::screenCode(ShowUserPicture));
    }
};

TESSEL_TEST_MAIN(TestKr610ManagerMacros)
#include "tst_kr610managermacros.moc"
