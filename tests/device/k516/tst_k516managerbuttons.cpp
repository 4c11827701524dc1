/*
 * Drives UsbDriverManger_516 against a simulated KR64 or K516C mouse set up by K516ManagerFixture.
 * For each case it checks three things: what the mouse holds, the manager's record, and the stored
 * configuration file. Button assignment through ChangeButtonToKey must write a block and keep
 * record, file and mouse in step, also after reopening. A refused or failed assignment must leave
 * all three unchanged, and a refusal must send nothing. The left-button rule reports refusals
 * through a signal. WriteSingleMacro picks a free macro id, transfers the stream and writes the
 * button's key record, or stops before any block write when an id, the transfer or a delay fails.
 */
#include "testmain.h"
#include "macrobuilders.h"
#include "vocabulary/warnings.h"

#include "k516managerfixture.h"

#include "vocabulary/mousetype.h"

#include <QRegularExpression>
#include <QSignalSpy>

namespace {

using KeyRecord = K516Test::KeyRecord;

// Device key record of each button of a KR64 (through its matrix slot).
int recordOfButton(int button)
{
    // A button maps to its matrix slot, and the slot to the index of its key record in the mouse.
    return K516Test::keyRecordOfSlot(K516Test::slotOfButton(button));
}

// A macro file pressing and releasing A, 30 and 40 ms apart.
QString writeMacroFile(int macroType, int repeatTimes, int ignoreDelays)
{
    // Every call writes the same temporary path, so the newest file replaces the previous one.
    return writeMacroFile(QDir::tempPath() + QStringLiteral("/macro.json"),
                          {keyEvent(0x41, 1, 30), keyEvent(0x41, 0, 40)},
                          {QStringLiteral("A"), macroType, repeatTimes, ignoreDelays});
}

// Arranges macro key records with the given ids on the buttons.
MouseArrangement macrosOn(const QList<std::pair<int, int>> &buttonIds)
{
    // Each record is a repeated macro (f3) with its id in byte 1 and the repeat count 1 in bytes 2
    // and 3.
    return [=](K516Double &mouse) {
        for (const auto &[button, id] : buttonIds)
            mouse.setKeyRecord(recordOfButton(button), KeyRecord{0xF3, quint8(id), 0, 1, 0});
    };
}

ManagerAction changeTo(int button, int key, int modifiers, int changeType)
{
    return [=](UsbDriverManger_516 &m) {
        return m.ChangeButtonToKey(button, key, modifiers, changeType, 1);
    };
}

// A preparation step that does nothing and reports success.
const ManagerAction kNothing = [](UsbDriverManger_516 &) { return true; };

} // namespace

// Let these record types be used as QTest columns.
Q_DECLARE_METATYPE(MouseKeyRecord)
Q_DECLARE_METATYPE(KeyRecord)

class TestK516ManagerButtons : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void assignmentWritesMouseThenRecordAndFile_data();
    void assignmentWritesMouseThenRecordAndFile();
    void assignmentWithoutDeviceFormIsRefused_data();
    void assignmentWithoutDeviceFormIsRefused();
    void failedButtonWriteChangesNothing();
    void leftButtonGuard_data();
    void leftButtonGuard();
    void entryWithoutDeviceFormGoesOutEmpty_data();
    void entryWithoutDeviceFormGoesOutEmpty();

    void writeSingleMacro_data();
    void writeSingleMacro();
    void noFreeMacroId();
    void failedMacroTransferLeavesTheButtons();
    void macroWithTooLongADelayIsRefusedBeforeAnyTraffic();
    void modelWithoutMacroMemory();

private:
    K516ManagerFixture m_fixture;
};

// Qt Test calls this after every test function, so each case starts from a new fixture.
void TestK516ManagerButtons::cleanup()
{
    m_fixture.tearDown();
}

void TestK516ManagerButtons::assignmentWritesMouseThenRecordAndFile_data()
{
    QTest::addColumn<ManagerAction>("prepare");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("changeType");
    QTest::addColumn<MouseKeyRecord>("expected");
    QTest::addColumn<MouseKeyRecord>("mouseReads");

    // Marks rows where the mouse reads back exactly what was written.
    const auto same = [](const MouseKeyRecord &r) { return r; };
    const MouseKeyRecord disabled = makeDisabledKeyRecord();
    QTest::newRow("disable") << kNothing << 3 << 0 << 0 << 0 << disabled << same(disabled);
    // The button is first disabled (change type 0), so restoring its own function (25) is a real
    // change.
    QTest::newRow("own function of button 3") << changeTo(3, 0, 0, 0) << 3 << 0 << 0 << 25
                                               << makeMouseFunctionRecord(3)
                                               << makeMouseFunctionRecord(3);
    QTest::newRow("own function of button 10 is DPILoop")
        << changeTo(10, 0, 0, 0) << 10 << 0 << 0 << 25 << makeMouseFunctionRecord(DPILoop)
        << makeMouseFunctionRecord(DPILoop);
    for (int function : {LeftKey, MidKey, RightKey, ForwardKeyL, BackKeyL})
        QTest::addRow("mouse function %d on button 5", function)
            << kNothing << 5 << 0 << 0 << function << makeMouseFunctionRecord(quint8(function))
            << makeMouseFunctionRecord(quint8(function));
    QTest::newRow("Ctrl + A") << kNothing << 4 << 0x41 << 1 << 22
                              << makeKeyboardKeyRecord(0x41, 1) << makeKeyboardKeyRecord(0x41, 1);
    QTest::newRow("Win + L shortcut") << kNothing << 8 << 0x4C << 8 << 23
                                      << makeKeyboardKeyRecord(0x4C, 8)
                                      << makeKeyboardKeyRecord(0x4C, 8);
    QTest::newRow("plain F1") << kNothing << 9 << 0x70 << 0 << 22 << makeKeyboardKeyRecord(0x70, 0)
                              << makeKeyboardKeyRecord(0x70, 0);
    QTest::newRow("Shift alone") << kNothing << 9 << 0 << 2 << 22 << makeKeyboardKeyRecord(0, 2)
                                 << makeKeyboardKeyRecord(0, 2);
    for (int media = MediaKeyPlayer; media <= MediaKeyMute; ++media)
        QTest::addRow("media %d", media) << kNothing << 5 << 0 << 0 << media
                                         << makeMediaKeyRecord(quint8(media))
                                         << makeMediaKeyRecord(quint8(media));
    QTest::newRow("fire key") << kNothing << 4 << 0 << 0 << 32 << makeMouseFunctionRecord(FireKey)
                              << makeMouseFunctionRecord(FireKey);
    QTest::newRow("sniper on button 11") << kNothing << 11 << 0 << 0 << 12
                                         << makeMouseFunctionRecord(DpiInstant)
                                         << makeMouseFunctionRecord(DpiInstant);
    // The record keeps DPIReduce, but the mouse reads the button back as BackKeyL, so the file and
    // the mouse end up different.
    QTest::newRow("DPIReduce on button 5 reads back as BackKeyL")
        << kNothing << 5 << 0 << 0 << 11 << makeMouseFunctionRecord(DPIReduce)
        << makeMouseFunctionRecord(BackKeyL);
    QTest::newRow("DPIAdd on button 4 reads back as ForwardKeyL")
        << kNothing << 4 << 0 << 0 << 10 << makeMouseFunctionRecord(DPIAdd)
        << makeMouseFunctionRecord(ForwardKeyL);
    // Type 99 leaves the Ctrl + A set up beforehand and still sends a block write.
    QTest::newRow("unknown change type keeps the entry, still writes")
        << changeTo(4, 0x41, 1, 22) << 4 << 0 << 0 << 99 << makeKeyboardKeyRecord(0x41, 1)
        << makeKeyboardKeyRecord(0x41, 1);
    // KR64 lacks button 6, but the manager and the double both keep the entry; the reopen check
    // below skips it.
    QTest::newRow("button 6 is not on the mouse") << kNothing << 6 << 0 << 0 << 3
                                                  << makeMouseFunctionRecord(6)
                                                  << makeMouseFunctionRecord(6);
}

void TestK516ManagerButtons::assignmentWritesMouseThenRecordAndFile()
{
    QFETCH(ManagerAction, prepare);
    QFETCH(int, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, changeType);
    QFETCH(MouseKeyRecord, expected);
    QFETCH(MouseKeyRecord, mouseReads);

    QVERIFY(m_fixture.setUp(KR64));
    UsbDriverManger_516 &manager = *m_fixture.manager;
    QVERIFY(prepare(manager));
    // Clears the requests of the setup, so that requestKinds covers only the assignment.
    m_fixture.mouse->clearRecords();

    QVERIFY(manager.ChangeButtonToKey(button, key, modifiers, changeType, 1));
    QVERIFY(m_fixture.requestKinds().contains(K516Request::BlockWrite));
    // Button numbers start at 1 and key entries at index 0.
    QCOMPARE(manager.record().buttons.keys[size_t(button - 1)], expected);
    QCOMPARE(m_fixture.mouse->button(button), mouseReads);
    QCOMPARE(recordText(K516ManagerFixture::fileRecord()),
             recordText(K516ManagerFixture::asStored(manager.record())));
    // The other buttons of the mouse keep what the record says.
    for (int other : K516Test::buttonList(KR64)) {
        if (other != button)
            QCOMPARE(m_fixture.mouse->button(other), manager.record().buttons.keys[size_t(other - 1)]);
    }

    // A new manager reads the assignment back; the mouse matches the saved
    // configuration unless the mouse itself reads the button otherwise.
    QVERIFY(m_fixture.reopen());
    if (K516Test::buttonList(KR64).contains(button))
        QCOMPARE(m_fixture.manager->record().buttons.keys[size_t(button - 1)], mouseReads);
    // The comparison holds exactly when the stored entry is what the mouse reads.
    QCOMPARE(m_fixture.manager->CompareFileAndMouse(), expected == mouseReads);
}

void TestK516ManagerButtons::assignmentWithoutDeviceFormIsRefused_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("changeType");

    // Each row gives an assignment that has no device form and must be refused.
    QTest::newRow("mode switch") << 0 << 0 << 15;
    QTest::newRow("macro switch") << 0 << 0 << 33;
    QTest::newRow("media 27") << 0 << 0 << 27;
    QTest::newRow("key without usage") << 0x2A << 0 << 22;
    QTest::newRow("key without usage, with Ctrl") << 0x2A << 1 << 22;
    QTest::newRow("no key, no modifier") << 0 << 0 << 22;
    QTest::newRow("left Shift as a plain key") << 0xA0 << 0 << 22;
    QTest::newRow("left mouse button as a key") << 0x01 << 0 << 22;
    QTest::newRow("modifier bits above 15") << 0x41 << 16 << 23;
}

void TestK516ManagerButtons::assignmentWithoutDeviceFormIsRefused()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, changeType);

    QVERIFY(m_fixture.setUp(KR64));
    const MouseConfigRecord before = m_fixture.manager->record();
    const QByteArray file = K516ManagerFixture::fileBytes();
    QVERIFY(!m_fixture.manager->ChangeButtonToKey(4, key, modifiers, changeType, 1));
    // The refusal happens before any frame reaches the mouse.
    QVERIFY(m_fixture.mouse->receivedFrames().isEmpty());
    QVERIFY(m_fixture.manager->record() == before);
    QCOMPARE(K516ManagerFixture::fileBytes(), file);
}

void TestK516ManagerButtons::failedButtonWriteChangesNothing()
{
    QVERIFY(m_fixture.setUp(KR64));
    const MouseConfigRecord before = m_fixture.manager->record();
    const QByteArray file = K516ManagerFixture::fileBytes();
    // A silent mouse gives no replies, so the write fails, and neither the record nor the file
    // takes the change.
    m_fixture.mouse->setSilent(true);
    QVERIFY(!m_fixture.manager->ChangeButtonToKey(4, 0x41, 1, 22, 1));
    QVERIFY(m_fixture.manager->record() == before);
    QCOMPARE(K516ManagerFixture::fileBytes(), file);
}

void TestK516ManagerButtons::leftButtonGuard_data()
{
    QTest::addColumn<ManagerAction>("prepare");
    QTest::addColumn<ManagerAction>("operation");
    QTest::addColumn<bool>("refused");

    // The file is written while the rows are built, and the macro row's lambda keeps its path.
    const QString macro = writeMacroFile(0, 1, 0);
    // Key 0xF0 with change type 1 gives button 3 the left-button function, so two buttons hold it.
    const ManagerAction secondLeft = changeTo(3, 0xF0, 0, 1);
    QTest::newRow("only left button gets a key") << kNothing << changeTo(1, 0x41, 0, 22) << true;
    QTest::newRow("only left button disabled") << kNothing << changeTo(1, 0, 0, 0) << true;
    QTest::newRow("only left button gets a macro")
        << kNothing << ManagerAction([=](auto &m) { return m.WriteSingleMacro(1, macro); }) << true;
    QTest::newRow("two left buttons: the first may change")
        << secondLeft << changeTo(1, 0x41, 0, 22) << false;
    QTest::newRow("two left buttons: the second may change")
        << secondLeft << changeTo(3, 0x41, 0, 22) << false;
    QTest::newRow("another button may take the left function")
        << kNothing << changeTo(5, 0xF0, 0, 1) << false;
    // Button 6 holding the left function does not count, because the KR64 has no button 6.
    QTest::newRow("a button the mouse lacks does not count")
        << changeTo(6, 0xF0, 0, 1) << changeTo(1, 0x41, 0, 22) << true;
}

void TestK516ManagerButtons::leftButtonGuard()
{
    QFETCH(ManagerAction, prepare);
    QFETCH(ManagerAction, operation);
    QFETCH(bool, refused);

    QVERIFY(m_fixture.setUp(KR64));
    UsbDriverManger_516 &manager = *m_fixture.manager;
    // Buttons 6 and 7 (the line has neither) reach the spare entry, which
    // starts disabled.
    QCOMPARE(manager.spareEntry(), makeDisabledKeyRecord());
    QVERIFY(prepare(manager));
    m_fixture.mouse->clearRecords();
    const MouseConfigRecord before = manager.record();
    QSignalSpy warnings(&manager, &USBDriverManger::sig_WarningOnlyLeftButton);

    // The operation reports success even when refused; a refusal shows only as one
    // sig_WarningOnlyLeftButton signal and no block write.
    QVERIFY(operation(manager));
    if (refused) {
        QCOMPARE(warnings.count(), 1);
        QCOMPARE(warnings.at(0).at(0).toInt(), int(WarningOnlyLeftButton));
        QVERIFY(!m_fixture.requestKinds().contains(K516Request::BlockWrite));
        QVERIFY(manager.record() == before);
    } else {
        QCOMPARE(warnings.count(), 0);
        QVERIFY(m_fixture.requestKinds().contains(K516Request::BlockWrite));
    }
}

// A stored entry the line has no form for reaches the mouse as an empty
// record (the mouse then uses the button's own function) and is logged; the
// buttons after it go out as they are.
void TestK516ManagerButtons::entryWithoutDeviceFormGoesOutEmpty_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<MouseKeyRecord>("entry");

    QTest::newRow("mouse function 6 on button 3") << 3 << makeMouseFunctionRecord(6);
    QTest::newRow("mode switch on button 2") << 2 << makeMouseFunctionRecord(15);
    QTest::newRow("macro list on button 1") << 1 << MouseKeyRecord{KeyKindListMacro, 0, 0, 0, 0};
}

void TestK516ManagerButtons::entryWithoutDeviceFormGoesOutEmpty()
{
    QFETCH(int, button);
    QFETCH(MouseKeyRecord, entry);

    QVERIFY(m_fixture.setUp(KR64));
    MouseCommonStruct stored = factoryConfigRecord(KR64);
    const QList<int> buttons = K516Test::buttonList(KR64);
    // Each button gets a distinct key, 0x40 plus its number (button 1 gets 0x41), so a misplaced
    // record shows.
    for (int other : buttons)
        stored.buttons.keys[size_t(other - 1)] = makeKeyboardKeyRecord(quint8(0x40 + other), 0);
    stored.buttons.keys[size_t(button - 1)] = entry;
    // Written as configuration 2, and checked to hold the entry before it is loaded.
    QVERIFY(JsonHandle::createDefaultConfigFile(stored, KR64, 2));
    QCOMPARE(K516ManagerFixture::fileRecord(2).buttons.keys[size_t(button - 1)], entry);

    // The trailing space keeps the pattern for button 1 from matching a message about button 10 or
    // 11.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(
        QStringLiteral("no device form for button %1 ").arg(button)));
    QVERIFY(m_fixture.manager->LoadConfigFileByNumber(2));
    for (int other : buttons) {
        // The button without a device form reads as its own function; the others read what was
        // stored.
        const MouseKeyRecord expected = other == button ? makeMouseFunctionRecord(quint8(button))
                                                        : stored.buttons.keys[size_t(other - 1)];
        QVERIFY2(m_fixture.mouse->button(other) == expected,
                 qPrintable(QString("button %1").arg(other)));
    }
    QVERIFY(m_fixture.mouse->protocolErrors().isEmpty());
}

void TestK516ManagerButtons::writeSingleMacro_data()
{
    QTest::addColumn<int>("macroType");
    QTest::addColumn<int>("repeatTimes");
    QTest::addColumn<int>("ignoreDelays");
    QTest::addColumn<KeyRecord>("keyRecord");
    QTest::addColumn<QList<int>>("delays");

    // Ids 1, 2 and 4 are in use: the new macro gets 3.
    QTest::newRow("repeated") << 0 << 258 << 0 << KeyRecord{0xF3, 3, 0x01, 0x02, 0}
                              << QList<int>{30, 40};
    QTest::newRow("toggle") << 2 << 1 << 0 << KeyRecord{0xF1, 3, 0, 0, 0} << QList<int>{30, 40};
    QTest::newRow("while held") << 4 << 1 << 0 << KeyRecord{0xF0, 3, 0, 0, 0} << QList<int>{30, 40};
    QTest::newRow("delays ignored") << 0 << 1 << 2 << KeyRecord{0xF3, 3, 0, 1, 0} << QList<int>{1, 1};
    QTest::newRow("IgnoreDelayTime 1 keeps delays") << 0 << 1 << 1 << KeyRecord{0xF3, 3, 0, 1, 0}
                                                    << QList<int>{30, 40};
}

void TestK516ManagerButtons::writeSingleMacro()
{
    QFETCH(int, macroType);
    QFETCH(int, repeatTimes);
    QFETCH(int, ignoreDelays);
    QFETCH(KeyRecord, keyRecord);
    QFETCH(QList<int>, delays);

    // Ids 1, 2 and 4 are held by the middle, right and back buttons.
    QVERIFY(m_fixture.setUp(KR64, macrosOn({{MidKey, 1}, {RightKey, 2}, {BackKeyL, 4}})));
    const QString path = writeMacroFile(macroType, repeatTimes, ignoreDelays);
    QVERIFY(m_fixture.manager->WriteSingleMacro(ForwardKeyL, path));

    // A normal macro entry with its id, 3, in the third field.
    const MouseKeyRecord entry{KeyKindNormalMacro, 0, 3, 0, 0};
    QCOMPARE(m_fixture.manager->record().buttons.keys[ForwardKeyL - 1], entry);
    QCOMPARE(m_fixture.mouse->keyRecord(recordOfButton(ForwardKeyL)), keyRecord);
    const K516MacroMemory memory = m_fixture.mouse->macroMemory(3);
    // The mouse's memory for id 3 must hold a complete stream that decodes into two steps with the
    // expected delays.
    QVERIFY(memory.complete());
    const auto steps = K516Test::decodeMacroStream(memory.stream());
    QVERIFY(steps.has_value());
    QCOMPARE(steps->size(), delays.size());
    for (int i = 0; i < delays.size(); ++i)
        QCOMPARE(steps->at(i).delay, delays.at(i));

    // The record and the selected configuration keep the macro under its
    // button.
    const MacroCommonStruct macro = JsonHandle::getMacroCommonStructFromFile(path);
    // The macro is kept in the record's macroMap under its button number.
    QVERIFY(m_fixture.manager->record().macroMap.value(ForwardKeyL) == macro);
    QVERIFY(JsonHandle::getMacroCommonStructFromConfig(ForwardKeyL, KR64,
                                                       K516ManagerFixture::kSelected)
            == macro);
    QCOMPARE(K516ManagerFixture::fileRecord().buttons.keys[ForwardKeyL - 1], entry);
    QVERIFY(m_fixture.mouse->protocolErrors().isEmpty());

    QVERIFY(m_fixture.reopen());
    QCOMPARE(m_fixture.manager->record().buttons.keys[ForwardKeyL - 1], entry);
    QVERIFY(m_fixture.manager->CompareFileAndMouse());
}

void TestK516ManagerButtons::noFreeMacroId()
{
    // Nine buttons hold ids 1 to 9, so no id is left for the new macro.
    QVERIFY(m_fixture.setUp(KR64, macrosOn({{LeftKey, 1}, {MidKey, 2}, {RightKey, 3},
                                            {ForwardKeyL, 4}, {BackKeyL, 5}, {WheelForward, 6},
                                            {WheelBack, 7}, {DPIAdd, 8}, {DPIReduce, 9}})));
    QSignalSpy noId(m_fixture.manager.get(), &UsbDriverManger_516::sigNoUsefulMacroID);
    QVERIFY(!m_fixture.manager->WriteSingleMacro(DpiInstant, writeMacroFile(0, 1, 0)));
    QCOMPARE(noId.count(), 1);
    // Running out of ids is found before any frame is sent.
    QVERIFY(m_fixture.mouse->receivedFrames().isEmpty());
}

void TestK516ManagerButtons::failedMacroTransferLeavesTheButtons()
{
    QVERIFY(m_fixture.setUp(KR64));
    const MouseConfigRecord before = m_fixture.manager->record();
    const QByteArray file = K516ManagerFixture::fileBytes();
    const QByteArray block = m_fixture.mouse->settingsBlock();
    // The double refuses the macro length report for id 3.
    m_fixture.mouse->refuseMacroLength(3);

    QVERIFY(!m_fixture.manager->WriteSingleMacro(ForwardKeyL, writeMacroFile(0, 1, 0)));
    // The transfer fails before the buttons are written, so the settings block stays byte for byte
    // as it was.
    QVERIFY(!m_fixture.requestKinds().contains(K516Request::BlockWrite));
    QCOMPARE(m_fixture.mouse->settingsBlock(), block);
    QVERIFY(m_fixture.manager->record() == before);
    QCOMPARE(K516ManagerFixture::fileBytes(), file);
}

// A pause beyond 65535 ms cannot be played: the macro is refused before the
// buttons are even read, and mouse, record and file stay as they were;
// loading a configuration that holds such a macro sends nothing either.
void TestK516ManagerButtons::macroWithTooLongADelayIsRefusedBeforeAnyTraffic()
{
    QVERIFY(m_fixture.setUp(KR64));
    const MouseConfigRecord before = m_fixture.manager->record();
    const QByteArray file = K516ManagerFixture::fileBytes();
    const QString path = QDir::tempPath() + QStringLiteral("/long pause.json");
    MacroCommonStruct longPause;
    longPause.name = QStringLiteral("long pause");
    longPause.path = path;
    // 70000 ms does not fit the 16-bit delay of a stream step.
    longPause.events = {keyEvent(0x41, 1, 70000), keyEvent(0x41, 0, 20)};
    QJsonObject macro{{JsonHandle::kName, longPause.name},
                      {JsonHandle::kMacroType, 0},
                      {JsonHandle::kRepeatTimes, 1},
                      {JsonHandle::kIgnoreDelayTime, 0},
                      {JsonHandle::kMacro, JsonHandle::macroEventsToJsonArray(longPause.events)}};
    QVERIFY(JsonHandle::writeJsonFile(macro, path));

    QVERIFY(!m_fixture.manager->WriteSingleMacro(ForwardKeyL, path));
    QCOMPARE(m_fixture.mouse->receivedFrames().size(), 0);
    QVERIFY(m_fixture.manager->record() == before);
    QCOMPARE(K516ManagerFixture::fileBytes(), file);

    // A configuration whose button 4 holds that macro.
    MouseCommonStruct stored = factoryConfigRecord(KR64);
    // Configuration 2 points button 4 at a normal macro with id 1, and the long-pause macro is
    // then saved for that button.
    stored.buttons.keys[ForwardKeyL - 1] = MouseKeyRecord{KeyKindNormalMacro, 0, 1, 0, 0};
    QVERIFY(JsonHandle::createDefaultConfigFile(stored, KR64, 2));
    QVERIFY(JsonHandle::saveMacroToConfigFile(2, ForwardKeyL, longPause, KR64));
    QVERIFY(!m_fixture.manager->LoadConfigFileByNumber(2));
    QCOMPARE(m_fixture.mouse->receivedFrames().size(), 0);
}

void TestK516ManagerButtons::modelWithoutMacroMemory()
{
    // The K516C is the model without macro memory: the write succeeds without a MacroOpen request
    // and only sets the key record, an f3 with id 1 and repeat count 1.
    QVERIFY(m_fixture.setUp(K516C));
    QVERIFY(m_fixture.manager->WriteSingleMacro(ForwardKeyL, writeMacroFile(0, 1, 0)));
    QVERIFY(!m_fixture.requestKinds().contains(K516Request::MacroOpen));
    QCOMPARE(m_fixture.manager->record().buttons.keys[ForwardKeyL - 1],
             (MouseKeyRecord{KeyKindNormalMacro, 0, 1, 0, 0}));
    QCOMPARE(m_fixture.mouse->keyRecord(recordOfButton(ForwardKeyL)),
             (KeyRecord{0xF3, 1, 0, 1, 0}));
}

TESSEL_TEST_MAIN(TestK516ManagerButtons)
#include "tst_k516managerbuttons.moc"
