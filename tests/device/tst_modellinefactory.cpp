// The model-line factory: each model's manager and driver come from its row
// of the model table, the manager made for the model's own mouse type.

#include "testmain.h"
#include "testvalues.h"

#include "device/k516/usbdriver_516.h"
#include "device/k516/usbdrivermanger_516.h"
#include "device/kr610/usbdrivermanger_610.h"
#include "device/kr740/usbdriver740.h"
#include "device/kr740/usbdrivermanger740.h"
#include "device/modellinefactory.h"
#include "device/usbdrivermanger.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "k516double.h"
#include "vocabulary/modelpredicates.h"
#include "kr610double.h"
#include "vocabulary/modeltable.h"
#include "vocabulary/mousetype.h"

#include <memory>

// Two checks of the factory. The first is data-driven, with one row per model table entry plus a
// row for no model, and compares the exact class names made. The second opens doubles on a fake
// bus through a manager that comes with its driver.
class TestModelLineFactory : public QObject
{
    Q_OBJECT

private slots:
    // Every model of the table: which manager and driver it gets. The
    // lines are made by the factory.
    void objectsOfEveryModel_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<QString>("manager");
        QTest::addColumn<QString>("driver");
        // Each row of the model table becomes one test row, named by its model name. A row whose
        // line is not K516, KR740 or KR610 expects "none" for both the manager and the driver.
        for (const ModelInfo &model : modelTable()) {
            QString manager = "none";
            QString driver = "none";
            if (model.line == ModelLine::K516) {
                manager = "UsbDriverManger_516";
                driver = "USBDriver_516";
            } else if (model.line == ModelLine::KR740) {
                // In the KR740 line the manager class depends on the exact type. KR740C has its
                // own class, the KR160 family has another, and every other model uses the base 740
                // manager. All of them share USBDriver740.
                manager = model.mouseType == KR740C ? "UsbDriverManger740C"
                          : isKR160Family(model.mouseType) ? "UsbDriverManger160"
                                                           : "UsbDriverManger740";
                driver = "USBDriver740";
            } else if (model.line == ModelLine::KR610) {
                manager = "UsbDriverManger_610";
                driver = "USBDriver_610";
            }
            QTest::newRow(model.modelName) << model.mouseType << manager << driver;
        }
        // MouseTypeNone goes through modelOrNone, so this row expects the factory to make neither
        // object for the row it returns.
        QTest::newRow("no model") << int(MouseTypeNone) << "none" << "none";
    }

    void objectsOfEveryModel()
    {
        QFETCH(int, mouseType);
        QFETCH(QString, manager);
        QFETCH(QString, driver);
        FakeDeviceClock clock;
        const ModelInfo &model = modelOrNone(mouseType);
        std::unique_ptr<USBDriverManger> madeManager(createManagerForModel(model, clock));
        std::unique_ptr<ZemkoUSBDriver> madeDriver(createDriverForModel(model, clock));
        // The class name comes from the Qt meta-object, so the most-derived class is checked
        // rather than a base. A null pointer is shown as "none", so the string compare also covers
        // the lines that make nothing.
        QCOMPARE(madeManager ? QString(madeManager->metaObject()->className()) : QString("none"),
                 manager);
        QCOMPARE(madeDriver ? QString(madeDriver->metaObject()->className()) : QString("none"),
                 driver);
        // Each cast that succeeds then checks that the manager holds the row's own mouse type, not
        // a default for its line.
        if (auto *k516 = qobject_cast<UsbDriverManger_516 *>(madeManager.get()))
            QCOMPARE(k516->mouseType(), mouseType);
        if (auto *kr740 = qobject_cast<UsbDriverManger740 *>(madeManager.get()))
            QCOMPARE(kr740->mouseType(), mouseType);
        if (auto *kr610 = qobject_cast<UsbDriverManger_610 *>(madeManager.get()))
            QCOMPARE(kr610->mouseType(), mouseType);
    }

    // The manager comes with its driver: it opens the mouse through it.
    // Lines without a manager give nothing.
    void managerWithDriverOpensTheMouse()
    {
        constexpr quint16 kVendor = kTestVendorId;
        FakeDeviceClock clock;
        FakeHidBus bus;
        // The double answers on the fake bus as a K420 of the test vendor. Its product id feeds
        // SetVidPid below, with the product first and the vendor second.
        K516Double mouse(bus, K516Double::Identity{kVendor, K420, 0x0215, {}, {}});
        std::unique_ptr<USBDriverManger> manager(
            createManagerWithDriver(*findModelByType(K420), clock));
        QVERIFY(manager);
        manager->SetVidPid(mouse.productId(), kVendor);
        QVERIFY(manager->OpenDevice());
        QCOMPARE(qobject_cast<UsbDriverManger_516 *>(manager.get())->mouseType(), int(K420));

        std::unique_ptr<USBDriverManger> kr740(
            createManagerWithDriver(*findModelByType(KR740), clock));
        // For KR740 no double is opened. The test only requires that the manager already holds a
        // driver.
        QVERIFY(qobject_cast<UsbDriverManger740 *>(kr740.get())->driver());
        // KR830 is served by the KR610-line double, so this part opens a model of a second line
        // through the same factory call.
        Kr610Double kr610(bus, Kr610Double::Identity(kVendor, KR830));
        std::unique_ptr<USBDriverManger> secondBrand(
            createManagerWithDriver(*findModelByType(KR830), clock));
        QVERIFY(secondBrand);
        secondBrand->SetVidPid(kr610.productId(), kVendor);
        QVERIFY(secondBrand->OpenDevice());
    }
};

TESSEL_TEST_MAIN(TestModelLineFactory)
#include "tst_modellinefactory.moc"
