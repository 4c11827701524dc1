/*
 * Builds one line of text from a MouseCommonStruct, section by section, with sections joined by ";
 * ". It covers the type and rate, every DPI level, both light zones, the OLED and recoil values,
 * and each button record.
 */
#pragma once

// Readable text of the configuration record, so that a failed comparison
// shows which field differs.

#include "config/records.h"

#include <QByteArray>
#include <QStringList>

inline QByteArray recordText(const MouseCommonStruct &r)
{
    QStringList parts;
    parts << QStringLiteral("type %1 rate %2").arg(r.mouseType).arg(r.reportRate);
    QStringList levels;
    // Every slot prints as value/enabled in index order, disabled slots included, so a change in
    // any slot shows up in the text.
    for (int i = 0; i < MCDPIStruct::kLevelCount; ++i)
        levels << QStringLiteral("%1/%2").arg(r.dpi.values[size_t(i)]).arg(r.dpi.enabled[size_t(i)]);
    parts << QStringLiteral("cpi %1 of %2: %3").arg(r.dpi.gear).arg(r.dpi.number).arg(levels.join(' '));
    // The logo zone comes first, then the wheel zone, both in the same six-number format.
    for (const LightZoneStruct *z : {&r.logoLight, &r.wheelLight})
        parts << QStringLiteral("light %1 %2 %3 %4 %5 %6")
                     .arg(z->mode).arg(z->brightness).arg(z->speed).arg(z->red).arg(z->green).arg(z->blue);
    parts << QStringLiteral("oled %1 %2 %3").arg(r.oled.mode).arg(r.oled.brightness).arg(r.oled.number);
    parts << QStringLiteral("recoil %1 %2").arg(r.yaQiang.point).arg(r.yaQiang.number);
    QStringList keys;
    for (const MouseKeyRecord &k : r.buttons.keys)
        keys << QStringLiteral("%1.%2.%3.%4.%5").arg(k.kind).arg(k.code).arg(k.p1).arg(k.p2).arg(k.p3);
    parts << QStringLiteral("keys ") + keys.join(' ');
    return parts.join(QStringLiteral("; ")).toUtf8();
}
