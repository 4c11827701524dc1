#pragma once

#include "config/keycodes.h"
#include "config/records.h"

#include <QtGlobal>

#include <array>

// The factory values of every model, in one table: what a mouse holds when it
// leaves the factory, what the model's template configuration (configuration
// 0) carries, and the device-side factory tables the model lines start from.
//
// The factory record of a model (factoryConfigRecord):
// - report rate 1000 Hz;
// - CPI: current level 1; "Number" = the model's level count (7 or 5); all
//   seven values are the model's default values (so every value lies in the
//   model's range, the levels past the count included); the levels up to the
//   count are enabled, the levels past it disabled;
// - buttons: each button its factory function (DPIAdd cycles on the models
//   that cycle);
// - wheel light: the model's factory wheel zone; logo light: the record's
//   default zone (off, brightness 1, speed 1, no colour);
// - screen: show the CPI value, brightness 100, picture 7;
// - recoil: point 0, no macros in a list;
// - mouse type: the model.
//
// The record's own default screen mode (7) names no mode that a
// configuration file can hold; it is written as "show CPI", so the factory
// record says so directly and reads back equal from its file.
MouseCommonStruct factoryConfigRecord(int mouseType);

// Default CPI of a level (0-based) of a model. Levels outside 0..6 count as
// the nearest of them; a number that names no model has the five-level
// defaults 1000, 1500, 2000, 3000, 5000.
int getDefaultCPIValue(int mouseType, int level);

// The factory wheel zone of a model: blue light circle, speed 5, brightness
// 4 on the KR830 family and 9 on every other type.
LightZoneStruct factoryWheelZone(int mouseType);

// The CPI of the K516C's stage values 1 to 10 (its two-step scale).
inline constexpr int kK516CStageCount = 10;
const std::array<quint16, kK516CStageCount> &k516cStageValues();

// The initial key table of every KR610-line device structure.
const KeyTable16 &defaultKeyTable16();
void initDefaultKeyTable16(KeyTable16 &table);

// The factory key table of the second brand's default profile: sixteen
// four-byte device key records, entry 1 first.
const KeyTable16 &secondBrandFactoryKeyTable();
