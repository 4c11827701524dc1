/*
 * Converts between a configuration's button table entries and the fixed-size entries of the
 * mouse's key matrix. Each exchanged button owns one slot from kButtonSlots, and entryAt and
 * setEntryAt address that slot at slot times the entry size. Encoding goes through
 * matrixEntryFromButton and the code tables below. Decoding goes through buttonEntryFromMatrix,
 * which reads the same tables in the other direction and falls back to the button's own function.
 * Which buttons take part depends on the mouse type through buttonList.
 */
#include "device/k516/k516buttons.h"

#include "vocabulary/logging.h"

#include "config/keycodes.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/keyfunctions.h"
#include "vocabulary/modelpredicates.h"

#include <QDebug>

#include <algorithm>

namespace K516 {

namespace {

// Matrix slot of each exchanged button.
struct ButtonSlot
{
    int button;
    int slot;
};
// Slots 8 to 13 are not used by these buttons, and the wheel steps sit at 14 and 15. Every button
// that buttonList returns has an entry here.
constexpr ButtonSlot kButtonSlots[] = {
    {LeftKey, 0},      {RightKey, 1},  {MidKey, 2},        {DPIAdd, 3},   {BackKeyL, 4},
    {ForwardKeyL, 5},  {DPIReduce, 6}, {DpiInstant, 7},    {WheelForward, 14},
    {WheelBack, 15},
};

// Mouse buttons: the function and its HID button code in a kind-1 entry.
struct MouseButtonCode
{
    int function;
    quint8 code;
};
// Each table is searched linearly in both directions, so a function or code listed twice would
// resolve to its first entry.
constexpr MouseButtonCode kMouseButtonCodes[] = {
    {LeftKey, 0xF0}, {RightKey, 0xF1}, {MidKey, 0xF2}, {BackKeyL, 0xF3}, {ForwardKeyL, 0xF4},
};

// Wheel steps: the function and its code in a kind-4 entry.
constexpr MouseButtonCode kWheelCodes[] = {{WheelForward, 1}, {WheelBack, 2}};

// CPI functions: the function and its code in a kind-7 entry.
constexpr MouseButtonCode kCpiCodes[] = {{DPIAdd, 1}, {DPIReduce, 2}, {DPILoop, 3}};

// DpiInstant is a function-kind entry, told apart from the CPI codes by this code together with
// byte 3.
constexpr quint8 kSniperCode = 4;
constexpr quint8 kSniperByte3 = 5;
// The fire key has one fixed entry, and decoding accepts it only when every byte matches.
constexpr MatrixEntry kFireKeyEntry{MatrixFireKey, 0xF0, 0x18, 0x02};
// Decodes back to a disabled button, because a function entry with bytes 1 to 3 all zero is read
// as disabled.
constexpr MatrixEntry kNothingEntry{MatrixFunction, 0, 0, 0};

MouseKeyRecord ownFunction(int button)
{
    // DPIAdd's own function is DPILoop; for every other button it is the button itself.
    return makeMouseFunctionRecord(quint8(button == DPIAdd ? DPILoop : button));
}

template<size_t N>
std::optional<int> functionOf(const MouseButtonCode (&table)[N], quint8 code)
{
    for (const MouseButtonCode &entry : table) {
        if (entry.code == code)
            return entry.function;
    }
    return std::nullopt;
}

template<size_t N>
std::optional<quint8> codeOf(const MouseButtonCode (&table)[N], int function)
{
    for (const MouseButtonCode &entry : table) {
        if (entry.function == function)
            return entry.code;
    }
    return std::nullopt;
}

std::optional<MatrixEntry> mouseFunctionEntry(int function)
{
    // The checks run in order. A function found in none of them gives nothing, and
    // keyMatrixFromButtons then leaves the slot empty.
    if (function == DisableKey)
        return kNothingEntry;
    if (const auto code = codeOf(kMouseButtonCodes, function))
        return MatrixEntry{MatrixMouseButton, 0, *code, 0};
    if (const auto code = codeOf(kWheelCodes, function))
        return MatrixEntry{MatrixWheel, 0, *code, 0};
    if (const auto code = codeOf(kCpiCodes, function))
        return MatrixEntry{MatrixFunction, 0, *code, 0};
    if (function == DpiInstant)
        return MatrixEntry{MatrixFunction, 0, kSniperCode, kSniperByte3};
    if (function == FireKey)
        return kFireKeyEntry;
    return std::nullopt;
}

MatrixEntry entryAt(const KeyMatrix &matrix, int slot)
{
    MatrixEntry entry{};
    // Slot s starts at byte s times entry.size(). The slot must not be negative, and this holds
    // for every button that buttonList returns.
    std::copy_n(matrix.begin() + slot * int(entry.size()), entry.size(), entry.begin());
    return entry;
}

void setEntryAt(KeyMatrix &matrix, int slot, const MatrixEntry &entry)
{
    std::copy(entry.begin(), entry.end(), matrix.begin() + slot * int(entry.size()));
}

} // namespace

QList<int> buttonList(int mouseType)
{
    QList<int> buttons{LeftKey, MidKey, RightKey, ForwardKeyL, BackKeyL, WheelForward, WheelBack,
                       DPIAdd};
    if (isKR64OrK420(mouseType))
        buttons << DPIReduce << DpiInstant;
    return buttons;
}

int matrixSlotOfButton(int button)
{
    for (const ButtonSlot &entry : kButtonSlots) {
        if (entry.button == button)
            return entry.slot;
    }
    return -1;
}

MouseKeyRecord buttonEntryFromMatrix(int button, const MatrixEntry &entry)
{
    const quint8 kind = entry[0];
    const quint8 b1 = entry[1];
    const quint8 b2 = entry[2];
    const quint8 b3 = entry[3];
    switch (kind) {
    case MatrixMouseButton:
        if (const auto function = functionOf(kMouseButtonCodes, b2))
            return makeMouseFunctionRecord(quint8(*function));
        break;
    case MatrixWheel:
        if (const auto function = functionOf(kWheelCodes, b2))
            return makeMouseFunctionRecord(quint8(*function));
        break;
    case MatrixKey: {
        // Byte 2 is a HID usage turned back into a virtual key, and byte 1 is kept as read. When
        // both come out zero, the record carries the button's own function code as its key
        // instead.
        const int virtualKey = hidUsageToVKCode(b2);
        if (virtualKey == 0 && b1 == 0)
            return makeKeyboardKeyRecord(ownFunction(button).code, 0);
        return makeKeyboardKeyRecord(quint8(virtualKey), b1);
    }
    case MatrixMacro:
        // The macro number travels in byte 2 and lands in the record's p1, mirroring
        // matrixEntryFromButton.
        return MouseKeyRecord{KeyKindNormalMacro, 0, b2, 0, 0};
    case MatrixConsumer:
        if (const int media = mediaKeyOfMatrixEntry(entry))
            return makeMediaKeyRecord(quint8(media));
        break;
    case MatrixFunction:
        // The sniper pair is tested before the all-zero test and the CPI table. Code 4 is not in
        // the CPI table, so without this test DpiInstant would fall through to the button's own
        // function.
        if (b2 == kSniperCode && b3 == kSniperByte3)
            return makeMouseFunctionRecord(DpiInstant);
        if (b1 == 0 && b2 == 0 && b3 == 0)
            return makeDisabledKeyRecord();
        if (const auto function = functionOf(kCpiCodes, b2))
            return makeMouseFunctionRecord(quint8(*function));
        break;
    case MatrixFireKey:
        if (entry == kFireKeyEntry)
            return makeMouseFunctionRecord(FireKey);
        break;
    default:
        break;
    }
    // Any kind or code not handled above yields the button's own function rather than a failure.
    return ownFunction(button);
}

std::optional<MatrixEntry> matrixEntryFromButton(const MouseKeyRecord &entry)
{
    switch (entry.kind) {
    case KeyKindMouse:
        return mouseFunctionEntry(entry.code);
    case KeyKindButton:
        // The record's p1 goes into byte 1, and the virtual key code is stored as its HID usage in
        // byte 2.
        return MatrixEntry{MatrixKey, entry.p1, quint8(vkCodeToHidUsage(entry.code)), 0};
    case KeyKindMedia:
        return matrixEntryOfMediaKey(entry.code);
    case KeyKindNormalMacro:
        return MatrixEntry{MatrixMacro, 0, entry.p1, 0};
    case KeyKindForbidden:
        return kNothingEntry;
    default:
        return std::nullopt;
    }
}

KeyMatrix keyMatrixFromButtons(const MouseButtonParameterStruct &buttons, int mouseType)
{
    qCDebug(lcDevice) << "key matrix bytes:" << kKeyMatrixLength;
    KeyMatrix matrix{};
    for (int button : buttonList(mouseType)) {
        // Buttons are numbered from 1, so button n reads keys[n - 1].
        const MouseKeyRecord &entry = buttons.keys[size_t(button - 1)];
        qCDebug(lcDevice) << "state=" << entry.kind;
        const std::optional<MatrixEntry> matrixEntry = matrixEntryFromButton(entry);
        if (!matrixEntry) {
            // The slot stays empty: the mouse uses the button's own default.
            qCDebug(lcDevice) << "keyMatrixFromButtons: no device form for button" << button << "kind"
                     << entry.kind << "code" << entry.code;
            continue;
        }
        // The matrix starts zeroed, so slots left unwritten stay 0.
        setEntryAt(matrix, matrixSlotOfButton(button), *matrixEntry);
    }
    return matrix;
}

void buttonsFromKeyMatrix(const KeyMatrix &matrix, int mouseType,
                          MouseButtonParameterStruct &buttons)
{
    // Only the type's buttons are overwritten; the other entries of the table keep their values.
    for (int button : buttonList(mouseType))
        buttons.keys[size_t(button - 1)] =
            buttonEntryFromMatrix(button, entryAt(matrix, matrixSlotOfButton(button)));
}

} // namespace K516
