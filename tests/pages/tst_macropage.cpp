// The macro page on its own: the tree on the left, the editor on the right;
// folders deleted under the open macro, folder rows, and the pop-up beside
// the rows. (The page inside the main window: tst_macropagewindow.)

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
        editor()->setClock(&m_clock);
        m_page->setStyleSheet("KMacroView { background: #0b1e24; }");
        m_page->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
        m_page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    }

    void clickRow(const QString &relative) { clickTreeRow(page()->treeControl(), relative); }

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

    // A selected row inside a folder is lit alike across its whole width:
    // its indentation and branch column as its own area.
    void selectedRowIsLitAcrossItsIndentation()
    {
        MacroTreeTest::Files files;
        files.macro("旧/宏.json", "宏");
        showPage();
        page()->treeControl()->itemOf(MacroTreeTest::path("旧"))->setExpanded(true);
        clickRow("旧/宏.json");
        KMacroTreeWidget *tree = page()->treeWidget();
        const QRect row = tree->visualItemRect(tree->currentItem());
        QVERIFY(row.left() > 20); // indented
        const QWidget *viewport = tree->viewport();
        const QImage shot = page()->grab(QRect(viewport->mapTo(page(), QPoint(0, 0)), viewport->size())).toImage();
        const int y = row.top() + 3;
        const QColor indentation = shot.pixelColor(row.left() / 2, y);
        const QColor rowEnd = shot.pixelColor(row.right() - 60, y);
        QVERIFY2(qAbs(indentation.red() - rowEnd.red()) <= 2 && qAbs(indentation.green() - rowEnd.green()) <= 2
                     && qAbs(indentation.blue() - rowEnd.blue()) <= 2,
                 qPrintable(indentation.name() + " beside " + rowEnd.name()));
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

        // The pop-up is one panel: between "按键" and "延迟" the rows beneath
        // do not show through.
        const QPoint gap = menu->mapTo(page(), QPoint(30, 26));
        const QColor onPopup = page()->grab().toImage().pixelColor(gap);
        menu->hide();
        const QColor beneath = page()->grab().toImage().pixelColor(gap);
        QVERIFY2(onPopup != beneath, qPrintable(onPopup.name()));
    }
};

TESSEL_GUI_TEST_MAIN(TestMacroPage)
#include "tst_macropage.moc"
