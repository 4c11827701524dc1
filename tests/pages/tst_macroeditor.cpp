// The macro editor driven as a user drives it (clicks, keys, the pop-up) on
// macro files in the test's data root, with pauses on a fake clock; each
// case ends in the file on disk.

#include "macroeditrig.h"
#include "testmain.h"

#include "fakedeviceclock.h"
#include "macrobuilders.h"
#include "recordinganalytics.h"
#include "recordingtips.h"
#include "screenshots.h"

#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTranslator>

#include <memory>

using namespace MacroEditTest;

namespace {

// Translates every text of the pop-up, as a loaded translation would.
class PopupTranslator : public QTranslator
{
public:
    // Returning false here makes QCoreApplication::installTranslator report success, which
    // changeARow checks; an empty translator would be installed but reported as a failure.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *,
                      int) const override
    {
        // Only texts of the pop-up's context are changed; a null QString for any other context
        // lets Qt fall back to the next translator or the source text.
        if (qstrcmp(context, "KMacroEditMenu") != 0)
            return QString();
        // For example "修改" becomes "T(修改)", the label changeARow waits for.
        return QStringLiteral("T(%1)").arg(QString::fromUtf8(sourceText));
    }
};

// Flattens events into signed values: a down event (state 1) keeps its key value, anything else is
// negated, so a tap of A gives {'A', -'A'} and the order of the file is kept.
QList<int> keyValues(const QList<MacroItem> &events)
{
    QList<int> values;
    for (const MacroItem &event : events)
        values << (event.state == 1 ? event.keyValue : -event.keyValue);
    return values;
}

} // namespace

class TestMacroEditor : public QObject
{
    Q_OBJECT

private:
    // Made fresh in init and destroyed first in cleanup, so each case sees a new editor with no
    // rows or recording left over.
    std::unique_ptr<KMacroEditWidget> m_editor;
    // Collects the tips shown during a case; the limit and write-failure cases compare its
    // messages.
    std::unique_ptr<RecordingTips> m_tips;
    // Collects reported events; typedPause searches them for its pause.
    std::unique_ptr<RecordingAnalytics> m_analytics;
    // Handed to the editor in init, so recorded pauses come only from advance() calls and not from
    // wall time. It is never reset, so cases depend only on the differences between advances.
    FakeDeviceClock m_clock;

    KMacroEditWidget *editor() { return m_editor.get(); }

    // The editor showing a macro file with the events.
    QString open(const QList<MacroItem> &events, const QJsonObject &members = QJsonObject())
    {
        // Every case writes the same m.json under "默认文件夹"; init clears the data root first, so a
        // case only sees its own file.
        const QString path = writeMacro("默认文件夹/m.json", events, members);
        editor()->initWidgetByPath(path);
        return path;
    }

    void startRecording()
    {
        // The record button only shows while a file is shown and empty, so this also checks that
        // state.
        QPushButton *record = child(editor(), "mStartRecodeBtn");
        QVERIFY(record->isVisible());
        clickOn(editor(), record);
        // Capturing starts after the click returns, hence the retrying check; keys sent earlier
        // would be lost.
        QTRY_VERIFY(editor()->isCapturing());
        // Keys are sent to the editor widget, and the recorder only sees them once focus is on
        // mEditWidget.
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(editor(), "mEditWidget"));
    }

    void stopRecording()
    {
        QPushButton *record = child(editor(), "mStartRecodeBtn");
        // The same button toggles; its text proves a recording is running before the second click
        // stops it.
        QCOMPARE(record->text(), QStringLiteral("停止录制"));
        clickOn(editor(), record);
        // Stopping is immediate: no retry is needed, and the file is written by the time the click
        // returns.
        QVERIFY(!editor()->isRecording());
    }

private slots:
    void initTestCase() { useCjkFont(); }

    void init()
    {
        clearDataRoot();
        // Reinitialised after clearDataRoot so the config sees the empty root; cleanup resets the
        // instance to match.
        QVERIFY(MouseConfigControl::init());
        m_tips = std::make_unique<RecordingTips>();
        m_analytics = std::make_unique<RecordingAnalytics>();
        m_editor = std::make_unique<KMacroEditWidget>();
        // The clock must be set before any recording so that no pause is measured against a real
        // clock.
        m_editor->setClock(&m_clock);
        m_editor->show();
        // Waiting for exposure and activation makes the focus checks in startRecording and the key
        // events dependable.
        QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
        m_editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_editor.get()));
    }

    void cleanup()
    {
        // Torn down in the reverse order of init, editor first, then the tip and analytics
        // collectors.
        m_editor.reset();
        m_analytics.reset();
        m_tips.reset();
        MouseConfigControl::resetInstance();
    }

    // A key with a pause, then a click on the editor: the rows hold what
    // happened, the pauses fold into the events before them.
    void recordsKeysClicksAndPauses()
    {
        const QString path = open({});
        // Connected before recording starts, so the one write on stop is the only one counted.
        QSignalSpy written(editor(), &KMacroEditWidget::sigEditFinish);
        startRecording();
        sendKey(editor(), QEvent::KeyPress, Qt::Key_A, XkbA);
        m_clock.advance(120);
        sendKey(editor(), QEvent::KeyRelease, Qt::Key_A, XkbA);
        m_clock.advance(30);
        const QPoint empty(400, 440); // inside the row area, below the rows
        mouseAt(editor(), QEvent::MouseButtonPress, empty, Qt::LeftButton);
        m_clock.advance(15);
        mouseAt(editor(), QEvent::MouseButtonRelease, empty, Qt::LeftButton);
        // While recording, a waiting row follows the last input; the 3 pauses are the 120, 30 and
        // 15 ms gaps.
        QCOMPARE(editor()->items().size(), 8); // 4 inputs, 3 pauses, the waiting row
        stopRecording();

        // Each gap becomes the pause of the event before it (A down 120, A up 30, button down 15);
        // the last event has no following input and gets 1.
        QCOMPARE(fileEvents(path), (QList<MacroItem>{keyEvent('A', 1, 120), keyEvent('A', 0, 30),
                                                     keyEvent(1, 1, 15), keyEvent(1, 0, 1)}));
        // MacroLength counts rows, 4 events plus 3 pause rows, not events.
        QCOMPARE(fileObject(path).value("MacroLength").toInt(), 7);
        // Stopping drops the waiting row, leaving 8 - 1 = 7.
        QCOMPARE(editor()->items().size(), 7);
        QCOMPARE(written.size(), 1);
        // The written signal carries an empty first argument and the file's path.
        QCOMPARE(written.first(), (QList<QVariant>{QString(), path}));
        QVERIFY(!child(editor(), "mStartRecodeBtn")->isVisible());
        QVERIFY(child(editor(), "mCleanBtn")->isVisible());
    }

    // What a key gives the recorder: the sided modifiers, Tab kept from the
    // focus chain, nothing for the media keys and for auto-repeats.
    void recordedKeys_data()
    {
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<uint>("xkb");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("recorded");
        // Each sided pair shares a Qt key and differs only in the native code, and the recorded
        // values differ by one between the left and right sides.
        QTest::newRow("left Shift") << int(Qt::Key_Shift) << uint(XkbLeftShift) << int(Qt::ShiftModifier) << QList<int>{160, -160};
        QTest::newRow("right Shift") << int(Qt::Key_Shift) << uint(XkbRightShift) << int(Qt::ShiftModifier) << QList<int>{161, -161};
        QTest::newRow("left Ctrl") << int(Qt::Key_Control) << uint(XkbLeftCtrl) << int(Qt::ControlModifier) << QList<int>{162, -162};
        QTest::newRow("right Ctrl") << int(Qt::Key_Control) << uint(XkbRightCtrl) << int(Qt::ControlModifier) << QList<int>{163, -163};
        QTest::newRow("left Alt") << int(Qt::Key_Alt) << uint(XkbLeftAlt) << int(Qt::AltModifier) << QList<int>{164, -164};
        // Right Alt arrives as Key_AltGr with no modifier flag and still records its own sided
        // value.
        QTest::newRow("right Alt") << int(Qt::Key_AltGr) << uint(XkbRightAlt) << 0 << QList<int>{165, -165};
        QTest::newRow("Tab") << int(Qt::Key_Tab) << uint(XkbTab) << 0 << QList<int>{9, -9};
        // Shift+Tab arrives as Key_Backtab but is recorded as the plain Tab value, without a Shift
        // event.
        QTest::newRow("Backtab") << int(Qt::Key_Backtab) << uint(XkbTab) << int(Qt::ShiftModifier) << QList<int>{9, -9};
        // An empty list: the media key leaves no event in the file.
        QTest::newRow("volume up") << int(Qt::Key_VolumeUp) << uint(XkbVolumeUp) << 0 << QList<int>{};
    }
    void recordedKeys()
    {
        QFETCH(int, qtKey);
        QFETCH(uint, xkb);
        QFETCH(int, modifiers);
        QFETCH(QList<int>, recorded);
        const QString path = open({});
        startRecording();
        // Tab would normally move focus along the chain; the focus comparison after the key checks
        // that the editor kept it.
        QWidget *focus = QApplication::focusWidget();
        sendKey(editor(), QEvent::KeyPress, qtKey, xkb, Qt::KeyboardModifiers(modifiers));
        sendKey(editor(), QEvent::KeyRelease, qtKey, xkb, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget(), focus);
        stopRecording();
        QCOMPARE(keyValues(fileEvents(path)), recorded);
    }

    void heldKeyRecordsOnePress()
    {
        const QString path = open({});
        startRecording();
        sendKey(editor(), QEvent::KeyPress, Qt::Key_A, XkbA);
        // The final true marks an auto-repeat; both repeats must be dropped, leaving one down and
        // one up.
        sendKey(editor(), QEvent::KeyPress, Qt::Key_A, XkbA, Qt::NoModifier, true);
        sendKey(editor(), QEvent::KeyPress, Qt::Key_A, XkbA, Qt::NoModifier, true);
        sendKey(editor(), QEvent::KeyRelease, Qt::Key_A, XkbA);
        stopRecording();
        QCOMPARE(keyValues(fileEvents(path)), (QList<int>{'A', -'A'}));
    }

    // The 102nd input fills the macro: the tip, 203 rows, the file written.
    // A recorded pause longer than a row holds is capped.
    void limitStopsTheRecording()
    {
        const QString path = open({});
        startRecording();
        // Inputs alternate down and up, 102 in all; the check at the top of each pass names the
        // input at which recording stopped too early.
        for (int input = 0; input < 102; ++input) {
            QVERIFY2(editor()->isRecording(), qPrintable(QString::number(input)));
            // The 100000 ms gap falls between inputs 0 and 1, so it becomes event 0's pause; every
            // other gap is 10.
            m_clock.advance(input == 1 ? 100000 : 10);
            sendKey(editor(), input % 2 ? QEvent::KeyRelease : QEvent::KeyPress, Qt::Key_A, XkbA);
        }
        QVERIFY(!editor()->isRecording());
        QCOMPARE(m_tips->messages(), QStringList{"录制达到最大长度"});
        // 102 events plus 101 pauses between them; no waiting row is left after the limit stops
        // the recording.
        QCOMPARE(editor()->items().size(), 203);
        const QList<MacroItem> events = fileEvents(path);
        QCOMPARE(events.size(), 102);
        // The 100000 ms gap is stored as 65535, the cap on a recorded pause.
        QCOMPARE(events.at(0).timeLapse, 65535);
        QCOMPARE(events.at(1).timeLapse, 10);
        QCOMPARE(fileObject(path).value("MacroLength").toInt(), 203);
        QCOMPARE(editor()->scrollBar()->isEnabled(), true);
    }

    // 95 rows: the scroll bar with maximum 1; a wheel step shows rows 12 to 94.
    void scrollingThroughManyRows()
    {
        QList<MacroItem> events;
        // Pauses of 1 add no rows, so 95 events give 95 rows; letters cycle A to Z and alternate
        // down and up.
        for (int i = 0; i < 95; ++i)
            events << keyEvent('A' + i % 26, i % 2 ? 0 : 1, 1);
        open(events);
        const QList<KMacroEditWidgetItem *> rows = editor()->items();
        QCOMPARE(rows.size(), 95);
        QVERIFY(editor()->scrollBar()->isVisible());
        // From the checks below, a line holds 12 rows and 7 lines (84 rows) fit, so 95 rows need 8
        // lines and the maximum is 8 - 7 = 1.
        QCOMPARE(editor()->scrollBar()->maximum(), 1);
        // Rows 0 to 83 fit at first; row 84 is the first hidden one.
        QVERIFY(!rows.at(84)->isVisible());

        // One notch down (-120) scrolls by one line of 12 rows, so rows 0 to 11 hide and row 12
        // takes the top place.
        turnWheel(editor(), -120);
        QCOMPARE(editor()->firstLine(), 1);
        QVERIFY(!rows.at(11)->isVisible());
        QCOMPARE(rows.at(12)->pos(), QPoint(30, 83));
        QVERIFY(rows.at(94)->isVisible());
        turnWheel(editor(), -120); // the last line is the limit
        QCOMPARE(editor()->firstLine(), 1);
        turnWheel(editor(), 120);
        QCOMPARE(editor()->firstLine(), 0);
        QVERIFY(rows.at(0)->isVisible());
    }

    void fewRowsDoNotScroll()
    {
        QList<MacroItem> events;
        // 84 rows fill exactly the 7 visible lines, leaving a scroll maximum of 0.
        for (int i = 0; i < 84; ++i)
            events << keyEvent('A', i % 2 ? 0 : 1, 1);
        open(events);
        QVERIFY(editor()->scrollBar()->isVisible()); // 84 rows show the bar
        turnWheel(editor(), -120);                    // but the wheel needs more
        QCOMPARE(editor()->firstLine(), 0);
    }

    // "按键" then B: the two new rows take B down and up; "确定" writes
    // them, "取消" reads the file again.
    void addKeyThroughThePopup_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("确定") << true;
        QTest::newRow("取消") << false;
    }
    void addKeyThroughThePopup()
    {
        QFETCH(bool, confirm);
        // Pauses of 1 so rows and events match one to one and MacroLength equals the event count.
        const QList<MacroItem> before{keyEvent('A', 1, 1), keyEvent('A', 0, 1)};
        const QString path = open(before);
        // The command on row 0 inserts two waiting rows after it, giving 4 rows; OK stays disabled
        // while they wait.
        popupCommand(editor(), 0, "mAddKey");
        QVERIFY(!editor()->menu()->isVisible());
        QCOMPARE(editor()->items().size(), 4);
        QVERIFY(!child(editor(), "mOKBtn")->isEnabled());
        QTRY_VERIFY(editor()->isCapturing());
        // One tap fills both waiting rows: the press fills the first, the release fills the
        // second, and then OK is enabled.
        tapKey(editor(), Qt::Key_B, XkbB);
        QVERIFY(child(editor(), "mOKBtn")->isEnabled());
        // Cancel reloads the file, so the rows fall back to the two A events.
        clickOn(editor(), child(editor(), confirm ? "mOKBtn" : "mCancelBtn"));
        QVERIFY(!editor()->isEditMode());
        const QList<MacroItem> expected = confirm
            ? QList<MacroItem>{keyEvent('A', 1, 1), keyEvent('B', 1, 1), keyEvent('B', 0, 1), keyEvent('A', 0, 1)}
            : before;
        QCOMPARE(fileEvents(path), expected);
        QCOMPARE(fileObject(path).value("MacroLength").toInt(), expected.size());
        QCOMPARE(editor()->items().size(), expected.size());
    }

    // "修改" on an up row, then C: a down row of C. With a translation of
    // the pop-up loaded the commands still work.
    void changeARow_data()
    {
        QTest::addColumn<bool>("translated");
        QTest::newRow("source texts") << false;
        QTest::newRow("translated") << true;
    }
    void changeARow()
    {
        QFETCH(bool, translated);
        PopupTranslator translator;
        // Installed before the editor loads the file; the untranslated row leaves it uninstalled,
        // and removeTranslator at the end is then a no-op.
        if (translated)
            QVERIFY(QCoreApplication::installTranslator(&translator));
        const QString path = open({keyEvent('A', 1, 1), keyEvent('A', 0, 1)});
        // The translated label reaches the pop-up later than the install call, hence the retrying
        // comparison.
        QTRY_COMPARE(child(editor()->menu(), "mChange")->text(),
                 translated ? QStringLiteral("T(修改)") : QStringLiteral("修改"));
        // Row 1 is the A up row; only a press of C follows, and the changed row becomes a C down
        // row.
        popupCommand(editor(), 1, "mChange");
        QTRY_VERIFY(editor()->isCapturing());
        sendKey(editor(), QEvent::KeyPress, Qt::Key_C, XkbC);
        clickOn(editor(), child(editor(), "mOKBtn"));
        QCOMPARE(fileEvents(path), (QList<MacroItem>{keyEvent('A', 1, 1), keyEvent('C', 1, 1)}));
        QCOMPARE(fileObject(path).value("MacroLength").toInt(), 2);
        // The translator lives on the stack, so it is removed before the function returns and it
        // is destroyed.
        QCoreApplication::removeTranslator(&translator);
    }

    // A typed pause: whole milliseconds, shown in seconds.
    void typedPause()
    {
        const QString path = open({keyEvent('A', 1, 1), keyEvent('A', 0, 1)});
        // The pause row is inserted after row 0 at index 1 and takes the focus, ready for typing.
        popupCommand(editor(), 0, "mAddDelay");
        auto *pause = qobject_cast<KMacroEditWidgetItemDelay *>(editor()->items().at(1));
        QVERIFY(pause);
        QVERIFY(pause->delayEdit()->hasFocus());
        QTest::keyClicks(pause->delayEdit(), "1500");
        QTest::keyClick(pause->delayEdit(), Qt::Key_Return);
        // 1500 ms is shown as 1.50 seconds, and the edit closes once Return is pressed.
        QCOMPARE(pause->delayEdit()->text(), QStringLiteral("1.50"));
        QCOMPARE(pause->unitLabel()->text(), QStringLiteral("秒"));
        QVERIFY(!pause->delayEdit()->isEnabled());
        clickOn(editor(), child(editor(), "mOKBtn"));
        // The pause folds into the event before it, making A down's pause 1500; MacroLength 3
        // counts the pause row.
        QCOMPARE(fileEvents(path), (QList<MacroItem>{keyEvent('A', 1, 1500), keyEvent('A', 0, 1)}));
        QCOMPARE(fileObject(path).value("MacroLength").toInt(), 3);
        bool reported = false;
        // Any reported event matching both the action and the typed millisecond value passes; the
        // order and the other events are ignored.
        for (const RecordingAnalytics::Event &event : m_analytics->events())
            reported = reported || (event.action == "宏事件-延迟" && event.extra == "1500");
        QVERIFY(reported);
    }

    // A move: X, Enter, Y, Enter; the file holds the typed Y negated.
    void typedMove()
    {
        const QString path = open({keyEvent('A', 1, 1)});
        popupCommand(editor(), 0, "mAddCoordinate");
        auto *move = qobject_cast<KMacroEditWidgetItemCoordinate *>(editor()->items().at(1));
        QVERIFY(move);
        // Return in the x edit hands the focus to the y edit, so the user types both without
        // clicking.
        QVERIFY(move->xEdit()->hasFocus());
        QTest::keyClicks(move->xEdit(), "5");
        QTest::keyClick(move->xEdit(), Qt::Key_Return);
        QVERIFY(move->yEdit()->hasFocus());
        QTest::keyClicks(move->yEdit(), "12");
        QTest::keyClick(move->yEdit(), Qt::Key_Return);
        // The screen keeps the typed sign; only the file value is negated (12 becomes -12).
        QCOMPARE(move->yEdit()->text(), QStringLiteral("12"));
        clickOn(editor(), child(editor(), "mOKBtn"));
        QCOMPARE(fileEvents(path), (QList<MacroItem>{keyEvent('A', 1, 1), moveEvent(5, -12, 1)}));
        QCOMPARE(fileObject(path).value("MacroLength").toInt(), 2);
    }

    // "按键" makes two waiting rows; a right press on the second is recorded
    // into the first; "删除" then deletes the second while it still waits.
    // Nothing is recorded into the deleted row afterwards, and the count
    // stays the rows that hold an event.
    void deleteWhileWaiting()
    {
        // After "按键" the rows are A down, waiting, waiting, A up; the second waiting row is at
        // index 2.
        const QString path = open({keyEvent('A', 1, 1), keyEvent('A', 0, 1)});
        popupCommand(editor(), 0, "mAddKey");
        QTRY_VERIFY(editor()->isCapturing());
        KMacroEditWidgetItem *second = editor()->items().at(2);
        const QPoint onSecond = second->geometry().center();
        // The right press is taken as input by the first waiting row (button value 2, down) and
        // also opens the pop-up on the second.
        mouseAt(editor(), QEvent::MouseButtonPress, onSecond, Qt::RightButton);
        QCOMPARE(editor()->pendingCount(), 1);
        QVERIFY(editor()->menu()->isVisible());
        clickOn(editor(), child(editor()->menu(), "mDelete"));
        QCOMPARE(editor()->pendingCount(), 0);
        QVERIFY(child(editor(), "mOKBtn")->isEnabled());
        // eventCount counts rows holding an event, 3, while the deleted row and the filled waiting
        // row leave items at 3 as well.
        QCOMPARE(editor()->eventCount(), 3);
        // The release matching the recorded press comes after its row was deleted and must not
        // fill anything.
        mouseAt(editor(), QEvent::MouseButtonRelease, onSecond, Qt::RightButton);
        tapKey(editor(), Qt::Key_D, XkbD);
        QTest::qWait(150); // past the capture delay: nothing waits, nothing is recorded
        tapKey(editor(), Qt::Key_D, XkbD);
        QCOMPARE(editor()->items().size(), 3);
        clickOn(editor(), child(editor(), "mOKBtn"));
        QCOMPARE(fileEvents(path),
                 (QList<MacroItem>{keyEvent('A', 1, 1), keyEvent(2, 1, 1), keyEvent('A', 0, 1)}));
        QCOMPARE(fileObject(path).value("MacroLength").toInt(), 3);
    }

    void deleteWithoutSelectionDoesNothing()
    {
        open({keyEvent('A', 1, 1)});
        // Called directly with the command word, with no row chosen first, so nothing is selected.
        editor()->slotMenuClicked(QStringLiteral("删除"));
        QCOMPARE(editor()->items().size(), 1);
        QCOMPARE(editor()->eventCount(), 1);
    }

    // The property buttons write at once; each pair is checked together.
    // The file starts as a macro played while held, pauses kept.
    void propertyButtons_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QString>("member");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("checked");
        // The file starts at MacroType 4 and IgnoreDelayTime 0; the text half of a pair sets the
        // same value as its icon half.
        QTest::newRow("mKeySwitchText") << QStringList{"mKeySwitchText"} << "MacroType" << 2
                                        << QStringList{"mKeySwitch", "mKeySwitchText"};
        // Choosing the type already in the file still writes, since written.size must equal the
        // single click.
        QTest::newRow("mPlay again") << QStringList{"mPlay"} << "MacroType" << 4 << QStringList{"mPlay", "mPlayText"};
        QTest::newRow("mCycleNum") << QStringList{"mCycleNum"} << "MacroType" << 0
                                   << QStringList{"mCycleNum", "mCycleNumText"};
        QTest::newRow("mIgnoreDelayText") << QStringList{"mIgnoreDelayText"} << "IgnoreDelayTime" << 2
                                          << QStringList{"mPlay", "mPlayText", "mIgnoreDelay", "mIgnoreDelayText"};
        // Two clicks toggle the option back to 0 and write twice; only the type pair stays
        // checked.
        QTest::newRow("mIgnoreDelay on, off") << QStringList{"mIgnoreDelay", "mIgnoreDelay"} << "IgnoreDelayTime" << 0
                                              << QStringList{"mPlay", "mPlayText"};
    }
    void propertyButtons()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QString, member);
        QFETCH(int, value);
        QFETCH(QStringList, checked);
        const QString path = open({keyEvent('A', 1, 1)}, {{"MacroType", 4}, {"IgnoreDelayTime", 0}});
        QSignalSpy written(editor(), &KMacroEditWidget::sigEditFinish);
        for (const QString &button : clicks)
            clickOn(editor(), child(editor(), qPrintable(button)));
        QCOMPARE(written.size(), clicks.size());
        QCOMPARE(fileObject(path).value(member).toInt(), value);
        QStringList shown;
        // Collected in this fixed order, which the expected lists in the data follow.
        for (const char *name : {"mCycleNum", "mCycleNumText", "mKeySwitch", "mKeySwitchText", "mPlay",
                                 "mPlayText", "mIgnoreDelay", "mIgnoreDelayText"}) {
            if (child(editor(), name)->isChecked())
                shown << name;
        }
        QCOMPARE(shown, checked);
    }

    // The repeat count: up stops at 9999 without writing, down stops at 1
    // but writes.
    void repeatCountBounds_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("writes");
        // At 9999 the up button neither changes the shown count nor writes, and the file keeps its
        // starting value.
        QTest::newRow("up at 9999") << 9999 << "mCycleUp" << 9999 << false;
        QTest::newRow("up") << 9998 << "mCycleUp" << 9999 << true;
        // At 1 the down button shows 1 and still writes, although the value is unchanged.
        QTest::newRow("down at 1") << 1 << "mCycleDown" << 1 << true;
        QTest::newRow("down") << 2 << "mCycleDown" << 1 << true;
    }
    void repeatCountBounds()
    {
        QFETCH(int, start);
        QFETCH(QString, button);
        QFETCH(int, shown);
        QFETCH(bool, writes);
        const QString path = open({keyEvent('A', 1, 1)}, {{"RepeatTimes", start}});
        QSignalSpy written(editor(), &KMacroEditWidget::sigEditFinish);
        clickOn(editor(), child(editor(), qPrintable(button)));
        QCOMPARE(child<QLineEdit>(editor(), "lineEdit_CycleNum")->text(), QString::number(shown));
        QCOMPARE(written.size(), writes ? 1 : 0);
        QCOMPARE(fileObject(path).value("RepeatTimes").toInt(), writes ? shown : start);
    }

    void typedRepeatCount()
    {
        const QString path = open({keyEvent('A', 1, 1)});
        auto *count = child<QLineEdit>(editor(), "lineEdit_CycleNum");
        clickOn(editor(), count);
        count->selectAll();
        QTest::keyClicks(count, "25");
        QTest::keyClick(count, Qt::Key_Return);
        QCOMPARE(fileObject(path).value("RepeatTimes").toInt(), 25);
        count->selectAll();
        // An emptied count confirmed with Return is shown and written as 1.
        QTest::keyClick(count, Qt::Key_Delete);
        QTest::keyClick(count, Qt::Key_Return);
        QCOMPARE(count->text(), QStringLiteral("1"));
        QCOMPARE(fileObject(path).value("RepeatTimes").toInt(), 1);
    }

    // A file that has gone is not made again; the write is reported.
    void writeToAGoneFile()
    {
        const QString path = open({keyEvent('A', 1, 1)});
        // The editor still shows the file; the write triggered by the click finds it missing and
        // must not recreate it.
        QVERIFY(QFile::remove(path));
        clickOn(editor(), child(editor(), "mPlay"));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(m_tips->messages(), QStringList{"文件写入失败"});
        // The failure tip is of the fail type and stays 2000 ms.
        QCOMPARE(m_tips->tips().first().type, GSMDialogTipsFail);
        QCOMPARE(m_tips->tips().first().msec, 2000);
    }

    // Without a file nothing is offered to record and nothing is written.
    void noFileShown()
    {
        // No file was opened in this case, so the record button stays hidden.
        QVERIFY(!child(editor(), "mStartRecodeBtn")->isVisible());
        clickOn(editor(), child(editor(), "mPlay"));
        clickOn(editor(), child(editor(), "mCycleUp"));
        QVERIFY(m_tips->messages().isEmpty());
        // Searches the whole macro folder, hidden files and subfolders included, to prove the
        // clicks wrote nothing anywhere.
        QDirIterator files(MouseConfigControl::getMacroFolderPath(), QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        QVERIFY(!files.hasNext());
    }

    // Clearing empties the file and offers recording again.
    void clearRows()
    {
        const QString path = open({keyEvent('A', 1, 1), keyEvent('A', 0, 1)});
        clickOn(editor(), child(editor(), "mCleanBtn"));
        QVERIFY(fileEvents(path).isEmpty());
        QCOMPARE(fileObject(path).value("MacroLength").toInt(), 0);
        // An emptied file brings the record button back.
        QVERIFY(child(editor(), "mStartRecodeBtn")->isVisible());
    }

    // Loading the file that is shown keeps unsaved rows; another file (or
    // none) drops a running recording without writing.
    void loadingKeepsOrDrops()
    {
        const QString path = open({keyEvent('A', 1, 1), keyEvent('A', 0, 1)});
        // Leaves an unsaved pause row, giving 3 rows while in edit mode.
        popupCommand(editor(), 0, "mAddDelay");
        // The same path again keeps the unsaved rows and the edit mode, instead of reading the
        // file.
        editor()->initWidgetByPath(path);
        QCOMPARE(editor()->items().size(), 3);
        QVERIFY(editor()->isEditMode());

        const QString empty = writeMacro("默认文件夹/n.json", {});
        // n.json is empty, so the record button shows for the following recording.
        editor()->initWidgetByPath(empty);
        startRecording();
        tapKey(editor(), Qt::Key_A, XkbA);
        // Reloading drops the running recording and its rows; neither file is written, so m.json
        // still holds its 2 events.
        editor()->slotReloadView();
        QVERIFY(!editor()->isRecording());
        QVERIFY(editor()->items().isEmpty());
        QVERIFY(fileEvents(empty).isEmpty());
        QCOMPARE(fileEvents(path).size(), 2);
    }
};

TESSEL_GUI_TEST_MAIN(TestMacroEditor)
#include "tst_macroeditor.moc"
