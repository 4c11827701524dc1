/*
 * Tests the plain record types in records.h. It checks the byte layout of LightColorParam, the
 * conversion of a LightZoneStruct into a LightZoneParam, and the default values of
 * MouseConfigRecord, MacroCommonStruct and MacroItem. It also checks that initMouseConfigRecord
 * brings a changed record back to those defaults. Last, it checks that the types registered by
 * registerCoreMetaTypes can travel across threads. For that, RecordSender emits, RecordEcho on a
 * worker thread passes the value on unchanged, and spies on the echo's signals receive the copies.
 */
#include "config/records.h"

#include "testmain.h"
#include "config/coremetatypes.h"

#include <QSignalSpy>
#include <QThread>

#include <cstddef>

// Echoes what it receives; lives on a worker thread.
class RecordEcho : public QObject
{
    Q_OBJECT
public slots:
    // Each slot emits its argument unchanged, so the spy receives exactly the value that crossed
    // the thread.
    void echoButtons(const MouseButtonParameterStruct &buttons) { emit buttonsEchoed(buttons); }
    void echoLight(const LightColorParam &light) { emit lightEchoed(light); }
signals:
    void buttonsEchoed(const MouseButtonParameterStruct &buttons);
    void lightEchoed(const LightColorParam &light);
};

class RecordSender : public QObject
{
    Q_OBJECT
signals:
    void buttons(const MouseButtonParameterStruct &buttons);
    void light(const LightColorParam &light);
};

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void lightColorParamLayout()
    {
        // The 14 bytes have no padding. The wheel zone starts at 0 and the logo zone at 7, and
        // each zone holds mode, speed and brightness in its first three bytes, with color from its
        // byte 3.
        QCOMPARE(sizeof(LightColorParam), size_t(14));
        QCOMPARE(offsetof(LightColorParam, wheel) + offsetof(LightZoneParam, mode), size_t(0));
        QCOMPARE(offsetof(LightColorParam, wheel) + offsetof(LightZoneParam, speed), size_t(1));
        QCOMPARE(offsetof(LightColorParam, wheel) + offsetof(LightZoneParam, brightness), size_t(2));
        QCOMPARE(offsetof(LightColorParam, wheel) + offsetof(LightZoneParam, color), size_t(3));
        QCOMPARE(offsetof(LightColorParam, logo) + offsetof(LightZoneParam, mode), size_t(7));
        QCOMPARE(offsetof(LightColorParam, logo) + offsetof(LightZoneParam, speed), size_t(8));
        QCOMPARE(offsetof(LightColorParam, logo) + offsetof(LightZoneParam, brightness), size_t(9));
        QCOMPARE(offsetof(LightColorParam, logo) + offsetof(LightZoneParam, color), size_t(10));
    }

    void zoneConversion_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("brightness");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("red");
        QTest::addColumn<int>("green");
        QTest::addColumn<int>("blue");
        QTest::addColumn<quint32>("color");
        // The color packs red into the low byte, green into the next and blue into the third: 16
        // << 16 | 0 << 8 | 255 = 1048831. The top byte is 0, even for white.
        QTest::newRow("red and blue") << 2 << 7 << 1 << 255 << 0 << 16 << quint32(1048831);
        QTest::newRow("green only") << 0 << 1 << 3 << 0 << 0x12 << 0 << quint32(0x1200);
        QTest::newRow("white") << 5 << 100 << 4 << 255 << 255 << 255 << quint32(0x00ffffff);
    }
    void zoneConversion()
    {
        QFETCH(int, mode);
        QFETCH(int, brightness);
        QFETCH(int, speed);
        QFETCH(int, red);
        QFETCH(int, green);
        QFETCH(int, blue);
        QFETCH(quint32, color);
        LightZoneStruct zone;
        zone.mode = quint8(mode);
        zone.brightness = quint8(brightness);
        zone.speed = quint8(speed);
        zone.red = quint8(red);
        zone.green = quint8(green);
        zone.blue = quint8(blue);

        LightColorParam param;
        param.logo = decodeSixByteRecord(zone);
        QCOMPARE(int(param.logo.mode), mode);
        QCOMPARE(int(param.logo.speed), speed);
        QCOMPARE(int(param.logo.brightness), brightness);
        QCOMPARE(quint32(param.logo.color), color);
        // param was default-built and only logo was assigned, so wheel must still equal a default
        // zone.
        QCOMPARE(param.wheel, LightZoneParam());
    }

    void defaultConfigRecord()
    {
        MouseConfigRecord record;
        QCOMPARE(int(record.reportRate), 0);
        QCOMPARE(int(record.dpi.gear), 0);
        QCOMPARE(int(record.dpi.number), 0);
        QCOMPARE(int(record.mouseType), 0);
        for (int i = 0; i < MCDPIStruct::kLevelCount; ++i) {
            QCOMPARE(int(record.dpi.values[size_t(i)]), 0);
            // Every DPI level starts with value 0 but enabled.
            QCOMPARE(int(record.dpi.enabled[size_t(i)]), 1);
        }
        for (const LightZoneStruct &zone : {record.logoLight, record.wheelLight}) {
            QCOMPARE(int(zone.mode), 0);
            QCOMPARE(int(zone.brightness), 1);
            QCOMPARE(int(zone.speed), 1);
            QCOMPARE(int(zone.red) + int(zone.green) + int(zone.blue), 0);
        }
        QCOMPARE(int(record.oled.mode), 7);
        QCOMPARE(int(record.oled.brightness), 100);
        QCOMPARE(int(record.oled.number), 7);
        for (int n = 1; n <= MouseButtonParameterStruct::kButtonCount; ++n)
            QCOMPARE(record.buttons.keys[size_t(n - 1)], (MouseKeyRecord{1, quint8(n), 0, 0, 0}));
        QCOMPARE(int(record.yaQiang.point), 0);
        QCOMPARE(int(record.yaQiang.number), 0);
        QVERIFY(record.macroMap.isEmpty());
    }

    void initMouseConfigRecordResetsEverything()
    {
        MouseConfigRecord record;
        record.reportRate = 3;
        record.dpi.gear = 2;
        record.dpi.values[0] = 800;
        record.dpi.enabled[6] = 0;
        record.logoLight.red = 9;
        record.oled.mode = 3;
        record.buttons.keys[4] = MouseKeyRecord{4, 1, 2, 0, 0};
        record.yaQiang.number = 2;
        record.mouseType = 11;
        record.macroMap.insert(5, MacroCommonStruct());
        // This proves the changes made the record differ, so the equality after the reset cannot
        // pass by accident.
        QVERIFY(record != MouseConfigRecord());
        record.initMouseConfigRecord();
        QVERIFY(record == MouseConfigRecord());
    }

    void macroDefaults()
    {
        const MacroCommonStruct macro;
        QCOMPARE(macro.ignoreDelayTime, 0);
        QCOMPARE(macro.repeatTimes, 1);
        QCOMPARE(macro.macroType, 0);
        QVERIFY(macro.name.isEmpty() && macro.path.isEmpty() && macro.events.isEmpty());
        const MacroItem item;
        QCOMPARE(item.valueType, -1);
        QCOMPARE(item.mouseValue, -1);
        QCOMPARE(item.keyValue, -1);
        QCOMPARE(item.timeLapse, 1);
        QCOMPARE(item.x, -1);
        QCOMPARE(item.y, -1);
        QCOMPARE(item.state, -1);
        QVERIFY(item.text.isEmpty());
    }

    void registeredTypesCrossThreads()
    {
        // Registration must happen before the connections below, because queued delivery copies
        // the arguments through their registered metatypes.
        registerCoreMetaTypes();
        QVERIFY(QMetaType::type("MouseButtonParameterStruct") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("LightColorParam") != QMetaType::UnknownType);

        QThread worker;
        RecordEcho echo;
        // Moved to the worker, the echo's slots run on that thread, so both connections really
        // queue.
        echo.moveToThread(&worker);
        worker.start();
        RecordSender sender;
        // Connected by signature text: only types registered by name can be
        // queued this way.
        QVERIFY(connect(&sender, SIGNAL(buttons(MouseButtonParameterStruct)), &echo,
                        SLOT(echoButtons(MouseButtonParameterStruct)), Qt::QueuedConnection));
        QVERIFY(connect(&sender, SIGNAL(light(LightColorParam)), &echo,
                        SLOT(echoLight(LightColorParam)), Qt::QueuedConnection));
        QSignalSpy buttonsSpy(&echo, &RecordEcho::buttonsEchoed);
        QSignalSpy lightSpy(&echo, &RecordEcho::lightEchoed);

        MouseButtonParameterStruct buttons;
        buttons.keys[14] = MouseKeyRecord{2, 0x41, 3, 0, 0};
        LightColorParam light;
        light.wheel = LightZoneParam{1, 2, 3, 0x00030201};
        light.logo = LightZoneParam{4, 5, 6, 0x00ffeedd};
        emit sender.buttons(buttons);
        emit sender.light(light);

        // QTRY_COMPARE runs the event loop while it waits, letting the echoed signals come back
        // from the worker; a count of exactly 1 rules out duplicates.
        QTRY_COMPARE(buttonsSpy.count(), 1);
        QTRY_COMPARE(lightSpy.count(), 1);
        QVERIFY(buttonsSpy.at(0).at(0).value<MouseButtonParameterStruct>() == buttons);
        QVERIFY(lightSpy.at(0).at(0).value<LightColorParam>() == light);

        worker.quit();
        // The worker is stopped and joined before the locals go out of scope, because destroying a
        // QThread that is still running aborts the program.
        QVERIFY(worker.wait(5000));
    }
};

TESSEL_TEST_MAIN(TestRecords)
#include "tst_records.moc"
