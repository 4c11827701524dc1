/*
 * Encodes a macro's key and move events into the two-byte items of a device macro, and decodes
 * them back. Each key event becomes one item made of a delay-plus-press byte and a HID usage. When
 * the delay is too long for one byte, a marker item and a 16-bit word follow. Each move becomes a
 * marker item, then a byte pair, then an optional delay marker with its word. deviceMacroOf
 * refuses the whole macro when any value does not fit, and applyDeviceMacro rebuilds the events by
 * walking the items up to the end pair.
 */
#include "device/kr610/kr610macrocodec.h"

#include "config/keycodes.h"

#include <QDebug>

#include <algorithm>

namespace Kr610 {

namespace {

constexpr int kValueTypeKey = 3;
constexpr int kValueTypeMove = 6;
constexpr int kIgnoreDelays = 2;
constexpr int kMaxWord = 0xFFFF;
// The longest key delay: the hundreds travel as one 16-bit word.
constexpr int kMaxKeyDelay = kMaxWord * kDelayHundred + kDelayHundred - 1;

GunShootMacroItem item(int first, int second)
{
    return GunShootMacroItem{quint8(first), quint8(second)};
}

GunShootMacroItem wordItem(int word)
{
    // Splits a 16-bit value, high byte first; wordOf joins the two bytes back.
    return item(word >> 8, word & 0xFF);
}

bool isItem(const GunShootMacroItem &value, quint8 first, quint8 second)
{
    return value.first == first && value.second == second;
}

bool appendKeyEvent(const MacroItem &event, bool ignoreDelays, QList<GunShootMacroItem> &items)
{
    const int usage = vkToHidUsage(event.keyValue);
    // A key with no HID usage fails the whole macro.
    if (usage == 0) {
        qWarning() << "KR610 macro: key" << event.keyValue << "has no HID usage";
        return false;
    }
    const int pressed = event.state == 1 ? kPressedBit : 0;
    const int delay = std::max(event.timeLapse, 0);
    // When delays are ignored, or the delay is zero, the first byte is 1 plus the press bit.
    if (ignoreDelays || delay == 0) {
        items.append(item(1 + pressed, usage));
    } else if (delay <= kMaxShortDelay) {
        items.append(item(delay + pressed, usage));
    } else if (delay <= kMaxKeyDelay) {
        const int hundreds = delay / kDelayHundred;
        const int rest = delay - kDelayHundred * hundreds;
        // A zero remainder is written as 1. Reading treats a first byte above kPressedBit as a
        // press, so a first byte of exactly kPressedBit would turn a press into a release.
        items.append(item((rest == 0 ? 1 : rest) + pressed, usage));
        items.append(item(ItemEnd, ItemDelayHundreds));
        items.append(wordItem(hundreds));
    } else {
        qWarning() << "KR610 macro: a key delay of" << delay << "ms does not fit";
        return false;
    }
    return true;
}

bool appendMove(const MacroItem &event, bool ignoreDelays, QList<GunShootMacroItem> &items)
{
    // A zero move is dropped together with its delay.
    if (event.x == 0 && event.y == 0)
        return true;
    // The item stores y negated (upward positive) as two's-complement low bytes; reading casts to
    // qint8 and negates back.
    const int up = -event.y;
    if (event.x < kMinMove || event.x > kMaxMove || up < kMinMove || up > kMaxMove) {
        qWarning() << "KR610 macro: a move by" << event.x << event.y << "does not fit";
        return false;
    }
    items.append(item(ItemEnd, ItemMove));
    items.append(item(event.x & 0xFF, up & 0xFF));
    if (!ignoreDelays && event.timeLapse > 0) {
        if (event.timeLapse > kMaxWord) {
            qWarning() << "KR610 macro: a move delay of" << event.timeLapse << "ms does not fit";
            return false;
        }
        items.append(item(ItemEnd, ItemMoveDelay));
        items.append(wordItem(event.timeLapse));
    }
    return true;
}

MacroItem emptyEvent()
{
    MacroItem event;
    event.valueType = -1;
    event.mouseValue = -1;
    event.keyValue = -1;
    event.x = -1;
    event.y = -1;
    event.state = -1;
    return event;
}

int wordOf(const GunShootMacroItem &value)
{
    return value.first << 8 | value.second;
}

} // namespace

std::optional<QList<GunShootMacroItem>> macroItemsOfEvents(const MacroCommonStruct &macro)
{
    // Delays are ignored only when ignoreDelayTime is kIgnoreDelays; any other value keeps them.
    const bool ignoreDelays = macro.ignoreDelayTime == kIgnoreDelays;
    QList<GunShootMacroItem> items;
    for (const MacroItem &event : macro.events) {
        bool fits = true;
        // Events that are neither keys nor moves add no items.
        if (event.valueType == kValueTypeKey)
            fits = appendKeyEvent(event, ignoreDelays, items);
        else if (event.valueType == kValueTypeMove)
            fits = appendMove(event, ignoreDelays, items);
        if (!fits)
            return std::nullopt;
    }
    // The end pair closes the list, and applyDeviceMacro stops at it.
    items.append(item(ItemEnd, ItemEnd));
    return items;
}

std::optional<GunShootMacro> deviceMacroOf(const MacroCommonStruct &macro)
{
    // The repeat count travels as a 16-bit value.
    if (macro.repeatTimes < 0 || macro.repeatTimes > kMaxWord) {
        qWarning() << "KR610 macro: a repeat count of" << macro.repeatTimes << "does not fit";
        return std::nullopt;
    }
    const std::optional<QList<GunShootMacroItem>> items = macroItemsOfEvents(macro);
    if (!items)
        return std::nullopt;
    return GunShootMacro{quint16(macro.repeatTimes), *items};
}

bool applyDeviceMacro(const GunShootMacro &device, MacroCommonStruct &macro)
{
    // An empty item list leaves the macro untouched and reports failure.
    if (device.items.isEmpty())
        return false;
    for (const GunShootMacroItem &value : device.items)
        qDebug().noquote() << "turnMacroStructToMouseCommonStruct" << value.first << value.second;

    QList<MacroItem> events;
    const QList<GunShootMacroItem> &items = device.items;
    for (int i = 0; i < items.size(); ++i) {
        const GunShootMacroItem &current = items.at(i);
        if (isItem(current, ItemEnd, ItemEnd))
            break;
        // The item after the move marker holds x and y; a delay marker with its word may follow.
        if (isItem(current, ItemEnd, ItemMove) && i + 1 < items.size()) {
            MacroItem move = emptyEvent();
            move.valueType = kValueTypeMove;
            move.x = qint8(items.at(i + 1).first);
            move.y = -qint8(items.at(i + 1).second);
            move.timeLapse = 0;
            i += 1;
            if (i + 2 < items.size() && isItem(items.at(i + 1), ItemEnd, ItemMoveDelay)) {
                move.timeLapse = wordOf(items.at(i + 2));
                i += 2;
            }
            events.append(move);
            continue;
        }
        if (current.first == ItemEnd
            && (current.second == ItemDelayHundreds || current.second == ItemMoveDelay
                || current.second == ItemMove)) {
            // A delay item that follows no key or move stands alone.
            events.append(emptyEvent());
            continue;
        }
        MacroItem key = emptyEvent();
        key.valueType = kValueTypeKey;
        key.keyValue = hidUsageToVKCode(current.second);
        key.text = VKCodeTransToString(key.keyValue);
        // A first byte above kPressedBit is a press, and its delay is the amount above the bit.
        // Otherwise the item is a release whose delay is the first byte.
        key.state = current.first > kPressedBit ? 1 : 0;
        key.timeLapse = current.first > kPressedBit ? current.first - kPressedBit : current.first;
        if (i + 2 < items.size() && isItem(items.at(i + 1), ItemEnd, ItemDelayHundreds)) {
            key.timeLapse += kDelayHundred * wordOf(items.at(i + 2));
            i += 2;
        }
        events.append(key);
    }

    // Encoding with delays ignored gives every key a delay of 1. A list in which every event has
    // delay 1 is therefore read back in ignore-delays mode, with all delays set to 0.
    const bool everyDelayOne = !events.isEmpty()
                               && std::all_of(events.cbegin(), events.cend(),
                                              [](const MacroItem &e) { return e.timeLapse == 1; });
    if (everyDelayOne) {
        for (MacroItem &event : events)
            event.timeLapse = 0;
    }
    macro.ignoreDelayTime = everyDelayOne ? kIgnoreDelays : 0;
    macro.repeatTimes = device.repeatTimes;
    macro.events = events;
    return true;
}

} // namespace Kr610
