/*
 * Pure edits of the 128-byte settings block: building the read request, recognising the reply, and
 * converting CPI stages, report rate, colour and light effect into their bytes. Stage values
 * travel as CPI / 100 - 1; their table codes go at 10 + 3i, and a bit mask of the stages in use
 * goes at byte 8. prepareForWrite marks both halves for writing and performs the fire-key repair
 * when either block asks for it.
 */
#include "device/k516/k516settingsblock.h"

#include "device/k516/k516keyrecords.h"
#include "vocabulary/settingmodes.h"

#include <cstdlib>

namespace K516 {
namespace {

// CPI codes of 200 to 6200 CPI in steps of 100 (index = CPI / 100 - 2).
// All codes are distinct; 6100 CPI has the code 131.
constexpr int kFirstCodedCpi = 200;
constexpr int kCpiStep = 100;
// Codes are not in ascending order, so cpiFromCode scans the whole table rather than searching it.
constexpr std::array<quint8, 61> kCpiCodes = {
    4,   6,   8,   11,  13,  15,  18,  20,  22,  25,  27,  29,  32,  34,  36,  39,
    41,  43,  45,  48,  50,  52,  55,  56,  59,  62,  64,  66,  67,  71,  74,  76,
    78,  80,  83,  85,  87,  90,  92,  94,  97,  99,  101, 104, 106, 108, 111, 113,
    115, 119, 121, 123, 126, 128, 130, 133, 135, 137, 140, 131, 145,
};

// A rate's index is its code: 0 is 125 Hz and 3 is 1000 Hz.
constexpr std::array<int, 4> kReportRatesHz = {125, 250, 500, 1000};

int cpiCodeOffset(int stage)
{
    return ByteFirstCpiCode + kCpiCodeStride * stage;
}

} // namespace

Report readRequest()
{
    Report report{};
    report[0] = kReportId;
    report[ByteCommand] = kBlockCommand;
    report[2] = 0x01;
    report[ByteOperation] = kOperationRead;
    return report;
}

bool isBlockReply(const Report &report)
{
    return report[ByteCommand] == kBlockCommand && report[ByteOperation] == kOperationRead
           && report[BytePart] == 0x01;
}

int cpiCode(int cpi)
{
    // For example, 250 and 100 give -1 here; 6300 passes this test but its index of 61 is past the
    // table and also gives -1.
    if (cpi < kFirstCodedCpi || cpi % kCpiStep != 0)
        return -1;
    const size_t index = size_t((cpi - kFirstCodedCpi) / kCpiStep);
    return index < kCpiCodes.size() ? kCpiCodes[index] : -1;
}

int cpiFromCode(int code)
{
    for (size_t i = 0; i < kCpiCodes.size(); ++i) {
        if (kCpiCodes[i] == code)
            return kFirstCodedCpi + int(i) * kCpiStep;
    }
    return -1;
}

int reportRateCode(int hz)
{
    for (size_t code = 0; code < kReportRatesHz.size(); ++code) {
        if (kReportRatesHz[code] == hz)
            return int(code);
    }
    return -1;
}

int reportRateFromCode(int code)
{
    if (code < 0 || size_t(code) >= kReportRatesHz.size())
        return 0;
    return kReportRatesHz[size_t(code)];
}

int stageValueCount(const quint8 *values, int length)
{
    int count = 0;
    // Stops at the first end mark or at min(length, 7), whichever comes first.
    while (count < qMin(length, kStageCount) && values[count] != kStageListEnd)
        ++count;
    return count;
}

void applyStageValues(SettingsBlock &block, const quint8 *values, int count)
{
    count = qBound(0, count, kStageCount);
    for (int stage = 0; stage < count; ++stage) {
        // A value v means (v + 1) * 100 CPI, so 15 is 1600 CPI. Value 0 (100 CPI) and any value
        // above 61 have no code and write 0.
        const int code = cpiCode((values[stage] + 1) * kCpiStep);
        block[size_t(cpiCodeOffset(stage))] = quint8(code < 0 ? 0 : code);
    }
    // For example, count 3 gives mask 0b111; count 0 clears every stage.
    block[ByteStageMask] = quint8((1u << count) - 1);
    // A byte 7 of 1 or 2 becomes 0.
    block[ByteKept7] = block[ByteKept7] > 2 ? 2 : 0;
}

void readStageValues(const SettingsBlock &block, quint8 *values, int count)
{
    count = qBound(0, count, kStageCount);
    for (int stage = 0; stage < count; ++stage) {
        // Stages not marked in the mask read as 0 whatever their code byte holds.
        if (!(block[ByteStageMask] & (1u << stage))) {
            values[stage] = 0;
            continue;
        }
        // A code without a CPI value gives -1 / 100 - 1 = -1, the end mark.
        const int cpi = cpiFromCode(block[size_t(cpiCodeOffset(stage))]);
        values[stage] = quint8(cpi / kCpiStep - 1);
    }
}

int pollIntervalOf(const SettingsBlock &block)
{
    const int hz = reportRateFromCode(block[ByteReportRate]);
    // For example, code 0 (125 Hz) gives 8 ms.
    return hz > 0 ? 1000 / hz : 0;
}

void applyPollInterval(SettingsBlock &block, DWORD pollIntervalMs)
{
    // An interval of 0 is taken as 1, giving 1000 Hz. An interval of 3 gives 333 Hz, which has no
    // code, so 333 & 0xFF = 77 is stored.
    const int hz = int(1000 / qMax<DWORD>(1, pollIntervalMs));
    const int code = reportRateCode(hz);
    block[ByteReportRate] = quint8(code < 0 ? hz & 0xFF : code);
}

COLORREF colourOf(const SettingsBlock &block)
{
    return packColour(block[ByteRed], block[ByteGreen], block[ByteBlue]);
}

void applyColour(SettingsBlock &block, COLORREF colour)
{
    block[ByteRed] = colourRed(colour);
    block[ByteGreen] = colourGreen(colour);
    block[ByteBlue] = colourBlue(colour);
}

void applyLightEffect(SettingsBlock &block, quint8 mode, quint8 brightness, quint8 speed)
{
    // Modes not listed leave the colour selector as it was.
    switch (mode) {
    case ContinueLight:
    case LightCircle:
        block[ByteColourSelector] = 1;
        break;
    case AmpBreath:
    case ColorIntrigue:
    case KR64LightMode_1:
    case KR64LightMode_2:
        block[ByteColourSelector] = 0x7F;
        break;
    case CloseLight:
    case BreathMode:
    case KR64LightMode_3:
    case KR64LightMode_4:
        block[ByteColourSelector] = 0;
        break;
    default:
        break;
    }

    // Steady light always shines at full brightness; two modes have a fixed
    // speed.
    if (mode == ContinueLight)
        block[ByteBrightness] = 10;
    else if (mode == KR64LightMode_1)
        speed = 2;
    else if (mode == LightCircle)
        speed = 0;

    // A brightness outside 1 to 10 keeps the block's current byte.
    if (mode != ContinueLight && brightness >= 1 && brightness <= 10)
        block[ByteBrightness] = brightness;
    // The mouse counts the speed the other way round.
    if (speed <= 5)
        block[ByteBreathSpeed] = quint8(std::abs(2 - int(speed)));

    if (block[ByteBrightness] == 0)
        block[ByteBrightness] = 5;
    if (block[ByteBreathSpeed] > 2)
        block[ByteBreathSpeed] = 1;
    // The mode is stored even when no case above knows it.
    block[ByteLightMode] = mode;
}

void prepareForWrite(SettingsBlock &working, const SettingsBlock &readBack, quint8 savedByte7)
{
    working[ByteOperation] = kOperationWrite;
    // Byte 67 is the operation byte of the second 64-byte report, so both halves go out as writes.
    working[ByteSecondOperation] = kOperationWrite;
    // Either block asking for the repair triggers it. Afterwards the working block's byte 40 reads
    // 2, not 1.
    if (readBack[ByteFireKey] == kFireKeyRequested || working[ByteFireKey] == kFireKeyRequested) {
        setKeyRecordAt(working, kFireKeyRecordIndex, kFireKeyRecord);
        working[ByteKept7] = savedByte7;
        working[ByteFireKey] = kFireKeyRepaired;
    }
}

} // namespace K516
