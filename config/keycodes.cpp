/*
 * Builds at compile time two constant tables keyed by Windows virtual-key codes: one pairs each
 * code with a HID keyboard usage, the other gives each code a display name. The lookups scan a
 * table front to back and return the first match. The order in which the builders add rows
 * therefore decides which row wins for a code that appears twice. The static_asserts tie each
 * builder's row count to the sizes declared in the header, so adding a key means changing both.
 */
#include "config/keycodes.h"

#include "vocabulary/logging.h"

#include "vocabulary/keyfunctions.h"
#include "vocabulary/settingmodes.h"

#include <algorithm>

#include <QDebug>

namespace {

// Fills a fixed-size table in order; the builders below run at compile time.
template <typename Entry, std::size_t Count>
struct TableBuilder
{
    std::array<Entry, Count> entries{};
    std::size_t used = 0;

    // Writes the next free row and advances used; the static_asserts below catch a builder that
    // adds fewer rows than Count.
    constexpr void add(const Entry &entry) { entries[used++] = entry; }
};

using UsageBuilder = TableBuilder<HidUsagePair, kHidUsagePairCount>;

constexpr void addUsageRange(UsageBuilder &table, int firstUsage, int firstKey, int count)
{
    // Maps count consecutive usages to count consecutive codes. With firstUsage 0x04 and firstKey
    // 0x41, usage 0x05 pairs with 0x42, and so on up to 0x1D with 0x5A.
    for (int i = 0; i < count; ++i)
        table.add({quint8(firstUsage + i), quint8(firstKey + i)});
}

constexpr void addUsage(UsageBuilder &table, int usage, int virtualKey)
{
    table.add({quint8(usage), quint8(virtualKey)});
}

constexpr UsageBuilder buildUsageTable()
{
    UsageBuilder table;
    addUsage(table, 0x29, 0x1B);               // Escape
    addUsageRange(table, 0x3A, 0x70, 12);      // F1 to F12
    addUsageRange(table, 0x04, 0x41, 26);      // A to Z
    addUsageRange(table, 0x1E, 0x31, 9);       // 1 to 9
    addUsage(table, 0x27, 0x30);               // 0
    addUsage(table, 0x2B, 0x09);               // Tab
    addUsage(table, 0x39, 0x14);               // Caps Lock
    // This row must stay ahead of the keypad Enter row, so that vkToHidUsage(0x0D) gives 0x28.
    addUsage(table, 0x28, 0x0D);               // Enter
    addUsage(table, 0x2A, 0x08);               // Backspace
    addUsage(table, 0x2C, 0x20);               // Space
    addUsage(table, 0x2F, 0xDB);               // [
    addUsage(table, 0x30, 0xDD);               // ]
    addUsage(table, 0x31, 0xDC);               // backslash
    addUsage(table, 0x33, 0xBA);               // ;
    addUsage(table, 0x34, 0xDE);               // '
    addUsage(table, 0x36, 0xBC);               // ,
    addUsage(table, 0x37, 0xBE);               // .
    addUsage(table, 0x38, 0xBF);               // /
    addUsage(table, 0x35, 0xC0);               // `
    addUsage(table, 0x2E, 0xBB);               // =
    addUsage(table, 0x2D, 0xBD);               // -
    addUsage(table, 0x46, 0x2C);               // Print Screen
    addUsage(table, 0x47, 0x91);               // Scroll Lock
    addUsage(table, 0x48, 0x13);               // Pause
    addUsage(table, 0x49, 0x2D);               // Insert
    addUsage(table, 0x4A, 0x24);               // Home
    addUsage(table, 0x4B, 0x21);               // Page Up
    addUsage(table, 0x4C, 0x2E);               // Delete
    addUsage(table, 0x4D, 0x23);               // End
    addUsage(table, 0x4E, 0x22);               // Page Down
    addUsage(table, 0x52, 0x26);               // Up
    addUsage(table, 0x51, 0x28);               // Down
    addUsage(table, 0x50, 0x25);               // Left
    addUsage(table, 0x4F, 0x27);               // Right
    addUsageRange(table, 0x59, 0x61, 9);       // keypad 1 to 9
    addUsage(table, 0x62, 0x60);               // keypad 0
    addUsage(table, 0x57, 0x6B);               // keypad +
    addUsage(table, 0x56, 0x6D);               // keypad -
    addUsage(table, 0x55, 0x6A);               // keypad *
    addUsage(table, 0x54, 0x6F);               // keypad /
    addUsage(table, 0x53, 0x90);               // Num Lock
    // hidUsageToVKCode(0x58) still gives 0x0D, because no earlier row has usage 0x58.
    addUsage(table, 0x58, 0x0D);               // keypad Enter (same code as Enter)
    addUsage(table, 0x63, 0x6E);               // keypad decimal point
    addUsage(table, 0xE0, 0xA2);               // left Ctrl
    addUsage(table, 0xE1, 0xA0);               // left Shift
    addUsage(table, 0xE2, 0xA4);               // left Alt
    addUsage(table, 0xE3, 0x5B);               // left Windows
    addUsage(table, 0xE4, 0xA3);               // right Ctrl
    addUsage(table, 0xE5, 0xA1);               // right Shift
    addUsage(table, 0xE6, 0xA5);               // right Alt
    addUsage(table, 0xE7, 0x5C);               // right Windows
    addUsage(table, 0x65, 0x5D);               // Application
    addUsage(table, 0xF0, 0x01);               // left mouse button
    addUsage(table, 0xF1, 0x02);               // right mouse button
    addUsage(table, 0xF2, 0x04);               // middle mouse button
    return table;
}

constexpr UsageBuilder kUsageBuilder = buildUsageTable();
// Fails the build when a row is added or removed without changing kHidUsagePairCount in the
// header.
static_assert(kUsageBuilder.used == kHidUsagePairCount, "usage table size");

using NameBuilder = TableBuilder<KeyName, kKeyNameCount>;

// addNameRange places each name list at consecutive codes, so a list's order must follow the
// codes. kLetterNames starts at 0x41, so index 25, "Z", lands on 0x5A.
constexpr const char *kLetterNames[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                        "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                        "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr const char *kDigitNames[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr const char *kFunctionKeyNames[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                             "F7", "F8", "F9", "F10", "F11", "F12"};
constexpr const char *kKeypadDigitNames[] = {"NUM 0", "NUM 1", "NUM 2", "NUM 3", "NUM 4",
                                             "NUM 5", "NUM 6", "NUM 7", "NUM 8", "NUM 9"};

template <std::size_t Count>
constexpr void addNameRange(NameBuilder &table, int firstKey, const char *const (&names)[Count])
{
    for (std::size_t i = 0; i < Count; ++i)
        table.add({quint8(firstKey + int(i)), names[i]});
}

// Single names for the remaining codes. Some of these codes have no row in the usage table, such
// as 0x6C and 0x2A, so a key can have a name yet get 0 from vkToHidUsage and be refused by
// macroKeysHaveUsages.
constexpr KeyName kOtherKeyNames[] = {
    {0xC0, "~"},           {0xBD, "-"},           {0xBB, "="},
    {0x08, "Backspace"},   {0xDC, "|"},           {0xDB, "["},
    {0xDD, "]"},           {0xBA, ";"},           {0xDE, "'"},
    {0x0D, "Enter"},       {0xBC, "<"},           {0xBE, ">"},
    {0xBF, "?"},           {0x09, "Tab"},         {0x14, "Cap"},
    {0xA0, "L_Shift"},     {0xA2, "L_Ctrl"},      {0xA4, "L_Alt"},
    {0x5B, "L_Win"},       {0xA1, "R_Shift"},     {0xA3, "R_Ctrl"},
    {0xA5, "R_Alt"},       {0x5C, "R_Win"},       {0x20, "Space"},
    {0x1B, "ESC"},         {0x6D, "NUM -"},       {0x6B, "NUM +"},
    {0x6A, "NUM *"},       {0x6F, "NUM /"},       {0x6C, "NUM Enter"},
    {0x6E, "NUM Del"},     {0x90, "NUM"},         {0x2A, "Print"},
    {0x2C, "Print Screen"}, {0x91, "Scroll"},     {0x13, "Pause"},
    {0x2D, "Insert"},      {0x24, "Home"},        {0x2E, "Delete"},
    {0x23, "End"},         {0x21, "Page Up"},     {0x22, "Page Down"},
    {0x26, "UP"},          {0x28, "DOWN"},        {0x25, "LEFT"},
    {0x27, "RIGHT"},       {0x01, "Left Button"}, {0x02, "Right Button"},
    {0x04, "Middle Button"},
};

constexpr NameBuilder buildNameTable()
{
    NameBuilder table;
    addNameRange(table, 0x41, kLetterNames);
    addNameRange(table, 0x30, kDigitNames);
    addNameRange(table, 0x70, kFunctionKeyNames);
    addNameRange(table, 0x60, kKeypadDigitNames);
    for (const KeyName &entry : kOtherKeyNames)
        table.add(entry);
    return table;
}

constexpr NameBuilder kNameBuilder = buildNameTable();
// The same guard, for kKeyNameCount.
static_assert(kNameBuilder.used == kKeyNameCount, "key-name table size");

} // namespace

const std::array<HidUsagePair, kHidUsagePairCount> &hidUsageTable()
{
    return kUsageBuilder.entries;
}

int vkToHidUsage(int virtualKey)
{
    // Linear scan. No row has usage 0 or code 0, so a result of 0 can only mean no pair was found,
    // and vkToHidUsage(0) is 0.
    for (const HidUsagePair &pair : kUsageBuilder.entries) {
        if (pair.virtualKey == virtualKey)
            return pair.usage;
    }
    return 0;
}

int hidUsageToVKCode(int usage)
{
    for (const HidUsagePair &pair : kUsageBuilder.entries) {
        if (pair.usage == usage)
            return pair.virtualKey;
    }
    return 0;
}

std::optional<quint8> keyAssignmentUsage(int virtualKey, int modifiers)
{
    // A negative value or any bit outside ModifierMask refuses the assignment before the key is
    // looked at.
    if (modifiers < 0 || (modifiers & ~int(ModifierMask)) != 0)
        return std::nullopt;
    if (virtualKey == 0)
        return modifiers != 0 ? std::optional<quint8>(0) : std::nullopt;
    const int usage = vkToHidUsage(virtualKey);
    if (usage == 0)
        return std::nullopt;
    return quint8(usage);
}

const std::array<KeyName, kKeyNameCount> &keyNameTable()
{
    return kNameBuilder.entries;
}

QString VKCodeTransToString(int virtualKey)
{
    // 0 returns an empty string without the debug line that the no-match case writes.
    if (virtualKey == 0)
        return QString();
    for (const KeyName &entry : kNameBuilder.entries) {
        if (entry.virtualKey == virtualKey)
            return QString::fromLatin1(entry.name);
    }
    qCDebug(lcConfig) << "VKCodeTransToString" << virtualKey;
    return QString();
}

bool macroKeysHaveUsages(const QList<MacroItem> &events)
{
    // An empty list passes, and events that are not key events are not checked.
    return std::all_of(events.cbegin(), events.cend(), [](const MacroItem &event) {
        return event.valueType != MacroValueKey || vkToHidUsage(event.keyValue) != 0;
    });
}
