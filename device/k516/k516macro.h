#pragma once

#include "config/records.h"
#include "device/k516/k516settingsblock.h"

#include <QByteArray>
#include <QList>

#include <optional>

// Macros of the K516 line: the byte stream the mouse plays and the reports
// that carry it into the mouse's macro memory under a macro id.
namespace K516 {

// The mouse's macro memory takes at most this many stream bytes per macro;
// a longer macro is refused before anything is sent.
inline constexpr int kMaxMacroStreamLength = 1024;

// A step carries its delay in two bytes of milliseconds: a longer delay
// (or a negative one) cannot be played and the macro is refused before
// anything is sent, never cut to its low 16 bits.
inline constexpr int kMaxMacroDelayMs = 0xFFFF;

// The delay a step gets for an event: the event's time lapse, 1 when that
// is 0 or when delays are ignored.
int macroStepDelay(const MacroItem &event, bool ignoreDelays);
// The first delay of the events' steps that does not fit, or nothing when
// every one does.
std::optional<int> macroDelayThatDoesNotFit(const QList<MacroItem> &events, bool ignoreDelays);

// Why the mouse cannot take the macro (a key without a HID usage, a delay
// that does not fit, a stream longer than the macro memory takes), or
// nothing when it can. Every macro is checked so before any traffic.
std::optional<QString> macroRefusal(const QList<MacroItem> &events, bool ignoreDelays);

// The macro stream of a list of events, in event order. A key or mouse
// button event ("ValueType" 3) gives a five-byte step, a relative move
// ("ValueType" 6) an eight-byte one; every other event, and a move of 0, 0,
// gives nothing. The delay is the event's time lapse, 1 when that is 0 or
// when delays are ignored.
QByteArray macroItemsToBytes(const QList<MacroItem> &events, bool ignoreDelays);

// The reports of one macro transfer, 64 bytes each.
Report macroOpenReport(quint8 id);
Report macroLengthReport(quint8 id, int streamLength);
// The data reports of a stream: the first carries a fixed head and the
// first 26 stream bytes, every later one the next 57.
QList<Report> macroDataReports(quint8 id, const QByteArray &stream);

// A data report goes out with the first run 06 FF FF 64 that starts between
// byte 31 and byte 30 + streamLength turned into 06 00 00 64, the form the
// mouse takes; runs before byte 31 stay as they are.
void patchMacroDataReport(Report &report, int streamLength);

} // namespace K516
