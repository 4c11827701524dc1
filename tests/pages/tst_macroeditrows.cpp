// The macro editor's rows and pop-up on their own: what a row shows for its
// record, in-place edits, the pop-up's levels and placements; and every
// picture the macro page names, opened from the bundle.

#include "macroeditrig.h"
#include "testmain.h"

#include "screenshots.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

using namespace MacroEditTest;

// Rows and the pop-up are built without an editor, each case creating its own widgets.
class TestMacroEditRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useCjkFont(); }

    // Key and button rows: the name and its size, the arrow and the places.
    void keyRows_data()
    {
        QTest::addColumn<int>("eventType");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("nameLook");
        QTest::addColumn<QPoint>("namePos");
        QTest::addColumn<QPoint>("arrowPos");
        QTest::addColumn<QString>("arrow");
        // Key rows set the name's font by the text length: 3 characters ("F12") 20px, 4 14px, 6
        // 11px, 12 9px.
        QTest::newRow("Backspace down") << 0 << 0x08 << false << "Back" << "font-size: 14px" << QPoint(0, 1)
                                        << QPoint(17, 28) << "hong_amjian_anxia.png";
        QTest::newRow("F12 up") << 0 << 0x7B << true << "F12" << "font-size: 20px" << QPoint(0, 13)
                                << QPoint(17, 7) << "hong_amjian_taiqi.png";
        QTest::newRow("Page Down") << 0 << 0x22 << false << "PgDown" << "font-size: 11px" << QPoint(0, 1)
                                   << QPoint(17, 28) << "hong_amjian_anxia.png";
        QTest::newRow("Print Screen") << 0 << 0x2C << true << "Print Screen" << "font-size: 9px" << QPoint(0, 13)
                                      << QPoint(17, 7) << "hong_amjian_taiqi.png";
        // Button rows show a picture instead of text; their name label moves from y 7 down to y 18
        // for an up row.
        QTest::newRow("left button down") << 1 << 1 << false << "" << "hong_anjian_shubiaozuo.png" << QPoint(16, 7)
                                          << QPoint(17, 28) << "hong_amjian_anxia.png";
        QTest::newRow("right button up") << 1 << 2 << true << "" << "hong_anjian_shubiaoyou.png" << QPoint(16, 18)
                                         << QPoint(17, 7) << "hong_amjian_taiqi.png";
        QTest::newRow("middle button") << 1 << 4 << false << "" << "hong_anjian_shubiaozhong.png" << QPoint(16, 7)
                                       << QPoint(17, 28) << "hong_amjian_anxia.png";
        // A row without a value shows no arrow.
        QTest::newRow("waiting") << 0 << 0 << false << "" << "font-size: 20px" << QPoint(0, 1) << QPoint(17, 28) << "";
    }
    void keyRows()
    {
        QFETCH(int, eventType);
        QFETCH(int, value);
        QFETCH(bool, up);
        QFETCH(QString, text);
        QFETCH(QString, nameLook);
        QFETCH(QPoint, namePos);
        QFETCH(QPoint, arrowPos);
        QFETCH(QString, arrow);
        // No parent and never shown; the positions checked are the ones updateView sets from the
        // data.
        KMacroEditWidgetItemKB row;
        KMacroEditItemData data;
        data.eventType = eventType;
        data.value = value;
        data.isRelease = up;
        row.setData(data);
        row.updateView();
        QCOMPARE(row.nameLabel()->text(), text);
        QVERIFY2(row.nameLabel()->styleSheet().contains(nameLook), qPrintable(row.nameLabel()->styleSheet()));
        QCOMPARE(row.nameLabel()->pos(), namePos);
        QCOMPARE(row.arrowLabel()->pos(), arrowPos);
        if (arrow.isEmpty())
            QVERIFY(row.arrowLabel()->styleSheet().isEmpty());
        else
            QVERIFY(row.arrowLabel()->styleSheet().contains(arrow));
        // A button row's picture label is 10x18, while a key row's text label is 42x28.
        QCOMPARE(row.nameLabel()->size(), eventType == 1 ? QSize(10, 18) : QSize(42, 28));
    }

    // Every press on a row is reported with its button and goes no further.
    void rowPressesAreReported()
    {
        QWidget parent;
        // Owned by the stack parent, which deletes it at the end of the case.
        auto *row = new KMacroEditWidgetItemKB(&parent);
        QSignalSpy pressed(row, &KMacroEditWidgetItem::sigItemClicked);
        // The press lands on the child name label, and the row still reports it as its own.
        QTest::mousePress(row->nameLabel(), Qt::MiddleButton, {}, QPoint(2, 2));
        QCOMPARE(pressed.size(), 1);
        // Qt::MiddleButton is 4, the value the row reports for the button.
        QCOMPARE(pressed.first().at(0).toInt(), 4);
        QCOMPARE(pressed.first().at(1).value<KMacroEditWidgetItem *>(), row);
    }

    // A pause row: the typed number is milliseconds whatever the unit shown;
    // input the validator refuses leaves the edit open.
    void pauseRowEdit()
    {
        QWidget window;
        auto *row = new KMacroEditWidgetItemDelay(&window);
        // Shown and active so that the focus checks after startEdit can pass.
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        KMacroEditItemData data;
        data.eventType = MacroEditPause;
        data.delay = 1500;
        row->setData(data);
        row->updateView();
        QCOMPARE(row->delayEdit()->text(), QStringLiteral("1.50"));
        // The edit stays disabled until startEdit.
        QVERIFY(!row->delayEdit()->isEnabled());
        QSignalSpy edited(row, &KMacroEditWidgetItem::sigItemEdited);

        row->startEdit();
        QVERIFY(row->delayEdit()->hasFocus());
        // Both 70000 and an empty text are refused by the validator: no edit is reported, and the
        // edit stays open for another try.
        for (const char *refused : {"70000", ""}) {
            row->delayEdit()->selectAll();
            QTest::keyClick(row->delayEdit(), Qt::Key_Delete);
            QTest::keyClicks(row->delayEdit(), refused);
            QTest::keyClick(row->delayEdit(), Qt::Key_Return);
            QCOMPARE(edited.size(), 0);
            QVERIFY(row->delayEdit()->isEnabled());
        }
        // The text is selected so the typed digits replace the refused input.
        row->delayEdit()->selectAll();

        QTest::keyClicks(row->delayEdit(), "1500");
        QTest::keyClick(row->delayEdit(), Qt::Key_Return);
        QCOMPARE(edited.size(), 1);
        // The typed 1500 is kept as milliseconds even though the row shows seconds.
        QCOMPARE(row->data().delay, 1500.0);
        QCOMPARE(row->unitLabel()->text(), QStringLiteral("秒"));
    }

    // A move row shows y negated and places its labels by the value shown.
    void moveRowShowsAndEdits()
    {
        QWidget window;
        auto *row = new KMacroEditWidgetItemCoordinate(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        KMacroEditItemData data;
        data.eventType = MacroEditMove;
        data.x = 120;
        data.y = 5;
        row->setData(data);
        row->updateView();
        QCOMPARE(row->xEdit()->text(), QStringLiteral("120"));
        // The stored y of 5 is shown negated, as "-5".
        QCOMPARE(row->yEdit()->text(), QStringLiteral("-5"));
        QCOMPARE(row->findChild<QLabel *>("labelY")->x(), 5);
        QCOMPARE(row->yEdit()->x(), 20);
        QCOMPARE(row->findChild<QLabel *>("labelX")->x(), 0);

        QSignalSpy edited(row, &KMacroEditWidgetItem::sigItemEdited);
        row->startEdit();
        // Return with nothing typed keeps x at 120 and moves the focus to y.
        QTest::keyClick(row->xEdit(), Qt::Key_Return);
        QVERIFY(row->yEdit()->hasFocus());
        QTest::keyClicks(row->yEdit(), "12");
        QCOMPARE(row->yEdit()->x(), 20); // placed as the user types
        QTest::keyClick(row->yEdit(), Qt::Key_Return);
        QCOMPARE(edited.size(), 1);
        // The shown 12 is stored negated, -12.
        QCOMPARE(row->data().y, -12.0f);
        QCOMPARE(row->data().x, 120.0f);
        QVERIFY(!row->yEdit()->isEnabled());
    }

    // "添加" keeps the pop-up open; the pointer on it opens the second
    // level, on "删除" or "修改" closes it; a command hides the pop-up and
    // reports its word.
    void popupLevels()
    {
        QWidget window;
        window.resize(400, 300);
        auto *menu = new KMacroEditMenu(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy commands(menu, &KMacroEditMenu::sigBtnClicked);
        // Placement 0 opens collapsed, 100 pixels wide, with the second level hidden.
        menu->showAt(QPoint(200, 100), 0);
        QCOMPARE(menu->width(), 100);
        QVERIFY(!child(menu, "mAddKey")->isVisible());

        // Clicking "添加" only keeps the menu open; no command is reported.
        clickOn(&window, child(menu, "mAdd"));
        QVERIFY(menu->isVisible());
        QCOMPARE(commands.size(), 0);
        pointerEnters(child(menu, "mAdd"));
        QVERIFY(menu->isExpanded());
        // Expanding widens the menu from 100 to 156 pixels to show the second level.
        QCOMPARE(menu->width(), 156);
        QVERIFY(child(menu, "mAddDelay")->isVisible());
        // The menu is re-expanded before each name, so each of "删除" and "修改" is shown to collapse
        // it on its own.
        for (const char *name : {"mDelete", "mChange"}) {
            pointerEnters(child(menu, "mAdd"));
            pointerEnters(child(menu, name));
            QVERIFY2(!menu->isExpanded() && !child(menu, "mAddKey")->isVisible(), name);
        }

        pointerEnters(child(menu, "mAdd"));
        clickOn(&window, child(menu, "mAddKey"));
        QVERIFY(!menu->isVisible());
        QCOMPARE(commands.size(), 1);
        // The command is reported by its source word, not by the button's object name.
        QCOMPARE(commands.first().first().toString(), QStringLiteral("按键"));
    }

    // Placement 3 opens 58 pixels left of the row and 30 above, 114 left
    // once expanded, with the left-pointing "添加".
    void popupToTheLeft()
    {
        QWidget window;
        window.resize(691, 552);
        window.setStyleSheet("background: #0b1e24;");
        auto *menu = new KMacroEditMenu(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        menu->showAt(QPoint(342, 135), 3);
        // 342 - 58 = 284 and 135 - 30 = 105.
        QCOMPARE(menu->pos(), QPoint(284, 105));
        QVERIFY(child(menu, "mAdd")->styleSheet().contains("hon_Add_Button_nr_Left.png"));
        pointerEnters(child(menu, "mAdd"));
        // Expanding grows the menu leftwards: 342 - 114 = 228, at the same height.
        QCOMPARE(menu->pos(), QPoint(228, 105));
        // In the left placement the first-level buttons shift right to make room for the second
        // level on the left.
        QCOMPARE(child(menu, "mDelete")->pos(), QPoint(118, 5));
        QCOMPARE(child(menu, "mAddCoordinate")->pos(), QPoint(8, 58));
        // Reopening at placement 0 collapses the menu and restores the right-pointing "添加"
        // picture.
        menu->showAt(QPoint(30, 83), 0);
        QVERIFY(!menu->isExpanded());
        QVERIFY(child(menu, "mAdd")->styleSheet().contains("hon_Add_Button_nr.png"));
    }

    // Every picture the page, the editor and the rows name is in the bundle.
    void picturesAreInTheBundle_data()
    {
        QTest::addColumn<QString>("path");
        const char *names[] = {
            "hong_beijingkuang.png", "zhu_cpi_xuanzhe_normal.png", "zhu_cpi_xuanzhe_press.png",
            "cpi_up_nr.png", "cpi_lower_nr.png", "cpi_up_ov.png", "cpi_lower_ov.png",
            "hon_qingkong_normal.png", "hon_qingkong_hoven.png", "hon_Course.png",
            "hong_anjianbeijing_hoven.png", "hong_anjianbeijing_press.png", "hong_amjian_anxia.png",
            "hong_amjian_taiqi.png", "hong_anjian_shubiaozuo.png", "hong_anjian_shubiaoyou.png",
            "hong_anjian_shubiaozhong.png", "hong_anjiankuang_normal.png", "hon_delete_Button_nr.png",
            "hon_delete_Button_ov.png", "hon_Add_Button_nr.png", "hon_Add_Button_ov.png",
            "hon_Add_Button_nr_Left.png", "hon_Add_Button_ov_Left.png", "hon_modify_Button_nr.png",
            "hon_modify_Button_ov.png", "hon_Other_Button_nr.png", "hon_Other_Button_ov.png"};
        // Each row is named by its file and looked up in the pictures folder of the bundle.
        for (const char *name : names)
            QTest::newRow(name) << QStringLiteral(":/pictures/pictures/") + QLatin1String(name);
        // These two live outside the pictures folder, at their own paths.
        QTest::newRow("tree frame") << QStringLiteral(":/aahong_bianji_kuang.png");
        QTest::newRow("tree style sheet") << QStringLiteral(":/qss/qss/KMacroTreeWidgetType.qss");
    }
    void picturesAreInTheBundle()
    {
        QFETCH(QString, path);
        // The style sheet is only checked to open; every other entry must decode as an image, and
        // a failure prints the path.
        if (path.endsWith(".qss"))
            QVERIFY(QFile(path).open(QIODevice::ReadOnly));
        else
            QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
};

TESSEL_GUI_TEST_MAIN(TestMacroEditRows)
#include "tst_macroeditrows.moc"
