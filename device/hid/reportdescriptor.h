#pragma once

#include "device/hid/hidbackend.h"

#include <QByteArray>
#include <QList>

// Reads a HID report descriptor (the raw bytes the device gives) and
// describes each top-level collection: its usage page and usage, the longest
// input, output and feature report in bytes (rounded up from bits, plus one
// byte for the report id, which is counted for unnumbered reports too; 0 when
// the collection has no report of that kind), its feature report ids and
// whether its reports are numbered.
//
// The parser is pure and never reads past the given bytes: an item cut off
// at the end is ignored, and what was read before it is kept (a collection
// whose end is missing is still reported). Long items are skipped.
QList<HidCollectionInfo> parseReportDescriptor(const QByteArray &descriptor);
