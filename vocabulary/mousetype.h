#pragma once

#include <QString>

// Mouse type numbers: one per supported model. 0 means "no model" and is the
// current type until a device has been opened. The numbers are stored in
// files and sent to the cloud through their model folder names.
enum MouseType : int {
    MouseTypeNone = 0,
    K516C = 2,
    K81S = 3,
    K58S = 4,
    K47S = 5,
    K372 = 6,
    KR64 = 7,
    K420 = 8,
    KR420 = 9,
    KR610 = 10,
    KR740 = 11,
    KR160 = 12,
    KR830 = 13,
    KR420S = 14,
    KR830S = 15,
    KR160C = 16,
    KR160Q = 17,
    KR740C = 18,
    KR740Q = 19,
};

inline constexpr int kFirstMouseType = K516C;
inline constexpr int kLastMouseType = KR740Q;

// The lower-case model folder name of a type ("k516c" ... "kr740q"); empty
// for every number outside 2 to 19, 0 (no model) included. An empty name
// names no folder: the path builders build nothing from it.
QString getMouseTypeFolderName(int mouseType);
