#pragma once

#include <QtGlobal>

// Small pure predicates over the mouse type number that decide which
// features, tables and ranges a model has. Each is true exactly for the
// types named in its comment; any number outside 2 to 19 names no model.
// They read the columns of the model table (vocabulary/modeltable.h): add a
// column there rather than a new list of types here.

bool isK516C(int mouseType);                         // 2
bool isK516CModel(int mouseType);                    // 2 (CPI slider ranges)
bool isNotK516C(int mouseType);                      // every type but 2
bool isK516Line(int mouseType);                      // 2 to 8
bool isK516LineButK516C(int mouseType);              // 3 to 8
bool isNotK516Line(int mouseType);                   // below 2 or above 8
bool isK516LineOrKR830Family(int mouseType);         // 2 to 8, 13, 15
bool isK516LineOrKR740Line(int mouseType);           // 2 to 8, 11, 12, 16 to 19
bool isK516LineButK516COrKR160Family(int mouseType); // 3 to 8, 12, 16, 17
bool isNotK516OrKR610Line(int mouseType);            // neither the K516 nor the KR610 line
bool isKR610Line(int mouseType);                     // 9, 10, 13, 14, 15
bool isKR610LineOrKR740(int mouseType);              // 9, 10, 11, 13, 14, 15
bool isKR610(int mouseType);                         // 10
bool isKR610KR740OrKR740Q(int mouseType);            // 10, 11, 19
bool isKR610KR740OrKR830S(int mouseType);            // 10, 11, 15
bool isKR610KR740KR420SOrKR830S(int mouseType);      // 10, 11, 14, 15
bool isKR420(int mouseType);                         // 9
bool isKR420S(int mouseType);                        // 14
bool isKR420Family(int mouseType);                   // 9, 14
bool isKR420OrKR830(int mouseType);                  // 9, 13
bool isKR830(int mouseType);                         // 13
bool isKR830Family(int mouseType);                   // 13, 15
bool isKR740Line(int mouseType);                     // 11, 12, 16 to 19
bool isKR740Family(int mouseType);                   // 11, 18, 19
bool isKR740OrKR740Q(int mouseType);                 // 11, 19
bool isKR160(int mouseType);                         // 12
bool isKR160Family(int mouseType);                   // 12, 16, 17
// The two oldest models of the K516 line, KR64 and K420 (7, 8): their own
// light table, buttons 11 and 12, no firmware-age rule.
bool isKR64OrK420(int mouseType);

// Whether the program opens the model (the table's supported column): every
// type of the table but the K516C, K81S, K58S, K47S and K372 (2 to 6).
bool isSupportedModel(int mouseType);

// Capabilities from the model table's columns; a number that names no model
// has none of them.
int lightZoneCount(int mouseType);            // 1 (logo) or 2 (wheel and logo)
bool hasScreen(int mouseType);                // 10, 11, 19
int screenWidth(int mouseType);               // 128 on the KR610, else 64; 0 without
int screenHeight(int mouseType);              // 32 on the KR610, else 48; 0 without

// The oldest firmware a model works with: 0x206 for the K516C, 0x110 for
// the other models of its line but the KR64 and K420; 0 (no minimum) for
// every other type.
quint32 oldestWorkingFirmware(int mouseType);
// Whether the firmware version is older than the model works with.
bool isFirmwareTooOld(int mouseType, quint32 version);

// Whether a product id is the receiver id of a model of the table.
bool isReceiverProductId(quint16 productId);

// Whether the battery level a mouse reports can be shown as read: always for
// the KR740Q, for the KR740 from firmware version 32 on. Other readings go
// through the battery filter.
bool isBatteryLevelExact(int mouseType, int firmwareVersion);
