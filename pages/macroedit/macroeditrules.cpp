/*
 * Converts between editor rows and macro file events, filters recorded input, and computes the
 * grid, scroll and pop-up geometry for the editor. Rows become events through
 * itemDataToMacroItems, which folds each pause into the TimeLapse of the event before it.
 * macroItemsToItemData does the reverse and splits a TimeLapse above 1 back into a pause row. The
 * remaining functions are independent lookups and arithmetic over kColumns, kVisibleRows and
 * kRowSize.
 */
#include "pages/macroedit/macroeditrules.h"

#include "config/keycodes.h"
#include "vocabulary/settingmodes.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace MacroEdit {

namespace {

// Windows' virtual-key codes of the keys the recorder treats apart.
constexpr quint32 kVirtualKeyClear = 12;
constexpr quint32 kFirstMediaKey = 173; // volume mute
constexpr quint32 kLastMediaKey = 179;  // media play/pause

// Mouse buttons as key values: left, right, middle.
bool isMouseButtonValue(int value)
{
    return value == 1 || value == 2 || value == 4;
}

// TimeLapse keeps MacroItem's default here; a later pause row adds to it.
MacroItem keyOrButtonEvent(const KMacroEditItemData &row)
{
    MacroItem event;
    event.valueType = MacroValueKey;
    event.keyValue = row.value;
    event.state = row.isRelease ? kMacroEventReleased : kMacroEventPressed;
    return event;
}

MacroItem moveEvent(const KMacroEditItemData &row)
{
    MacroItem event;
    event.valueType = MacroValueMove;
    // Truncation goes toward zero: 2.7 gives 2 and -2.7 gives -2.
    event.x = int(std::trunc(row.x));
    event.y = int(std::trunc(row.y));
    return event;
}

} // namespace

QList<KMacroEditItemData> macroItemsToItemData(const QList<MacroItem> &events)
{
    QList<KMacroEditItemData> rows;
    for (const MacroItem &event : events) {
        if (event.valueType == MacroValueKey) {
            KMacroEditItemData row;
            row.eventType = isMouseButtonValue(event.keyValue) ? MacroEditMouseButton : MacroEditKey;
            row.value = event.keyValue;
            // Any state other than pressed becomes a release row.
            row.isRelease = event.state == kMacroEventPressed ? 0 : 1;
            rows.append(row);
        } else if (event.valueType == MacroValueMove) {
            KMacroEditItemData row;
            row.eventType = MacroEditMove;
            row.x = float(event.x);
            row.y = float(event.y);
            rows.append(row);
        }
        // A key event with TimeLapse 500 yields a key row followed by a 500 ms pause row; a
        // TimeLapse of 1 adds nothing.
        if (event.timeLapse > 1) {
            KMacroEditItemData pause;
            pause.eventType = MacroEditPause;
            pause.delay = event.timeLapse;
            rows.append(pause);
        }
    }
    return rows;
}

QList<MacroItem> itemDataToMacroItems(const QList<KMacroEditItemData> &rows)
{
    QList<MacroItem> events;
    for (const KMacroEditItemData &row : rows) {
        switch (row.eventType) {
        case MacroEditKey:
        case MacroEditMouseButton:
            events.append(keyOrButtonEvent(row));
            break;
        case MacroEditMove:
            events.append(moveEvent(row));
            break;
        case MacroEditPause:
            // A pause with no event before it is dropped.
            if (!events.isEmpty()) {
                MacroItem &last = events.last();
                // The first pause replaces the default 1, and later ones add up: a key, then
                // pauses of 500 and 200, gives TimeLapse 700.
                const double sum = last.timeLapse > 1 ? last.timeLapse + row.delay : row.delay;
                // Clamps the sum to int's maximum before truncating, so a huge sum cannot overflow
                // the conversion.
                last.timeLapse = int(std::trunc(qMin(sum, double(std::numeric_limits<int>::max()))));
            }
            break;
        default:
            break;
        }
    }
    return events;
}

int recordedKeyCode(quint32 virtualKey, quint32 scanCode)
{
    if (virtualKey == 0 || virtualKey == kVirtualKeyClear
        || (virtualKey >= kFirstMediaKey && virtualKey <= kLastMediaKey))
        return 0;
    // Set-1 scan codes of the modifiers (0x100 + code for extended keys) and
    // the sided virtual-key codes they stand for.
    static const QHash<quint32, int> sided = {
        {29, 162},  // left Ctrl
        {42, 160},  // left Shift
        {54, 161},  // right Shift
        {56, 164},  // left Alt
        {285, 163}, // right Ctrl
        {312, 165}, // right Alt
    };
    // A scan code missing from the table keeps the given virtual-key code.
    return sided.value(scanCode, int(virtualKey));
}

int recordedPause(qint64 elapsedMs)
{
    // Bounds the elapsed time: -5 gives 0, and 70000 gives 65535.
    return int(qBound<qint64>(0, elapsedMs, kMaxPauseMs));
}

QString shortNumber(double value)
{
    // With 'g' and 6 digits, 12.5 shows "12.5" and 1234567 shows "1.23457e+06".
    return QString::number(value, 'g', 6);
}

PauseText pauseText(double ms)
{
    if (ms < 1000)
        return {shortNumber(ms), QStringLiteral("毫秒")};
    if (ms < 60000)
        return {QString::number(ms / 1000, 'f', 2), QStringLiteral("秒")};
    if (ms < 3600000)
        return {QString::number(ms / 60000, 'f', 2), QStringLiteral("分")};
    return {QString::number(ms / 3600000, 'f', 2), QStringLiteral("小时")};
}

KeyLabel keyLabel(int virtualKey)
{
    KeyLabel label;
    // Code 0 gives an empty text at the default size 20.
    if (virtualKey == 0)
        return label;
    QString name = VKCodeTransToString(virtualKey);
    if (name == QLatin1String("Backspace"))
        name = QStringLiteral("Back");
    else if (name.contains(QLatin1String("Page ")))
        name = QStringLiteral("Pg") + name.mid(5);
    label.text = name;
    const int length = name.size();
    // Longer names get smaller fonts: 1 to 3 characters use 20, 4 or 5 use 14, 6 to 8 use 11, and
    // more than 8 use 9; "PgDown" is 6 characters, so 11.
    label.pixelSize = length > 8 ? 9 : length >= 6 ? 11 : length >= 4 ? 14 : 20;
    return label;
}

MoveFieldPlace moveFieldPlace(int shown)
{
    // Values from 0 to 9 sit furthest right, three-character values (-10 and below, 100 and above)
    // sit at the left edge, and the rest take the middle place.
    if (shown >= 0 && shown <= 9)
        return {8, 23};
    if (shown <= -10 || shown >= 100)
        return {0, 15};
    return {5, 20};
}

QPoint cellPosition(int cell)
{
    constexpr int pitch = kRowSize + 10;
    const int line = cell / kColumns;
    const int column = cell % kColumns + 1;
    return QPoint(30 + pitch * (column - 1), 83 + pitch * line);
}

int scrollMaximum(int rows)
{
    // For 100 rows, (100 - 84) / 12 + 1 = 2.
    return rows < kVisibleRows ? 0 : (rows - kVisibleRows) / kColumns + 1;
}

int lastPageFirstLine(int rows)
{
    return rows > kVisibleRows ? (rows - kVisibleRows) / kColumns + 1 : 0;
}

int popupPlacement(int line, int column, int rowCount)
{
    const bool upward = line == rowCount / kColumns + 1;
    const bool left = column >= 6;
    return (upward ? 1 : 0) + (left ? 2 : 0);
}

PopupLayout popupLayout(int placement, bool expanded)
{
    PopupLayout layout;
    // Any other placement returns valid false, with every point at its default.
    if (placement < 0 || placement > 3)
        return layout;
    layout.valid = true;
    const bool upward = placement == 1 || placement == 3;
    const bool left = placement >= 2;
    const int up = upward ? 30 : 0;
    // Upward, delete moves to the top and change and add move down by 32.
    const int deleteY = upward ? 5 : 59;
    const int shift = upward ? 32 : 0;
    if (!left) {
        layout.offset = QPoint(0, -up);
        layout.deleteButton = QPoint(4, deleteY);
        layout.changeButton = QPoint(55, 29 + shift);
        layout.addButton = QPoint(54, shift);
        layout.addKey = QPoint(106, 0);
    } else {
        // To the left, the pop-up grows to the left by 56 pixels when it
        // expands, so delete, change and add stay beside the row.
        const int grow = expanded ? 56 : 0;
        // Placement 3 expanded gives an offset of (-114, -30), with delete at (118, 5), change at
        // (59, 61) and add at (60, 32).
        layout.offset = QPoint(-58 - grow, -up);
        layout.deleteButton = QPoint(62 + grow, deleteY);
        layout.changeButton = QPoint(3 + grow, 29 + shift);
        layout.addButton = QPoint(4 + grow, shift);
        layout.addKey = QPoint(8, 0);
        layout.leftPictures = true;
    }
    // The three add choices are stacked 29 pixels apart below addKey.
    layout.addDelay = layout.addKey + QPoint(0, 29);
    layout.addCoordinate = layout.addKey + QPoint(0, 58);
    return layout;
}

QString commandOfButton(const QString &objectName)
{
    static const QHash<QString, QString> commands = {
        {QStringLiteral("mDelete"), kCommandDelete},
        {QStringLiteral("mChange"), kCommandChange},
        {QStringLiteral("mAddKey"), kCommandAddKey},
        {QStringLiteral("mAddDelay"), kCommandAddDelay},
        {QStringLiteral("mAddCoordinate"), kCommandAddMove},
    };
    // An unknown object name gives an empty string, which matches none of the commands.
    return commands.value(objectName);
}

} // namespace MacroEdit
