/*
 * Test-side codec for the mouse's profile image and feature reports. It builds data-channel
 * replies, computes and checks the image seal and the model check value, and converts CPI values,
 * button records, lighting and screen settings between the app's structs and the region's byte
 * layout. It also decodes macro blocks and screen bitmaps. The CPI tables and the button table are
 * shared constants, so encodeRecord, decodeRegion and Settings all use the same mapping.
 * installProfileCheck rewrites settings.ini and reloads AppSettings, so it must run before any
 * code that reads those settings.
 */
#include "kr610testcodec.h"

#include "common/appsettings.h"
#include "common/dataroot.h"
#include "filetestutils.h"

#include <QDir>
#include <QFile>
#include <QStringList>

namespace Kr610Test {

namespace {

// The CPI codes of the KR830 and the KR420 for 200, 300, ... 6200 CPI; "-"
// where the model has no code.
const char *const kKr830Codes =
    "4 6 9 11 14 16 18 21 23 25 27 29 32 34 36 39 41 43 46 48 50 52 55 57 59 62 64 66 69 72 "
    "74 77 78 81 84 85 88 91 93 95 98 100 102 105 107 109 112 114 116 119 121 123 126 128 130 "
    "133 135 137 140 142 145";
// The "-" entry parses as -1. It is the 41st entry, index 40, so cpiCode(9, 4200) returns -1.
const char *const kKr420Codes =
    "4 6 9 11 13 15 18 20 22 24 27 29 31 33 36 38 40 43 45 47 49 52 54 56 58 61 63 65 67 70 "
    "72 74 77 79 81 83 86 88 90 92 - 97 99 102 104 106 108 111 113 115 117 120 122 124 127 129 "
    "131 133 135 138 140";

// Code -> CPI of a table; -1 codes mark values without a code.
QList<int> codeTable(int mouseType)
{
    // Type 9 selects the KR420 table, and any other type reaching here selects the KR830 one. The
    // text is reparsed on every call, and its 61 entries cover 200..6200 CPI in steps of 100.
    const QStringList words =
        QString::fromLatin1(mouseType == 9 ? kKr420Codes : kKr830Codes).split(QLatin1Char(' '));
    QList<int> codes;
    for (const QString &word : words)
        codes << (word == QLatin1String("-") ? -1 : word.toInt());
    Q_ASSERT(codes.size() == 61);
    return codes;
}

// All other types use a linear code, cpi / 50.
bool hasCodeTable(int mouseType)
{
    return mouseType == 9 || mouseType == 13;
}

// Buttons: (button, key slot, macro index).
struct ButtonRow
{
    int button;
    int slot;
    int macroIndex;
};
// Rows with slot -1 have a macro index but no key slot, so keySlot returns -1 for them and
// encodeRecord skips them.
const ButtonRow kButtons[] = {
    {1, 0, 140},  {3, 1, 144},  {2, 2, 148},   {5, 3, 152},   {4, 4, 156},   {10, 5, 168},
    {11, 6, 172}, {13, 7, 176}, {14, 8, 180},  {15, 9, 184},  {8, 14, 164},  {9, 15, 160},
    {18, -1, 208}, {19, -1, 212}, {20, -1, 216}, {21, -1, 220},
};

// Function records of mouse-key functions, as hexadecimal text.
const QMap<int, QString> &functionRecords()
{
    // entryOfRecord looks these up in reverse by text. The strings must therefore be lowercase, to
    // match the output of toHex.
    static const QMap<int, QString> records{
        {1, "0100f000"},  {2, "0100f200"},  {3, "0100f100"},  {4, "0100f400"},
        {5, "0100f300"},  {8, "04000100"},  {9, "04000200"},  {10, "07000100"},
        {11, "07000200"}, {12, "0700040a"}, {13, "11000000"}, {14, "00002100"},
        {15, "08000300"}, {17, "07000300"}, {32, "0af01002"}, {33, "10000300"},
    };
    return records;
}

const QMap<int, QString> &mediaRecords()
{
    static const QMap<int, QString> records{
        {46, "03018300"}, {47, "0300cd00"}, {48, "0300b700"}, {49, "0300b600"},
        {50, "0300b500"}, {51, "0300ea00"}, {52, "0300e900"}, {53, "0300e200"},
    };
    return records;
}

// Expects text of at least four hex bytes.
KeyRecord recordOfHex(const QString &text)
{
    const QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    return {quint8(bytes[0]), quint8(bytes[1]), quint8(bytes[2]), quint8(bytes[3])};
}

QString hexOfRecord(const KeyRecord &record)
{
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(record.data()), 4).toHex());
}

// HID keyboard usage of a virtual key and back, for the keys tests use:
// letters, digits, F1 to F12, Enter, Escape, space, the mouse buttons.
int usageOfVk(int vk)
{
    if (vk >= 'A' && vk <= 'Z')
        return 0x04 + vk - 'A';
    if (vk >= '1' && vk <= '9')
        return 0x1E + vk - '1';
    if (vk == '0')
        return 0x27;
    if (vk >= 0x70 && vk <= 0x7B) // F1 to F12
        return 0x3A + vk - 0x70;
    switch (vk) {
    case 0x0D: return 0x28;
    case 0x1B: return 0x29;
    case 0x20: return 0x2C;
    case 0x01: return 0xF0;
    case 0x02: return 0xF1;
    case 0x04: return 0xF2;
    default: return 0;
    }
}

// Scans vk 1..255 and returns the lowest key that maps to the usage. An unmapped nonzero usage
// yields 0.
int vkOfUsage(int usage)
{
    for (int vk = 1; vk < 0x100; ++vk) {
        if (usageOfVk(vk) == usage)
            return vk;
    }
    return 0;
}

quint8 at(const QByteArray &bytes, int i)
{
    return quint8(bytes.at(i));
}

// The speed is byte 3 of the pattern area, so it also appears in the copied pattern.
Zone decodeZone(const QByteArray &r, int mode, int light, int fixed, int rgb, int pattern)
{
    Zone zone;
    zone.modeCode = at(r, mode);
    zone.brightness = at(r, light);
    zone.fixed = at(r, fixed);
    zone.red = at(r, rgb);
    zone.green = at(r, rgb + 1);
    zone.blue = at(r, rgb + 2);
    zone.pattern = r.mid(pattern, kPatternSize);
    zone.speed = at(r, pattern + 3);
    return zone;
}

// Speed is written after the pattern copy, so it overrides byte 3 of patternBytes.
void encodeZone(QByteArray &r, const LightZoneStruct &zone, int mode, int light, int fixed,
                quint8 fixedValue, int rgb, int pattern, const QByteArray &patternBytes)
{
    r[mode] = char(lightCode(zone.mode));
    r[light] = char(zone.brightness);
    r[fixed] = char(fixedValue);
    r[rgb] = char(zone.red);
    r[rgb + 1] = char(zone.green);
    r[rgb + 2] = char(zone.blue);
    r.replace(pattern, kPatternSize, patternBytes);
    r[pattern + 3] = char(zone.speed);
}

} // namespace

QString requestName(Request request)
{
    switch (request) {
    case Request::Status: return QStringLiteral("status");
    case Request::ReadProfile: return QStringLiteral("read profile");
    case Request::ReadMacro: return QStringLiteral("read macro");
    case Request::ReadPicture: return QStringLiteral("read picture");
    case Request::WriteProfile: return QStringLiteral("write profile");
    case Request::WriteMacro: return QStringLiteral("write macro");
    case Request::WritePicture: return QStringLiteral("write picture");
    case Request::Unknown: break;
    }
    return QStringLiteral("unknown");
}

// Zero-filled report with the arguments from byte 2 on and the block from kBlockStart. A block
// longer than kBlockSize is cut.
QByteArray replyReport(quint8 command, const QByteArray &arguments, const QByteArray &block)
{
    QByteArray report(kDataReportSize, '\0');
    report[0] = char(kDataReportId);
    report[1] = char(command);
    report.replace(2, arguments.size(), arguments);
    report.replace(kBlockStart, qMin(block.size(), kBlockSize), block.left(kBlockSize));
    return report;
}

// Even offsets weigh 3 and odd ones 1. Example: 10 at an even offset and 5 at an odd one add 35.
int checksum(const QByteArray &image)
{
    int sum = 0;
    for (int i = Image::RegionStart; i <= Image::RegionEnd; ++i)
        sum += (i & 1) ? at(image, i) : 3 * at(image, i);
    return sum;
}

// The sum is taken before the seal bytes are written. It is stored as a low byte and a high byte
// mod 256, so 1000 becomes 232 and 3.
void seal(QByteArray &image, quint8 sign, quint8 value)
{
    const int sum = checksum(image);
    image[Image::AdjustSign] = char(sign);
    image[Image::AdjustValue] = char(value);
    image[Image::Zero] = 0;
    image[Image::SumLow] = char(sum % 256);
    image[Image::SumHigh] = char((sum / 256) % 256);
}

// Reseals a copy and compares the five bytes starting at AdjustSign with the original.
bool isSealed(const QByteArray &image, quint8 sign, quint8 value)
{
    QByteArray expected = image;
    seal(expected, sign, value);
    return expected.mid(Image::AdjustSign, 5) == image.mid(Image::AdjustSign, 5);
}

// Weights cycle by (i - 1) % weights.size(), so weights must not be empty. Sign 0 adds the value,
// and any other sign subtracts it. The sum wraps into 0..65535, then image byte 13 (and byte 19
// for type 10) is subtracted from the low byte mod 256. Example: word 0x1234 with byte 13 = 0x40
// gives low 0x34 - 0x40 = -12, then 244, so the result is 0x12F4.
quint16 modelCheckValue(const QByteArray &image, quint8 sign, quint8 value, int mouseType,
                        const QList<int> &weights)
{
    long long sum = 0;
    for (int i = Image::ModelFirst; i <= Image::ModelLast; ++i)
        sum += at(image, i) * weights.at((i - 1) % weights.size());
    sum += sign == 0 ? value : -int(value);
    const int word = int(((sum % 65536) + 65536) % 65536);
    int low = word % 256 - at(image, 13);
    if (mouseType == 10)
        low -= at(image, 19);
    low = ((low % 256) + 256) % 256;
    return quint16((word / 256) * 256 + low);
}

// Overwrites settings.ini with only a ProfileCheck section, or with an empty file when both inputs
// are empty. Each value is written as four hex digits, for example 0x12f4.
void installProfileCheck(const QList<int> &weights, const QMap<QString, quint16> &expected)
{
    const QString path = getApplicationDirPath() + QStringLiteral("/system/settings.ini");
    QDir().mkpath(getApplicationDirPath() + QStringLiteral("/system"));
    QString text;
    if (!weights.isEmpty() || !expected.isEmpty()) {
        text += QStringLiteral("[ProfileCheck]\n");
        if (!weights.isEmpty()) {
            QStringList words;
            for (int weight : weights)
                words << QString::number(weight);
            text += QStringLiteral("Weights=") + words.join(QStringLiteral(", ")) + '\n';
        }
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            text += QStringLiteral("%1=0x%2\n").arg(it.key()).arg(it.value(), 4, 16, QLatin1Char('0'));
    }
    FileTest::writeIniFile(path, text.toUtf8());
    AppSettings::reload();
}

// Example: type 13 at 300 CPI reads index 1 and returns 6. A type without a table at 1600 returns
// 32. For table types, a value off the 100-step grid or outside 200..6200 returns -1.
int cpiCode(int mouseType, int cpi)
{
    if (!hasCodeTable(mouseType))
        return cpi / 50;
    if (cpi < 200 || cpi > 6200 || cpi % 100 != 0)
        return -1;
    return codeTable(mouseType).at(cpi / 100 - 2);
}

// For table types, the first matching entry wins, and a code that is absent or ≤ 0 gives 0. For
// linear types, the result is masked to 16 bits.
int cpiOfCode(int mouseType, int code)
{
    if (!hasCodeTable(mouseType))
        return (code * 50) & 0xFFFF;
    const QList<int> codes = codeTable(mouseType);
    const int index = codes.indexOf(code);
    return index < 0 || code <= 0 ? 0 : (index + 2) * 100;
}

int keySlot(int button)
{
    for (const ButtonRow &row : kButtons) {
        if (row.button == button)
            return row.slot;
    }
    return -1;
}

int macroIndex(int button)
{
    for (const ButtonRow &row : kButtons) {
        if (row.button == button)
            return row.macroIndex;
    }
    // Buttons not in the table get macro index 0.
    return 0;
}

// Kind 1 looks up a function, and an unknown code falls back to function 1's record. Kind 2 is a
// keyboard key with p1 in byte 1 and the HID usage in byte 2. Kind 3 uses a media record when one
// exists, otherwise it builds one from the code. Kind 4 puts the button's macro index in byte 3.
// Any other kind gives nullopt, which makes encodeRecord leave the slot unchanged.
std::optional<KeyRecord> recordOfEntry(const MouseKeyRecord &entry, int button)
{
    switch (entry.kind) {
    case 1:
        return recordOfHex(functionRecords().value(entry.code, functionRecords().value(1)));
    case 2:
        return KeyRecord{0x00, entry.p1, quint8(usageOfVk(entry.code)), 0x00};
    case 3:
        if (mediaRecords().contains(entry.code))
            return recordOfHex(mediaRecords().value(entry.code));
        return KeyRecord{0x03, entry.code, entry.code, 0x00};
    case 4:
        return KeyRecord{0x09, entry.code, 0x00, quint8(macroIndex(button))};
    case 5:
        return KeyRecord{0x11, 0x01, 0x00, 0x00};
    case 6:
        return KeyRecord{0x00, 0x00, 0x00, 0x00};
    default:
        return std::nullopt;
    }
}

// Checks run in order, so a record that equals a function's hex always decodes as kind 1, never as
// a key or media entry. An unknown 0x03 record decodes as media code 51. Macro records keep the
// button number, not the index.
std::optional<MouseKeyRecord> entryOfRecord(const KeyRecord &record, int button)
{
    const QString hex = hexOfRecord(record);
    const int function = functionRecords().key(hex, -1);
    if (function >= 0)
        return MouseKeyRecord{1, quint8(function), 0, 0, 0};
    if (hex == QLatin1String("00000000"))
        return MouseKeyRecord{6, 0, 0, 0, 0};
    if (hex == QLatin1String("11010000"))
        return MouseKeyRecord{5, 0, 0, 0, 0};
    if (record[0] == 0x00)
        return MouseKeyRecord{2, quint8(vkOfUsage(record[2])), record[1], 0, 0};
    if (record[0] == 0x03) {
        int code = mediaRecords().key(hex, 51);
        return MouseKeyRecord{3, quint8(code), 0, 0, 0};
    }
    if (record[0] == 0x09)
        return MouseKeyRecord{4, record[1], quint8(button), 0, 0};
    return std::nullopt;
}

QList<int> Settings::cpi(int mouseType) const
{
    QList<int> values;
    // Table types use only the low byte of each stored code.
    for (int code : xCodes)
        values << cpiOfCode(mouseType, hasCodeTable(mouseType) ? (code & 0xFF) : code);
    return values;
}

std::optional<MouseKeyRecord> Settings::button(int button) const
{
    const int slot = keySlot(button);
    if (slot < 0)
        return std::nullopt;
    return entryOfRecord(keys[size_t(slot)], button);
}

// Each X or Y code is 16 bits, with its low and high bytes kept in separate seven-byte runs.
Settings decodeRegion(const QByteArray &r)
{
    Settings s;
    s.rate = at(r, Region::Rate);
    s.levelIndex = at(r, Region::Level);
    s.levelCount = at(r, Region::Count);
    s.screenCode = at(r, Region::Screen);
    s.screenBrightness = at(r, Region::ScreenLight);
    s.logo = decodeZone(r, Region::LogoMode, Region::LogoLight, Region::LogoFixed, Region::LogoRgb,
                        Region::LogoPattern);
    s.wheel = decodeZone(r, Region::WheelMode, Region::WheelLight, Region::WheelFixed,
                         Region::WheelRgb, Region::WheelPattern);
    for (int i = 0; i < 7; ++i) {
        s.xCodes[size_t(i)] = at(r, Region::XLow + i) + 256 * at(r, Region::XHigh + i);
        s.yCodes[size_t(i)] = at(r, Region::YLow + i) + 256 * at(r, Region::YHigh + i);
    }
    for (int k = 0; k < 16; ++k) {
        for (int b = 0; b < 4; ++b)
            s.keys[size_t(k)][size_t(b)] = at(r, Region::Keys + 4 * k + b);
    }
    return s;
}

// The level is stored zero-based, so gear 1 becomes 0. X and Y get the same code. A disabled
// level, or a value cpiCode rejects with -1, writes 0.
void encodeRecord(QByteArray &r, const MouseCommonStruct &record)
{
    const int type = record.mouseType;
    r[Region::Rate] = char(record.reportRate);
    r[Region::Level] = char(record.dpi.gear - 1);
    r[Region::Count] = char(record.dpi.number);
    for (int i = 0; i < 7; ++i) {
        const int value = record.dpi.enabled[size_t(i)] ? record.dpi.values[size_t(i)] : 0;
        const int code = value == 0 ? 0 : qMax(0, cpiCode(type, value));
        r[Region::XLow + i] = r[Region::YLow + i] = char(code % 256);
        r[Region::XHigh + i] = r[Region::YHigh + i] = char(code / 256);
    }
    encodeZone(r, record.logoLight, Region::LogoMode, Region::LogoLight, Region::LogoFixed, 0x0A,
               Region::LogoRgb, Region::LogoPattern, logoPattern());
    encodeZone(r, record.wheelLight, Region::WheelMode, Region::WheelLight, Region::WheelFixed,
               0x00, Region::WheelRgb, Region::WheelPattern, wheelPattern());
    r[Region::Screen] = char(screenCode(record.oled.mode));
    r[Region::ScreenLight] = char(record.oled.brightness);
    for (const ButtonRow &row : kButtons) {
        if (row.slot < 0)
            continue;
        // Button numbers index keys from 1, so button 1 reads keys[0].
        if (const auto key = recordOfEntry(record.buttons.keys[size_t(row.button - 1)], row.button)) {
            for (int b = 0; b < 4; ++b)
                r[Region::Keys + 4 * row.slot + b] = char((*key)[size_t(b)]);
        }
    }
}

QByteArray logoPattern()
{
    return QByteArray::fromHex("00090000080508090905080109090909");
}

QByteArray wheelPattern()
{
    return QByteArray::fromHex("000900000805030108090801091e091e");
}

// Modes 0..5 map to codes, with modes 3 and 4 crossed over. Any other value passes through
// unchanged.
int lightCode(int mode)
{
    const int codes[] = {0x80, 0x81, 0x82, 0x84, 0x83, 0x85};
    return mode >= 0 && mode <= 5 ? codes[mode] : mode;
}

// Every mode not listed, including 1, gives code 1.
int screenCode(int mode)
{
    switch (mode) {
    case 0: return 0;
    case 2: return 4;
    case 3: return 7;
    default: return 1;
    }
}

QString stepText(const MacroStep &step)
{
    switch (step.kind) {
    case MacroStep::Press:
        return QStringLiteral("press %1 after %2").arg(step.usage, 0, 16).arg(step.delay);
    case MacroStep::Release:
        return QStringLiteral("release %1 after %2").arg(step.usage, 0, 16).arg(step.delay);
    case MacroStep::Move:
        return QStringLiteral("move %1,%2 after %3").arg(step.dx).arg(step.dy).arg(step.delay);
    default:
        return QStringLiteral("stray");
    }
}

// A block is a big-endian repeat count followed by byte pairs, read until a 0,0 pair sets ended or
// the block runs out. Pair (0,2) starts a move: the next pair is dx,dy with dy negated, and an
// optional (0,3) is followed by a delay pair. Any other pair with first byte 0 is a Stray step.
// Otherwise first > 128 means a press with delay first - 128, else a release; an optional (0,1)
// plus one more pair adds 100 times that 16-bit value. Example: (130,4),(0,1),(0,2) is press 0x04
// after 2 + 200 = 202.
MacroBlock decodeMacroBlock(const QByteArray &block)
{
    MacroBlock macro;
    macro.repeat = at(block, 0) * 256 + at(block, 1);
    QList<QPair<int, int>> pairs;
    for (int i = 2; i + 1 < block.size(); i += 2) {
        if (at(block, i) == 0 && at(block, i + 1) == 0) {
            macro.ended = true;
            break;
        }
        pairs.append({at(block, i), at(block, i + 1)});
    }
    for (int i = 0; i < pairs.size(); ++i) {
        const auto pair = pairs.at(i);
        const int n = pairs.size();
        MacroStep step;
        if (pair == qMakePair(0, 2) && i + 1 < n) {
            step.kind = MacroStep::Move;
            step.dx = qint8(pairs.at(i + 1).first);
            step.dy = -qint8(pairs.at(i + 1).second);
            i += 1;
            if (i + 2 < n && pairs.at(i + 1) == qMakePair(0, 3)) {
                step.delay = pairs.at(i + 2).first * 256 + pairs.at(i + 2).second;
                i += 2;
            }
        } else if (pair.first == 0) {
            step.kind = MacroStep::Stray;
        } else {
            step.kind = pair.first > 128 ? MacroStep::Press : MacroStep::Release;
            step.usage = pair.second;
            step.delay = pair.first > 128 ? pair.first - 128 : pair.first;
            if (i + 2 < pairs.size() && pairs.at(i + 1) == qMakePair(0, 1)) {
                step.delay += 100 * (pairs.at(i + 2).first * 256 + pairs.at(i + 2).second);
                i += 2;
            }
        }
        macro.steps.append(step);
    }
    return macro;
}

// Pairs that do not fit are dropped. The unused bytes stay zero, so unless the pairs fill the
// block, decodeMacroBlock finds a 0,0 end marker.
QByteArray macroBlockOfPairs(int repeat, const QList<QPair<int, int>> &pairs)
{
    QByteArray block(kBlockSize, '\0');
    block[0] = char(repeat / 256);
    block[1] = char(repeat % 256);
    int i = 2;
    for (const auto &pair : pairs) {
        if (i + 1 >= block.size())
            break;
        block[i++] = char(pair.first);
        block[i++] = char(pair.second);
    }
    return block;
}

// Each byte holds eight vertical pixels of one column in an eight-row band, with the top pixel in
// the high bit. Example: x 3, y 10 reads byte kScreenWidth + 3, bit 5.
bool pixelOn(const QByteArray &bytes, int x, int y)
{
    const int index = (y / 8) * kScreenWidth + x;
    return (at(bytes, index) >> (7 - y % 8)) & 1;
}

} // namespace Kr610Test
