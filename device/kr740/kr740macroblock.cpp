/*
 * Turns a macro's events into the 4096-byte block that a macro slot holds, and turns a block back
 * into events. encodeMacroBlock first runs fitsIntoBlock, which can refuse the whole macro before
 * any byte is written. It then writes key entries and two-entry moves from offset 4, and fills in
 * the length and repeat words last, from where writing stopped. decodeMacroBlock walks the entries
 * up to the length word. Each entry becomes a key event through keyEvent; at a move marker it is
 * paired with the next entry through moveEvent. Finally the repeat word is mapped back to a macro
 * type.
 */
#include "device/kr740/kr740macroblock.h"

#include "config/keycodes.h"

#include <QDebug>
#include <QtEndian>

#include <algorithm>

namespace Kr740Macro {

namespace {

// These are the values of the macro records' fields. ValueType 3 is a key and 6 a cursor move;
// state 0 is a release; ignoreDelayTime 2 drops the delays; macroType 2 is toggle, 4 while held
// and 1 a repeat count.
constexpr int kValueTypeKey = 3;
constexpr int kValueTypeMove = 6;
constexpr int kStateReleased = 0;
constexpr int kStateNone = -1;
constexpr int kIgnoreDelays = 2;
constexpr int kMacroTypeToggle = 2;
constexpr int kMacroTypeWhileHeld = 4;
constexpr int kMacroTypeRepeat = 1;
constexpr int kNotUsed = -1;

// A 12-bit field above kMaxMove is a negative two's-complement value, and subtracting 0x1000
// brings it back.
constexpr int kTwelveBits = 0x1000;
constexpr int kTwelveBitMask = 0xFFF;

// One raw entry as read: t is the little-endian word (delay * 2, plus 1 for a release), and c is
// the HID usage or the move marker.
struct Entry
{
    quint16 t;
    quint8 c;
};

bool moveFits(int value)
{
    return value >= kMinMove && value <= kMaxMove;
}

// The three bytes of a move entry.
std::array<quint8, kEntrySize> moveBytes(int x, int negY)
{
    // Masking to 12 bits gives the two's-complement form. For example, x = -1 and negY = 5 give
    // 0xFFF and 0x005, so the bytes are F0 FF 05.
    const int x12 = x & kTwelveBitMask;
    const int y12 = negY & kTwelveBitMask;
    return {quint8((x12 >> 8) << 4 | (y12 >> 8)), quint8(x12 & 0xFF), quint8(y12 & 0xFF)};
}

// Checks everything that keeps a macro out of a block; logs the first
// reason found.
bool fitsIntoBlock(const MacroCommonStruct &macro, bool ignoreDelays)
{
    // Toggle and while-held macros write a fixed repeat word, so their repeatTimes is not checked.
    // For the others, 0xFFFE and 0xFFFF are kept out because decoding would read them as those two
    // types.
    if (macro.macroType != kMacroTypeToggle && macro.macroType != kMacroTypeWhileHeld
        && (macro.repeatTimes < 0 || macro.repeatTimes > kMaxRepeatCount)) {
        qWarning() << "macro refused: repeat count" << macro.repeatTimes << "does not fit";
        return false;
    }
    int entries = 0;
    for (const MacroItem &event : macro.events) {
        const bool key = event.valueType == kValueTypeKey;
        // These filters match the encoder's, so the entry count here equals what encodeMacroBlock
        // writes. Other event types and 0, 0 moves take no space and are not checked.
        const bool move = event.valueType == kValueTypeMove && (event.x != 0 || event.y != 0);
        if (!key && !move)
            continue;
        const int delay = ignoreDelays ? 0 : event.timeLapse;
        if (delay < 0 || delay > kMaxDelayMs) {
            qWarning() << "macro refused: delay" << delay << "ms does not fit";
            return false;
        }
        if (key && vkToHidUsage(event.keyValue) == 0) {
            qWarning() << "macro refused: key" << event.keyValue << "has no HID usage";
            return false;
        }
        // Y is stored negated, so the range test is made on -y.
        if (move && (!moveFits(event.x) || !moveFits(-event.y))) {
            qWarning() << "macro refused: move" << event.x << event.y << "out of range";
            return false;
        }
        entries += move ? 2 : 1;
    }
    if (entries > kMaxEntries) {
        qWarning() << "macro refused:" << entries << "entries, a block holds" << kMaxEntries;
        return false;
    }
    return true;
}

// For a repeat macro, fitsIntoBlock has already kept repeatTimes within 0 to 65533, so the cast
// cannot turn it into one of the two fixed words.
quint16 repeatWordOf(const MacroCommonStruct &macro)
{
    if (macro.macroType == kMacroTypeToggle)
        return kRepeatToggle;
    if (macro.macroType == kMacroTypeWhileHeld)
        return kRepeatWhileHeld;
    return quint16(macro.repeatTimes);
}

MacroItem keyEvent(const Entry &entry)
{
    MacroItem event;
    event.valueType = kValueTypeKey;
    event.keyValue = hidUsageToVKCode(entry.c);
    event.text = VKCodeTransToString(event.keyValue);
    // The low bit of t is the release flag. t = 21 gives state 0 (released) and a time lapse of 10
    // ms; an even t gives state 1.
    event.state = 1 - entry.t % 2;
    event.timeLapse = entry.t / 2;
    event.mouseValue = kNotUsed;
    event.x = kNotUsed;
    event.y = kNotUsed;
    return event;
}

// marker is the entry that carries the delay; move points at the three bytes of the entry after
// it.
MacroItem moveEvent(const Entry &marker, const quint8 *move)
{
    MacroItem event;
    event.valueType = kValueTypeMove;
    event.timeLapse = marker.t / 2;
    // X is rebuilt from the high nibble of byte 0 and from byte 1. F0 FF gives 4095, which is
    // above 2047 and becomes -1.
    event.x = 256 * (move[0] >> 4) + move[1];
    if (event.x > kMaxMove) {
        event.x -= kTwelveBits;
        qDebug() << "setMacroCommonStructMacroItem";
    }
    // -Y comes from the low nibble of byte 0 and from byte 2, and is negated once more. A raw 4095
    // gives -4095, and adding 0x1000 turns it into 1.
    event.y = -(256 * (move[0] & 0x0F) + move[2]);
    if (event.y < -kMaxMove) {
        event.y += kTwelveBits;
        qDebug() << "setMacroCommonStructMacroItem";
    }
    event.mouseValue = kNotUsed;
    event.keyValue = kNotUsed;
    event.state = kStateNone;
    return event;
}

} // namespace

std::optional<QByteArray> encodeMacroBlock(const MacroCommonStruct &macro)
{
    const bool ignoreDelays = macro.ignoreDelayTime == kIgnoreDelays;
    if (!fitsIntoBlock(macro, ignoreDelays))
        return std::nullopt;

    // The block is zero-filled, so every byte past the length word's end stays 0.
    QByteArray block(kBlockSize, '\0');
    auto *bytes = reinterpret_cast<quint8 *>(block.data());
    // at starts after the header and ends as the byte count with the header included, so it can
    // serve directly as the length word.
    int at = kHeaderSize;
    auto putEntry = [&](quint16 t, quint8 c) {
        qToLittleEndian<quint16>(t, bytes + at);
        bytes[at + 2] = c;
        at += kEntrySize;
    };
    for (const MacroItem &event : macro.events) {
        const int delay = ignoreDelays ? 0 : event.timeLapse;
        if (event.valueType == kValueTypeKey) {
            const int released = event.state == kStateReleased ? 1 : 0;
            putEntry(quint16(delay * 2 + released), quint8(vkToHidUsage(event.keyValue)));
        } else if (event.valueType == kValueTypeMove && (event.x != 0 || event.y != 0)) {
            // A move takes the marker entry plus a raw 3-byte entry copied in directly, which is
            // why at is advanced a second time.
            putEntry(quint16(delay * 2), kMoveMarker);
            const auto move = moveBytes(event.x, -event.y);
            std::copy(move.begin(), move.end(), bytes + at);
            at += kEntrySize;
            qDebug() << "SpecialCoordinate" << event.x << event.y << delay;
        }
    }
    // The header is written last because the length is known only once every entry is placed; for
    // example, two key events give 4 + 2 * 3 = 10.
    qToLittleEndian<quint16>(quint16(at), bytes);
    qToLittleEndian<quint16>(repeatWordOf(macro), bytes + 2);
    return block;
}

void decodeMacroBlock(const QByteArray &block, MacroCommonStruct &macro)
{
    const auto *bytes = reinterpret_cast<const quint8 *>(block.constData());
    const int available = int(block.size());
    // The length word is clamped to the block's size, so a word larger than the data leads to no
    // reads past it. A block under 2 bytes counts as empty.
    const int length = available >= 2 ? std::min<int>(qFromLittleEndian<quint16>(bytes), available)
                                      : 0;
    // A length of 11 gives (11 - 4) / 3 = 2 entries; a trailing partial entry is dropped.
    const int count = length >= kHeaderSize ? (length - kHeaderSize) / kEntrySize : 0;
    auto entryAt = [bytes](int index) {
        const quint8 *at = bytes + kHeaderSize + kEntrySize * index;
        return Entry{qFromLittleEndian<quint16>(at), at[2]};
    };

    QList<MacroItem> events;
    for (int i = 0; i < count; ++i) {
        const Entry entry = entryAt(i);
        if (entry.c != kMoveMarker) {
            events.append(keyEvent(entry));
            continue;
        }
        if (i + 1 >= count)
            break; // a move marker without its partner
        ++i;
        events.append(moveEvent(entry, bytes + kHeaderSize + kEntrySize * i));
    }
    macro.events = events;

    // With no header, the repeat word counts as 0, which gives a repeat macro with a count of 0.
    const quint16 repeat = length >= kHeaderSize ? qFromLittleEndian<quint16>(bytes + 2) : 0;
    if (repeat == kRepeatToggle || repeat == kRepeatWhileHeld) {
        macro.macroType = repeat == kRepeatToggle ? kMacroTypeToggle : kMacroTypeWhileHeld;
        // Toggle and while-held macros get repeatTimes 1, since the block holds no count for them.
        macro.repeatTimes = 1;
    } else {
        macro.macroType = kMacroTypeRepeat;
        macro.repeatTimes = repeat;
    }
}

} // namespace Kr740Macro
