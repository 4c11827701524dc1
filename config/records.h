#pragma once

#include <QMetaType>
#include <QtGlobal>
#include <array>

// One button assignment as five bytes: kind, code, p1, p2, p3.
// Kind: 1 mouse function, 2 key with modifiers (p1 = modifier bits),
// 3 media key, 4 macro (p1 = macro parameter), 5 macro list, 6 disabled.
struct MouseKeyRecord
{
    quint8 kind = 0;
    quint8 code = 0;
    quint8 p1 = 0;
    quint8 p2 = 0;
    quint8 p3 = 0;

    friend bool operator==(const MouseKeyRecord &a, const MouseKeyRecord &b)
    {
        return a.kind == b.kind && a.code == b.code && a.p1 == b.p1 && a.p2 == b.p2 && a.p3 == b.p3;
    }
    friend bool operator!=(const MouseKeyRecord &a, const MouseKeyRecord &b) { return !(a == b); }
};

// The button table of a configuration: entry n - 1 belongs to button n
// (1 to 15). By default every button does its own mouse function.
struct MouseButtonParameterStruct
{
    static constexpr int kButtonCount = 15;
    std::array<MouseKeyRecord, kButtonCount> keys;

    MouseButtonParameterStruct()
    {
        for (int n = 1; n <= kButtonCount; ++n)
            keys[size_t(n - 1)] = MouseKeyRecord{1, quint8(n), 0, 0, 0};
    }

    friend bool operator==(const MouseButtonParameterStruct &a, const MouseButtonParameterStruct &b)
    {
        return a.keys == b.keys;
    }
};

Q_DECLARE_METATYPE(MouseButtonParameterStruct)
