// The macro tree's row widgets and its "移动至" entries, driven as the user
// drives them: typing into a title, clicking, releasing the mouse in a menu.

#include "macrotreerig.h"
#include "recordingtips.h"
#include "testmain.h"
#include "tooltiptext.h"

#include "pages/macrotree/macrotitlerule.h"

#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace {

// The record of each rename report, as its name.
QStringList reportedNames(const QSignalSpy &spy)
{
    // Each spy entry is one sig_item2 emission; its first argument is the row's data, from which
    // only the name is kept, in emission order.
    QStringList names;
    for (const QList<QVariant> &arguments : spy)
        names << arguments.at(0).value<KMacroTreeWidgetItemData>().name;
    return names;
}

// Types one character as an input method commits it (how Chinese is typed).
void typeCharacter(QWidget *widget, QChar character)
{
    // One character per commit lets the title's length limit act as each character arrives, the
    // way typed input does.
    QInputMethodEvent event;
    event.setCommitString(QString(character));
    QApplication::sendEvent(widget, &event);
}

int paintedPixels(const QImage &image)
{
    // Counting pixels with any alpha tells whether something was drawn at all: a blank grab of the
    // icon yields 0.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
    }
    return count;
}

} // namespace

// Each slot builds single row widgets or move-menu entries on their own, without a tree or
// control, and checks their layout, their title edits and what they emit.
class TestMacroTreeRows : public QObject
{
    Q_OBJECT

private:
    RecordingTips *m_tips = nullptr;

private slots:
    void initTestCase()
    {
        // Both data types are carried by signals spied on here, and reportedNames reads them back
        // with value<>(), which needs them registered.
        qRegisterMetaType<KMacroTreeWidgetItemData>();
        qRegisterMetaType<KMacroActionMoveFolderData>();
        m_tips = new RecordingTips(this);
    }
    // The tip recorder is shared by all slots and emptied before each one.
    void init() { m_tips->clear(); }

    // A title edit from start to end on a file row and on a folder row: what
    // is typed, what the input keeps, and what is reported.
    void titleEdit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("oldName");
        // Kind picks file or folder row. oldName is the starting title and typed is the text typed
        // after the edit opens. shown is the title after Return, reported is the names emitted by
        // sig_item2, and tips are the tips shown.
        QTest::addColumn<QString>("typed"); // "" ends the edit without typing
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("reported");
        QTest::addColumn<QStringList>("tips");
        const int file = KMacroTreeWidgetItemTypeFile;
        const int folder = KMacroTreeWidgetItemTypeFolder;
        const QStringList none;
        QTest::newRow("file: a new title") << file << "旧" << "新宏" << "新宏" << QStringList{"新宏"} << none;
        // Typing nine characters leaves eight: the ninth never enters the edit, and the eight are
        // reported.
        QTest::newRow("file: a ninth character is cut")
            << file << "旧" << "123456789" << "12345678" << QStringList{"12345678"} << none;
        // Re-typing the old title, or typing only blanks into a file row, reports nothing and
        // keeps the old title. Blanks around real text stay part of the name.
        QTest::newRow("file: the same title") << file << "旧" << "旧" << "旧" << none << none;
        QTest::newRow("file: blanks only") << file << "旧" << "   " << "旧" << none << none;
        QTest::newRow("file: blanks around are kept")
            << file << "旧" << " 新 " << " 新 " << QStringList{" 新 "} << none;
        // A name of twelve characters is shown cut to its first eight. Ending the edit without
        // typing reports those eight, because they differ from the stored name.
        QTest::newRow("file: a long name ended untouched")
            << file << "一二三四五六七八九十甲乙" << "" << "一二三四五六七八"
            << QStringList{"一二三四五六七八"} << none;
        QTest::newRow("folder: a new name") << folder << "旧" << "新" << "新" << QStringList{"新"} << none;
        // A folder row does not judge a blank name; it passes it on, and the control above
        // decides.
        QTest::newRow("folder: blanks only are passed on")
            << folder << "旧" << "  " << "  " << QStringList{"  "} << none;
        QTest::newRow("folder: the same name") << folder << "旧" << "旧" << "旧" << none << none;
    }
    void titleEdit()
    {
        QFETCH(int, kind);
        QFETCH(QString, oldName);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QStringList, reported);
        QFETCH(QStringList, tips);
        std::unique_ptr<KMacroTreeWidgetItem> row(
            createMacroTreeRow(kind, {QStringLiteral("/m/x"), oldName, 0}));
        auto *titled = qobject_cast<KMacroTitleRow *>(row.get());
        QVERIFY(titled);
        row->show();
        QVERIFY(QTest::qWaitForWindowExposed(row.get()));
        QSignalSpy renames(row.get(), &KMacroTreeWidgetItem::sig_item2);
        QLineEdit *title = titled->titleEdit();
        // The title edit is closed until startEdit opens it.
        QVERIFY(!title->isEnabled());

        row->startEdit();
        QVERIFY(title->isEnabled());
        // Starting an edit selects the whole title, so the first typed character replaces it.
        QCOMPARE(title->selectedText(), title->text());
        for (const QChar character : typed)
            typeCharacter(title, character);
        QCOMPARE(title->text().size() <= kMacroTitleMaxLength, true);
        QTest::keyClick(title, Qt::Key_Return);

        QVERIFY(!title->isEnabled());
        QCOMPARE(title->text(), shown);
        QCOMPARE(reportedNames(renames), reported);
        QCOMPARE(m_tips->messages(), tips);
        // Every report carries the row's own full path and kind, whatever the name.
        for (const QList<QVariant> &arguments : renames) {
            const auto data = arguments.at(0).value<KMacroTreeWidgetItemData>();
            QCOMPARE(data.fullPath, QStringLiteral("/m/x"));
            QCOMPARE(data.itemType, kind);
        }
    }

    // A title that escaped the cut (set by a program) is refused with a tip.
    void titleOverTheLimitIsRefused()
    {
        KMacroTreeWidgetItemFile row({QStringLiteral("/m/x"), QStringLiteral("旧"), 0});
        QSignalSpy renames(&row, &KMacroTreeWidgetItem::sig_item2);
        row.startEdit();
        // Blocking signals lets setText put nine characters in without the edit's usual handling,
        // so only editingFinished's check stands between them and a report.
        row.titleEdit()->blockSignals(true);
        row.titleEdit()->setText(QStringLiteral("123456789"));
        row.titleEdit()->blockSignals(false);
        row.editingFinished();
        // The refused title is put back to the old one; no rename is emitted, and one tip of the
        // listed type is shown for 2000 ms.
        QCOMPARE(row.titleEdit()->text(), QStringLiteral("旧"));
        QCOMPARE(renames.size(), 0);
        QCOMPARE(m_tips->messages(), QStringList{QStringLiteral("名称长度超长")});
        QCOMPARE(int(m_tips->tips().first().type), int(GSMDialogTipsSuccess));
        QCOMPARE(m_tips->tips().first().msec, 2000);
    }

    void longTitleGetsPlaceholderAndToolTip()
    {
        // A 15-character name is shown cut to its first 8 characters, carries the whole name as
        // its tool tip and sets a placeholder. A 14-character name gets no tool tip.
        const QString name = QStringLiteral("一二三四五六七八九十甲乙丙丁戊");
        KMacroTreeWidgetItemFile row({QStringLiteral("/m/x"), name, 0});
        QCOMPARE(row.titleEdit()->text(), name.left(8));
        QCOMPARE(row.titleEdit()->toolTip(), name);
        QVERIFY(!row.titleEdit()->placeholderText().isEmpty());
        KMacroTreeWidgetItemFile shorter({QStringLiteral("/m/y"), name.left(14), 0});
        QCOMPARE(shorter.titleEdit()->toolTip(), QString());
    }

    // A macro downloaded under a name that looks like markup shows that name
    // in the tool tip as it stands, on the long file row and the compact rows.
    void markupNameShowsAsTextInToolTip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("file row") << int(KMacroTreeWidgetItemTypeFile)
                                  << QStringLiteral("<b>x</b> 下载的宏一二三四");
        QTest::newRow("compact file row") << int(KMacroTreeWidgetItemTypeFileSmall) << QStringLiteral("<b>x</b>");
        QTest::newRow("compact folder row") << int(KMacroTreeWidgetItemTypeFolderSmall)
                                            << QStringLiteral("<i>y</i>");
    }
    void markupNameShowsAsTextInToolTip()
    {
        QFETCH(int, kind);
        QFETCH(QString, name);
        std::unique_ptr<KMacroTreeWidgetItem> row(createMacroTreeRow(kind, {QStringLiteral("/m/x"), name, 0}));
        QVERIFY(row);
        // The long file row's title is a QLineEdit and a compact row's is a QLabel, both named
        // mTitle, so both are tried.
        QWidget *title = row->findChild<QLineEdit *>(QStringLiteral("mTitle"));
        if (!title)
            title = row->findChild<QLabel *>(QStringLiteral("mTitle"));
        QVERIFY(title);
        // shownToolTip gives the tool tip as it would display, so the markup must come out as its
        // literal characters.
        QCOMPARE(shownToolTip(title), name);
    }

    void rowForms()
    {
        KMacroTreeWidgetItemFile file({QStringLiteral("/m/f"), QStringLiteral("宏"), 5});
        QCOMPARE(file.data().itemType, int(KMacroTreeWidgetItemTypeFile));
        QCOMPARE(file.size(), QSize(360, 32));
        // The file row's share button starts at x 330, y 8 at depth zero, the same place the tree
        // gives a row in the root.
        QCOMPARE(file.shareButton()->geometry(), QRect(330, 8, 12, 15));
        QVERIFY(file.shareButton()->isHidden());
        QCOMPARE(file.titleEdit()->geometry(), QRect(16, 6, 180, 18));
        // The edit itself accepts up to 100 characters; the eight-character cut seen in titleEdit
        // comes from the row's own handling.
        QCOMPARE(file.titleEdit()->maxLength(), 100);
        QCOMPARE(file.titleEdit()->contextMenuPolicy(), Qt::NoContextMenu);
        // moveShareButton is how the tree shifts the button for deeper rows, e.g. to 290 two
        // levels down.
        file.moveShareButton(290, 8);
        QCOMPARE(file.shareButton()->pos(), QPoint(290, 8));
        QSignalSpy shares(&file, &KMacroTreeWidgetItem::sig_item1);
        file.shareButton()->click();
        // Clicking share emits sig_item1 exactly once.
        QCOMPARE(shares.size(), 1);

        KMacroTreeWidgetItemFolder folder({QStringLiteral("/m/d"), QStringLiteral("文件夹"), 3});
        QCOMPARE(folder.data().itemType, int(KMacroTreeWidgetItemTypeFolder));
        QCOMPARE(folder.size(), QSize(300, 32));
        QCOMPARE(folder.titleEdit()->geometry(), QRect(50, 6, 128, 18));
        // The folder title never takes focus by itself; it becomes editable only through
        // startEdit.
        QCOMPARE(folder.titleEdit()->focusPolicy(), Qt::NoFocus);

        // The compact kinds show their title and nothing else: no edit, no
        // share button, nothing emitted.
        for (int kind : {int(KMacroTreeWidgetItemTypeFolderSmall), int(KMacroTreeWidgetItemTypeFileSmall)}) {
            std::unique_ptr<KMacroTreeWidgetItem> row(
                createMacroTreeRow(kind, {QStringLiteral("/m/s"), QStringLiteral("<b>小</b>"), 0}));
            auto *small = qobject_cast<KMacroTreeWidgetItemSmall *>(row.get());
            QVERIFY(small);
            QCOMPARE(small->data().itemType, kind);
            QCOMPARE(small->size(), macroTreeRowSize(kind));
            QCOMPARE(small->titleLabel()->text(), QStringLiteral("<b>小</b>"));
            // The label shows markup as plain text, so "<b>小</b>" stays literal.
            QCOMPARE(small->titleLabel()->textFormat(), Qt::PlainText);
            QSignalSpy edits(small, &KMacroTreeWidgetItem::sig_item2);
            // startEdit and moveShareButton are harmless on compact rows: they create no edit or
            // button and emit nothing.
            small->startEdit();
            small->moveShareButton(10, 10);
            QVERIFY(small->findChildren<QLineEdit *>().isEmpty());
            QVERIFY(small->findChildren<QPushButton *>().isEmpty());
            QCOMPARE(edits.size(), 0);
        }
        // The factory returns no row for KMacroTreeWidgetItemTypeNone or for kind 6.
        QVERIFY(createMacroTreeRow(KMacroTreeWidgetItemTypeNone, {}) == nullptr);
        QVERIFY(createMacroTreeRow(6, {}) == nullptr);
    }

    // The folder icon comes from the tree's style sheet: the default folder
    // is marked by a property and draws "ab.png", any other folder "aa.png",
    // also after the row's title changes from one to the other.
    void folderIcons_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isDefault");
        QTest::addColumn<QString>("otherName");
        QTest::newRow("the default folder") << "默认文件夹" << true << "默认";
        QTest::newRow("any other folder") << "默认" << false << "默认文件夹";
    }
    void folderIcons()
    {
        QFETCH(QString, name);
        QFETCH(bool, isDefault);
        QFETCH(QString, otherName);
        QWidget tree;
        tree.setStyleSheet(macroTreeStyleSheet());
        tree.resize(320, 40);
        auto *folder = new KMacroTreeWidgetItemFolder({QStringLiteral("/m/d"), name, 0}, &tree);
        // Neither the row nor its icon has a style sheet of its own, so the drawn picture can only
        // come from the sheet set on the parent.
        QVERIFY(folder->styleSheet().isEmpty());
        QVERIFY(folder->icon()->styleSheet().isEmpty());
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));

        // The first pass checks the icon for the name given at construction. setData then swaps in
        // the other name, and the second pass checks that the property and the picture followed.
        for (bool expectDefault : {isDefault, !isDefault}) {
            const QString expected = expectDefault ? "ab.png" : "aa.png";
            const QString other = expectDefault ? "aa.png" : "ab.png";
            QCOMPARE(folder->icon()->property("defaultFolder").toBool(), expectDefault);
            const QImage shown = folder->icon()->grab().toImage();
            // More than 20 painted pixels rules out an empty grab before the images are compared.
            QVERIFY(paintedPixels(shown) > 20);
            // The pictures have the icon's size: it shows one pixel for pixel.
            const auto picture = [](const QString &name) {
                return QImage(":/pictures/pictures/" + name).convertToFormat(QImage::Format_ARGB32);
            };
            QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), picture(expected));
            // The two pictures differ, so a match with the expected one cannot also be a match
            // with the other.
            QVERIFY(picture(expected) != picture(other));
            folder->setData({QStringLiteral("/m/d"), otherName, 0});
        }
    }

    void checkRowTogglesOnlyWhenAsked()
    {
        KMacroTreeWidgetItemFileWithoutShare row({QStringLiteral("/m/c.json"), QStringLiteral("宏"), 0});
        QCOMPARE(row.data().itemType, int(KMacroTreeWidgetItemTypeFileWithoutShare));
        QCOMPARE(row.checkBox()->text(), QStringLiteral("宏"));
        QCOMPARE(row.fullPath(), QStringLiteral("/m/c.json"));
        row.show();
        // A click anywhere on the row, text included, leaves the box alone:
        // the tree's controller decides.
        for (int x : {5, 100, 250, 350}) {
            QPoint pos(x, 15);
            QWidget *target = MacroTreeTest::targetAt(&row, pos);
            QVERIFY(target != row.checkBox());
            QTest::mouseClick(target, Qt::LeftButton, {}, pos);
        }
        QVERIFY(!row.isChecked());
        // setChecked writes one debug line naming the path; ignoring it keeps that expected output
        // from counting as noise.
        QTest::ignoreMessage(QtDebugMsg, "KMacroTreeWidgetItemFileWithoutShare::setChecked \"/m/c.json\"");
        // setChecked toggles: the first call ticks the box and the second unticks it.
        row.setChecked();
        QVERIFY(row.isChecked());
        row.setChecked();
        QVERIFY(!row.isChecked());
    }

    // --- "移动至" entries --------------------------------------------------------------

    void releaseInAMoveMenu_data()
    {
        QTest::addColumn<bool>("onEntry");
        QTest::addColumn<bool>("pressInside");
        QTest::addColumn<QStringList>("chosen");
        // Releasing on the leaf entry reports the leaf's path and closes the menu, even when the
        // press happened elsewhere. Releasing inside the menu but off every entry reports the
        // submenu's own path.
        QTest::newRow("on an entry") << true << true << QStringList{"/m/a/leaf"};
        QTest::newRow("on an entry, pressed elsewhere") << true << false << QStringList{"/m/a/leaf"};
        QTest::newRow("inside, off every entry") << false << true << QStringList{"/m/a"};
    }
    void releaseInAMoveMenu()
    {
        QFETCH(bool, onEntry);
        QFETCH(bool, pressInside);
        QFETCH(QStringList, chosen);
        QMenu top;
        auto *menu = new KMacroMenuMoveFolder(&top);
        menu->setData({QStringLiteral("/m/a"), QStringLiteral("a")});
        QCOMPARE(menu->title(), QStringLiteral("a"));
        auto *leaf = new KMacroActionMoveFolder(menu);
        leaf->setData({QStringLiteral("/m/a/leaf"), QStringLiteral("leaf")});
        QCOMPARE(leaf->text(), QStringLiteral("leaf"));
        menu->addAction(leaf);
        top.addMenu(menu);
        QStringList reported;
        // Both signals feed one list, so a release that fired both, or neither, would show up in
        // the comparison.
        auto note = [&](const KMacroActionMoveFolderData &data) { reported << data.path; };
        connect(menu, &KMacroMenuMoveFolder::sigTriggered, this, note);
        connect(leaf, &KMacroActionMoveFolder::sigTriggered, this, note);

        menu->popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // Off an entry, the point is the menu's top edge at half its width, and actionAt confirms
        // nothing lies there.
        const QPoint pos = onEntry ? menu->actionGeometry(leaf).center() : QPoint(menu->width() / 2, 1);
        QVERIFY(onEntry || !menu->actionAt(pos));
        if (pressInside)
            QTest::mousePress(menu, Qt::LeftButton, {}, pos);
        QTest::mouseRelease(menu, Qt::LeftButton, {}, pos);
        QCOMPARE(reported, chosen);
        if (onEntry)
            QVERIFY(!menu->isVisible());
    }

    void styleSheetIsInTheBundle()
    {
        // The bundled tree style sheet carries QMenu rules, and a move menu applies that same
        // sheet to itself on construction.
        QVERIFY(macroTreeStyleSheet().contains("QMenu"));
        KMacroMenuMoveFolder menu;
        QCOMPARE(menu.styleSheet(), macroTreeStyleSheet());
    }
};

TESSEL_GUI_TEST_MAIN(TestMacroTreeRows)
#include "tst_macrotreerows.moc"
