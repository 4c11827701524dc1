/*
 * Checks what the device layer's base driver and base manager do when a line does not override an
 * operation, and four shared helpers of the manager. BareDriver and BareManager supply only the
 * members the bases require. Each data row then calls one inherited default with its out arguments
 * preset to marker values. The row requires the call to yield 1 and to leave every out argument as
 * it was, and the manager rows also require that no warning or value signal is emitted. The
 * remaining slots pin WriteRecordToMouse's delegation, wideBufferToString's conversion, the
 * factory button table and which translator each mouse type gets.
 */
#include "testmain.h"

#include "config/factorydefaults.h"
#include "device/kr740/translatestructzemko.h"
#include "device/usbdrivermanger.h"
#include "device/zemkousbdriver.h"

#include <functional>
#include <memory>

namespace {

// A driver and a manager that override only what every line must provide.
class BareDriver : public ZemkoUSBDriver
{
public:
    // Returning false leaves the driver without an opened device, so every default in
    // driverDefaults is checked with nothing behind it.
    bool InitDevice() override { return false; }
};

// Everything except these three overrides is the base class's code, and that is what
// managerDefaults exercises row by row.
class BareManager : public USBDriverManger
{
public:
    void SetUSBDriver(ZemkoUSBDriver *) override {}
    bool OpenDevice() override { return false; }
    void SetVidPid(USHORT, USHORT) override {}
};

// One default operation: calls it with out arguments preset to a marker and
// clears `kept` when an out argument changed. Returns the operation's result.
using DriverCall = std::function<int(ZemkoUSBDriver &, bool &kept)>;
using ManagerCall = std::function<int(USBDriverManger &, bool &kept)>;

// Markers preset into out arguments. A default that wrote to an argument would pass unnoticed only
// by writing exactly these values.
constexpr quint8 kByte = 0xA5;
constexpr DWORD kWord = 0xA5A5A5A5u;
constexpr int kInt = -12345;

} // namespace

// Without these declarations, QTest::addColumn and QFETCH could not store a std::function in a
// data row.
Q_DECLARE_METATYPE(DriverCall)
Q_DECLARE_METATYPE(ManagerCall)

class TestDriverInterfaces : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each test slot once per row that its same-named _data slot adds, and the row
    // name shows in the output.
    void driverDefaults_data();
    void driverDefaults();
    void managerDefaults_data();
    void managerDefaults();
    void writeRecordToMouseWritesEverything();
    void wideBufferToString_data();
    void wideBufferToString();
    void factoryKeyTable();
    void translatorOfEachMouseType();
};

// Builds one row per driver default, named after the method it calls. Rows for setters ignore
// `kept`, so only their result is checked.
void TestDriverInterfaces::driverDefaults_data()
{
    QTest::addColumn<DriverCall>("call");

    auto add = [](const char *name, DriverCall call) { QTest::newRow(name) << call; };
    // The sizes passed to the setters, such as 1024 or 476 bytes, only have to be accepted; the
    // test never looks at what a default does with the data.
    add("WriteMacroBlocks", [](ZemkoUSBDriver &d, bool &) { return int(d.WriteMacroBlocks({QByteArray("x")})); });
    add("WriteDataBlock", [](ZemkoUSBDriver &d, bool &) { return int(d.WriteDataBlock(QByteArray(1024, 1))); });
    // The buffer holds "keep" before the call, so a default that cleared or resized it would fail
    // the row.
    add("ReadDataBlock", [](ZemkoUSBDriver &d, bool &kept) {
        QByteArray block("keep");
        const bool r = d.ReadDataBlock(block);
        kept = block == "keep";
        return int(r);
    });
    add("GetProfileData", [](ZemkoUSBDriver &d, bool &kept) {
        QByteArray profile("keep");
        const bool r = d.GetProfileData(profile);
        kept = profile == "keep";
        return int(r);
    });
    add("SetProfileData", [](ZemkoUSBDriver &d, bool &) { return int(d.SetProfileData(QByteArray(476, 0))); });
    add("SetCurrentProfile", [](ZemkoUSBDriver &d, bool &) { return int(d.SetCurrentProfile(1)); });
    add("GetCurrentProfile", [](ZemkoUSBDriver &d, bool &kept) {
        int v = kInt;
        const bool r = d.GetCurrentProfile(v);
        kept = v == kInt;
        return int(r);
    });
    add("ReadFirmwareVersion", [](ZemkoUSBDriver &d, bool &kept) {
        DWORD v = kWord;
        const bool r = d.ReadFirmwareVersion(v);
        kept = v == kWord;
        return int(r);
    });
    add("SendCommandA7", [](ZemkoUSBDriver &d, bool &) { return int(d.SendCommandA7()); });
    add("SendCommandA8", [](ZemkoUSBDriver &d, bool &) { return int(d.SendCommandA8()); });
    add("ReadWordA9", [](ZemkoUSBDriver &d, bool &kept) {
        USHORT v = 0xA5A5;
        const bool r = d.ReadWordA9(v);
        kept = v == 0xA5A5;
        return int(r);
    });
    add("GetBatteryLevel", [](ZemkoUSBDriver &d, bool &kept) {
        DWORD v = kWord;
        const bool r = d.GetBatteryLevel(v);
        kept = v == kWord;
        return int(r);
    });
    add("SendCommandAB", [](ZemkoUSBDriver &d, bool &) { return int(d.SendCommandAB(1)); });
    // The 64-byte buffer is filled with kByte, and afterwards it is compared byte for byte against
    // a fresh buffer of kByte.
    add("ReadConfigBlock", [](ZemkoUSBDriver &d, bool &kept) {
        QByteArray buffer(64, char(kByte));
        const bool r = d.ReadConfigBlock(reinterpret_cast<quint8 *>(buffer.data()), 64, 1);
        kept = buffer == QByteArray(64, char(kByte));
        return int(r);
    });
    add("WriteConfigBlock", [](ZemkoUSBDriver &d, bool &) {
        const quint8 buffer[64] = {};
        return int(d.WriteConfigBlock(buffer, 64, 1));
    });
    add("ReadConfigData", [](ZemkoUSBDriver &d, bool &kept) {
        QByteArray buffer(4, char(kByte));
        const bool r = d.ReadConfigData(reinterpret_cast<quint8 *>(buffer.data()), 4, 1, 0x480);
        kept = buffer == QByteArray(4, char(kByte));
        return int(r);
    });
    add("WriteConfigData", [](ZemkoUSBDriver &d, bool &) {
        const quint8 buffer[4] = {};
        return int(d.WriteConfigData(buffer, 4, 1, 0x480));
    });
    // Comparing the whole record relies on DeviceKeyRecord4 having operator==; each of its four
    // fields starts as kByte.
    add("GetButtonKey", [](ZemkoUSBDriver &d, bool &kept) {
        DeviceKeyRecord4 record{kByte, kByte, kByte, kByte};
        const bool r = d.GetButtonKey(1, record, 1);
        kept = record == DeviceKeyRecord4{kByte, kByte, kByte, kByte};
        return int(r);
    });
    add("SetButtonKey", [](ZemkoUSBDriver &d, bool &) { return int(d.SetButtonKey(1, {1, 0, 0xF0, 0}, 1)); });

    // The getter / setter pairs of one value.
    auto addWord = [&add](const char *get, bool (ZemkoUSBDriver::*getter)(DWORD &, int),
                          const char *set, bool (ZemkoUSBDriver::*setter)(DWORD, int)) {
        add(get, [getter](ZemkoUSBDriver &d, bool &kept) {
            DWORD v = kWord;
            const bool r = (d.*getter)(v, 1);
            kept = v == kWord;
            return int(r);
        });
        add(set, [setter](ZemkoUSBDriver &d, bool &) { return int((d.*setter)(3, 1)); });
    };
    // Same as addWord, but for values held in one byte, with kByte as the marker.
    auto addByte = [&add](const char *get, bool (ZemkoUSBDriver::*getter)(quint8 &, int),
                          const char *set, bool (ZemkoUSBDriver::*setter)(quint8, int)) {
        add(get, [getter](ZemkoUSBDriver &d, bool &kept) {
            quint8 v = kByte;
            const bool r = (d.*getter)(v, 1);
            kept = v == kByte;
            return int(r);
        });
        add(set, [setter](ZemkoUSBDriver &d, bool &) { return int((d.*setter)(3, 1)); });
    };
    // Each call adds a getter row and a setter row under the given names.
    addWord("GetReportRate", &ZemkoUSBDriver::GetReportRate, "SetReportRate", &ZemkoUSBDriver::SetReportRate);
    addWord("GetSilentHeight", &ZemkoUSBDriver::GetSilentHeight, "SetSilentHeight",
            &ZemkoUSBDriver::SetSilentHeight);
    addWord("GetSetting49C", &ZemkoUSBDriver::GetSetting49C, "SetSetting49C", &ZemkoUSBDriver::SetSetting49C);
    addByte("GetDpiStage", &ZemkoUSBDriver::GetDpiStage, "SetDpiStage", &ZemkoUSBDriver::SetDpiStage);
    addByte("GetLedMode", &ZemkoUSBDriver::GetLedMode, "SetLedMode", &ZemkoUSBDriver::SetLedMode);
    addByte("GetLightRate", &ZemkoUSBDriver::GetLightRate, "SetLightRate", &ZemkoUSBDriver::SetLightRate);
    addByte("GetLightIntensity", &ZemkoUSBDriver::GetLightIntensity, "SetLightIntensity",
            &ZemkoUSBDriver::SetLightIntensity);
    addByte("GetOledLightIntensity", &ZemkoUSBDriver::GetOledLightIntensity, "SetOledLightIntensity",
            &ZemkoUSBDriver::SetOledLightIntensity);
    addByte("GetSetting49CByte1", &ZemkoUSBDriver::GetSetting49CByte1, "SetSetting49CByte1",
            &ZemkoUSBDriver::SetSetting49CByte1);

    // The 16-byte list must come back holding only kByte, so the default writes nothing into it.
    add("GetCpiList", [](ZemkoUSBDriver &d, bool &kept) {
        QByteArray list(16, char(kByte));
        const bool r = d.GetCpiList(reinterpret_cast<quint8 *>(list.data()), 16, 1);
        kept = list == QByteArray(16, char(kByte));
        return int(r);
    });
    // SetCpiList takes a non-const pointer, so the row also checks that the setter's default
    // leaves the caller's list unchanged.
    add("SetCpiList", [](ZemkoUSBDriver &d, bool &kept) {
        QByteArray list(16, char(kByte));
        const bool r = d.SetCpiList(reinterpret_cast<quint8 *>(list.data()), 16, 1);
        kept = list == QByteArray(16, char(kByte));
        return int(r);
    });
    // All four out bytes start as kByte, and the row fails if any one of them changes.
    add("GetDpiLedRateLightIntensity", [](ZemkoUSBDriver &d, bool &kept) {
        quint8 a = kByte, b = kByte, c = kByte, e = kByte;
        const bool r = d.GetDpiLedRateLightIntensity(a, b, c, e, 1);
        kept = a == kByte && b == kByte && c == kByte && e == kByte;
        return int(r);
    });
    add("SetDpiLedRateLightIntensity",
        [](ZemkoUSBDriver &d, bool &) { return int(d.SetDpiLedRateLightIntensity(1, 2, 3, 4, 1)); });
    add("SetOledScreenParameter", [](ZemkoUSBDriver &d, bool &) { return int(d.SetOledScreenParameter(1, 0, 1)); });
    add("GetLedColor", [](ZemkoUSBDriver &d, bool &kept) {
        COLORREF v = kWord;
        const bool r = d.GetLedColor(v, 0, 1);
        kept = v == kWord;
        return int(r);
    });
    add("SetLedColor", [](ZemkoUSBDriver &d, bool &) { return int(d.SetLedColor(0x123456, 0, 1)); });
    // A three-entry colour array is passed with its count, and only the returned result is
    // checked.
    add("SetLedColorMatrixAll", [](ZemkoUSBDriver &d, bool &) {
        const COLORREF entries[3] = {1, 2, 3};
        return int(d.SetLedColorMatrixAll(entries, 3, 1));
    });
    add("ReadStatusAA", [](ZemkoUSBDriver &d, bool &kept) {
        DWORD v = kWord;
        const bool r = d.ReadStatusAA(v);
        kept = v == kWord;
        return int(r);
    });
}

// A fresh BareDriver per row keeps one default's effects out of the next row. A bool result of
// true converts to 1 here.
void TestDriverInterfaces::driverDefaults()
{
    QFETCH(DriverCall, call);
    BareDriver driver;
    bool kept = true;
    QCOMPARE(call(driver, kept), 1);
    QVERIFY(kept);
}

// Builds the manager rows. addOutInt presets kInt into the single int out argument and checks it
// is kept, and addPlain covers operations without out arguments.
void TestDriverInterfaces::managerDefaults_data()
{
    QTest::addColumn<ManagerCall>("call");

    auto add = [](const char *name, ManagerCall call) { QTest::newRow(name) << call; };
    auto addOutInt = [&add](const char *name, std::function<bool(USBDriverManger &, int &)> op) {
        add(name, [op](USBDriverManger &m, bool &kept) {
            int v = kInt;
            const bool r = op(m, v);
            kept = v == kInt;
            return int(r);
        });
    };
    auto addPlain = [&add](const char *name, std::function<bool(USBDriverManger &)> op) {
        add(name, [op](USBDriverManger &m, bool &) { return int(op(m)); });
    };

    addPlain("SetCurrentProfile", [](USBDriverManger &m) { return m.SetCurrentProfile(1); });
    addOutInt("GetCurrentProfile", [](USBDriverManger &m, int &v) { return m.GetCurrentProfile(v); });
    addOutInt("GetReportRate", [](USBDriverManger &m, int &v) { return m.GetReportRate(v, 1); });
    addPlain("SetReportRate", [](USBDriverManger &m) { return m.SetReportRate(3, 1); });
    addOutInt("GetSilentHeight", [](USBDriverManger &m, int &v) { return m.GetSilentHeight(v, 1); });
    addPlain("SetSilentHeight", [](USBDriverManger &m) { return m.SetSilentHeight(2, 1); });
    // The one-element lists must keep both their length and their value; a default that cleared or
    // appended to them would fail.
    add("GetCPIStageMatrix", [](USBDriverManger &m, bool &kept) {
        QList<DWORD> values{7};
        QList<BOOL> enables{1};
        const bool r = m.GetCPIStageMatrix(values, enables);
        kept = values == QList<DWORD>{7} && enables == QList<BOOL>{1};
        return int(r);
    });
    addPlain("SetCPIListValue", [](USBDriverManger &m) { return m.SetCPIListValue({800}, {1}, 1); });
    add("GetWorkByte", [](USBDriverManger &m, bool &kept) {
        quint8 v = kByte;
        const bool r = m.GetWorkByte(v, 1);
        kept = v == kByte;
        return int(r);
    });
    addPlain("SetWorkByte", [](USBDriverManger &m) { return m.SetWorkByte(1, 1); });
    addPlain("WriteLightSettings", [](USBDriverManger &m) { return m.WriteLightSettings(LightColorParam(), 1); });
    // Two fields differ from a default-constructed value, so a default that reset the parameter
    // would be caught. The check needs LightColorParam's operator==.
    add("GetLightParameter", [](USBDriverManger &m, bool &kept) {
        LightColorParam light;
        light.logo.color = kWord;
        light.wheel.mode = 9;
        const LightColorParam before = light;
        const bool r = m.GetLightParameter(light, 1);
        kept = light == before;
        return int(r);
    });
    addPlain("SetMouseColor", [](USBDriverManger &m) { return m.SetMouseColor(true, 0xFF, 1); });
    addPlain("SetMouseLightMode", [](USBDriverManger &m) { return m.SetMouseLightMode(false, 2, 1); });
    addPlain("SetMouseContinueLightDegree",
             [](USBDriverManger &m) { return m.SetMouseContinueLightDegree(false, 5, 1); });
    addPlain("SetMouseBreathSpeed", [](USBDriverManger &m) { return m.SetMouseBreathSpeed(false, 1, 1); });
    addPlain("ChangeButtonToKey", [](USBDriverManger &m) { return m.ChangeButtonToKey(1, 0x41, 1, 22, 1); });
    addPlain("WriteSingleMacro", [](USBDriverManger &m) { return m.WriteSingleMacro(4, QStringLiteral("m.json")); });
    addPlain("WriteListMacro", [](USBDriverManger &m) { return m.WriteListMacro({QStringLiteral("m.json")}); });
    addPlain("SetChangeButtonToMacro", [](USBDriverManger &m) { return m.SetChangeButtonToMacro(4, 1, 0); });
    addPlain("writeImageToMouse",
             [](USBDriverManger &m) { return m.writeImageToMouse(11, QStringLiteral("1"), 0, 1); });
    addPlain("readImageFromMouse", [](USBDriverManger &m) { return m.readImageFromMouse(11, QStringLiteral("1"), 0); });
    addPlain("SetExtraSettings", [](USBDriverManger &m) { return m.SetExtraSettings(QList<DWORD>()); });
    add("GetExtraSettings", [](USBDriverManger &m, bool &kept) {
        QList<DWORD> words{5, 6};
        const bool r = m.GetExtraSettings(words, 1);
        kept = words == QList<DWORD>{5, 6};
        return int(r);
    });
    addOutInt("GetMousePid", [](USBDriverManger &m, int &v) { return m.GetMousePid(v); });
    addPlain("SetOLEDScreenParameter", [](USBDriverManger &m) { return m.SetOLEDScreenParameter(3); });
    addPlain("SetOLEDScreenLightIntensity", [](USBDriverManger &m) { return m.SetOLEDScreenLightIntensity(50); });
    addPlain("CompareFileAndMouse", [](USBDriverManger &m) { return m.CompareFileAndMouse(); });
    addPlain("ReadAllFromMouse", [](USBDriverManger &m) { return m.ReadAllFromMouse(); });
    addPlain("WriteAllToMouse", [](USBDriverManger &m) { return m.WriteAllToMouse(); });
    add("GetFwVersion", [](USBDriverManger &m, bool &kept) {
        DWORD v = kWord;
        const bool r = m.GetFwVersion(v);
        kept = v == kWord;
        return int(r);
    });
    addPlain("SetConfigureNumber", [](USBDriverManger &m) { return m.SetConfigureNumber(2); });
    addPlain("LoadConfigFileByNumber", [](USBDriverManger &m) { return m.LoadConfigFileByNumber(2); });
    addPlain("WriteRecordToMouse", [](USBDriverManger &m) { return m.WriteRecordToMouse(); });
    addOutInt("GetBatteryPower", [](USBDriverManger &m, int &v) { return m.GetBatteryPower(v); });
    // These three return an int that is passed through unchanged, so each of their defaults must
    // be exactly 1, not just nonzero.
    add("getOLEDScreenLightIntensity", [](USBDriverManger &m, bool &) { return m.getOLEDScreenLightIntensity(); });
    add("GetOLEDScreenParameter", [](USBDriverManger &m, bool &) { return m.GetOLEDScreenParameter(); });
    add("GetFailureCount", [](USBDriverManger &m, bool &) { return m.GetFailureCount(); });
}

// A fresh BareManager per row, with spies on both signals. Any emission by a default counts as a
// failure, even if its result is right.
void TestDriverInterfaces::managerDefaults()
{
    QFETCH(ManagerCall, call);
    BareManager manager;
    QSignalSpy warnings(&manager, &USBDriverManger::sig_WarningOnlyLeftButton);
    QSignalSpy values(&manager, &USBDriverManger::sig_TrueMouseValue);
    bool kept = true;
    QCOMPARE(call(manager, kept), 1);
    QVERIFY(kept);
    QCOMPARE(warnings.count() + values.count(), 0);
}

// Writing the record is writing everything unless a line says otherwise.
void TestDriverInterfaces::writeRecordToMouseWritesEverything()
{
    // Fails on every call and counts the calls, so the test sees both that WriteRecordToMouse
    // calls WriteAllToMouse exactly once and that it passes the false result back.
    class RefusingManager : public BareManager
    {
    public:
        int writes = 0;
        bool WriteAllToMouse() override
        {
            ++writes;
            return false;
        }
    } manager;
    QVERIFY(!manager.WriteRecordToMouse());
    QCOMPARE(manager.writes, 1);
}

// Lengths are in bytes, while content holds 16-bit code units. For example, 5 bytes gives 5 / 2 =
// 2 units, so "odd last byte" reads "KR", and a negative or zero length reads nothing.
void TestDriverInterfaces::wideBufferToString_data()
{
    QTest::addColumn<QString>("content"); // the buffer's code units, exactly
    QTest::addColumn<int>("lengthInBytes");
    QTest::addColumn<QString>("expected");

    // 18 bytes are 9 units, the whole of "KR64\0tail", but the conversion stops at the nul after
    // "KR64".
    QTest::newRow("up to the first nul")
        << QStringLiteral("KR64\0tail") << 18 << QStringLiteral("KR64");
    QTest::newRow("no nul within the length")
        << QStringLiteral("KR64") << 8 << QStringLiteral("KR64");
    QTest::newRow("length shorter than the text")
        << QStringLiteral("KR64") << 4 << QStringLiteral("KR");
    QTest::newRow("odd last byte") << QStringLiteral("KR64") << 5 << QStringLiteral("KR");
    QTest::newRow("chinese") << QStringLiteral("游戏鼠标") << 8 << QStringLiteral("游戏鼠标");
    QTest::newRow("leading nul") << QStringLiteral("\0KR") << 6 << QString();
    QTest::newRow("zero length") << QStringLiteral("KR") << 0 << QString();
    QTest::newRow("negative length") << QStringLiteral("KR") << -2 << QString();
    // A leading 0xFFFE unit is kept as text and is not taken as a byte order mark, so the result
    // is two characters.
    QTest::newRow("byte order mark kept")
        << QString(QChar(0xFFFE)) + QStringLiteral("A") << 4 << QString(QChar(0xFFFE)) + QStringLiteral("A");
    QTest::newRow("no buffer") << QString() << 8 << QString();
}

void TestDriverInterfaces::wideBufferToString()
{
    QFETCH(QString, content);
    QFETCH(int, lengthInBytes);
    QFETCH(QString, expected);

    // A buffer of exactly the given length (no terminator behind it).
    const int units = qMax(0, lengthInBytes / 2);
    // At least one unit is allocated, so a zero or negative length still yields a valid pointer to
    // pass.
    std::unique_ptr<char16_t[]> buffer(new char16_t[size_t(qMax(1, units))]);
    // Units beyond the content get 'X', so no unit in the buffer is left uninitialised.
    for (int i = 0; i < units; ++i)
        buffer[size_t(i)] = i < content.size() ? char16_t(content.at(i).unicode()) : u'X';
    // A null content string stands for no buffer, so the function gets nullptr with length 8 and
    // must return an empty string.
    const char16_t *given = content.isNull() ? nullptr : buffer.get();
    QCOMPARE(USBDriverManger::wideBufferToString(given, lengthInBytes), expected);
}

void TestDriverInterfaces::factoryKeyTable()
{
    // The table is 16 entries of 4 bytes, 64 bytes in all, compared as space-separated hex so a
    // mismatch shows the differing byte.
    KeyTable16 table{};
    USBDriverManger::fillDefaultButtonTable(table);
    const QByteArray bytes(reinterpret_cast<const char *>(table.data()), int(table.size()));
    QCOMPARE(bytes.toHex(' '),
             QByteArray("01 00 f0 00 01 00 f1 00 01 00 f2 00 01 00 f3 00 01 00 f4 00 07 00 01 00 "
                        "07 00 02 00 0a f0 10 02 0f 00 03 00 08 00 03 00 05 00 03 00 00 00 00 00 "
                        "00 00 00 00 00 00 00 00 04 00 01 00 04 00 02 00"));

    // It differs from the initial key table of the device structures in
    // entries 4, 5 and 8 only.
    const KeyTable16 &initial = defaultKeyTable16();
    // Entries are compared 4 bytes at a time and recorded numbered from 1, which is why the
    // expected list reads 4, 5 and 8.
    QList<int> differing;
    for (int entry = 0; entry < 16; ++entry) {
        if (!std::equal(table.begin() + 4 * entry, table.begin() + 4 * entry + 4,
                        initial.begin() + 4 * entry))
            differing << entry + 1;
    }
    QCOMPARE(differing, (QList<int>{4, 5, 8}));
}

void TestDriverInterfaces::translatorOfEachMouseType()
{
    // Only the receiver-and-cable line has translators, one per model group.
    const QMap<int, QByteArray> expected{
        {11, "TranslateStructZemko_740"}, {19, "TranslateStructZemko_740"},
        {12, "TranslateStructZemko_160"}, {16, "TranslateStructZemko_160"},
        {17, "TranslateStructZemko_160"}, {18, "TranslateStructZemko_740C"},
    };
    // The range also covers types outside the map, such as -1, 0 and 20. For those, expected.value
    // returns an empty array, which matches the "" used for a null translator.
    for (int type = -1; type <= 20; ++type) {
        std::unique_ptr<TranslateStructZemko> translator(
            USBDriverManger::createTranslatorByMouseType(type));
        // The class name comes from the translator's meta-object, so each row checks the
        // most-derived class actually created.
        const QByteArray className = translator ? translator->metaObject()->className() : "";
        QCOMPARE(className, expected.value(type));
    }
}

TESSEL_TEST_MAIN(TestDriverInterfaces)
#include "tst_driverinterfaces.moc"
