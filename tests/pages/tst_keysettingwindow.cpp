// The button assignment dialog in the main window: opened by a click on the
// main settings page's mouse picture with a KR64 open (a KR740 through its
// receiver for a modifier alone) and "默认配置" selected, driven with keys,
// clicks and ticks, and followed through the window's device worker on its
// thread to the mouse double, the configuration file and the picture's
// label. Refused macros end in the warning dialog and leave the mouse alone;
// the dialog closes when the mouse goes.

#include "keysettingrig.h"
#include "testmain.h"

#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/paths.h"
#include "config/records.h"
#include "k516testcodec.h"
#include "kr740testcodec.h"
#include "macrobuilders.h"
#include "mainwindowrig.h"
#include "screenshots.h"
#include "widgets/bottomwidget.h"
#include "shell/deviceinexistencewidget.h"
#include "widgets/loadmessagedialog.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/warnings.h"

#include <memory>

using namespace KeySettingTest;
using MacroEditTest::XkbA;
using MacroEditTest::XkbLeftCtrl;
using Step = K516Test::MacroStep;

namespace {

enum class Choice { CtrlA, MiddleButton, Disable, Restore };

int selectedId()
{
    return MouseConfigControl::instance()->getSelectConfigId();
}

MouseKeyRecord storedButton(int button, int mouseType = KR64)
{
    const QString file = getConfigJsonFilePath(mouseType, selectedId());
    return JsonHandle::getConfigRecord(JsonHandle::getJsonObject(file)).buttons.keys[size_t(button - 1)];
}

} // namespace

Q_DECLARE_METATYPE(Choice)
Q_DECLARE_METATYPE(MouseKeyRecord)

class TestKeySettingWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindowRig> m_rig;

    MainWindow &window() { return m_rig->window(); }
    K516Double &mouse() { return *m_rig->mouse(); }

    // The window with a KR64 open; the first run keeps the mouse's settings
    // as the default configuration.
    void openWithMouse()
    {
        MainWindow &shown = m_rig->openWindow();
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        m_rig->plug(KR64);
        m_rig->pollNow();
        m_rig->settle();
        QTRY_VERIFY_WITH_TIMEOUT(!shown.loadingOverlay()->isVisible(), 5000);
        QCOMPARE(MouseConfigControl::getConfigNameById(selectedId(), KR64),
                 MouseConfigControl::kDefaultConfigName);
        QCOMPARE(shown.form().mBottomWidget->configName(), MouseConfigControl::kDefaultConfigName);
        m_rig->answerer.clear();
    }

    void choose(int button, Choice choice)
    {
        QVERIFY(assignThroughPicture(window(), button, [choice](KeySettingDialog &dialog) {
            switch (choice) {
            case Choice::CtrlA:
                tap(dialog, Qt::Key_Control, XkbLeftCtrl);
                tap(dialog, Qt::Key_A, XkbA);
                clickPart(dialog, "OKButton");
                break;
            case Choice::MiddleButton:
                clickPart(dialog, "BasicFunctionButton");
                chooseFunction(dialog, BasicFunctionMouseMiddle);
                clickPart(dialog, "OKButton");
                break;
            case Choice::Disable:
                clickPart(dialog, "ForbidenPressKeyCheckBox");
                clickPart(dialog, "OKButton");
                break;
            case Choice::Restore:
                clickPart(dialog, "BackToDefalutButton");
                break;
            }
        }));
        m_rig->settle();
        // The window's loading layer covers the picture while the mouse is
        // written; the user waits for it.
        QTRY_VERIFY_WITH_TIMEOUT(!window().loadingOverlay()->isVisible(), 5000);
    }

private slots:
    void initTestCase() { useCjkFont(); }
    void init() { m_rig = std::make_unique<MainWindowRig>(); }
    void cleanup() { m_rig.reset(); }

    // Each choice on button 4 reaches the mouse's key record, the selected
    // configuration's file and the label on the picture.
    void choicesReachTheMouse_data()
    {
        QTest::addColumn<QList<Choice>>("choices");
        QTest::addColumn<MouseKeyRecord>("record");
        QTest::addColumn<QString>("label");

        QTest::newRow("Ctrl then A") << QList<Choice>{Choice::CtrlA} << makeKeyboardKeyRecord(0x41, ModifierCtrl)
                                     << QStringLiteral("CTRL + A");
        QTest::newRow("middle button") << QList<Choice>{Choice::MiddleButton}
                                       << makeMouseFunctionRecord(MidKey) << QStringLiteral("鼠标中键");
        QTest::newRow("disable") << QList<Choice>{Choice::Disable} << makeDisabledKeyRecord()
                                 << QStringLiteral("禁用按键");
        QTest::newRow("disable, then restore") << QList<Choice>{Choice::Disable, Choice::Restore}
                                               << makeMouseFunctionRecord(ForwardKeyL)
                                               << QStringLiteral("前进");
    }
    void choicesReachTheMouse()
    {
        QFETCH(QList<Choice>, choices);
        QFETCH(MouseKeyRecord, record);
        QFETCH(QString, label);
        openWithMouse();
        QVERIFY(!QTest::currentTestFailed());
        for (int i = 0; i < choices.size(); ++i) {
            if (i == choices.size() - 1)
                QVERIFY(mouse().button(ForwardKeyL) != record); // the last choice changes it
            choose(ForwardKeyL, choices.at(i));
            QVERIFY(!QTest::currentTestFailed());
        }
        QCOMPARE(mouse().button(ForwardKeyL), record);
        QCOMPARE(storedButton(ForwardKeyL), record);
        QCOMPARE(pictureLabel(window(), ForwardKeyL)->text(), label);
        QCOMPARE(m_rig->answerer.seen(), QList<int>{});
    }

    // Ctrl alone on the key page, for a KR740 opened through its receiver:
    // the mouse's key record is the keyboard record with usage 0 and the
    // device's Ctrl bit, the file holds key 0 with Ctrl, the picture shows
    // the modifier and no warning shows.
    void modifierAloneReachesAKr740()
    {
        MainWindow &shown = m_rig->openWindow();
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        Kr740MouseDouble &mouse = m_rig->plugThroughReceiver(KR740);
        m_rig->pollNow();
        m_rig->settle();
        QTRY_VERIFY_WITH_TIMEOUT(!shown.loadingOverlay()->isVisible(), 5000);
        QCOMPARE(MouseConfigControl::getConfigNameById(selectedId(), KR740),
                 MouseConfigControl::kDefaultConfigName);
        m_rig->answerer.clear();
        const int slot = Kr740Test::keyRecordOfButton(KR740, MidKey);
        QCOMPARE(mouse.keyRecord(1, slot), (Kr740Test::KeyRecord{3, 0, 4, 0}));

        QVERIFY(assignThroughPicture(window(), MidKey, [](KeySettingDialog &dialog) {
            tap(dialog, Qt::Key_Control, XkbLeftCtrl);
            clickPart(dialog, "OKButton");
        }));
        m_rig->settle();
        QTRY_VERIFY_WITH_TIMEOUT(!window().loadingOverlay()->isVisible(), 5000);

        QCOMPARE(mouse.keyRecord(1, slot), (Kr740Test::KeyRecord{2, 0, 2, 0}));
        QCOMPARE(storedButton(MidKey, KR740), makeKeyboardKeyRecord(0, ModifierCtrl));
        QCOMPARE(pictureLabel(window(), MidKey)->text().trimmed(), QStringLiteral("CTRL"));
        QCOMPARE(m_rig->answerer.seen(), QList<int>{});
    }

    // A ticked macro for button 5 reaches the mouse's macro memory and the
    // configuration's "MacroData"; the picture marks the button as a macro.
    void tickedMacroReachesTheMouse()
    {
        openWithMouse();
        QVERIFY(!QTest::currentTestFailed());
        const QList<MacroItem> events{keyEvent('A', 1, 80), keyEvent('A', 0, 30)};
        const QString path = MacroEditTest::writeMacro("默认文件夹/连发.json", events);

        QVERIFY(assignThroughPicture(window(), BackKeyL, [](KeySettingDialog &dialog) {
            clickPart(dialog, "MarcoEditButton");
            tickMacro(dialog, QStringLiteral("默认文件夹/连发.json"));
            clickPart(dialog, "OKButton");
        }));
        m_rig->settle();

        QCOMPARE(mouse().macroIds().size(), 1);
        const K516MacroMemory memory = mouse().macroMemory(mouse().macroIds().first());
        QVERIFY(memory.complete());
        const auto steps = K516Test::decodeMacroStream(memory.stream());
        QVERIFY(steps);
        const int usageA = K516Test::hidUsageOfVk('A');
        QVERIFY(*steps == (QList<Step>{{Step::KeyPress, usageA, 0, 0, 80}, {Step::KeyRelease, usageA, 0, 0, 30}}));
        const MacroCommonStruct stored = JsonHandle::getMacroCommonStructFromConfig(BackKeyL, KR64, selectedId());
        QCOMPARE(stored.events, events);
        QCOMPARE(stored.name, QStringLiteral("连发"));
        QCOMPARE(pictureLabel(window(), BackKeyL)->text(), QStringLiteral("连发"));
        QCOMPARE(m_rig->answerer.seen(), QList<int>{});
    }

    // Macros the dialog refuses: the warning dialog shows, nothing reaches
    // the mouse and the button keeps its function.
    void refusedMacrosWarn_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("macroType");
        QTest::addColumn<int>("warning");

        QTest::newRow("held macro on the wheel")
            << int(WheelBack) << 2 << int(MacroTypeWhileHeld) << int(WarningMacroNeedsHold);
        QTest::newRow("empty macro") << int(ForwardKeyL) << 0 << int(MacroTypeRepeat) << int(WarningEmptyMacroInList);
    }
    void refusedMacrosWarn()
    {
        QFETCH(int, button);
        QFETCH(int, events);
        QFETCH(int, macroType);
        QFETCH(int, warning);
        openWithMouse();
        QVERIFY(!QTest::currentTestFailed());
        QList<MacroItem> list;
        for (int i = 0; i < events; ++i)
            list << keyEvent('B', 1 - i % 2);
        MacroEditTest::writeMacro("默认文件夹/拒绝.json", list, {{"MacroType", macroType}});
        const MouseKeyRecord before = mouse().button(button);
        mouse().clearRecords();

        QVERIFY(assignThroughPicture(window(), button, [](KeySettingDialog &dialog) {
            clickPart(dialog, "MarcoEditButton");
            tickMacro(dialog, QStringLiteral("默认文件夹/拒绝.json"));
            clickPart(dialog, "OKButton");
        }));
        m_rig->settle();

        QCOMPARE(m_rig->answerer.seen(), QList<int>{warning});
        QCOMPARE(mouse().receivedFrames().size(), 0);
        QCOMPARE(mouse().button(button), before);
        QVERIFY(mouse().macroIds().isEmpty());
    }

    // While the loading layer covers the page a click on the picture opens
    // nothing; its release, handed by the window to the CPI rows, ends there.
    void coveredPictureOpensNothing()
    {
        openWithMouse();
        QVERIFY(!QTest::currentTestFailed());
        window().slot_AutoLoadingForAWhile();
        QVERIFY(window().loadingOverlay()->isVisible());
        QVERIFY(!assignThroughPicture(window(), ForwardKeyL, [](KeySettingDialog &) {}));
        QTRY_VERIFY_WITH_TIMEOUT(!window().loadingOverlay()->isVisible(), 5000);
        QVERIFY(assignThroughPicture(window(), ForwardKeyL,
                                     [](KeySettingDialog &dialog) { clickPart(dialog, "CloseBattaryButton"); }));
    }

    // The mouse goes while the dialog is open: the window closes it.
    void closedWhenTheMouseGoes()
    {
        openWithMouse();
        QVERIFY(!QTest::currentTestFailed());
        MainWindowRig &rig = *m_rig;
        QVERIFY(assignThroughPicture(window(), ForwardKeyL, [&rig](KeySettingDialog &dialog) {
            tap(dialog, Qt::Key_A, XkbA);
            rig.unplug();
            rig.pollNow();
        }));
        QVERIFY(window().noDevicePage()->isVisible());
    }
};

TESSEL_GUI_TEST_MAIN(TestKeySettingWindow)
#include "tst_keysettingwindow.moc"
