#pragma once

#include "config/records.h"

// Reads configuration configNumber of a model into a record: the shared
// loader of the managers, the comparison with the mouse and the facade.
// Number 0 is the model's template.
//
// A file of an old format is converted first. A file made for another model
// (its "MouseType" names another model) is converted for this one and, unless
// it is the template, written back, so the next load reads it unchanged. A
// file whose "MouseType" is missing or names no model counts as made for
// this one. The returned record names the asked-for model and carries no
// macros. A missing or unreadable file reads as the reader's defaults;
// nothing is reported.
MouseCommonStruct loadMouseCommonStructByNumber(int mouseType, int configNumber);
