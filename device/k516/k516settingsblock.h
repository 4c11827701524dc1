#pragma once

#include "common/windowstypes.h"

#include <QtGlobal>

#include <array>

// The settings block of the K516-line mice: 128 bytes that hold every
// setting and the ten button key records, and travel as two 64-byte
// reports (bytes 0 to 63, then 64 to 127). The mouse is changed by reading
// the block, changing the bytes of one setting and writing the whole block
// back; every byte not named here is carried back exactly as the mouse gave
// it. The functions below are the pure edits of such a block.
namespace K516 {

inline constexpr int kReportLength = 64;
inline constexpr int kBlockLength = 2 * kReportLength;
inline constexpr quint8 kReportId = 0x04;
inline constexpr quint8 kBlockCommand = 0xA0;
inline constexpr quint8 kOperationRead = 0x01;
inline constexpr quint8 kOperationWrite = 0x02;

using Report = std::array<quint8, kReportLength>;
using SettingsBlock = std::array<quint8, kBlockLength>;

// Positions within the block.
enum BlockByte : int {
    ByteCommand = 1,
    ByteOperation = 3,     // 0x01 read, 0x02 write
    BytePart = 4,          // 0x01 in the first report of a read reply
    ByteKept7 = 7,
    ByteStageMask = 8,     // bit i: CPI stage i in use
    ByteFirstCpiCode = 10, // stage i at 10 + 3i
    ByteReportRate = 33,
    ByteLightMode = 37,
    ByteBreathSpeed = 38,
    ByteBrightness = 39,
    ByteFireKey = 40,
    ByteColourSelector = 41,
    ByteRed = 42,
    ByteGreen = 43,
    ByteBlue = 44,
    ByteSecondOperation = kReportLength + ByteOperation,
    ByteFirstKeyRecord = 71, // record k at 71 + 5k
};

inline constexpr int kCpiCodeStride = 3;
inline constexpr int kStageCount = 7;
// Stage values travel as CPI / 100 - 1; 0 is a stage not in use and this
// value ends a list.
inline constexpr quint8 kStageListEnd = 0xFF;
inline constexpr int kKeyRecordLength = 5;
inline constexpr int kKeyRecordCount = 10;
// Byte 40 asks for the fire-key repair before a write, which leaves this.
inline constexpr quint8 kFireKeyRequested = 1;
inline constexpr quint8 kFireKeyRepaired = 2;

// The report that asks the mouse for its block: 04 A0 01 01, then zeros.
Report readRequest();
// Whether a report is the first part of the block: A0 in byte 1 and 01 in
// bytes 3 and 4.
bool isBlockReply(const Report &report);

// The CPI code of a CPI value; -1 when the value has none.
int cpiCode(int cpi);
// The CPI value of a code; -1 when no value has it.
int cpiFromCode(int code);
// Report rate in Hz and its code 0 to 3; -1 and 0 where there is none.
int reportRateCode(int hz);
int reportRateFromCode(int code);

// The number of stage values before the first end mark, at most the list's
// length and at most seven.
int stageValueCount(const quint8 *values, int length);
// Writes the codes of the first count stage values (a value without a code
// gives code 0), marks exactly these stages in use and steps byte 7 down
// (2 when it was above 2, else 0). Later stages keep their codes.
void applyStageValues(SettingsBlock &block, const quint8 *values, int count);
// The stage values of the block, up to seven: 0 for a stage not in use, the
// end mark for a code without a CPI value.
void readStageValues(const SettingsBlock &block, quint8 *values, int count);

// The polling interval in milliseconds of the block's report rate: 8, 4, 2
// or 1; 0 for an unknown code.
int pollIntervalOf(const SettingsBlock &block);
// Sets the rate of a polling interval (1 ms or more): the code of
// 1000 / interval Hz, or the low byte of that rate when it has no code.
void applyPollInterval(SettingsBlock &block, DWORD pollIntervalMs);

COLORREF colourOf(const SettingsBlock &block);
void applyColour(SettingsBlock &block, COLORREF colour);

// Light mode, brightness (1 to 10) and breathing speed with the mouse's own
// rules: the colour selector follows the mode, some modes fix the speed or
// the brightness, and out-of-range values fall back to safe ones.
void applyLightEffect(SettingsBlock &block, quint8 mode, quint8 brightness, quint8 speed);

// Makes the working block ready to be written: the write operation in both
// reports and, when either block asks for it, the fire-key repair (key
// record 9 becomes the fire key, byte 7 the saved one, byte 40 repaired).
void prepareForWrite(SettingsBlock &working, const SettingsBlock &readBack, quint8 savedByte7);

} // namespace K516
