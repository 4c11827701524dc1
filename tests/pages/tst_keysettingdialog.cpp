// The button assignment dialog on its own: its rules as tables, the dialog
// driven with clicks and keys over its signals, and its screenshots. The
// runs through the main window to the mouse are tst_keysettingwindow.

#include "config/jsonhandle.h"
#include "config/mouseconfigcontrol.h"
#include "config/mousekeystate.h"
#include "config/paths.h"
#include "config/records.h"
#include "pages/keysetting/keyassignmentrules.h"
#include "pages/keysetting/keysettingdialog.h"
#include "pages/macrotree/kmacrotreewidget.h"
#include "pages/macrotree/kmacrotreewidgetcontrol.h"
#include "pages/macrotree/kmacrotreewidgetwithoutsharecontrol.h"
#include "widgets/stylesheets.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/settingmodes.h"
#include "vocabulary/warnings.h"

#include "filetestutils.h"
#include "screenshots.h"
#include "stylesheeturls.h"
#include "testmain.h"
#include "tooltiptext.h"

#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QJsonArray>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace {

using Assignment = QList<QVariant>;

// A macro file in the default folder with the given events and type; each
// file is a minute newer than the one before, so the chooser lists them in
// the order they were written.
QString writeMacro(const QString &name, int events, int macroType = 0)
{
    // Shared by every call in the run, so each file gets a later time than the one written before
    // it, across tests as well.
    static int minutes = 0;
    QJsonArray list;
    for (int i = 0; i < events; ++i)
        list.append(QJsonObject{{"ValueType", 3}, {"KeyValue", 0x41}, {"State", i % 2}, {"TimeLapse", 20}});
    const QString path = MouseConfigControl::getMacroFolderPath() + QStringLiteral("/默认文件夹/%1.json").arg(name);
    JsonHandle::writeJsonFile(QJsonObject{{"Name", name}, {"MacroType", macroType}, {"RepeatTimes", 1},
                                          {"IgnoreDelayTime", 0}, {"Macro", list}},
                              path, QJsonDocument::Indented);
    // A fixed base time plus one minute per call makes the chooser's order independent of the
    // clock and of how fast the files were written.
    FileTest::setModificationTime(path, QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(60 * ++minutes));
    return path;
}

// Looks a widget up by object name, with T choosing the type that findChild must match.
template <typename T>
T *child(QWidget *dialog, const char *name)
{
    return dialog->findChild<T *>(QLatin1String(name));
}

void click(QWidget *dialog, const char *name)
{
    QTest::mouseClick(child<QPushButton>(dialog, name), Qt::LeftButton);
}

// Clicks the chooser's rows of the titles, in order.
void tickMacros(KeySettingDialog &dialog, const QStringList &titles)
{
    // Expanding first gives items inside folders a rectangle to click.
    auto *tree = child<KMacroTreeWidget>(&dialog, "treeWidget_Macro");
    tree->expandAll();
    for (const QString &title : titles) {
        // Every title is searched over the whole tree, so the clicks happen in the order of
        // titles. An item is clicked for each path that matches.
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const QString path = dialog.macroChooser()->pathOf(*it);
            // Matching on "/" + title + ".json" keeps "m1" from also matching a file such as
            // "am1.json".
            if (path.endsWith(QLatin1Char('/') + title + QStringLiteral(".json"))) {
                // Scrolling brings the item into the viewport so its centre is a point the click
                // can reach.
                tree->scrollToItem(*it);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(*it).center());
            }
        }
    }
}

// The column of a page frame picture's notch: the middle of what it draws
// above its bottom line; -1 when it draws nothing there.
int notchColumn(const QImage &frame)
{
    // Averages the x of every pixel with nonzero alpha in every row except the last. For example,
    // pixels at x 10 and 13 give 23 / 2 = 11.5, which qRound makes 12.
    int sum = 0;
    int count = 0;
    for (int y = 0; y < frame.height() - 1; ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (frame.pixelColor(x, y).alpha() > 0) {
                sum += x;
                ++count;
            }
        }
    }
    return count ? qRound(double(sum) / count) : -1;
}

} // namespace

class TestKeySettingDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before all tests; every later test calls MouseConfigControl::instance() after
        // this init.
        useCjkFont();
        MouseConfigControl::init();
    }

    void basicFunctionRowsFollowButtonAndModel_data();
    void basicFunctionRowsFollowButtonAndModel();
    void modifierAfterKeyKeepsTheKey();
    void okSendsWhatThePageShows_data();
    void okSendsWhatThePageShows();
    void tickLimitsAndListMacros_data();
    void tickLimitsAndListMacros();
    void assignmentTextSitsOverTheFrameNotch_data();
    void assignmentTextSitsOverTheFrameNotch();
    void macroNameShowsAsText();
    void everyNamedPictureLoads();
    void screenshots();
};

// For each button and model the data gives: whether the sniper row is offered, whether mode switch
// is offered (and then only as the last row), and the macro tick limit. On the left button, for
// example, type 10 has mode switch last and a limit of 4, while type 11 has no mode switch and a
// limit of 3.
void TestKeySettingDialog::basicFunctionRowsFollowButtonAndModel_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("mouseType");
    QTest::addColumn<bool>("sniper");
    QTest::addColumn<bool>("modeSwitchLast");
    QTest::addColumn<int>("tickLimit");

    QTest::newRow("K516 forward button") << int(ForwardKeyL) << int(KR64) << true << false << 1;
    QTest::newRow("wheel forward") << int(WheelForward) << int(KR64) << false << false << 1;
    QTest::newRow("wheel back, second brand") << int(WheelBack) << 10 << false << true << 1;
    QTest::newRow("left button, type 11") << int(LeftKey) << 11 << true << false << 3;
    QTest::newRow("left button, type 10") << int(LeftKey) << 10 << true << true << 4;
    QTest::newRow("left button, K516") << int(LeftKey) << int(KR64) << true << false << 1;
    QTest::newRow("right button, type 11") << int(RightKey) << 11 << true << false << 1;
}

void TestKeySettingDialog::basicFunctionRowsFollowButtonAndModel()
{
    QFETCH(int, button);
    QFETCH(int, mouseType);
    QFETCH(bool, sniper);
    QFETCH(bool, modeSwitchLast);
    QFETCH(int, tickLimit);

    // The rule function is checked on its own first, then the dialog is compared against its
    // result.
    const QVector<BasicFunctionRow> rows = basicFunctionRows(button, mouseType);
    QList<int> codes;
    for (const BasicFunctionRow &row : rows)
        codes << row.code;
    QCOMPARE(codes.first(), int(BasicFunctionCloseWindow));
    QCOMPARE(codes.contains(BasicFunctionSniper), sniper);
    // Together with the next check, this requires mode switch to be last exactly when it is
    // present.
    QCOMPARE(codes.last() == BasicFunctionModeSwitch, modeSwitchLast);
    QCOMPARE(codes.contains(BasicFunctionModeSwitch), modeSwitchLast);
    QCOMPARE(macroTickLimit(button, mouseType), tickLimit);
    // The dialog shows the same rows and limit for the model in use.
    MouseConfigControl::instance()->changeSession(mouseType, -1);
    KeySettingDialog dialog(nullptr, button);
    auto *list = child<QListWidget>(&dialog, "BasicFuctionListWidget");
    QCOMPARE(list->count(), rows.size());
    QCOMPARE(list->item(list->count() - 1)->data(Qt::UserRole).toInt(), codes.last());
    QCOMPARE(dialog.macroTickLimit(), tickLimit);
}

// Once a key has been captured, a later modifier press reports the modifier and keeps the key. In
// the labels, modifier 1 reads CTRL, 2 reads SHIFT and 0 adds nothing.
void TestKeySettingDialog::modifierAfterKeyKeepsTheKey()
{
    KeyCapture capture;
    QCOMPARE(capture.press(0x41), KeyCapture::Modifier::None);
    QCOMPARE(capture.press(0x11), KeyCapture::Modifier::Ctrl);
    QCOMPARE(capture.capturedKey(), 0x41u);
    QCOMPARE(capture.press(0x5C), KeyCapture::Modifier::None); // right Win is a key
    QCOMPARE(capture.capturedKey(), 0x5Cu);
    QCOMPARE(combinationEventLabel(1, 0x41), QStringLiteral("CTRL+A"));
    QCOMPARE(combinationEventLabel(2, 0), QStringLiteral("SHIFT"));
    QCOMPARE(combinationEventLabel(0, 0x1B), QStringLiteral("ESC"));
}

// Columns: the state given to setKeyStateAndText, the page tab to open, keys to press (-1 clicks
// the disable box instead), a function row to click or -1, whether restore is clicked instead of
// OK, and the expected arguments of sig_ButtonChangeToKey. An empty list means no emission.
void TestKeySettingDialog::okSendsWhatThePageShows_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("functionRow");
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QList<QVariant>>("expected");

    const QList<int> none;
    const int button = ForwardKeyL;
    // Each list is the button, the key, the modifier bits and a last value that differs by kind of
    // assignment. Ctrl then A gives 0x41 with bit 1.
    QTest::newRow("Ctrl then A") << 0 << 0 << QList<int>{Qt::Key_Control, Qt::Key_A} << -1 << false
                                 << Assignment{button, 0x41u, 1u, 22};
    QTest::newRow("A then Ctrl keeps A") << 0 << 0 << QList<int>{Qt::Key_A, Qt::Key_Control} << -1 << false
                                         << Assignment{button, 0x41u, 1u, 22};
    QTest::newRow("Shift only") << 0 << 0 << QList<int>{Qt::Key_Shift} << -1 << false
                                << Assignment{button, 0u, 2u, 22};
    // A second Shift press unticks the modifier, leaving nothing to send.
    QTest::newRow("Shift twice unticks") << 0 << 0 << QList<int>{Qt::Key_Shift, Qt::Key_Shift} << -1
                                         << false << Assignment{};
    QTest::newRow("Esc is a key") << 0 << 0 << QList<int>{Qt::Key_Escape} << -1 << false
                                  << Assignment{button, 0x1Bu, 0u, 22};
    QTest::newRow("Tab is a key") << 0 << 0 << QList<int>{Qt::Key_Tab} << -1 << false
                                  << Assignment{button, 0x09u, 0u, 22};
    QTest::newRow("keys on the function page do nothing")
        << 0 << 2 << QList<int>{Qt::Key_A} << -1 << false << Assignment{};
    QTest::newRow("first function row") << 0 << 2 << none << 0 << false << Assignment{button, 0x57u, 1u, 23};
    QTest::newRow("volume down") << 0 << 2 << none << 13 << false << Assignment{button, 0xEAu, 0u, 51};
    QTest::newRow("restore in state 0 sends nothing") << 0 << 0 << none << -1 << true << Assignment{};
    QTest::newRow("restore a key") << 2 << 0 << none << -1 << true << Assignment{button, 0u, 0u, 25};
    // State 5 starts with the disable box ticked. The click unticks it, and with nothing chosen OK
    // sends the same list as restoring a key.
    QTest::newRow("disabled, unticked, nothing chosen")
        << 5 << 0 << QList<int>{-1} << -1 << false << Assignment{button, 0u, 0u, 25};
    QTest::newRow("disable") << 0 << 1 << QList<int>{-1} << -1 << false << Assignment{button, 0u, 0u, 0};
}

void TestKeySettingDialog::okSendsWhatThePageShows()
{
    QFETCH(int, state);
    QFETCH(int, page);
    QFETCH(QList<int>, keys);
    QFETCH(int, functionRow);
    QFETCH(bool, restore);
    QFETCH(QList<QVariant>, expected);

    MouseConfigControl::instance()->changeSession(KR64, -1);
    KeySettingDialog dialog(nullptr, ForwardKeyL);
    // State 0 is what a new dialog starts in; any other state is set with the text "A".
    if (state != 0)
        dialog.setKeyStateAndText(state, QStringLiteral("A"));
    // The disable box starts ticked for state 5 and only for it.
    QCOMPARE(child<QCheckBox>(&dialog, "ForbidenPressKeyCheckBox")->isChecked(), state == 5);
    // Shown before the spy and the input, so the clicks and key presses reach live widgets.
    dialog.show();
    QSignalSpy sent(&dialog, &KeySettingDialog::sig_ButtonChangeToKey);
    // Indexed by the page column: 0 keys, 1 macros, 2 functions.
    const char *tabs[] = {"ConbinationKeyButton", "MarcoEditButton", "BasicFunctionButton"};
    click(&dialog, tabs[page]);
    for (int key : keys) {
        if (key == -1)
            QTest::mouseClick(child<QCheckBox>(&dialog, "ForbidenPressKeyCheckBox"), Qt::LeftButton);
        else
            QTest::keyClick(&dialog, Qt::Key(key));
    }
    if (functionRow >= 0) {
        auto *list = child<QListWidget>(&dialog, "BasicFuctionListWidget");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(functionRow)).center());
    }
    // OK and restore both close the dialog, which the next line checks.
    click(&dialog, restore ? "BackToDefalutButton" : "OKButton");
    QVERIFY(!dialog.isVisible());
    QCOMPARE(sent.size(), expected.isEmpty() ? 0 : 1);
    if (!expected.isEmpty())
        QCOMPARE(sent.first(), expected);
}

// Columns: the model and button, the macro titles clicked in order, the expected single macro, the
// expected list macro and the warning numbers emitted.
void TestKeySettingDialog::tickLimitsAndListMacros_data()
{
    QTest::addColumn<int>("mouseType");
    QTest::addColumn<int>("button");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QStringList>("single");
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QList<int>>("warnings");

    // With a tick limit of 1 the second click replaces the first, so only m2 goes out, as a single
    // macro.
    QTest::newRow("limit 1 acts as radio buttons") << int(KR64) << int(LeftKey) << QStringList{"m1", "m2"}
                                                   << QStringList{"m2"} << QStringList{} << QList<int>{};
    // Type 11 allows three ticks, so the fourth drops the oldest and m2, m3 and m4 go out as the
    // list.
    QTest::newRow("type 11: a fourth tick unticks the first")
        << 11 << int(LeftKey) << QStringList{"m1", "m2", "m3", "m4"} << QStringList{}
        << QStringList{"m2", "m3", "m4"} << QList<int>{};
    QTest::newRow("type 10 takes four") << 10 << int(LeftKey) << QStringList{"m1", "m2", "m3", "m4"}
                                        << QStringList{} << QStringList{"m1", "m2", "m3", "m4"} << QList<int>{};
    // One tick on a model that takes lists still goes out as a single macro.
    QTest::newRow("type 11, one tick is a single macro")
        << 11 << int(LeftKey) << QStringList{"m3"} << QStringList{"m3"} << QStringList{} << QList<int>{};
    QTest::newRow("type 11, an empty macro in the list")
        << 11 << int(LeftKey) << QStringList{"m1", "empty"} << QStringList{} << QStringList{}
        << QList<int>{WarningEmptyMacroInListToo};
    QTest::newRow("empty single macro") << int(KR64) << int(ForwardKeyL) << QStringList{"empty"}
                                        << QStringList{} << QStringList{} << QList<int>{WarningEmptyMacroInList};
    // A macro of the while-held type on the wheel warns and sends nothing, while on a button it
    // goes out as a single macro.
    QTest::newRow("held macro on the wheel") << int(KR64) << int(WheelBack) << QStringList{"held"}
                                             << QStringList{} << QStringList{} << QList<int>{WarningMacroNeedsHold};
    QTest::newRow("held macro on a button") << int(KR64) << int(ForwardKeyL) << QStringList{"held"}
                                            << QStringList{"held"} << QStringList{} << QList<int>{};
}

void TestKeySettingDialog::tickLimitsAndListMacros()
{
    QFETCH(int, mouseType);
    QFETCH(int, button);
    QFETCH(QStringList, clicks);
    QFETCH(QStringList, single);
    QFETCH(QStringList, list);
    QFETCH(QList<int>, warnings);

    // Six macro files are written fresh for each row, each newer than the last, and removed at the
    // end of the test.
    QHash<QString, QString> paths;
    for (const char *name : {"m1", "m2", "m3", "m4"})
        paths.insert(name, writeMacro(name, 4));
    paths.insert("empty", writeMacro("empty", 0));
    paths.insert("held", writeMacro("held", 2, MacroTypeWhileHeld));
    auto pathsOf = [&](const QStringList &names) {
        QStringList result;
        for (const QString &name : names)
            result << paths.value(name);
        return result;
    };

    MouseConfigControl::instance()->changeSession(mouseType, -1);
    KeySettingDialog dialog(nullptr, button);
    dialog.show();
    // The spies exist before the macro page opens, so every emission up to OK is recorded.
    QSignalSpy singles(&dialog, &KeySettingDialog::sig_WriteSingleMacro);
    QSignalSpy lists(&dialog, &KeySettingDialog::sig_WriteListMacro);
    QSignalSpy warned(&dialog, &KeySettingDialog::sig_ShowWarningDialog);
    click(&dialog, "MarcoEditButton");
    tickMacros(dialog, clicks);
    click(&dialog, "OKButton");

    QVERIFY(!dialog.isVisible());
    QList<int> warningNumbers;
    // The warning number is each emission's first argument, kept in emission order.
    for (const QList<QVariant> &w : warned)
        warningNumbers << w.first().toInt();
    QCOMPARE(warningNumbers, warnings);
    QCOMPARE(singles.size(), single.size());
    if (!single.isEmpty())
        QCOMPARE(singles.first(), (QList<QVariant>{button, pathsOf(single).first()}));
    QCOMPARE(lists.size(), list.isEmpty() ? 0 : 1);
    // A list macro's first argument is the ordered list of paths, in the order the ticks were
    // kept.
    if (!list.isEmpty())
        QCOMPARE(lists.first().first().toStringList(), pathsOf(list));
    // Reached only when every check above passed, since a failing QCOMPARE returns from the test.
    for (const QString &path : paths)
        QFile::remove(path);
}

// The present assignment's text is centred over the notch of the frame
// picture its state chooses; states without a picture draw a plain line.
void TestKeySettingDialog::assignmentTextSitsOverTheFrameNotch_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("picture"); // "" for the plain line
    QTest::newRow("function") << int(MouseKeyStateFunction) << "peizhi_c.png";
    QTest::newRow("key combination") << int(MouseKeyStateCombination) << "peizhi_a.png";
    QTest::newRow("single macro") << int(MouseKeyStateMacro) << "peizhi_b.png";
    QTest::newRow("list macro") << int(MouseKeyStateMacroList) << "peizhi_b.png";
    QTest::newRow("disabled") << int(MouseKeyStateDisabled) << "";
}

void TestKeySettingDialog::assignmentTextSitsOverTheFrameNotch()
{
    QFETCH(int, state);
    QFETCH(QString, picture);
    MouseConfigControl::instance()->changeSession(KR64, -1);
    KeySettingDialog dialog(nullptr, ForwardKeyL);
    dialog.setKeyStateAndText(state, QStringLiteral("CTRL + A"));
    auto *frame = child<QFrame>(&dialog, "frame");
    // urlsIn gives the url() entries of the frame's style sheet. The plain-line state must name
    // none at all.
    const QStringList urls = urlsIn(frame->styleSheet());
    if (picture.isEmpty()) {
        QCOMPARE(urls, QStringList());
        return;
    }
    // Exactly one picture, from the bundle's pictures folder.
    QCOMPARE(urls, QStringList{":/pictures/pictures/" + picture});
    const QImage image(urls.first());
    QVERIFY2(!image.isNull(), qPrintable(urls.first()));
    // The picture must match the frame's size, so a column of the picture is a pixel column of the
    // frame.
    QCOMPARE(image.size(), frame->size());
    auto *label = child<QLabel>(&dialog, "TrueMouseValueLabel");
    QVERIFY(label->alignment() & Qt::AlignHCenter);
    // A tolerance of one pixel absorbs the rounding in both the label's centre and the notch's
    // centre.
    QVERIFY2(std::abs(label->geometry().center().x() - notchColumn(image)) <= 1,
             qPrintable(QStringLiteral("label centre %1, notch %2")
                            .arg(label->geometry().center().x())
                            .arg(notchColumn(image))));
}

// A macro's name (it may come from another user) shows as it stands, in
// the state text and its tool tip, also when it looks like markup.
void TestKeySettingDialog::macroNameShowsAsText()
{
    MouseConfigControl::instance()->changeSession(KR64, -1);
    KeySettingDialog dialog(nullptr, ForwardKeyL);
    // Text that would render as bold if it were read as markup.
    const QString name = QStringLiteral("<b>x</b>");
    dialog.setKeyStateAndText(MouseKeyStateMacro, name);
    auto *label = child<QLabel>(&dialog, "TrueMouseValueLabel");
    QCOMPARE(label->text(), name);
    // Plain text format keeps the tags visible as characters.
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(shownToolTip(label), name);
}

// Every picture the dialog's style sheets name, in every state and with
// its macro chooser, is in the bundle and loads.
void TestKeySettingDialog::everyNamedPictureLoads()
{
    MouseConfigControl::instance()->changeSession(KR64, -1);
    QSet<QString> urls;
    // Each state from default through disabled gets a new dialog, so every state's sheets are
    // collected.
    for (int state = MouseKeyStateDefault; state <= MouseKeyStateDisabled; ++state) {
        KeySettingDialog dialog(nullptr, ForwardKeyL);
        dialog.setKeyStateAndText(state, QStringLiteral("X"));
        QList<QWidget *> widgets = dialog.findChildren<QWidget *>();
        // The dialog is added by hand because findChildren returns only descendants, not the
        // object itself.
        widgets << &dialog;
        for (QWidget *widget : qAsConst(widgets)) {
            for (const QString &url : urlsIn(widget->styleSheet()))
                urls.insert(url);
        }
    }
    // These names must appear among the collected urls; the loop after this then loads every
    // collected url, named here or not.
    const QStringList named{"zhu_guangbi_normal.png", "zhu_guangbi_hover.png", "peizhi_a.png",
                            "peizhi_b.png", "peizhi_c.png", "aa.png", "ab.png",
                            "zhu_zhinengmoshi_fengxiang_hoven.png", "zhu_zhinengmoshi_fengxiang_normal.png"};
    for (const QString &name : named)
        QVERIFY2(urls.contains(":/pictures/pictures/" + name), qPrintable(name));
    for (const QString &url : qAsConst(urls))
        QVERIFY2(!QImage(url).isNull(), qPrintable(url));
}

void TestKeySettingDialog::screenshots()
{
    // A macro for the chooser to list in the macros screenshot.
    writeMacro(QStringLiteral("压枪宏一"), 4);
    MouseConfigControl::instance()->changeSession(KR64, -1);
    // The dialog inside a window with the program's style sheet, as the
    // main window shows it.
    QString sheet;
    QVERIFY(readApplicationStyleSheet(sheet));
    QWidget window;
    // The object name matches the #stage selector appended to the sheet, so only this window takes
    // the dark background.
    window.setObjectName(QStringLiteral("stage"));
    window.resize(1200, 729);
    window.setStyleSheet(sheet + QStringLiteral("QWidget#stage{background-color:#0b1a1d;}"));
    KeySettingDialog dialog(&window, ForwardKeyL);
    dialog.setKeyStateAndText(MouseKeyStateCombination, QStringLiteral("CTRL + A"));
    window.show();
    dialog.show();
    // Ctrl then A, so the keys page shows a captured combination in the first screenshot.
    QTest::keyClick(&dialog, Qt::Key_Control);
    QTest::keyClick(&dialog, Qt::Key_A);
    QVERIFY(saveScreenshot(&window, QStringLiteral("key-setting-dialog-keys")));
    click(&dialog, "MarcoEditButton");
    // Expanded so the screenshot shows the folder's macros.
    dialog.macroChooser()->treeWidget()->expandAll();
    QVERIFY(saveScreenshot(&window, QStringLiteral("key-setting-dialog-macros")));
    click(&dialog, "BasicFunctionButton");
    QVERIFY(saveScreenshot(&window, QStringLiteral("key-setting-dialog-functions")));

    // OK wears the program's confirm look, restore the plain one.
    auto fillOf = [&dialog](const char *name) {
        auto *button = dialog.findChild<QPushButton *>(QLatin1String(name));
        return button ? button->grab().toImage().pixelColor(4, 4) : QColor();
    };
    QCOMPARE(fillOf("OKButton"), QColor(0x00, 0xa2, 0xba));
    QCOMPARE(fillOf("BackToDefalutButton"), QColor(0x08, 0x1d, 0x24));
}

TESSEL_GUI_TEST_MAIN(TestKeySettingDialog)
#include "tst_keysettingdialog.moc"
