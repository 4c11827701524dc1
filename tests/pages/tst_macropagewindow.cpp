// The macro page inside the main window, with the window's own device worker
// on its thread and a K516-line mouse double: new macros, a recording into a
// chosen file that the tree follows, the recorded macro written to the mouse
// for button 5, and macro files changed elsewhere.

#include "keysettingrig.h"
#include "macroeditrig.h"
#include "testmain.h"

#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/mousemacrocontrol.h"
#include "device/dcdatahandle.h"
#include "k516testcodec.h"
#include "macrobuilders.h"
#include "mainwindowrig.h"
#include "pages/macroedit/kmacroview.h"
#include "screenshots.h"
#include "widgets/loadmessagedialog.h"
#include "widgets/navigationbar.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/warnings.h"

#include <QLineEdit>
#include <QStackedWidget>

#include <memory>

using namespace MacroEditTest;
using Step = K516Test::MacroStep;

class TestMacroPageWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindowRig> m_rig;
    FakeDeviceClock m_inputClock;

    KMacroView *page() { return m_rig->window().form().mMacroView; }
    KMacroEditWidget *editor() { return page()->editor(); }

    // The window with a KR64 open and the macro page shown through its
    // navigation tab (the rig, with its fresh data root, is made first).
    void openMacroPage()
    {
        MainWindow &window = m_rig->openWindow();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        editor()->setClock(&m_inputClock);
        m_rig->plug(KR64);
        m_rig->pollNow();
        m_rig->settle();
        QTRY_VERIFY(!window.loadingOverlay()->isVisible());
        clickOn(&window, window.form().navigationWidget->button(NavigationMacros));
        QCOMPARE(window.form().stackedWidget->currentWidget(), static_cast<QWidget *>(page()));
    }

    void clickRow(const QString &relative) { clickTreeRow(page()->treeControl(), relative); }

    QStringList rootFiles() const
    {
        return QDir(MacroTreeTest::root()).entryList(QDir::Files | QDir::Hidden);
    }

private slots:
    void initTestCase() { useCjkFont(); }
    void init() { m_rig = std::make_unique<MainWindowRig>(); }
    void cleanup() { m_rig.reset(); }

    // Two clicks within a second make one macro in the root with its title
    // open for editing; a click on its row opens it.
    void newMacroOnce()
    {
        openMacroPage();
        QVERIFY(!QTest::currentTestFailed());
        QWidget *window = &m_rig->window();
        QPushButton *add = page()->addMacroButton();
        clickOn(window, add);
        clickOn(window, add);
        QCOMPARE(rootFiles().size(), 1);
        const QString path = MacroTreeTest::path(rootFiles().first());
        auto *row = qobject_cast<KMacroTitleRow *>(page()->treeControl()->rowOf(path));
        QVERIFY(row);
        QVERIFY(row->titleEdit()->isEnabled());
        QVERIFY(row->titleEdit()->hasFocus());
        int added = 0;
        for (const RecordingAnalytics::Event &event : m_rig->analytics.events())
            added += event.action == "宏添加" && event.label == "Normal" && event.extra == "宏列表";
        QCOMPARE(added, 1);
        QVERIFY(!add->isEnabled());

        QTest::keyClick(row->titleEdit(), Qt::Key_Return);
        clickRow(QFileInfo(path).fileName());
        QCOMPARE(editor()->path(), path);

        QTRY_VERIFY_WITH_TIMEOUT(add->isEnabled(), 3000);
        clickOn(window, add);
        QCOMPARE(rootFiles().size(), 2); // a second later, a second macro
    }

    // A recording into a file chosen in the tree: A down, 120 ms, A up, a
    // left click on the editor. The tree is built again with the file
    // selected and the same folders open; the macro, chosen for button 5 in
    // the button dialog, reaches the mouse's macro memory in order with its
    // pauses, the configuration file and the picture's label.
    void recordAndWriteToTheMouse()
    {
        MacroTreeTest::Files files;
        files.macro("录制/早.json", "早");
        const QString path = files.macro("录制/宏一.json", "宏一");
        files.macro("其他/别的.json", "别的");
        files.stamp(MacroTreeTest::path("录制"));
        files.stamp(MacroTreeTest::path("其他"));
        openMacroPage();
        QVERIFY(!QTest::currentTestFailed());
        MainWindow &window = m_rig->window();
        K516Double &mouse = *m_rig->mouse();
        for (const char *folder : {"录制", "其他"})
            page()->treeControl()->itemOf(MacroTreeTest::path(QString::fromUtf8(folder)))->setExpanded(true);
        const QStringList expanded = page()->treeControl()->expandedFolders();
        clickRow("录制/宏一.json");
        QCOMPARE(editor()->path(), path);
        // A mark on the row's item: a rebuilt tree has new items without it
        // (a new item may lie at the old one's address, so pointers cannot tell).
        constexpr int kMarkRole = Qt::UserRole + 100;
        page()->treeControl()->itemOf(path)->setData(0, kMarkRole, true);

        QPushButton *record = child(editor(), "mStartRecodeBtn");
        clickOn(&window, record);
        QTRY_VERIFY(editor()->isCapturing());
        sendKey(&window, QEvent::KeyPress, Qt::Key_A, XkbA);
        m_inputClock.advance(120);
        sendKey(&window, QEvent::KeyRelease, Qt::Key_A, XkbA);
        m_inputClock.advance(40);
        const QPoint onEditor = editor()->mapTo(&window, QPoint(400, 440));
        mouseAt(&window, QEvent::MouseButtonPress, onEditor, Qt::LeftButton);
        m_inputClock.advance(10);
        mouseAt(&window, QEvent::MouseButtonRelease, onEditor, Qt::LeftButton);
        clickOn(&window, record);

        QCOMPARE(fileEvents(path), (QList<MacroItem>{keyEvent('A', 1, 120), keyEvent('A', 0, 40),
                                                     keyEvent(1, 1, 10), keyEvent(1, 0, 1)}));
        QCOMPARE(fileObject(path).value("MacroLength").toInt(), 7);
        QTreeWidgetItem *after = page()->treeControl()->itemOf(path);
        QVERIFY(after && !after->data(0, kMarkRole).isValid()); // built again
        QCOMPARE(page()->treeWidget()->currentItem(), after);
        QCOMPARE(page()->treeControl()->expandedFolders(), expanded);
        QVERIFY(page()->treeControl()->itemOf(MacroTreeTest::path("其他"))->isExpanded());
        // The page as it lies on the window's ground.
        const QRect onWindow(page()->mapTo(&window, QPoint(0, 0)), page()->size());
        QVERIFY(window.grab(onWindow).save(screenshotFolder() + "/macro-page.png", "PNG"));

        // The recorded file chosen for button 5 in the button dialog, opened
        // from the main settings page's mouse picture.
        clickOn(&window, window.form().navigationWidget->button(NavigationMainSettings));
        QCOMPARE(window.form().stackedWidget->currentWidget(),
                 static_cast<QWidget *>(window.form().MainSettingPage));
        QVERIFY(KeySettingTest::assignThroughPicture(window, BackKeyL, [](KeySettingDialog &dialog) {
            KeySettingTest::clickPart(dialog, "MarcoEditButton");
            KeySettingTest::tickMacro(dialog, QStringLiteral("录制/宏一.json"));
            KeySettingTest::clickPart(dialog, "OKButton");
        }));
        m_rig->settle();
        QCOMPARE(mouse.macroIds().size(), 1);
        const K516MacroMemory memory = mouse.macroMemory(mouse.macroIds().first());
        QVERIFY(memory.complete());
        const auto steps = K516Test::decodeMacroStream(memory.stream());
        QVERIFY(steps);
        const int usageA = K516Test::hidUsageOfVk('A');
        const QList<Step> expected{{Step::KeyPress, usageA, 0, 0, 120},
                                   {Step::KeyRelease, usageA, 0, 0, 40},
                                   {Step::ButtonPress, 1, 0, 0, 10},
                                   {Step::ButtonRelease, 1, 0, 0, 1}};
        QCOMPARE(steps->size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(steps->at(i) == expected.at(i), qPrintable(QString::number(i)));
        const MacroCommonStruct stored = JsonHandle::getMacroCommonStructFromConfig(
            BackKeyL, KR64, MouseConfigControl::instance()->getSelectConfigId());
        QCOMPARE(stored.events, fileEvents(path));
        QCOMPARE(stored.name, QStringLiteral("宏一"));
        QCOMPARE(KeySettingTest::pictureLabel(window, BackKeyL)->text(), QStringLiteral("宏一"));
    }

    // A macro file changed elsewhere: the window's macro controller tells
    // the page, which builds the tree again and empties the editor.
    void macroFileChangedElsewhere()
    {
        MacroTreeTest::Files files;
        const QString path = files.macro("宏.json", "宏");
        openMacroPage();
        QVERIFY(!QTest::currentTestFailed());
        clickRow("宏.json");
        QCOMPARE(editor()->path(), path);
        const QString downloaded = files.macro("下载.json", "下载");
        QVERIFY(!page()->treeControl()->itemOf(downloaded));
        emit MouseMacroControl::instance()->sig_macroFileChange();
        QVERIFY(page()->treeControl()->itemOf(downloaded));
        QVERIFY(editor()->path().isEmpty());
    }
};

TESSEL_GUI_TEST_MAIN(TestMacroPageWindow)
#include "tst_macropagewindow.moc"
