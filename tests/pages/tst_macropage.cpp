// The macro page as the user meets it: the tree on the left, the editor on
// the right, "新建宏" below the tree; new macros, recording into a file
// chosen in the tree, the tree following every write, folders deleted under
// the open macro, and a macro file changed elsewhere.

#include "macroeditrig.h"
#include "testmain.h"

#include "config/mousemacrocontrol.h"
#include "fakedeviceclock.h"
#include "macrobuilders.h"
#include "pages/macroedit/kmacroview.h"
#include "recordinganalytics.h"
#include "recordingtips.h"
#include "screenshots.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>

#include <memory>

using namespace MacroEditTest;

class TestMacroPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<KMacroView> m_page;
    std::unique_ptr<RecordingTips> m_tips;
    std::unique_ptr<RecordingAnalytics> m_analytics;
    FakeDeviceClock m_clock;

    KMacroView *page() { return m_page.get(); }
    KMacroEditWidget *editor() { return m_page->editor(); }

    void showPage()
    {
        m_page = std::make_unique<KMacroView>();
        // As the main window wires it.
        connect(MouseMacroControl::instance(), &MouseMacroControl::sig_macroFileChange, m_page.get(),
                &KMacroView::slotReloadView);
        editor()->setClock(&m_clock);
        m_page->setStyleSheet("KMacroView { background: #0b1e24; }");
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        m_page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    }

    // A left click on the tree row of a path below the macro root, on the
    // widget under the pointer.
    void clickRow(const QString &relative)
    {
        QTreeWidgetItem *item = page()->treeControl()->itemOf(MacroTreeTest::path(relative));
        QVERIFY2(item, qPrintable(relative));
        KMacroTreeWidget *tree = page()->treeWidget();
        tree->scrollToItem(item);
        const QRect rect = tree->visualItemRect(item);
        QPoint pos = tree->viewport()->mapTo(tree, QPoint(rect.left() + 100, rect.center().y()));
        QWidget *target = MacroTreeTest::targetAt(tree, pos);
        QTest::mouseClick(target, Qt::LeftButton, {}, pos);
    }

    QStringList rootFiles() const
    {
        return QDir(MacroTreeTest::root()).entryList(QDir::Files | QDir::Hidden);
    }

    void record(const QString &path)
    {
        QPushButton *start = child(editor(), "mStartRecodeBtn");
        QVERIFY(start->isVisible());
        clickOn(page(), start);
        QTRY_VERIFY(editor()->isCapturing());
        sendKey(page(), QEvent::KeyPress, Qt::Key_A, XkbA);
        m_clock.advance(120);
        sendKey(page(), QEvent::KeyRelease, Qt::Key_A, XkbA);
        m_clock.advance(40);
        const QPoint onEditor = editor()->mapTo(page(), QPoint(400, 440));
        mouseAt(page(), QEvent::MouseButtonPress, onEditor, Qt::LeftButton);
        m_clock.advance(10);
        mouseAt(page(), QEvent::MouseButtonRelease, onEditor, Qt::LeftButton);
        clickOn(page(), start);
        QCOMPARE(fileEvents(path), (QList<MacroItem>{keyEvent('A', 1, 120), keyEvent('A', 0, 40),
                                                     keyEvent(1, 1, 10), keyEvent(1, 0, 1)}));
        QCOMPARE(fileObject(path).value("MacroLength").toInt(), 7);
    }

private slots:
    void initTestCase() { useCjkFont(); }

    void init()
    {
        MouseMacroControl::resetInstance();
        MouseConfigControl::resetInstance();
        clearDataRoot();
        QVERIFY(MouseConfigControl::init());
        QVERIFY(MouseMacroControl::init());
        m_tips = std::make_unique<RecordingTips>();
        m_analytics = std::make_unique<RecordingAnalytics>();
    }

    void cleanup()
    {
        m_page.reset();
        m_analytics.reset();
        m_tips.reset();
        MouseMacroControl::resetInstance();
        MouseConfigControl::resetInstance();
    }

    // Two clicks within a second make one macro in the root, its title open
    // for editing; the button comes back after a second; a click on the new
    // row opens it.
    void newMacroOnce()
    {
        showPage();
        QVERIFY(!page()->findChild<QPushButton *>("pushButton_HotRecommend")->isVisible());
        QPushButton *add = page()->addMacroButton();
        clickOn(page(), add);
        clickOn(page(), add);
        QCOMPARE(rootFiles().size(), 1);
        QVERIFY(!add->isEnabled());
        const QString path = MacroTreeTest::path(rootFiles().first());
        auto *row = qobject_cast<KMacroTitleRow *>(page()->treeControl()->rowOf(path));
        QVERIFY(row);
        QVERIFY(row->titleEdit()->isEnabled());
        QVERIFY(row->titleEdit()->hasFocus());
        int added = 0;
        for (const RecordingAnalytics::Event &event : m_analytics->events())
            added += event.action == "宏添加" && event.label == "Normal" && event.extra == "宏列表";
        QCOMPARE(added, 1);
        QTRY_VERIFY_WITH_TIMEOUT(add->isEnabled(), 3000);

        QTest::keyClick(row->titleEdit(), Qt::Key_Return);
        QVERIFY(editor()->path().isEmpty());
        clickRow(rootFiles().first());
        QCOMPARE(editor()->path(), path);
        QVERIFY(child(editor(), "mStartRecodeBtn")->isVisible());
    }

    // Recording into a file chosen in the tree: the file holds the inputs
    // and pauses; the tree is built again with the file selected and the
    // same folders open.
    void recordIntoAChosenFile()
    {
        MacroTreeTest::Files files;
        files.macro("录制/早.json", "早");
        const QString path = files.macro("录制/宏一.json", "宏一");
        files.macro("其他/别的.json", "别的");
        files.stamp(MacroTreeTest::path("录制"));
        files.stamp(MacroTreeTest::path("其他"));
        showPage();
        for (const char *folder : {"录制", "其他"})
            page()->treeControl()->itemOf(MacroTreeTest::path(QString::fromUtf8(folder)))->setExpanded(true);
        const QStringList expanded = page()->treeControl()->expandedFolders();
        QCOMPARE(expanded.size(), 2);
        clickRow("录制/宏一.json");
        QCOMPARE(editor()->path(), path);
        QTreeWidgetItem *before = page()->treeControl()->itemOf(path);

        record(path);

        QTreeWidgetItem *after = page()->treeControl()->itemOf(path);
        QVERIFY(after && after != before); // built again
        QCOMPARE(page()->treeWidget()->currentItem(), after);
        QCOMPARE(page()->treeControl()->expandedFolders(), expanded);
        QVERIFY(page()->treeControl()->itemOf(MacroTreeTest::path("录制"))->isExpanded());
        QVERIFY(page()->treeControl()->itemOf(MacroTreeTest::path("其他"))->isExpanded());
        QCOMPARE(editor()->path(), path);
        QVERIFY(saveScreenshot(page(), "macro-page"));
    }

    // Deleting the folder of the open macro empties the editor; a property
    // click afterwards makes nothing again.
    void deleteTheOpenMacrosFolder()
    {
        MacroTreeTest::Files files;
        files.macro("旧/宏.json", "宏");
        showPage();
        page()->treeControl()->itemOf(MacroTreeTest::path("旧"))->setExpanded(true);
        clickRow("旧/宏.json");
        QCOMPARE(editor()->path(), MacroTreeTest::path("旧/宏.json"));

        KMacroTreeWidget *tree = page()->treeWidget();
        QTreeWidgetItem *folder = page()->treeControl()->itemOf(MacroTreeTest::path("旧"));
        QPoint pos = tree->viewport()->mapTo(tree, tree->visualItemRect(folder).center());
        QWidget *target = MacroTreeTest::targetAt(tree, pos);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
        QApplication::sendEvent(target, &menuEvent);
        bool chosen = false;
        for (QAction *action : page()->treeControl()->contextMenu()->actions()) {
            if (action->text() == QStringLiteral("删除")) {
                action->trigger();
                chosen = true;
            }
        }
        QVERIFY(chosen);
        QVERIFY(!QFileInfo::exists(MacroTreeTest::path("旧")));
        QVERIFY(editor()->path().isEmpty());
        QVERIFY(editor()->items().isEmpty());

        clickOn(page(), child(editor(), "mPlay"));
        clickOn(page(), child(editor(), "mCycleUp"));
        QVERIFY(!QFileInfo::exists(MacroTreeTest::path("旧")));
        QVERIFY(m_tips->messages().isEmpty());
    }

    // A folder row empties the editor; the shown file clicked again keeps
    // what is not yet written.
    void folderRowEmptiesTheEditor()
    {
        MacroTreeTest::Files files;
        const QString path = files.macro("宏.json", "宏");
        QVERIFY(JsonHandle::setMacroEvents(path, {keyEvent('A', 1, 1)}));
        showPage();
        clickRow("宏.json");
        QCOMPARE(editor()->items().size(), 1);
        popupCommand(editor(), 0, "mAddDelay");
        clickRow("宏.json");
        QCOMPARE(editor()->items().size(), 2);
        clickRow("默认文件夹");
        QVERIFY(editor()->path().isEmpty());
        QVERIFY(editor()->items().isEmpty());
    }

    // A macro file changed elsewhere: the tree is built again and the editor
    // emptied.
    void macroFileChangedElsewhere()
    {
        MacroTreeTest::Files files;
        const QString path = files.macro("宏.json", "宏");
        showPage();
        clickRow("宏.json");
        QCOMPARE(editor()->path(), path);
        const QString downloaded = files.macro("下载.json", "下载");
        QVERIFY(!page()->treeControl()->itemOf(downloaded));
        emit MouseMacroControl::instance()->sig_macroFileChange();
        QVERIFY(page()->treeControl()->itemOf(downloaded));
        QVERIFY(editor()->path().isEmpty());
    }

    // The pop-up of a row far right, expanded to the left.
    void popupScreenshot()
    {
        QList<MacroItem> events;
        for (int i = 0; i < 10; ++i)
            events << keyEvent('A' + i, 1, 150) << keyEvent('A' + i, 0, 1);
        const QString path = writeMacro("默认文件夹/弹出.json", events);
        showPage();
        page()->treeControl()->itemOf(MacroTreeTest::path("默认文件夹"))->setExpanded(true);
        clickRow("默认文件夹/弹出.json");
        KMacroEditWidgetItem *row = editor()->items().at(9);
        QCOMPARE(row->column(), 10);
        clickOn(page(), row, Qt::RightButton);
        KMacroEditMenu *menu = editor()->menu();
        QVERIFY(menu->isVisible());
        QCOMPARE(menu->placement(), 2);
        pointerEnters(child(menu, "mAdd"));
        QCOMPARE(menu->pos(), row->pos() - QPoint(114, 0));
        QVERIFY(saveScreenshot(page(), "macro-page-popup"));
    }
};

TESSEL_GUI_TEST_MAIN(TestMacroPage)
#include "tst_macropage.moc"
