// The KR610-line manager on the KR610 double: every setting reaches the
// mouse first and the record and the selected configuration file only when
// the mouse took it; refusals send nothing; buttons and the left-button
// guard; reading back.

#include "testmain.h"

#include "kr610managerfixture.h"
#include "testhelpers.h"

#include "vocabulary/keyfunctions.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/settingmodes.h"
#include "vocabulary/warnings.h"

#include <QSignalSpy>

using Kr610Test::Request;

namespace {

using MouseView = std::function<QString(const Kr610Test::Settings &)>;
using RecordView = std::function<QString(const MouseCommonStruct &)>;

// Formats one light zone as "mode/brightness/speed red,green,blue", so the mouse side and the
// record side can be compared against one expected string; for example mode 5, brightness 3, speed
// 1 and colour 1,2,3 give "5/3/1 1,2,3".
QString zoneText(int mode, int brightness, int speed, int red, int green, int blue)
{
    return QStringLiteral("%1/%2/%3 %4,%5,%6").arg(mode).arg(brightness).arg(speed).arg(red).arg(green).arg(blue);
}

// The double stores the zone's mode as the mouse's own code, so it goes into the text unchanged.
QString mouseZone(const Kr610Test::Zone &zone)
{
    return zoneText(zone.modeCode, zone.brightness, zone.speed, zone.red, zone.green, zone.blue);
}

// The record holds the mode as a light value, so it is turned into the mouse's code with lightCode
// before formatting; both sides of the text then carry the same code.
QString recordZone(const LightZoneStruct &zone)
{
    return zoneText(Kr610Test::lightCode(zone.mode), zone.brightness, zone.speed, zone.red,
                    zone.green, zone.blue);
}

// A button with no entry in the double reads as "none"; otherwise the entry is shown as kind, code
// and first parameter, for example "2 65 1" for kind 2, code 0x41 and parameter 1.
QString entryText(const std::optional<MouseKeyRecord> &entry)
{
    if (!entry)
        return QStringLiteral("none");
    return QStringLiteral("%1 %2 %3").arg(entry->kind).arg(entry->code).arg(entry->p1);
}

// SetCPIListValue takes DWORD levels, so the test rows are written as plain ints and converted
// here in order, one for one.
QList<DWORD> dwords(const QList<int> &values)
{
    QList<DWORD> result;
    for (int value : values)
        result << DWORD(value);
    return result;
}

} // namespace

// Both std::function aliases must be metatypes before they can be used as QTest data columns.
Q_DECLARE_METATYPE(MouseView)
Q_DECLARE_METATYPE(RecordView)

class TestUsbDriverManger610 : public QObject
{
    Q_OBJECT

private:
    // The fixture is set up again before every test function and every data row, so no state
    // carries over from one test to the next.
    Kr610ManagerFixture m_fixture;

    // Both accessors dereference pointers owned by the fixture and are only valid between setUp
    // and tearDown.
    UsbDriverManger_610 &manager() { return *m_fixture.manager; }
    Kr610Double &mouse() { return *m_fixture.mouse; }

private slots:
    // Every test starts on a KR610 unless it rebuilds the fixture itself, as the KR420 test does.
    void init() { QVERIFY(m_fixture.setUp(KR610)); }
    void cleanup() { m_fixture.tearDown(); }

    // --- settings ---------------------------------------------------------------

    void settings_data()
    {
        // Each row supplies the call, how to read the value back from the double, how to read it
        // from a record, and the text both should show afterwards.
        QTest::addColumn<Kr610Action>("action");
        QTest::addColumn<MouseView>("mouseView");
        QTest::addColumn<RecordView>("recordView");
        QTest::addColumn<QString>("expected");

        const MouseView rate = [](const Kr610Test::Settings &s) { return QString::number(s.rate); };
        const RecordView recordRate = [](const MouseCommonStruct &r) {
            return QString::number(r.reportRate);
        };
        // Hz250 must appear as 1 both in the double's rate and in the record's reportRate.
        QTest::newRow("report rate")
            << Kr610Action([](UsbDriverManger_610 &m) { return m.SetReportRate(Hz250, 1); })
            << rate << recordRate << QStringLiteral("1");

        QTest::newRow("five CPI levels")
            << Kr610Action([](UsbDriverManger_610 &m) {
                   // The third level is disabled; the expected "0" in the third place means the
                   // double holds 0 for it, while the record view shows 0 only because it blanks
                   // disabled levels, whatever value is stored there.
                   return m.SetCPIListValue(dwords({450, 900, 1650, 3250, 6350}), {1, 1, 0, 1, 1}, 1);
               })
            << MouseView([](const Kr610Test::Settings &s) {
                   return QStringLiteral("%1: %2").arg(s.levelCount).arg(joined(s.cpi(KR610).mid(0, 5)));
               })
            << RecordView([](const MouseCommonStruct &r) {
                   // The record keeps the level count and per-level values and enable flags; a
                   // disabled level is printed as 0 so it matches what the mouse shows.
                   return QStringLiteral("%1: %2,%3,%4,%5,%6")
                       .arg(r.dpi.number)
                       .arg(r.dpi.values[0])
                       .arg(r.dpi.values[1])
                       .arg(r.dpi.enabled[2] ? r.dpi.values[2] : 0)
                       .arg(r.dpi.values[3])
                       .arg(r.dpi.values[4]);
               })
            << QStringLiteral("5: 450,900,0,3250,6350");

        // These zone views are reused by the "both zones" row, which joins wheel and logo with " |
        // ".
        const MouseView wheel = [](const Kr610Test::Settings &s) { return mouseZone(s.wheel); };
        const RecordView recordWheel = [](const MouseCommonStruct &r) {
            return recordZone(r.wheelLight);
        };
        const MouseView logo = [](const Kr610Test::Settings &s) { return mouseZone(s.logo); };
        const RecordView recordLogo = [](const MouseCommonStruct &r) {
            return recordZone(r.logoLight);
        };
        QTest::newRow("wheel colour")
            << Kr610Action([](UsbDriverManger_610 &m) {
                   // The colour is packed from 0x11, 0x22, 0x33, which read back as 17, 34 and 51
                   // in decimal.
                   return m.SetMouseColor(true, packColour(0x11, 0x22, 0x33), 1);
               })
            << MouseView([](const Kr610Test::Settings &s) {
                   return QStringLiteral("%1,%2,%3").arg(s.wheel.red).arg(s.wheel.green).arg(s.wheel.blue);
               })
            << RecordView([](const MouseCommonStruct &r) {
                   return QStringLiteral("%1,%2,%3").arg(r.wheelLight.red).arg(r.wheelLight.green).arg(r.wheelLight.blue);
               })
            << QStringLiteral("17,34,51");
        // The expected text comes from lightCode(LightCircle) rather than a literal number, so the
        // row checks the mapping from mode to code and not one particular code value.
        QTest::newRow("logo light mode")
            << Kr610Action([](UsbDriverManger_610 &m) { return m.SetMouseLightMode(false, LightCircle, 1); })
            << MouseView([](const Kr610Test::Settings &s) { return QString::number(s.logo.modeCode); })
            << RecordView([](const MouseCommonStruct &r) {
                   return QString::number(Kr610Test::lightCode(r.logoLight.mode));
               })
            << QString::number(Kr610Test::lightCode(LightCircle));
        QTest::newRow("wheel brightness")
            << Kr610Action([](UsbDriverManger_610 &m) { return m.SetMouseContinueLightDegree(true, 7, 1); })
            << MouseView([](const Kr610Test::Settings &s) { return QString::number(s.wheel.brightness); })
            << RecordView([](const MouseCommonStruct &r) { return QString::number(r.wheelLight.brightness); })
            << QStringLiteral("7");
        // Speed 0 is a real value here; settings() first checks that the double does not already
        // show the expected text, so the double must start with a logo speed other than 0.
        QTest::newRow("logo breathing speed")
            << Kr610Action([](UsbDriverManger_610 &m) { return m.SetMouseBreathSpeed(false, 0, 1); })
            << MouseView([](const Kr610Test::Settings &s) { return QString::number(s.logo.speed); })
            << RecordView([](const MouseCommonStruct &r) { return QString::number(r.logoLight.speed); })
            << QStringLiteral("0");
        QTest::newRow("both zones")
            << Kr610Action([](UsbDriverManger_610 &m) {
                   LightColorParam light;
                   // In the expected text below, LightZoneParam{2, 1, 3, ...} shows as brightness
                   // 3 and speed 1, so this test expects the second field to be the speed and the
                   // third the brightness.
                   light.wheel = LightZoneParam{2, 1, 3, packColour(1, 2, 3)};
                   light.logo = LightZoneParam{1, 2, 4, packColour(4, 5, 6)};
                   return m.WriteLightSettings(light, 1);
               })
            << MouseView([=](const Kr610Test::Settings &s) { return wheel(s) + " | " + logo(s); })
            << RecordView([=](const MouseCommonStruct &r) { return recordWheel(r) + " | " + recordLogo(r); })
            << zoneText(Kr610Test::lightCode(2), 3, 1, 1, 2, 3) + " | "
                   + zoneText(Kr610Test::lightCode(1), 4, 2, 4, 5, 6);
        // As with the light mode, the expected screen code comes from screenCode, so the row
        // checks the mapping from OLED mode to code.
        QTest::newRow("screen shows the picture")
            << Kr610Action([](UsbDriverManger_610 &m) { return m.SetOLEDScreenParameter(ShowUserPicture); })
            << MouseView([](const Kr610Test::Settings &s) { return QString::number(s.screenCode); })
            << RecordView([](const MouseCommonStruct &r) {
                   return QString::number(Kr610Test::screenCode(r.oled.mode));
               })
            << QString::number(Kr610Test::screenCode(ShowUserPicture));
        QTest::newRow("screen brightness")
            << Kr610Action([](UsbDriverManger_610 &m) { return m.SetOLEDScreenLightIntensity(42); })
            << MouseView([](const Kr610Test::Settings &s) { return QString::number(s.screenBrightness); })
            << RecordView([](const MouseCommonStruct &r) { return QString::number(r.oled.brightness); })
            << QStringLiteral("42");
    }

    // The mouse takes the value (its status said done), then record and file
    // hold it.
    void settings()
    {
        QFETCH(Kr610Action, action);
        QFETCH(MouseView, mouseView);
        QFETCH(RecordView, recordView);
        QFETCH(QString, expected);
        // Guards the row itself: if the double already showed the expected value, a call that sent
        // nothing would still pass.
        QVERIFY(mouseView(mouse().settings()) != expected);

        QVERIFY(action(manager()));
        QCOMPARE(mouseView(mouse().settings()), expected);
        // The value must reach the manager's record and also the selected configuration file on
        // disk, which is read back separately.
        QCOMPARE(recordView(manager().record()), expected);
        QCOMPARE(recordView(m_fixture.fileRecord()), expected);
        // Each setting is checked to cost exactly one WriteProfile request and no protocol errors
        // in the double.
        QCOMPARE(mouse().countOf(Request::WriteProfile), 1);
        QVERIFY(mouse().protocolErrors().isEmpty());
    }

    // Reuses every settings row, so each setting is also checked against a refusal.
    void refusedSettingChangesNothing_data() { settings_data(); }

    // A status that stays nonzero: the write fails, record and file stay,
    // and the next write sends the old value again.
    void refusedSettingChangesNothing()
    {
        QFETCH(Kr610Action, action);
        QFETCH(MouseView, mouseView);
        QFETCH(RecordView, recordView);
        const QString before = mouseView(mouse().settings());
        const MouseConfigRecord record = manager().record();
        const QByteArray file = m_fixture.fileBytes();

        // From now on every WriteProfile gets a nonzero status, so the manager has to treat the
        // write as failed.
        mouse().injectFault(Request::WriteProfile, Kr610Fault::statusError());
        QVERIFY(!action(manager()));
        QCOMPARE(manager().record(), record);
        QCOMPARE(m_fixture.fileBytes(), file);
        QCOMPARE(mouseView(mouse().settings()), before);

        // Writing the record again after the fault must put the old value back on the mouse; if
        // the refused value had leaked into the record, it would show up here.
        QVERIFY(manager().WriteRecordToMouse());
        QCOMPARE(mouseView(mouse().settings()), before);
        QCOMPARE(recordView(manager().record()), recordView(record));
    }

    void cpiListsRefused_data()
    {
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QList<int>>("enables");
        // Empty lists, lists of unequal length, eight levels and lists with no enabled level are
        // all expected to be refused.
        QTest::newRow("empty") << QList<int>() << QList<int>();
        QTest::newRow("unequal") << QList<int>{400, 800} << QList<int>{1};
        QTest::newRow("eight levels") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8} << QList<int>{1, 1, 1, 1, 1, 1, 1, 1};
        QTest::newRow("none enabled") << QList<int>{400, 800} << QList<int>{0, 0};
    }

    void cpiListsRefused()
    {
        QFETCH(QList<int>, values);
        QFETCH(QList<int>, enables);
        const MouseConfigRecord record = manager().record();
        QList<BOOL> flags;
        for (int flag : enables)
            flags << BOOL(flag);
        // BOOL flags are built from the int rows, because SetCPIListValue takes a BOOL list.
        QVERIFY(!manager().SetCPIListValue(dwords(values), flags, 1));
        // No frames at all means the lists are checked before anything is sent to the mouse.
        QVERIFY(mouse().frames().isEmpty());
        QCOMPARE(manager().record(), record);
    }

    // The KR420 has no code for 4200: the next lower level is written and
    // stored, so the page shows what the mouse runs.
    void cpiWithoutCodeTakesTheNextLowerLevel()
    {
        // The fixture is rebuilt for a KR420 so the manager works with that model's CPI code
        // table.
        m_fixture.tearDown();
        QVERIFY(m_fixture.setUp(KR420));
        QVERIFY(manager().SetCPIListValue(dwords({800, 4200, 1600, 2400, 3200}),
                                          {1, 1, 1, 1, 1}, 1));
        // The second level, asked for as 4200, must be sent with the code for 4100, and the record
        // and the file must store 4100 too.
        QCOMPARE(mouse().settings().xCodes[1], Kr610Test::cpiCode(KR420, 4100));
        QCOMPARE(int(manager().record().dpi.values[1]), 4100);
        QCOMPARE(int(m_fixture.fileRecord().dpi.values[1]), 4100);
    }

    // --- buttons -------------------------------------------------------------------

    void buttonChanges_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("changeType");
        QTest::addColumn<QString>("entry");
        // Each row gives the button, key code, modifiers and change type, and the entry the double
        // and the file should then hold as kind, code and parameter.
        QTest::newRow("own function") << int(RightKey) << 0 << 0 << int(ChangeTypeFactoryFunction) << "1 3 0";
        QTest::newRow("disabled") << int(RightKey) << 0 << 0 << int(ChangeTypeDisable) << "6 0 0";
        QTest::newRow("Ctrl+A") << int(MidKey) << 0x41 << int(ModifierCtrl) << int(ChangeTypeKeyCombination) << "2 65 1";
        QTest::newRow("CPI up") << int(Custom1) << 0 << 0 << int(DPIAdd) << "1 10 0";
        QTest::newRow("media stop") << int(ForwardKeyL) << 0 << 0 << int(MediaKeyStop) << "3 48 0";
        QTest::newRow("volume up") << int(WheelBack) << 0 << 0 << int(MediaKeyVolumeUp) << "3 52 0";
    }

    void buttonChanges()
    {
        QFETCH(int, button);
        QFETCH(int, keyCode);
        QFETCH(int, modifiers);
        QFETCH(int, changeType);
        QFETCH(QString, entry);
        QVERIFY(manager().ChangeButtonToKey(button, keyCode, modifiers, changeType, 1));
        QCOMPARE(entryText(mouse().settings().button(button)), entry);
        // File key entries are indexed from button 1, so button n is found at keys[n - 1], and the
        // left button at keys[0].
        QCOMPARE(entryText(m_fixture.fileRecord().buttons.keys[size_t(button - 1)]), entry);
    }

    // Buttons without a key record of their own are refused; the left
    // button is never rewritten in their place.
    void buttonsWithoutAnEntryAreRefused_data()
    {
        QTest::addColumn<int>("button");
        // Button 0, button 16 and the named buttons listed here have no key record; the row name
        // is the button number.
        for (int button : {0, int(ForwardKeyR), int(BackKeyR), int(DpiInstant), 16, int(DPILoop),
                           int(PullDownMacro1)})
            QTest::newRow(qPrintable(QString::number(button))) << button;
    }

    void buttonsWithoutAnEntryAreRefused()
    {
        QFETCH(int, button);
        const MouseConfigRecord record = manager().record();
        QVERIFY(!manager().ChangeButtonToKey(button, 0x41, 0, ChangeTypeKeyCombination, 1));
        // A refused button must not send any frame or change the record.
        QVERIFY(mouse().frames().isEmpty());
        QCOMPARE(manager().record(), record);
        // WriteSingleMacro is refused for the same buttons, even with an empty macro.
        QVERIFY(!manager().WriteSingleMacro(button, QString()));
        QVERIFY(mouse().frames().isEmpty());
    }

    // Changing the only left button raises warning 6; the unchanged record
    // is still written and saved. With a second left button it changes.
    void onlyLeftButtonIsKept()
    {
        // The spy records each sig_WarningOnlyLeftButton; its first argument is the warning code.
        QSignalSpy warnings(&manager(), &USBDriverManger::sig_WarningOnlyLeftButton);
        // With the file removed, finding the left button's entry in it afterwards proves that the
        // unchanged record was saved again.
        QFile::remove(m_fixture.configPath());
        QVERIFY(manager().ChangeButtonToKey(LeftKey, 0x41, 0, ChangeTypeKeyCombination, 1));
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(warnings.at(0).at(0).toInt(), int(WarningOnlyLeftButton));
        // The left button keeps its entry "1 1 0", and the record is still sent in exactly one
        // WriteProfile.
        QCOMPARE(entryText(mouse().settings().button(LeftKey)), QStringLiteral("1 1 0"));
        QCOMPARE(mouse().countOf(Request::WriteProfile), 1);
        QCOMPARE(entryText(m_fixture.fileRecord().buttons.keys[0]), QStringLiteral("1 1 0"));

        // The right button is given the left-button function, so there are now two left buttons
        // and the next change to the left button is allowed.
        QVERIFY(manager().ChangeButtonToKey(RightKey, 0, 0, LeftKey, 1));
        QVERIFY(manager().ChangeButtonToKey(LeftKey, 0x41, 0, ChangeTypeKeyCombination, 1));
        // The count stays at 1: the second change raises no warning, and the left button now holds
        // Ctrl-less 'A' as "2 65 0".
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(entryText(mouse().settings().button(LeftKey)), QStringLiteral("2 65 0"));
    }

    // --- reading ----------------------------------------------------------------------

    // Failed reads are counted until one succeeds; the record stays.
    void failedReadsAreCounted()
    {
        const MouseConfigRecord record = manager().record();
        // The next four ReadProfile requests get no answer.
        mouse().injectFault(Request::ReadProfile, Kr610Fault::noAnswer(), 4);
        for (int count = 1; count <= 4; ++count) {
            QVERIFY(!manager().ReadAllFromMouse());
            // Each failed read raises the failure count by one, and the record must stay as it
            // was.
            QCOMPARE(manager().GetFailureCount(), count);
        }
        QCOMPARE(manager().record(), record);
        // The fifth read succeeds, and success resets the count to 0.
        QVERIFY(manager().ReadAllFromMouse());
        QCOMPARE(manager().GetFailureCount(), 0);
    }

    // The record-only values change nothing else.
    void recordOnlyValues()
    {
        const QByteArray file = m_fixture.fileBytes();
        // Work byte and state byte are set and read back from the record alone.
        QVERIFY(manager().SetWorkByte(5, 1));
        QVERIFY(manager().SetStateByte(3));
        quint8 point = 0, number = 0;
        QVERIFY(manager().GetWorkByte(point, 1));
        QVERIFY(manager().GetStateByte(number));
        QCOMPARE(int(point), 5);
        QCOMPARE(int(number), 3);
        // Nothing may be sent to the mouse and the file bytes must not change.
        QVERIFY(mouse().frames().isEmpty());
        QCOMPARE(m_fixture.fileBytes(), file);
        // 77 is a marker: GetBatteryPower fails here and must leave the output untouched.
        int level = 77;
        QVERIFY(!manager().GetBatteryPower(level));
        QCOMPARE(level, 77);
    }

    // A report rate outside 0 to 3 read from the mouse is not handed out.
    void unknownReportRateIsNotHandedOut()
    {
        // Puts the out-of-range rate 5 into the rate byte of the double's profile image, so that
        // the next read brings it into the manager.
        mouse().setImageByte(Kr610Test::Image::RegionStart + Kr610Test::Region::Rate, 5);
        QVERIFY(manager().ReadAllFromMouse());
        // 2 is a marker: the getter still returns true, but the rate must stay 2 because 5 is not
        // handed out.
        int rate = 2;
        QVERIFY(manager().GetReportRate(rate, 1));
        QCOMPARE(rate, 2);
    }

    // The template is never written.
    void templateIsNeverSaved()
    {
        // Configuration number 0 is the template file; it has to exist and be non-empty, or the
        // comparison below would prove nothing.
        const QByteArray before = m_fixture.fileBytes(0);
        QVERIFY(!before.isEmpty());
        manager().SaveConfigFileByConfigureNumber(0);
        QCOMPARE(m_fixture.fileBytes(0), before);
    }
};

TESSEL_TEST_MAIN(TestUsbDriverManger610)
#include "tst_usbdrivermanger_610.moc"
