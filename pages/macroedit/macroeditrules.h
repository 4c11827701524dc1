#pragma once

// The rules of the macro editor without widgets: the record of one editor
// row, the conversions between the rows and the events of a macro file, the
// codes the recorder keeps, and what the rows and the pop-up show where.
// Pure functions; any thread.

#include "config/records.h"

#include <QList>
#include <QMetaType>
#include <QPoint>
#include <QString>

// The kind of an editor row.
enum MacroEditEventType : int {
    MacroEditKey = 0,
    MacroEditMouseButton = 1,
    MacroEditMove = 2,
    MacroEditPause = 3,
};

// The record of one editor row. A new record is all zero.
struct KMacroEditItemData
{
    quint8 isRelease = 0; // key and button rows: 0 goes down, 1 goes up
    qint32 eventType = 0; // MacroEditEventType
    float x = 0;          // move rows: horizontal move
    float y = 0;          // move rows: vertical move as stored (shown negated)
    double delay = 0;     // pause rows: milliseconds
    qint32 value = 0;     // key: virtual-key code; button: 1 left, 2 right, 4 middle; 0 waits
    qint32 line = 0;      // 1-based grid line of the cell the row was last placed in
    qint32 column = 0;    // grid column 1..12 of that cell

    bool operator==(const KMacroEditItemData &other) const
    {
        return isRelease == other.isRelease && eventType == other.eventType && x == other.x
               && y == other.y && delay == other.delay && value == other.value
               && line == other.line && column == other.column;
    }
};

Q_DECLARE_METATYPE(KMacroEditItemData)

namespace MacroEdit {

// The most rows a macro holds: no row is inserted at this count or above.
inline constexpr int kEventLimit = 203;
// The longest pause a row holds, typed or recorded (what a K516-line pause
// holds).
inline constexpr int kMaxPauseMs = 65535;
// The largest repeat count.
inline constexpr int kMaxRepeat = 9999;

// The grid of rows: 12 columns, 7 lines shown.
inline constexpr int kColumns = 12;
inline constexpr int kVisibleLines = 7;
inline constexpr int kVisibleRows = kColumns * kVisibleLines;
inline constexpr int kRowSize = 42;

// The file's events as rows: a key or button row per ValueType 3 event
// (a button for key values 1, 2 and 4; up unless State is 1), a move row per
// ValueType 6 event, and after either (and after events of other types,
// which give no row of their own) a pause row when TimeLapse is above 1.
QList<KMacroEditItemData> macroItemsToItemData(const QList<MacroItem> &events);

// The rows as the file's events. A pause row adds to the TimeLapse of the
// event before it (replacing the TimeLapse of 1 that every event starts
// with); a pause before the first event is dropped; sums are kept whole
// even past kMaxPauseMs (a model line that cannot hold them refuses the
// macro). Each event starts from MacroItem's defaults, so "MouseValue" is
// -1 and "Text" empty.
QList<MacroItem> itemDataToMacroItems(const QList<KMacroEditItemData> &rows);

// The virtual-key code the recorder keeps for a key event with these
// Windows codes, or 0 when the key is not recorded (virtual-key 0, Clear and
// the volume and media keys 173 to 179). The left and right modifier keys
// are told apart by their scan codes.
int recordedKeyCode(quint32 virtualKey, quint32 scanCode);

// A recorded pause: the time between two inputs, never below 0 and at most
// kMaxPauseMs.
int recordedPause(qint64 elapsedMs);

// What a pause row shows: the number and its unit.
struct PauseText
{
    QString number;
    QString unit; // "毫秒", "秒", "分" or "小时" (untranslated)
};
PauseText pauseText(double milliseconds);

// A number as the rows show it: the shortest form with up to 6 significant
// digits.
QString shortNumber(double value);

// What a key row shows: the short key name and its pixel size.
struct KeyLabel
{
    QString text;
    int pixelSize = 20;
};
KeyLabel keyLabel(int virtualKey);

// The horizontal places of a move row's label and input for the value shown.
struct MoveFieldPlace
{
    int labelX;
    int inputX;
};
MoveFieldPlace moveFieldPlace(int shown);

// The top-left corner of visible cell 0..83 in the editor.
QPoint cellPosition(int cell);
// The scroll bar's maximum for a number of rows (0 below kVisibleRows, when
// the bar is hidden).
int scrollMaximum(int rows);
// The first line that keeps the newest of that many rows in view.
int lastPageFirstLine(int rows);

// Where the pop-up of a row opens: 0 below right, 1 above right, 2 below
// left, 3 above left. A row on the last line (by the row count) opens
// upward, a row in column 6 or further opens to the left.
int popupPlacement(int line, int column, int rowCount);

// The pop-up's layout for a placement: its offset from the row's corner and
// its buttons' places.
struct PopupLayout
{
    bool valid = false; // false for an unknown placement: nothing moves
    QPoint offset;
    QPoint deleteButton;
    QPoint changeButton;
    QPoint addButton;
    QPoint addKey, addDelay, addCoordinate;
    bool leftPictures = false; // "添加" with its left-pointing pictures
};
PopupLayout popupLayout(int placement, bool expanded);

// The commands of the pop-up, named by the object names of its buttons
// (independent of any translation), and the untranslated word of each that
// the editor compares.
QString commandOfButton(const QString &objectName);
inline const QString kCommandDelete = QStringLiteral("删除");
inline const QString kCommandChange = QStringLiteral("修改");
inline const QString kCommandAddKey = QStringLiteral("按键");
inline const QString kCommandAddDelay = QStringLiteral("延迟");
inline const QString kCommandAddMove = QStringLiteral("坐标");

} // namespace MacroEdit
