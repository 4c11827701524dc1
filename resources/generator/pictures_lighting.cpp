// The pictures of the lighting page: the mouse of every model with its wheel
// or its logo lit (what the page's picture shows while that zone is being
// edited), the ten preset colour buttons and the frame of the control panel.

#include "mouseshape.h"
#include "pictures_pages.h"

#include "vocabulary/mousetype.h"
#include "vocabulary/modelpredicates.h"
#include "resources/presetcolors.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

namespace {

const QColor kPanel(0x09, 0x20, 0x25);
const QColor kLine(0x14, 0x4e, 0x5b);
const QColor kCyan(0x40, 0xc5, 0xdd);
const QColor kDim(0x1f, 0x5f, 0x69);

// The page's picture is 600 x 525; the zone buttons lie at the left
// (73, 209, 91 x 41: logo) and at the top right (500, 60, 91 x 41: wheel).
const QRectF kMouseBox(215, 70, 230, 420);
const QPointF kLogoLabelEnd(168, 229);
const QPointF kWheelLabelEnd(496, 80);

// A leader from a zone button to its zone: out horizontally, then straight
// to the zone, ending in a dot.
void drawLeader(QPainter &p, const QPointF &from, const QPointF &to, bool lit)
{
    const QColor colour = lit ? kCyan : kDim;
    p.setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const double direction = to.x() > from.x() ? 1 : -1;
    const QPointF bend(from.x() + direction * 24, from.y());
    const QPointF path[] = {from, bend, to};
    p.drawPolyline(path, 3);
    p.setBrush(colour);
    p.drawEllipse(to, 3.5, 3.5);
}

QImage zonePicture(int mouseType, LitZone lit)
{
    return renderPicture(600, 525, [&](QPainter &p) {
        drawMouseTopView(p, kMouseBox, mouseType, lit);
        drawLeader(p, kLogoLabelEnd, logoCentre(kMouseBox, mouseType), lit == LitZone::Logo);
        // The wheel's button is shown only where the wheel has a light zone.
        if (isKR610Line(mouseType))
            drawLeader(p, kWheelLabelEnd, wheelCentre(kMouseBox, mouseType), lit == LitZone::Wheel);
    });
}

// A preset button: a disc of the colour in a thin ring.
QImage presetButton(const QColor &colour)
{
    return renderPicture(21, 21, [&](QPainter &p) {
        p.setPen(QPen(QColor(0x2b, 0x7d, 0x8a), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(0.5, 0.5, 20, 20));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QRectF(3, 3, 15, 15));
    });
}

} // namespace

bool generateLightingPictures(const QDir &output, QList<ResourceEntry> &entries)
{
    const QString folder = QStringLiteral("pictures/lighting");
    bool ok = true;
    for (int type = kFirstMouseType; type <= kLastMouseType; ++type) {
        const QString model = getMouseTypeFolderName(type);
        ok = addBundlePicture(output, folder, model + QStringLiteral("_wheel.png"),
                              zonePicture(type, LitZone::Wheel), entries)
             && ok;
        ok = addBundlePicture(output, folder, model + QStringLiteral("_logo.png"),
                              zonePicture(type, LitZone::Logo), entries)
             && ok;
    }
    for (int i = 0; i < kPresetColorCount; ++i) {
        ok = addBundlePicture(output, folder, QStringLiteral("deng_%1.png").arg(i),
                              presetButton(QColor(QLatin1String(kPresetColors[i]))), entries)
             && ok;
    }
    return ok;
}
