// The macro tree's context menu and its file operations, chosen from the
// menu as the user does and checked on disk, in the tree and in what the
// macro editor is told.

#include "recordingsharedialogs.h"
#include "macrotreerig.h"
#include "recordinganalytics.h"
#include "recordingtips.h"
#include "testmain.h"

#include "config/macronames.h"
#include "config/mouseconfigcontrol.h"
#include "config/mousemacrocontrol.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace MacroTreeTest;

namespace {

// These are the visible menu texts; rig.menuTexts() and rig.choose() match entries by them.
const QString kRename = QStringLiteral("重命名");
const QString kNewMacro = QStringLiteral("新建宏");
const QString kNewFolder = QStringLiteral("新建文件夹");
const QString kDelete = QStringLiteral("删除");
const QString kMoveTo = QStringLiteral("移动至");
// This is the single tip text the tests expect when a folder rename or a move is refused.
const QString kFailedTip = QStringLiteral("重命名失败");

// Replaces the title being edited with text, as typed, and ends the edit.
void typeTitle(KMacroTreeWidgetItem *row, const QString &text)
{
    // QVERIFY inside a void helper returns from the helper on failure; the calling slot records
    // the failure and continues past the call.
    auto *titled = qobject_cast<KMacroTitleRow *>(row);
    QVERIFY(titled);
    QLineEdit *title = titled->titleEdit();
    // The edit is enabled only after an edit has started, from the rename entry or from a freshly
    // created row, so typing into a closed title fails here.
    QVERIFY(title->isEnabled());
    title->clear();
    QInputMethodEvent event;
    // The text arrives as one input-method commit, as Chinese input does, and Return then ends the
    // edit the way a user confirms it.
    event.setCommitString(text);
    QApplication::sendEvent(title, &event);
    QTest::keyClick(title, Qt::Key_Return);
}

} // namespace

// Each slot drives the tree's context menu through a Rig and checks the disk, the recorded tips,
// the recorded analytics events and the control's sigItemClicked.
class TestMacroTreeOperations : public QObject
{
    Q_OBJECT

private:
    // The recorder is created once with this object as parent and emptied before every slot, so
    // messages() holds only the current slot's tips.
    RecordingTips *m_tips = nullptr;
    // A fresh recorder per slot means events().first() is the first event of that slot; it is
    // destroyed in cleanup before the macro control singleton is reset.
    std::unique_ptr<RecordingAnalytics> m_analytics;

private slots:
    void initTestCase()
    {
        // KMacroTreeWidgetItemData travels through signals these slots observe, so it must be a
        // registered metatype before any spy or queued delivery stores it in a QVariant.
        qRegisterMetaType<KMacroTreeWidgetItemData>();
        m_tips = new RecordingTips(this);
    }
    void init()
    {
        clearDataRoot();
        m_tips->clear();
        m_analytics = std::make_unique<RecordingAnalytics>();
    }
    void cleanup()
    {
        m_analytics.reset();
        // Resetting the singleton keeps the state of one slot's macro control from leaking into
        // the next slot.
        MouseMacroControl::resetInstance();
    }

    void menuEntriesFollowTheRow_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QStringList>("entries");
        const QStringList creating{kNewMacro, kNewFolder};
        // A null clicked means a right-click on empty space. There, and on the default folder,
        // only the two creating entries appear. A folder adds rename, delete and move around them,
        // and a macro offers rename, delete and move without the creating entries.
        QTest::newRow("empty space") << QString() << creating;
        QTest::newRow("the default folder") << "默认文件夹" << creating;
        QTest::newRow("a folder") << "a" << QStringList{kRename, kNewMacro, kNewFolder, kDelete, kMoveTo};
        QTest::newRow("a macro") << "m.json" << QStringList{kRename, kDelete, kMoveTo};
    }
    void menuEntriesFollowTheRow()
    {
        QFETCH(QString, clicked);
        QFETCH(QStringList, entries);
        Files files;
        files.folder("a");
        files.macro("m.json", "宏");
        Rig rig;
        rig.attach();
        rig.rightClick(clicked);
        QVERIFY(rig.control->contextMenu()->isVisible());
        QCOMPARE(rig.menuTexts(), entries);
    }

    // Every folder is a target, the default folder and nested ones included;
    // a folder with sub-folders is a menu of its own. Right-clicks leave no
    // entries behind.
    void moveMenuListsEveryFolder()
    {
        Files files;
        files.macro("a/x/m.json", "宏");
        files.folder("b");
        files.folder("a/x/默认文件夹");
        files.stamp(path("a"));
        files.stamp(path("b"));
        Rig rig;
        rig.attach();
        rig.rightClick("a");
        QStringList top;
        for (QAction *action : rig.control->moveMenu()->actions())
            top << action->text() + (action->menu() ? "/" : "");
        // A trailing slash marks an entry that opens its own menu. a is one because it holds x,
        // while b and the default folder are plain entries. Inside a, x is a menu because it holds
        // a default folder, and that nested default folder is a plain entry.
        QCOMPARE(top, QStringList({"/", "a/", "b", "默认文件夹"}));
        QVERIFY(qobject_cast<KMacroMenuMoveFolder *>(rig.moveEntry({"a", "x"})));
        QVERIFY(qobject_cast<KMacroActionMoveFolder *>(rig.moveEntry({"a", "x", "默认文件夹"})));

        // The move menu's child count is taken once. Three more right-clicks rebuild the entries,
        // and after flushing deferred deletes the count must be unchanged, so earlier entries are
        // deleted rather than piling up.
        const int children = rig.control->moveMenu()->findChildren<QObject *>().size();
        for (int i = 0; i < 3; ++i)
            rig.rightClick("b");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(rig.control->moveMenu()->findChildren<QObject *>().size(), children);
    }

    void newMacroFromTheMenu_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("made");
        // New names are numbered by what the folder already holds: a already has 新建宏1.json, so the
        // new macro there is 新建宏2, while the root and the default folder start at 1.
        QTest::newRow("empty space: in the root") << QString() << "新建宏1.json";
        QTest::newRow("a folder") << "a" << "a/新建宏2.json";
        QTest::newRow("the default folder") << "默认文件夹" << "默认文件夹/新建宏1.json";
    }
    void newMacroFromTheMenu()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, made);
        Files files;
        files.macro("a/新建宏1.json", "已有");
        Rig rig;
        rig.attach();
        rig.rightClick(clicked);
        rig.choose(kNewMacro);
        // A new macro's stored title starts as its file's base name, e.g. "新建宏2" for a/新建宏2.json.
        QCOMPARE(readMacroName(path(made)), QFileInfo(made).completeBaseName());
        // Its title editor is open at once.
        auto *row = qobject_cast<KMacroTitleRow *>(rig.row(made));
        QVERIFY(row);
        QVERIFY(row->titleEdit()->isEnabled());
        typeTitle(row, QStringLiteral("开火"));
        QCOMPARE(readMacroName(path(made)), QStringLiteral("开火"));
        QCOMPARE(rig.row(made)->data().name, QStringLiteral("开火"));
        // The first analytics event of the slot records the add from the menu with its label and
        // the page it came from.
        QCOMPARE(m_analytics->events().first().action, QStringLiteral("添加-菜单"));
        QCOMPARE(m_analytics->events().first().label, QStringLiteral("Normal"));
        QCOMPARE(m_analytics->events().first().extra, QStringLiteral("宏列表"));
    }

    void newMacroFromThePageButton()
    {
        Files files;
        files.folder("a");
        Rig rig;
        rig.attach();
        // slotAddMacro with a null path adds to the root and with a folder path adds inside it. A
        // folder that does not exist adds nothing, so disk() shows exactly two new macros.
        rig.control->slotAddMacro(QString());
        rig.control->slotAddMacro(path("a"));
        rig.control->slotAddMacro(path("missing"));
        QCOMPARE(disk(), QStringList({"a", "a/新建宏1.json", "新建宏1.json", "默认文件夹"}));
    }

    void newFolderFromTheMenu()
    {
        Files files;
        // 新文件夹1 already exists in a, so the new folder gets the next number, 2.
        files.folder("a/新文件夹1");
        Rig rig;
        rig.attach();
        rig.rightClick("a");
        rig.choose(kNewFolder);
        QVERIFY(QFileInfo(path("a/新文件夹2")).isDir());
        // A typed folder title renames the folder on disk; the tree then has a row under the new
        // name.
        typeTitle(rig.row("a/新文件夹2"), QStringLiteral("压枪"));
        QCOMPARE(disk(), QStringList({"a", "a/压枪", "a/新文件夹1", "默认文件夹"}));
        QVERIFY(rig.item("a/压枪"));
    }

    void renameMacroKeepsItsFile()
    {
        Files files;
        files.macro("a/m.json", "旧");
        Rig rig;
        rig.attach();
        rig.rightClick("a/m.json");
        rig.choose(kRename);
        typeTitle(rig.row("a/m.json"), QStringLiteral("新"));
        // Renaming a macro rewrites only the title inside its file. The file name on disk stays
        // m.json, and no tip is shown.
        QCOMPARE(readMacroName(path("a/m.json")), QStringLiteral("新"));
        QCOMPARE(disk(), QStringList({"a", "a/m.json", "默认文件夹"}));
        QCOMPARE(m_tips->messages(), QStringList());
    }

    // Folder names are file names on disk: what the safe-name rule would
    // change, a blank name and a taken one are refused with a tip.
    void renameFolder_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("tips");
        const QStringList unchanged{"a", "a/m.json", "b", "默认文件夹"};
        const QStringList failed{kFailedTip};
        // A plain new name and one with a dot inside are accepted and carry the folder's file
        // along. "b" is refused because a sibling already has it, and the default folder's name
        // because that folder always exists in the root. A slash, "..", "../x" and a blank name
        // are refused with the same tip.
        QTest::newRow("a new name") << "c" << QStringList{"b", "c", "c/m.json", "默认文件夹"} << QStringList();
        QTest::newRow("a dot inside") << "v1.2" << QStringList{"b", "v1.2", "v1.2/m.json", "默认文件夹"}
                                      << QStringList();
        QTest::newRow("an empty sibling's name") << "b" << unchanged << failed;
        QTest::newRow("the default folder's name") << "默认文件夹" << unchanged << failed;
        QTest::newRow("a/b") << "a/b" << unchanged << failed;
        QTest::newRow("..") << ".." << unchanged << failed;
        QTest::newRow("../x") << "../x" << unchanged << failed;
        QTest::newRow("blank") << "  " << unchanged << failed;
    }
    void renameFolder()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, after);
        QFETCH(QStringList, tips);
        Files files;
        files.macro("a/m.json", "宏");
        files.folder("b");
        Rig rig;
        rig.attach();
        rig.rightClick("a");
        rig.choose(kRename);
        typeTitle(rig.row("a"), typed);
        QCOMPARE(disk(), after);
        QCOMPARE(m_tips->messages(), tips);
        // The tree shows the disk.
        auto *folder = qobject_cast<KMacroTitleRow *>(rig.row(tips.isEmpty() ? typed : "a"));
        QVERIFY(folder);
        QCOMPARE(folder->titleEdit()->text(), tips.isEmpty() ? typed : QStringLiteral("a"));
        // Even when "../x" is refused, nothing may appear beside the root, so a rename never
        // escapes the data root.
        QVERIFY(!QFileInfo::exists(root() + "/../x"));
    }

    // The macro open in the editor follows a delete, move or rename of
    // itself or of a folder above it.
    void openMacroFollowsChanges_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("editorGets"); // null: nothing
        // An empty editorGets means the editor is told an empty path, as when the open macro or
        // any folder above it is deleted. A moved or renamed ancestor sends the macro's new full
        // path, e.g. renaming a to z gives z/s/m.json. A sibling change or a title change sends
        // nothing, because the open file's path is unchanged.
        QTest::newRow("the macro deleted") << "a/s/m.json" << "delete" << "" << "";
        QTest::newRow("its folder deleted") << "a/s" << "delete" << "" << "";
        QTest::newRow("its parent's parent deleted") << "a" << "delete" << "" << "";
        QTest::newRow("another folder deleted") << "b" << "delete" << "" << QString();
        QTest::newRow("the macro moved") << "a/s/m.json" << "move" << "b" << "b/m.json";
        QTest::newRow("its folder moved") << "a/s" << "move" << "b" << "b/s/m.json";
        QTest::newRow("its folder renamed") << "a/s" << "rename" << "t" << "a/t/m.json";
        QTest::newRow("the folder above renamed") << "a" << "rename" << "z" << "z/s/m.json";
        QTest::newRow("a sibling renamed") << "b" << "rename" << "c" << QString();
        QTest::newRow("the macro's title changed") << "a/s/m.json" << "rename" << "新" << QString();
    }
    void openMacroFollowsChanges()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, operation);
        QFETCH(QString, argument);
        QFETCH(QString, editorGets);
        Files files;
        files.macro("a/s/m.json", "宏");
        files.folder("b");
        Rig rig;
        rig.attach();
        // All folders are opened so every row has a widget for the clicks and title edits below.
        rig.tree.expandAll();
        rig.click("a/s/m.json");
        QCOMPARE(rig.control->selectedFile(), path("a/s/m.json"));
        // The spy starts after the opening click, so it counts only what the operation sends.
        QSignalSpy editor(rig.control.get(), &KMacroTreeWidgetControl::sigItemClicked);

        rig.rightClick(clicked);
        if (operation == "delete") {
            rig.choose(kDelete);
        } else if (operation == "move") {
            // moveTo takes the menu path of the target. Here it is one top-level folder name.
            rig.moveTo({argument});
        } else {
            rig.choose(kRename);
            typeTitle(rig.row(clicked), argument);
        }
        if (editorGets.isNull()) {
            QCOMPARE(editor.size(), 0);
            QCOMPARE(rig.control->selectedFile(), path("a/s/m.json"));
            return;
        }
        QCOMPARE(editor.size(), 1);
        const QString expected = editorGets.isEmpty() ? QString() : path(editorGets);
        QCOMPARE(editor.at(0).at(0).toString(), expected);
        QCOMPARE(rig.control->selectedFile(), expected);
        if (!expected.isEmpty())
            QCOMPARE(readMacroName(expected), QStringLiteral("宏"));
    }

    void moves_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QStringList>("target");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("tips");
        const QStringList failed{kFailedTip};
        // start is disk() before any move: sorted paths relative to the root, folders and files
        // alike.
        const QStringList start{"a", "a/m.json", "a/s", "a/s/.keep", "a/s/empty", "b", "b/m.json",
                                "b/s", "默认文件夹"};
        // Moving a/m.json into b, which already has m.json, stores it as b/m0.json instead of
        // overwriting, and shows no tip.
        QTest::newRow("a macro onto a taken name")
            << "a/m.json" << QStringList{"b"}
            << QStringList{"a", "a/s", "a/s/.keep", "a/s/empty", "b", "b/m.json", "b/m0.json", "b/s",
                           "默认文件夹"}
            << QStringList();
        QTest::newRow("a macro to the root entry")
            << "a/m.json" << QStringList{"/"}
            << QStringList{"a", "a/s", "a/s/.keep", "a/s/empty", "b", "b/m.json", "b/s", "m.json",
                           "默认文件夹"}
            << QStringList();
        // A folder moves with everything in it, an empty sub-folder and a dot-file included.
        QTest::newRow("a folder with an empty sub-folder and a dot-file")
            << "a/s" << QStringList{"默认文件夹"}
            << QStringList{"a", "a/m.json", "b", "b/m.json", "b/s", "默认文件夹", "默认文件夹/s",
                           "默认文件夹/s/.keep", "默认文件夹/s/empty"}
            << QStringList();
        // Moving a/s into b, which already has s, and moving a into its own sub-folder a/s (menu
        // path a then s) are refused with the failure tip and change nothing.
        QTest::newRow("a folder onto a folder of its name") << "a/s" << QStringList{"b"} << start << failed;
        QTest::newRow("a folder into its own sub-folder") << "a" << QStringList{"a", "s"} << start << failed;
        // Moving to where the item already is, or a folder into itself, changes nothing and shows
        // no tip.
        QTest::newRow("a macro where it lies") << "a/m.json" << QStringList{"a"} << start << QStringList();
        QTest::newRow("a folder where it lies") << "a/s" << QStringList{"a"} << start << QStringList();
        QTest::newRow("a top folder to the root entry") << "a" << QStringList{"/"} << start << QStringList();
        QTest::newRow("a folder into itself") << "a" << QStringList{"a"} << start << QStringList();
    }
    void moves()
    {
        QFETCH(QString, item);
        QFETCH(QStringList, target);
        QFETCH(QStringList, after);
        QFETCH(QStringList, tips);
        Files files;
        files.macro("a/m.json", "A");
        files.file("a/s/.keep", "");
        files.folder("a/s/empty");
        files.macro("b/m.json", "B");
        files.folder("b/s");
        Rig rig;
        rig.attach();
        rig.tree.expandAll();
        const QStringList before = disk();
        rig.rightClick(item);
        // The row is captured after the right-click so the check below can require the very same
        // widget when nothing moved.
        KMacroTreeWidgetItem *rowBefore = rig.row(item);
        rig.moveTo(target);
        QCOMPARE(disk(), after);
        QCOMPARE(m_tips->messages(), tips);
        // Nothing moved: the tree is not rebuilt.
        if (after == before)
            QCOMPARE(rig.row(item), rowBefore);
        // A moved macro keeps its title.
        if (QFileInfo(path("b/m0.json")).isFile())
            QCOMPARE(readMacroName(path("b/m0.json")), QStringLiteral("A"));
    }

    // "重命名" chosen after the tree was rebuilt while the menu was open does
    // nothing.
    void renameAfterARebuildDoesNothing()
    {
        Files files;
        files.macro("m.json", "宏");
        Rig rig;
        rig.attach();
        rig.rightClick("m.json");
        // The file-change signal plus a rebuild replace every row while the menu from the earlier
        // right-click is still around.
        emit MouseMacroControl::instance()->sig_macroFileChange();
        rig.control->reloadWidgetView();
        rig.choose(kRename);
        auto *row = qobject_cast<KMacroTitleRow *>(rig.row("m.json"));
        // The rename entry belongs to a row that no longer exists, so the new row's title edit
        // stays closed.
        QVERIFY(!row->titleEdit()->isEnabled());
    }

    void share_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("handedOn");
        // A title of eight characters is handed to the share dialog with the file's full path.
        // Nine characters are refused with the length tip, and no dialog opens.
        QTest::newRow("eight characters") << "一二三四五六七八" << true;
        QTest::newRow("nine characters") << "一二三四五六七八九" << false;
    }
    void share()
    {
        QFETCH(QString, title);
        QFETCH(bool, handedOn);
        Files files;
        files.macro("a/m.json", title);
        Rig rig;
        rig.attach();
        // Sharing is tried while logged in, so the only thing that separates the two rows is the
        // title length.
        MouseConfigControl::instance()->setLogin(true);
        RecordingShareDialogs dialogs;
        auto *row = qobject_cast<KMacroTreeWidgetItemFile *>(rig.row("a/m.json"));
        row->shareButton()->click();
        QCOMPARE(dialogs.opened().size(), handedOn ? 1 : 0);
        if (handedOn)
            QCOMPARE(dialogs.opened().at(0).item.localFileUrl, path("a/m.json"));
        QCOMPARE(m_tips->messages(),
                 handedOn ? QStringList() : QStringList{QStringLiteral("限制最大名称8个字符")});
        // The share click is recorded as an analytics event whether or not the dialog opens.
        QCOMPARE(m_analytics->events().first().action, QStringLiteral("分享"));
    }
};

TESSEL_GUI_TEST_MAIN(TestMacroTreeOperations)
#include "tst_macrotreeoperations.moc"
