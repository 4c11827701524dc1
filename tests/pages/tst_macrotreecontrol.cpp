// The macro tree built from small macro roots: which rows exist and where,
// the remembered expansion, clicks, and the chooser's tick rule.

#include "macrotreerig.h"
#include "testmain.h"

#include "config/macronames.h"

#include <QCheckBox>
#include <QPointer>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace MacroTreeTest;

// Each slot writes macro files under the cleared data root with Files, builds a Rig and attaches
// it, then checks the rows, their widgets, the signals and the disk.
class TestMacroTreeControl : public QObject
{
    Q_OBJECT

private slots:
    // Clearing the data root before every slot keeps one slot's files out of the next slot's tree.
    void init() { clearDataRoot(); }

    // An empty root still yields one row: the default folder is created on disk as a real
    // directory, and the control reports root() as its root path.
    void emptyRootShowsTheDefaultFolder()
    {
        Rig rig;
        // The rig's window must be exposed before attach, or row widgets and geometry checked
        // later would have no real window behind them.
        QVERIFY(rig.exposed);
        rig.attach();
        QCOMPARE(rig.rows(), QStringList{"默认文件夹"});
        QVERIFY(QFileInfo(path("默认文件夹")).isDir());
        QCOMPARE(rig.control->rootPath(), root());
    }

    void rowsFollowTheFolders()
    {
        // This builds folders at several depths, a default folder nested inside b, files without a
        // usable title (plain.json has no name, broken.json is not JSON), a .txt macro and an
        // empty folder, to pin down which rows exist and in what order.
        Files files;
        files.macro("b/b1.json", "B1");
        files.macro("b/c/c1.json", "C1");
        files.macro("b/默认文件夹/n.json", "嵌套");
        files.macro("b/默认文件夹/deep/d.json", "更深");
        files.macro("v1.2/v.json", "V");
        files.macro("默认文件夹/d.json", "默认宏");
        files.macro("any.txt", "后缀不限");
        files.macro("root.json", "根");
        files.file("b/plain.json", R"({"RepeatTimes":1})");
        files.file("b/broken.json", "{");
        files.folder("空");
        // The folders are stamped in this order, and the expected rows list the top folders after
        // the root's default folder in that same order.
        for (const char *folder : {"默认文件夹", "b", "v1.2", "空", "b/c", "b/默认文件夹"})
            files.stamp(path(QString::fromUtf8(folder)));

        Rig rig;
        rig.attach();
        // Two leading spaces in rig.rows() mark one level of depth. In this list the default
        // folder comes first, then folders before files at each level, and the root's files after
        // its folders. plain.json and broken.json get no row. The nested default folder b/默认文件夹
        // gets no folder row of its own: its files, deep ones included, appear unindented at the
        // end.
        QCOMPARE(rig.rows(), QStringList({"默认文件夹",
                                          "  默认文件夹/d.json",
                                          "b",
                                          "  b/c",
                                          "    b/c/c1.json",
                                          "  b/b1.json",
                                          "v1.2",
                                          "  v1.2/v.json",
                                          "空",
                                          "any.txt",
                                          "root.json",
                                          "b/默认文件夹/n.json",
                                          "b/默认文件夹/deep/d.json"}));
        // A folder shows its whole name, dots included.
        auto *folder = qobject_cast<KMacroTreeWidgetItemFolder *>(rig.row("v1.2"));
        QVERIFY(folder);
        QCOMPARE(folder->titleEdit()->text(), QStringLiteral("v1.2"));
        // The row's name comes from the macro's title ("根"), not from its file name.
        QCOMPARE(rig.row("root.json")->data().name, QStringLiteral("根"));
        // Each item is as high as its row.
        QCOMPARE(rig.item("root.json")->sizeHint(0), QSize(360, 32));
    }

    // The share button's x drops by 20 for each level of depth: 330 in the root, then 310, 290 and
    // 270 three levels down, always at y 8.
    void shareButtonFollowsTheDepth_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("x");
        QTest::newRow("in the root") << "m.json" << 330;
        QTest::newRow("in a folder") << "a/m.json" << 310;
        QTest::newRow("two levels down") << "a/b/m.json" << 290;
        QTest::newRow("three levels down") << "a/b/c/m.json" << 270;
    }
    void shareButtonFollowsTheDepth()
    {
        QFETCH(QString, file);
        QFETCH(int, x);
        Files files;
        files.macro(file, "宏");
        Rig rig;
        rig.attach();
        auto *row = qobject_cast<KMacroTreeWidgetItemFile *>(rig.row(file));
        QVERIFY(row);
        QCOMPARE(row->shareButton()->pos(), QPoint(x, 8));
        // The button starts hidden whatever its place.
        QVERIFY(row->shareButton()->isHidden());
    }

    // expandedFolders() holds the full paths of open folders in tree order. Closing b after
    // opening it removes it, leaving a and c. A rebuild reopens exactly those and reports the same
    // list.
    void expansionSurvivesRebuilds()
    {
        Files files;
        files.macro("a/m.json", "A");
        files.macro("b/m.json", "B");
        files.macro("c/m.json", "C");
        Rig rig;
        rig.attach();
        rig.item("a")->setExpanded(true);
        rig.item("b")->setExpanded(true);
        rig.item("c")->setExpanded(true);
        rig.item("b")->setExpanded(false);
        QCOMPARE(rig.control->expandedFolders(), QStringList({path("a"), path("c")}));
        rig.control->reloadWidgetView();
        QVERIFY(rig.item("a")->isExpanded());
        QVERIFY(!rig.item("b")->isExpanded());
        QVERIFY(rig.item("c")->isExpanded());
        QCOMPARE(rig.control->expandedFolders(), QStringList({path("a"), path("c")}));
    }

    // Rows in a closed folder get their widgets when it opens, with the
    // title and the share button's place they would have had from the start;
    // a folder open before a rebuild shows its rows at once.
    void rowsOfAClosedFolderAppearWhenItOpens()
    {
        Files files;
        files.macro("a/m.json", "A");
        files.macro("a/b/n.json", "N");
        files.macro("top.json", "T");
        Rig rig;
        rig.attach();
        auto widgetOf = [&](const QString &relative) { return rig.tree.itemWidget(rig.item(relative), 0); };
        QVERIFY(widgetOf("a"));
        QVERIFY(widgetOf("top.json"));
        QVERIFY(!widgetOf("a/m.json"));
        QVERIFY(!widgetOf("a/b"));

        rig.item("a")->setExpanded(true);
        auto *row = qobject_cast<KMacroTreeWidgetItemFile *>(widgetOf("a/m.json"));
        QVERIFY(row);
        QVERIFY(widgetOf("a/b"));
        QVERIFY(!widgetOf("a/b/n.json"));
        // The late widget gets the same title and the depth-one share button place (310) as a row
        // built at start-up.
        QCOMPARE(row->titleEdit()->text(), QStringLiteral("A"));
        QCOMPARE(row->shareButton()->pos(), QPoint(310, 8));
        const QRect place = rig.tree.visualItemRect(rig.item("a/m.json"));
        QVERIFY(place.isValid());
        // QTRY_COMPARE waits because the tree places the new widget over its item rectangle only
        // after layout runs.
        QTRY_COMPARE(row->geometry(), place);
        QVERIFY(row->isVisible());

        // a stays open across the rebuild, so its file's widget exists at once, while the closed
        // a/b still holds back its child's widget.
        rig.control->reloadWidgetView();
        QVERIFY(widgetOf("a/m.json"));
        QVERIFY(!widgetOf("a/b/n.json"));
    }

    // The second argument of reloadWidgetView names the file to make current. A path that does not
    // exist selects nothing in particular, so the check only demands that the old file is no
    // longer current.
    void reloadSelectsTheGivenFile()
    {
        Files files;
        files.macro("a/m.json", "A");
        Rig rig;
        rig.attach();
        rig.control->reloadWidgetView(QString(), path("a/m.json"));
        QCOMPARE(rig.tree.currentItem(), rig.item("a/m.json"));
        rig.control->reloadWidgetView(root(), path("a/missing.json"));
        QVERIFY(!rig.tree.currentItem() || rig.control->pathOf(rig.tree.currentItem()) != path("a/m.json"));
    }

    // The old rows of a rebuild report nothing any more.
    void oldRowsAreSilent()
    {
        // QPointer guards against the rebuild having deleted the old row. If it survives,
        // finishing an edit on it must not reach the disk, so the stored title stays "旧".
        Files files;
        files.macro("m.json", "旧");
        Rig rig;
        rig.attach();
        auto *row = qobject_cast<KMacroTreeWidgetItemFile *>(rig.row("m.json"));
        QPointer<KMacroTreeWidgetItemFile> old(row);
        row->startEdit();
        rig.control->reloadWidgetView();
        QVERIFY(rig.row("m.json") != old.data());
        if (old) {
            old->titleEdit()->setText(QStringLiteral("新"));
            old->editingFinished();
        }
        QCOMPARE(readMacroName(path("m.json")), QStringLiteral("旧"));
    }

    // A rebuild keeps the row widgets of unchanged rows and shows every
    // change on disk as a tree built from nothing would.
    void rebuildShowsChangesOnDisk_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("title"); // of a/m1.json afterwards
        // A written file is the newest of its folder.
        const QStringList written{"默认文件夹", "a", "  a/m2.json", "  a/m1.json", "top.json"};
        QTest::newRow("title written elsewhere") << "title" << written << "丙";
        QTest::newRow("file replaced by an import") << "import" << written << "丁";
        QTest::newRow("file deleted")
            << "delete" << QStringList{"默认文件夹", "a", "  a/m2.json", "top.json"} << "";
        QTest::newRow("folder renamed")
            << "folder" << QStringList{"默认文件夹", "b", "  b/m1.json", "  b/m2.json", "top.json"} << "";
        QTest::newRow("file moved up")
            << "move" << QStringList{"默认文件夹", "a", "  a/m2.json", "top.json", "m1.json"} << "";
    }
    void rebuildShowsChangesOnDisk()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, rows);
        QFETCH(QString, title);
        Files files;
        // m1 keeps the full path of a/m1.json so the branches below can rewrite, remove or rename
        // that file directly.
        const QString m1 = files.macro("a/m1.json", "甲");
        files.macro("a/m2.json", "乙");
        files.stamp(path("a"));
        files.macro("top.json", "顶");
        Rig rig;
        rig.attach();
        // a is opened so its rows have widgets whose titles can be checked after the rebuild.
        rig.item("a")->setExpanded(true);
        // A QPointer tells whether the rebuild deleted top.json's widget; the later comparison
        // requires the very same object, not a new one.
        const QPointer<KMacroTreeWidgetItem> kept = rig.row("top.json");
        QVERIFY(kept);

        if (change == "title") {
            // A title of the same size.
            QVERIFY(writeMacroName(m1, QStringLiteral("丙")));
            // The stamp marks the rewritten file as changed, which moves it after m2 in the
            // expected rows.
            files.stamp(m1);
        } else if (change == "import") {
            QVERIFY(QFile::remove(m1));
            // Removing and writing anew under the same name stands for an import that replaces a
            // file.
            files.macro("a/m1.json", "丁");
        } else if (change == "delete") {
            QVERIFY(QFile::remove(m1));
        } else if (change == "folder") {
            QVERIFY(QDir().rename(path("a"), path("b")));
        } else if (change == "move") {
            QVERIFY(QFile::rename(m1, path("m1.json")));
            files.stamp(path("m1.json"));
        }
        rig.control->reloadWidgetView();

        QCOMPARE(rig.rows(), rows);
        // top.json is untouched by every change, so its widget must survive each kind of rebuild.
        QCOMPARE(rig.row("top.json"), kept.data());
        if (!title.isEmpty()) {
            auto *row = qobject_cast<KMacroTreeWidgetItemFile *>(rig.row("a/m1.json"));
            QVERIFY(row);
            QCOMPARE(row->titleEdit()->text(), title);
            // The widget shown on the item must be the row that carries the new title, not a stale
            // one left over from before the rebuild.
            QCOMPARE(rig.tree.itemWidget(rig.item("a/m1.json"), 0), row);
        }
    }

    // A file click reports its full path. A folder click, the default folder included, reports a
    // null string, and selectedFile() then holds null too.
    void clicks_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QString>("reported");
        QTest::newRow("a file") << "a/m.json" << "a/m.json";
        QTest::newRow("a folder") << "a" << "";
        QTest::newRow("the default folder") << "默认文件夹" << "";
    }
    void clicks()
    {
        QFETCH(QString, clicked);
        QFETCH(QString, reported);
        Files files;
        files.macro("a/m.json", "A");
        Rig rig;
        rig.attach();
        rig.item("a")->setExpanded(true);
        // The spy is made after attach, so only the single click below is counted.
        QSignalSpy spy(rig.control.get(), &KMacroTreeWidgetControl::sigItemClicked);
        rig.click(clicked);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), reported.isEmpty() ? QString() : path(reported));
        QCOMPARE(rig.control->selectedFile(), reported.isEmpty() ? QString() : path(reported));
    }

    // The chooser: clicks anywhere on a row (its text included) go through
    // the tick rule.
    void tickRule_data()
    {
        // limit is the most boxes that may be ticked. clicks are macro names clicked in order, and
        // ticked is the set expected afterwards.
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("ticked");
        // With limit 1 the boxes act as radio buttons: clicking B unticks A. Clicking A twice
        // leaves nothing ticked.
        QTest::newRow("limit 1: radio buttons") << 1 << QStringList{"A", "B"} << QStringList{"B"};
        QTest::newRow("limit 1: a second click unticks") << 1 << QStringList{"A", "A"} << QStringList();
        QTest::newRow("limit 3: three ticked") << 3 << QStringList{"C", "A", "B"} << QStringList{"A", "B", "C"};
        // Clicks C, B and A fill the three places. Clicking D then unticks A, the first ticked row
        // in tree order, not C, the first one clicked, leaving B, C and D.
        QTest::newRow("limit 3: a fourth unticks the first in tree order")
            << 3 << QStringList{"C", "B", "A", "D"} << QStringList{"B", "C", "D"};
        // F lies in folder f, whose rows come before the root's files, so F is first in tree order
        // and is the one unticked when C arrives as the fourth tick.
        QTest::newRow("limit 3: a folder's file first in tree order")
            << 3 << QStringList{"A", "B", "F", "C"} << QStringList{"A", "B", "C"};
        QTest::newRow("limit 4: four ticked") << 4 << QStringList{"A", "B", "C", "D"}
                                              << QStringList{"A", "B", "C", "D"};
        // D, A, B and C fill four places. E then unticks A, first in tree order, giving B, C, D
        // and E.
        QTest::newRow("limit 4: a fifth") << 4 << QStringList{"D", "A", "B", "C", "E"}
                                          << QStringList{"B", "C", "D", "E"};
    }
    void tickRule()
    {
        QFETCH(int, limit);
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, ticked);
        // Titles long enough to reach right of the box's left part.
        const QString longTitle(12, QChar(0x5B8F));
        Files files;
        // F is put in a folder so that the folder's row precedes A to E in tree order.
        files.macro("f/F.json", longTitle + "F"); // in a folder, first in tree order
        for (const char *name : {"A", "B", "C", "D", "E"})
            files.macro(QString::fromLatin1(name) + ".json", longTitle + QString::fromLatin1(name));
        // Stamping f after the root macros are written does not move it: the folder still precedes
        // the root's files in the expected tree order.
        files.stamp(path("f"));
        Rig rig(limit);
        rig.attach();
        // f is opened so F.json has a row widget that can be clicked.
        rig.item("f")->setExpanded(true);
        // Alternately on the box's left part and on the title right of it.
        int i = 0;
        for (const QString &name : clicks)
            rig.click(name == "F" ? "f/F.json" : name + ".json", i++ % 2 ? 190 : 20);

        QStringList expected;
        for (const QString &name : ticked)
            expected << path(name == "F" ? "f/F.json" : name + ".json");
        // getCheckedPathList returns paths in tree order, so both lists are sorted to compare them
        // as sets, while the unsorted list is kept for the order check below.
        QStringList inTreeOrder = rig.chooser()->getCheckedPathList();
        QStringList sortedTicks = inTreeOrder;
        std::sort(sortedTicks.begin(), sortedTicks.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(sortedTicks, expected);
        QVERIFY(inTreeOrder.size() <= limit);
        // Tree order: the folder's file before the root's files.
        if (inTreeOrder.contains(path("f/F.json")))
            QCOMPARE(inTreeOrder.first(), path("f/F.json"));
    }

    // A rebuild leaves no box ticked, as a chooser built from nothing.
    void rebuildUnticksTheChooser()
    {
        Files files;
        files.macro("A.json", "A");
        files.macro("B.json", "B");
        // Rig(1) builds the chooser form, whose rows are KMacroTreeWidgetItemFileWithoutShare with
        // a check box, and limits ticks to one.
        Rig rig(1);
        rig.attach();
        rig.click("A.json");
        QCOMPARE(rig.chooser()->getCheckedPathList(), QStringList{path("A.json")});
        rig.control->reloadWidgetView();
        // After the rebuild the chooser reports no ticked paths, and the new row's box is unticked
        // too.
        QCOMPARE(rig.chooser()->getCheckedPathList(), QStringList());
        auto *row = qobject_cast<KMacroTreeWidgetItemFileWithoutShare *>(rig.row("A.json"));
        QVERIFY(row && !row->checkBox()->isChecked());
    }

    void chooserHasNoContextMenu()
    {
        Files files;
        files.macro("A.json", "A");
        Rig rig(1);
        rig.attach();
        QVERIFY(qobject_cast<KMacroTreeWidgetItemFileWithoutShare *>(rig.row("A.json")));
        // In the chooser a right-click on a row creates no context menu at all; contextMenu()
        // stays null.
        rig.rightClick("A.json");
        QVERIFY(!rig.control->contextMenu());
    }
};

TESSEL_GUI_TEST_MAIN(TestMacroTreeControl)
#include "tst_macrotreecontrol.moc"
