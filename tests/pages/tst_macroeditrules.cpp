// The macro editor's rules without widgets: rows to events and back, the
// codes the recorder keeps, and what rows and the pop-up show where.

#include "testmain.h"

#include "macrobuilders.h"
#include "pages/macroedit/macroeditrules.h"

// Tests the macro editor's pure rules, with no widgets. They cover converting stored events to
// editor rows and back, folding pauses into events, truncating moves, and the key codes and pauses
// the recorder keeps. They also cover the texts, labels, grid cells, scroll ranges and pop-up
// placements and layouts the page uses. Each data-driven slot pairs with a `_data` slot that adds
// the columns and named rows, and QtTest runs the body once per row. Registering MacroItem as a
// metatype lets `QList<MacroItem>` serve as a data column.
Q_DECLARE_METATYPE(MacroItem)

using namespace MacroEdit;

namespace {

// Builds a key row; `up` sets isRelease to 1, otherwise 0. Mouse-button rows pass
// MacroEditMouseButton as `type`, so one helper covers both kinds.
KMacroEditItemData keyRow(int value, bool up, int type = MacroEditKey)
{
    KMacroEditItemData row;
    row.eventType = type;
    row.value = value;
    row.isRelease = up ? 1 : 0;
    return row;
}

// A pause row takes its length as a double, so the cases can pass fractions such as 0.4 or 1.9 ms
// and check how they are truncated.
KMacroEditItemData pauseRow(double ms)
{
    KMacroEditItemData row;
    row.eventType = MacroEditPause;
    row.delay = ms;
    return row;
}

// Takes float coordinates so the truncation of moves toward zero can be checked.
KMacroEditItemData moveRow(float x, float y)
{
    KMacroEditItemData row;
    row.eventType = MacroEditMove;
    row.x = x;
    row.y = y;
    return row;
}

} // namespace

// One private slot per rule; the rules are free functions in MacroEdit, so no widget is built.
class TestMacroEditRules : public QObject
{
    Q_OBJECT

private slots:
    // A file's events as rows, and the rows written back.
    void fileToRowsAndBack_data()
    {
        QTest::addColumn<QList<MacroItem>>("file");
        QTest::addColumn<QList<KMacroEditItemData>>("rows");
        QTest::addColumn<QList<MacroItem>>("written");

        // A 50 ms time lapse after A down turns into its own pause row between down and up. A time
        // lapse of 1 yields no pause row, and writing back gives 1 to an event with no pause after
        // it, so this list survives the round trip unchanged.
        const QList<MacroItem> keyAndMove{keyEvent('A', 1, 50), keyEvent('A', 0, 1), moveEvent(5, -3, 1)};
        QTest::newRow("pause after a key, a move")
            << keyAndMove
            << QList<KMacroEditItemData>{keyRow('A', false), pauseRow(50), keyRow('A', true), moveRow(5, -3)}
            << keyAndMove;
        // The stored event reads as a single 300 ms pause row. Writing it back gives no events,
        // because there is no event before the pause for it to fold into.
        QTest::newRow("a leading pause is dropped")
            << QList<MacroItem>{macroEvent(1, -1, -1, 300, -1, -1, -1, QString())}
            << QList<KMacroEditItemData>{pauseRow(300)} << QList<MacroItem>{};
        // Codes 1, 2 and 4 become mouse-button rows and 'B' stays a key row. State 1 is down;
        // states 0, 2 and -1 all read as up. Every event is written back with state 0 or 1, so 2
        // and -1 come back as 0.
        QTest::newRow("mouse buttons; only State 1 goes down")
            << QList<MacroItem>{keyEvent(1, 1, 1), keyEvent(2, 0, 1), keyEvent(4, 2, 1), keyEvent('B', -1, 1)}
            << QList<KMacroEditItemData>{keyRow(1, false, MacroEditMouseButton),
                                         keyRow(2, true, MacroEditMouseButton),
                                         keyRow(4, true, MacroEditMouseButton), keyRow('B', true)}
            << QList<MacroItem>{keyEvent(1, 1, 1), keyEvent(2, 0, 1), keyEvent(4, 0, 1), keyEvent('B', 0, 1)};
        // "MouseValue" and "Text" are the editor's own on writing.
        QTest::newRow("stored extras are not kept")
            << QList<MacroItem>{macroEvent(3, 7, 'C', 1, 9, 9, 1, QStringLiteral("c"))}
            << QList<KMacroEditItemData>{keyRow('C', false)} << QList<MacroItem>{keyEvent('C', 1, 1)};
    }
    // Reading and writing are compared separately, because the written list may differ from the
    // file wherever the file holds states or extras that rows do not keep.
    void fileToRowsAndBack()
    {
        QFETCH(QList<MacroItem>, file);
        QFETCH(QList<KMacroEditItemData>, rows);
        QFETCH(QList<MacroItem>, written);
        QCOMPARE(macroItemsToItemData(file), rows);
        QCOMPARE(itemDataToMacroItems(rows), written);
    }

    // Consecutive pause rows add into the time lapse of the event before them, and fractions are
    // cut off: 100 + 200 gives 300, 0.4 gives 0 and 1.9 gives 1.
    void pausesFoldIntoTheEventBefore_data()
    {
        QTest::addColumn<QList<KMacroEditItemData>>("rows");
        QTest::addColumn<int>("timeLapse");
        QTest::newRow("100 + 200") << QList<KMacroEditItemData>{keyRow('B', false), pauseRow(100), pauseRow(200)} << 300;
        QTest::newRow("0.4 ms gives 0") << QList<KMacroEditItemData>{keyRow('B', false), pauseRow(0.4)} << 0;
        QTest::newRow("1.9 ms cut to 1") << QList<KMacroEditItemData>{keyRow('B', false), pauseRow(1.9)} << 1;
        // Sums are stored as they add up; a line that cannot hold them refuses the macro.
        QTest::newRow("past the longest pause")
            << QList<KMacroEditItemData>{keyRow('B', false), pauseRow(kMaxPauseMs), pauseRow(100)} << kMaxPauseMs + 100;
    }
    // Pause rows never become events of their own, so a key row followed by pauses always writes
    // exactly one event.
    void pausesFoldIntoTheEventBefore()
    {
        QFETCH(QList<KMacroEditItemData>, rows);
        QFETCH(int, timeLapse);
        const QList<MacroItem> events = itemDataToMacroItems(rows);
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().timeLapse, timeLapse);
    }

    // 2.7 becomes 2 and -3.9 becomes -3, not -4 as flooring would give.
    void movesAreCutTowardZero()
    {
        const QList<MacroItem> events = itemDataToMacroItems({moveRow(2.7f, -3.9f)});
        QCOMPARE(events, (QList<MacroItem>{moveEvent(2, -3, 1)}));
    }

    // The generic modifier codes 16, 17 and 18 are resolved by scan code. For example, 16 with
    // scan code 42 records 160, and with 54 it records 161. Other keys keep their virtual key (65
    // stays 65, and scan code 0 still keeps 66). Virtual keys 0, 12, 173 and 179 record 0, while
    // 172 and 180, just outside that media range, are kept.
    void recordedKeyCodes_data()
    {
        QTest::addColumn<uint>("virtualKey");
        QTest::addColumn<uint>("scanCode");
        QTest::addColumn<int>("recorded");
        QTest::newRow("left Ctrl") << 17u << 29u << 162;
        QTest::newRow("left Shift") << 16u << 42u << 160;
        QTest::newRow("right Shift") << 16u << 54u << 161;
        QTest::newRow("left Alt") << 18u << 56u << 164;
        QTest::newRow("right Ctrl") << 17u << 285u << 163;
        QTest::newRow("right Alt") << 18u << 312u << 165;
        QTest::newRow("A") << 65u << 30u << 65;
        QTest::newRow("made-up event") << 66u << 0u << 66;
        QTest::newRow("no code") << 0u << 0x5Du << 0;
        QTest::newRow("Clear") << 12u << 0x4Cu << 0;
        QTest::newRow("volume mute") << 173u << 0x120u << 0;
        QTest::newRow("play/pause") << 179u << 0x122u << 0;
        QTest::newRow("launch mail, past the media keys") << 180u << 0x16Cu << 180;
        QTest::newRow("browser home, before them") << 172u << 0x132u << 172;
    }
    void recordedKeyCodes()
    {
        QFETCH(uint, virtualKey);
        QFETCH(uint, scanCode);
        QFETCH(int, recorded);
        QCOMPARE(recordedKeyCode(virtualKey, scanCode), recorded);
    }

    // The elapsed time is clamped into 0 to kMaxPauseMs: -5 gives 0, 70000 gives kMaxPauseMs, and
    // 120 passes through unchanged.
    void recordedPauses_data()
    {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<int>("pause");
        QTest::newRow("ordinary") << qint64(120) << 120;
        QTest::newRow("never negative") << qint64(-5) << 0;
        QTest::newRow("capped") << qint64(70000) << kMaxPauseMs;
    }
    void recordedPauses()
    {
        QFETCH(qint64, elapsed);
        QFETCH(int, pause);
        QCOMPARE(recordedPause(elapsed), pause);
    }

    // Below 1000 ms the number shows without forced decimals (999, 0.4) and the unit is
    // milliseconds. Larger pauses use two decimals in the largest fitting unit: 1500 gives 1.50
    // seconds, 90000 gives 1.50 minutes and 5400000 gives 1.50 hours.
    void pauseTexts_data()
    {
        QTest::addColumn<double>("ms");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");
        QTest::newRow("999 ms") << 999.0 << "999" << "毫秒";
        QTest::newRow("0.4 ms") << 0.4 << "0.4" << "毫秒";
        QTest::newRow("1.5 s") << 1500.0 << "1.50" << "秒";
        QTest::newRow("1.5 min") << 90000.0 << "1.50" << "分";
        QTest::newRow("1.5 h") << 5400000.0 << "1.50" << "小时";
    }
    void pauseTexts()
    {
        QFETCH(double, ms);
        QFETCH(QString, number);
        QFETCH(QString, unit);
        const PauseText text = pauseText(ms);
        QCOMPARE(text.number, number);
        QCOMPARE(text.unit, unit);
    }

    // In these rows the font shrinks as labels grow: up to three characters use 20 px, four use
    // 14, six or seven use 11, and "Print Screen" uses 9. Virtual key 0 means the key is still
    // being awaited and has no text.
    void keyLabels_data()
    {
        QTest::addColumn<int>("virtualKey");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("A") << 0x41 << "A" << 20;
        QTest::newRow("F12") << 0x7B << "F12" << 20;
        QTest::newRow("Backspace") << 0x08 << "Back" << 14;
        QTest::newRow("Page Up") << 0x21 << "PgUp" << 14;
        QTest::newRow("Page Down") << 0x22 << "PgDown" << 11;
        QTest::newRow("L_Shift") << 0xA0 << "L_Shift" << 11;
        QTest::newRow("Print Screen") << 0x2C << "Print Screen" << 9;
        QTest::newRow("waiting") << 0 << "" << 20;
    }
    void keyLabels()
    {
        QFETCH(int, virtualKey);
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        const KeyLabel label = keyLabel(virtualKey);
        QCOMPARE(label.text, text);
        // An empty label has no size worth checking, so the pixel size is compared only when there
        // is text.
        if (!text.isEmpty())
            QCOMPARE(label.pixelSize, pixelSize);
    }

    // The label and input move left as the shown value needs more characters, counting the minus
    // sign. One character gives 8/23, two give 5/20 and three give 0/15. The input always sits 15
    // px right of the label.
    void moveFieldPlaces_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("labelX");
        QTest::addColumn<int>("inputX");
        for (int shown : {0, 9})
            QTest::addRow("%d", shown) << shown << 8 << 23;
        for (int shown : {-1, -9, 10, 99})
            QTest::addRow("%d", shown) << shown << 5 << 20;
        for (int shown : {-10, 100, -127})
            QTest::addRow("%d", shown) << shown << 0 << 15;
    }
    void moveFieldPlaces()
    {
        QFETCH(int, shown);
        QFETCH(int, labelX);
        QFETCH(int, inputX);
        const MoveFieldPlace place = moveFieldPlace(shown);
        QCOMPARE(place.labelX, labelX);
        QCOMPARE(place.inputX, inputX);
    }

    void gridAndScrolling()
    {
        QCOMPARE(cellPosition(0), QPoint(30, 83));
        QCOMPARE(cellPosition(13), QPoint(82, 135));
        QCOMPARE(cellPosition(83), QPoint(602, 395));
        QCOMPARE(scrollMaximum(83), 0);
        QCOMPARE(scrollMaximum(84), 1);
        QCOMPARE(scrollMaximum(95), 1);
        QCOMPARE(scrollMaximum(96), 2);
        QCOMPARE(lastPageFirstLine(84), 0);
        QCOMPARE(lastPageFirstLine(85), 1);
        QCOMPARE(lastPageFirstLine(203), 10);
    }

    void popupPlacements_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("placement");
        QTest::newRow("first row") << 1 << 1 << 30 << 0;
        QTest::newRow("column 5 stays right") << 1 << 5 << 30 << 0;
        QTest::newRow("column 6 opens left") << 1 << 6 << 30 << 2;
        QTest::newRow("last line opens up") << 3 << 2 << 30 << 1;
        QTest::newRow("last line, column 12") << 3 << 12 << 30 << 3;
        // 24 rows fill two lines; the line counted as last is the third.
        QTest::newRow("full lines") << 2 << 1 << 24 << 0;
    }
    void popupPlacements()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(int, rows);
        QFETCH(int, placement);
        QCOMPARE(popupPlacement(line, column, rows), placement);
    }

    // Right-opening placements 0 and 1 give the same layout whether expanded or not. For
    // left-opening ones, expanding moves the offset from -58 to -114, and the delete, change and
    // add buttons shift right by the same 56 px. Upward placements move the offset up 30 px and
    // put delete at the top and change and add lower down.
    void popupLayouts_data()
    {
        QTest::addColumn<int>("placement");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QPoint>("deleteAt");
        QTest::addColumn<QPoint>("changeAt");
        QTest::addColumn<QPoint>("addAt");
        QTest::addColumn<QPoint>("addKeyAt");
        QTest::addColumn<bool>("left");
        for (bool expanded : {false, true}) {
            QTest::addRow("0 %d", expanded) << 0 << expanded << QPoint(0, 0) << QPoint(4, 59)
                                           << QPoint(55, 29) << QPoint(54, 0) << QPoint(106, 0) << false;
            QTest::addRow("1 %d", expanded) << 1 << expanded << QPoint(0, -30) << QPoint(4, 5)
                                           << QPoint(55, 61) << QPoint(54, 32) << QPoint(106, 0) << false;
        }
        QTest::newRow("2 collapsed") << 2 << false << QPoint(-58, 0) << QPoint(62, 59) << QPoint(3, 29)
                                     << QPoint(4, 0) << QPoint(8, 0) << true;
        QTest::newRow("2 expanded") << 2 << true << QPoint(-114, 0) << QPoint(118, 59) << QPoint(59, 29)
                                    << QPoint(60, 0) << QPoint(8, 0) << true;
        QTest::newRow("3 collapsed") << 3 << false << QPoint(-58, -30) << QPoint(62, 5) << QPoint(3, 61)
                                     << QPoint(4, 32) << QPoint(8, 0) << true;
        QTest::newRow("3 expanded") << 3 << true << QPoint(-114, -30) << QPoint(118, 5) << QPoint(59, 61)
                                    << QPoint(60, 32) << QPoint(8, 0) << true;
    }
    void popupLayouts()
    {
        QFETCH(int, placement);
        QFETCH(bool, expanded);
        QFETCH(QPoint, offset);
        QFETCH(QPoint, deleteAt);
        QFETCH(QPoint, changeAt);
        QFETCH(QPoint, addAt);
        QFETCH(QPoint, addKeyAt);
        QFETCH(bool, left);
        const PopupLayout layout = popupLayout(placement, expanded);
        QVERIFY(layout.valid);
        QCOMPARE(layout.offset, offset);
        QCOMPARE(layout.deleteButton, deleteAt);
        QCOMPARE(layout.changeButton, changeAt);
        QCOMPARE(layout.addButton, addAt);
        QCOMPARE(layout.addKey, addKeyAt);
        // The delay and coordinate buttons always stack under the key button in 29 px steps.
        QCOMPARE(layout.addDelay, addKeyAt + QPoint(0, 29));
        QCOMPARE(layout.addCoordinate, addKeyAt + QPoint(0, 58));
        QCOMPARE(layout.leftPictures, left);
        // Only placements 0 to 3 exist, so 4 must give an invalid layout.
        QVERIFY(!popupLayout(4, expanded).valid);
    }

    // Maps pop-up button object names to their command texts. "mAdd" has no command and gives an
    // empty string.
    void commandsByObjectName()
    {
        QCOMPARE(commandOfButton("mDelete"), QStringLiteral("删除"));
        QCOMPARE(commandOfButton("mChange"), QStringLiteral("修改"));
        QCOMPARE(commandOfButton("mAddKey"), QStringLiteral("按键"));
        QCOMPARE(commandOfButton("mAddDelay"), QStringLiteral("延迟"));
        QCOMPARE(commandOfButton("mAddCoordinate"), QStringLiteral("坐标"));
        QCOMPARE(commandOfButton("mAdd"), QString());
    }
};

TESSEL_TEST_MAIN(TestMacroEditRules)
#include "tst_macroeditrules.moc"
