// A macro recorded on the macro page reaches the mouse: the recorded file,
// written for button 5 through the device worker on its thread, lands in the
// macro memory of a K516-line double, decoded there by the test-side codec.

#include "macroeditrig.h"
#include "testmain.h"

#include "../device/facaderig.h"
#include "config/mousemacrocontrol.h"
#include "config/templates.h"
#include "fakedeviceclock.h"
#include "fakehidbus.h"
#include "k516double.h"
#include "k516testcodec.h"
#include "pages/macroedit/kmacroview.h"
#include "recordingtips.h"

#include <memory>

using namespace MacroEditTest;
using Step = K516Test::MacroStep;

// Drives a recording through the real page, writes it for button 5 on the worker's thread, and
// decodes what the mouse double stored.
class TestMacroEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    // Both controllers are reset before the data root is cleared, and are initialized only after
    // the templates are installed. Each step is verified, so a failed setup stops the test.
    void init()
    {
        MouseConfigControl::resetInstance();
        MouseMacroControl::resetInstance();
        clearDataRoot();
        QVERIFY(installTemplates());
        QVERIFY(MouseConfigControl::init());
        QVERIFY(MouseMacroControl::init());
    }

    // Resets in the reverse order of init, so no controller instance outlives the test.
    void cleanup()
    {
        MouseMacroControl::resetInstance();
        MouseConfigControl::resetInstance();
    }

    void recordedMacroReachesTheMouse()
    {
        RecordingTips tips;
        FakeHidBus bus;
        FakeDeviceClock deviceClock;
        FacadeRig rig(deviceClock);
        K516Double mouse(bus, K516Double::Identity{FacadeRig::kVendor, KR64, 0x0210, {}, {}});
        // Timeouts on the double return at once, so the write does not wait on real time.
        mouse.setInstantTimeouts(true);
        // The device is opened on the worker's thread with KR64's cable product id.
        rig.run([](DCDataHandle &f) { f.slot_OpenDevice(cableProductIdOf(KR64), FacadeRig::kVendor); });

        MacroTreeTest::Files files;
        const QString path = files.macro("默认文件夹/连招.json", "连招");
        FakeDeviceClock inputClock;
        KMacroView page;
        page.editor()->setClock(&inputClock);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&page));
        page.editor()->initWidgetByPath(path);

        clickOn(&page, child(page.editor(), "mStartRecodeBtn"));
        QTRY_VERIFY(page.editor()->isCapturing());
        // The input clock makes the gaps exact. A down, 120 ms, right press, 35 ms, right release,
        // 50 ms, A up. Each gap becomes the time lapse of the event before it, and the last event
        // gets 1.
        sendKey(&page, QEvent::KeyPress, Qt::Key_A, XkbA);
        inputClock.advance(120);
        const QPoint onEditor = page.editor()->mapTo(&page, QPoint(400, 440));
        mouseAt(&page, QEvent::MouseButtonPress, onEditor, Qt::RightButton);
        inputClock.advance(35);
        mouseAt(&page, QEvent::MouseButtonRelease, onEditor, Qt::RightButton);
        inputClock.advance(50);
        sendKey(&page, QEvent::KeyRelease, Qt::Key_A, XkbA);
        clickOn(&page, child(page.editor(), "mStartRecodeBtn"));
        QVERIFY(!page.editor()->isRecording());

        // The write also runs on the worker's thread. No tips shown means it raised no warning.
        rig.run([path](DCDataHandle &f) { f.slot_WriteSingleMacro(5, path); });
        QCOMPARE(tips.messages(), QStringList());
        QCOMPARE(mouse.macroIds().size(), 1);
        const K516MacroMemory memory = mouse.macroMemory(mouse.macroIds().first());
        QVERIFY(memory.complete());
        const auto steps = K516Test::decodeMacroStream(memory.stream());
        QVERIFY(steps);
        // Key steps carry the HID usage of A, not its virtual key, while the right button appears
        // as button 2.
        const int usageA = K516Test::hidUsageOfVk('A');
        const QList<Step> expected{{Step::KeyPress, usageA, 0, 0, 120},
                                   {Step::ButtonPress, 2, 0, 0, 35},
                                   {Step::ButtonRelease, 2, 0, 0, 50},
                                   {Step::KeyRelease, usageA, 0, 0, 1}};
        QCOMPARE(steps->size(), expected.size());
        // Steps are compared one by one, so a failure names the index that differs.
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(steps->at(i) == expected.at(i), qPrintable(QString::number(i)));
    }
};

TESSEL_GUI_TEST_MAIN(TestMacroEndToEnd)
#include "tst_macroendtoend.moc"
