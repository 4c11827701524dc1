#pragma once

#include "config/records.h"

// The factory settings of each model: what a mouse holds when it leaves the
// factory, and what the model's template configuration (configuration 0)
// carries. Every model starts from the same table of shared values below and
// takes its CPI levels, button assignments and wheel light from the per-model
// tables of the CPI and key helpers:
//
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
