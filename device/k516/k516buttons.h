#pragma once

#include "config/records.h"
#include "device/k516/k516keyrecords.h"

#include <QList>

#include <optional>

// The buttons of a K516-line configuration and the key-matrix slots they are
// exchanged through. A configuration's button table holds fifteen five-byte
// entries (kind, code, p1, p2, p3); this line exchanges buttons 1 to 5 and
// 8 to 10 with every model, and 11 and 12 with the KR64 and the K420.
namespace K516 {

// The buttons exchanged with a mouse of the type, ascending.
QList<int> buttonList(int mouseType);

// The key-matrix slot of a button; -1 for a button without one.
int matrixSlotOfButton(int button);

// The button entry a matrix entry in the button's slot stands for. A form
// the table does not know gives the button's own function (DPILoop for
// button 10).
MouseKeyRecord buttonEntryFromMatrix(int button, const MatrixEntry &entry);

// The matrix entry of a button entry; nothing when this line has no form
// for it (a mouse function it lacks, a media key it lacks, a macro list, an
// unknown kind).
std::optional<MatrixEntry> matrixEntryFromButton(const MouseKeyRecord &entry);

// The key matrix of a button table: the slots of the type's buttons filled,
// the others zero. A button without a matrix form leaves its slot zero (the
// mouse then uses that button's own default); the other buttons are written
// as they are.
KeyMatrix keyMatrixFromButtons(const MouseButtonParameterStruct &buttons, int mouseType);

// Fills the entries of the type's buttons from a key matrix; the other
// entries stay.
void buttonsFromKeyMatrix(const KeyMatrix &matrix, int mouseType,
                          MouseButtonParameterStruct &buttons);

} // namespace K516
