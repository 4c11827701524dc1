// The pictures of the main settings page: the frames of its two panels, the
// screen switch, the picture editor's tools and brightness marks, and the
// mouse pictures of every model, normal and with one button lit, all drawn
// from one shape per model family (mousedrawing.h).

#include "mousedrawing.h"
#include "resourcegenerator.h"

#include "common/mousebuttonlayout.h"
#include "vocabulary/mousetype.h"

#include <QColor>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QtMath>

#include <initializer_list>

namespace {

const QColor kLine(0x14, 0x4e, 0x5b);
const QColor kCyan(0x40, 0xc5, 0xdd);
const QColor kBright(0x00, 0xe8, 0xff);
const QColor kSoft(0x68, 0xae, 0xb4);

// The folder under the output directory for every picture of this page, the fixed ones and the
// model pictures alike.
const QString kFolder = QStringLiteral("pictures/mainsettings");
// Subtracted from every marker's y in addModelPictures.
constexpr int kPictureTop = 2;

// Turns a brace list of points into a polygon so outlines can be written inline.
QPolygonF points(std::initializer_list<QPointF> list)
{
    return QPolygonF(QVector<QPointF>(list));
}

// A panel with cut corners, a dim fill and lit corner marks.
QImage panelFrame(int width, int height)
{
    return renderPicture(width, height, [=](QPainter &p) {
        const qreal cut = 14;
        const qreal arm = 34;
        const QRectF box(1.5, 1.5, width - 3, height - 3);
        const qreal l = box.left(), r = box.right(), t = box.top(), b = box.bottom();
        // An octagon: each corner is cut 14 pixels along both edges, giving 45-degree bevels. For
        // width 406 the box runs from x 1.5 to 404.5.
        const QPolygonF outline = points({{l + cut, t}, {r - cut, t}, {r, t + cut}, {r, b - cut},
                                          {r - cut, b}, {l + cut, b}, {l, b - cut}, {l, t + cut}});
        // The fill darkens from top to bottom, both ends at alpha 215, so what lies behind shows
        // faintly through.
        QLinearGradient fill(0, 0, 0, height);
        fill.setColorAt(0, QColor(0x0b, 0x25, 0x2b, 215));
        fill.setColorAt(1, QColor(0x06, 0x15, 0x19, 215));
        p.setPen(roundPen(kLine, 1.2));
        p.setBrush(fill);
        p.drawPolygon(outline);
        p.setPen(roundPen(kCyan, 2));
        // Each corner mark runs 34 pixels along the side, around the bevel, and 34 pixels along
        // the top or bottom; the four calls mirror one shape.
        p.drawPolyline(points({{l, t + cut + arm}, {l, t + cut}, {l + cut, t}, {l + cut + arm, t}}));
        p.drawPolyline(points({{r - cut - arm, t}, {r - cut, t}, {r, t + cut}, {r, t + cut + arm}}));
        p.drawPolyline(points({{r, b - cut - arm}, {r, b - cut}, {r - cut, b}, {r - cut - arm, b}}));
        p.drawPolyline(points({{l + cut + arm, b}, {l + cut, b}, {l, b - cut}, {l, b - cut - arm}}));
        p.setPen(roundPen(QColor(0x40, 0xc5, 0xdd, 70), 1));
        p.drawLine(QPointF(width * 0.3, t + 4), QPointF(width * 0.7, t + 4));
    });
}

// The screen switch, 29 x 14: lit with the knob right when the screen is
// on, dim with the knob left when it is off.
QImage screenSwitch(bool on)
{
    return renderPicture(29, 14, [=](QPainter &p) {
        p.setPen(roundPen(on ? kCyan : QColor(0x2b, 0x4a, 0x50), 1));
        p.setBrush(on ? QColor(0x0e, 0x6c, 0x7b) : QColor(0x12, 0x24, 0x28));
        p.drawRoundedRect(QRectF(0.5, 0.5, 28, 13), 6.5, 6.5);
        p.setPen(Qt::NoPen);
        p.setBrush(on ? kBright : QColor(0x5a, 0x70, 0x74));
        // The knob of radius 4.6 sits on the track's mid-line y 7, centred at x 21.5 when on or x
        // 7.5 when off.
        p.drawEllipse(on ? QPointF(21.5, 7) : QPointF(7.5, 7), 4.6, 4.6);
    });
}

// The four glyph functions set no pen or brush of their own, so they draw with whatever the
// painter currently holds.
void pictureGlyph(QPainter &p)
{
    p.drawRoundedRect(QRectF(11, 13, 20, 16), 2, 2);
    p.drawPolyline(points({{13, 27}, {19, 20}, {23, 24}, {26, 21}, {29, 27}}));
    p.drawEllipse(QPointF(25.5, 17.5), 1.6, 1.6);
}

void eraseGlyph(QPainter &p)
{
    p.drawPolygon(points({{12, 25}, {22, 14}, {30, 21}, {22, 30}, {16, 30}}));
    p.drawLine(QPointF(17, 20), QPointF(25, 27));
    p.drawLine(QPointF(20, 30), QPointF(31, 30));
}

void undoGlyph(QPainter &p)
{
    QPainterPath arc(QPointF(15, 18));
    arc.cubicTo(QPointF(22, 12), QPointF(31, 15), QPointF(30, 23));
    arc.cubicTo(QPointF(29, 29), QPointF(22, 31), QPointF(17, 29));
    p.drawPath(arc);
    p.drawPolyline(points({{14, 12}, {15, 18}, {21, 19}}));
}

void saveGlyph(QPainter &p)
{
    p.drawPolygon(points({{12, 12}, {27, 12}, {30, 15}, {30, 30}, {12, 30}}));
    p.drawRect(QRectF(16, 12, 9, 6));
    p.drawRect(QRectF(15, 22, 12, 8));
}

// The brightness marks at the ends of the editor's slider: a sun with short
// or long rays.
QImage brightnessMark(int size, bool bright)
{
    return renderPicture(size, size, [=](QPainter &p) {
        const QPointF centre(size / 2.0, size / 2.0);
        // The core is 22 percent of the size for the bright mark and 20 percent for the dim one.
        const qreal core = size * (bright ? 0.22 : 0.2);
        p.setPen(Qt::NoPen);
        p.setBrush(bright ? kBright : kSoft);
        p.drawEllipse(centre, core, core);
        p.setPen(roundPen(bright ? kBright : kSoft, bright ? 1.5 : 1.2));
        const qreal from = core + 1.5;
        // Rays start 1.5 pixels outside the core; bright ones reach 1 pixel inside the edge, dim
        // ones stop halfway. Size 16 dim: core 3.2, rays 4.7 to 5.85. Size 20 bright: core 4.4,
        // rays 5.9 to 9.
        const qreal to = size / 2.0 - 1;
        for (int i = 0; i < 8; ++i) {
            // Eight rays, one every 45 degrees, starting at angle 0.
            const qreal angle = qDegreesToRadians(45.0 * i);
            const QPointF direction(qCos(angle), qSin(angle));
            p.drawLine(centre + direction * from, centre + direction * (bright ? to : (from + to) / 2));
        }
    });
}

// One shape per model family.
MouseShape familyShape(int mouseType)
{
    // Each case sets all seven MouseShape values in member order; models that share a case get
    // identical bodies.
    MouseShape shape;
    switch (mouseType) {
    case K516C:
        shape = {400, 92, 70, 0, 0.40, 28, 0};
        break;
    case K81S: case K58S: case K47S: case K372:
        shape = {410, 96, 72, 6, 0.40, 30, 1};
        break;
    case KR64: case K420:
        shape = {415, 98, 74, 10, 0.41, 30, 2};
        break;
    case KR420: case KR420S:
        shape = {420, 95, 70, 14, 0.40, 30, 1};
        break;
    case KR610:
        shape = {425, 100, 76, 16, 0.39, 32, 3};
        break;
    case KR830: case KR830S:
        shape = {415, 97, 72, 8, 0.41, 30, 2};
        break;
    case KR740: case KR740C: case KR740Q:
        shape = {430, 102, 78, 18, 0.40, 32, 3};
        break;
    // Every type not listed above falls here, so an unlisted model type gets this shape.
    default: // the KR160 family
        shape = {405, 94, 72, 12, 0.40, 30, 0};
        break;
    }
    return shape;
}

// The screen window on the body, in the proportions of the model's screen.
QSizeF screenWindow(int mouseType)
{
    switch (mouseType) {
    case KR610:
        // 112 x 28 keeps the 4:1 ratio of the 128 x 32 KR610 screen pictures.
        return QSizeF(112, 28);
    case KR740: case KR740Q:
        return QSizeF(64, 48);
    default:
        // Models without a screen window get an empty size.
        return QSizeF();
    }
}

bool addModelPictures(const QDir &output, int mouseType, QList<ResourceEntry> &entries)
{
    MouseDrawingOptions options;
    options.placements = buttonPlacements(mouseType);
    // The page shows the picture 2 pixels below where it places the markers.
    for (ButtonPlacement &placement : options.placements)
        placement.marker.ry() -= kPictureTop;
    options.screen = screenWindow(mouseType);
    const MouseShape shape = familyShape(mouseType);
    // Drawn while options.highlighted still holds its default value, so this call must stay before
    // the loop; each later call reuses the same options with only the highlighted button changed.
    bool ok = addBundlePicture(output, kFolder, mouseNormalPictureName(mouseType),
                               mousePicture(shape, options), entries);
    // One pressed picture per placement, so a model with five placements gets six files in all.
    for (const ButtonPlacement &placement : options.placements) {
        options.highlighted = placement.button;
        // The call comes before && ok so that every picture is still written after an earlier
        // failure.
        ok = addBundlePicture(output, kFolder, mousePressPictureName(mouseType, placement.button),
                              mousePicture(shape, options), entries)
             && ok;
    }
    return ok;
}

} // namespace

bool generateMainSettingsPictures(const QDir &output, QList<ResourceEntry> &entries)
{
    // Model pictures are not in this list; generateModelPictures writes them.
    const QList<QPair<QString, QImage>> fixed{
        {"zhu_shezhikuang.png", panelFrame(406, 515)},
        {"zhu_shubiaokuang.png", panelFrame(600, 500)},
        {"zhu_oled_kai.png", screenSwitch(true)},
        {"zhu_oled_guang.png", screenSwitch(false)},
        {"zhu_oled_tupian_normal.png", editorToolButton(false, pictureGlyph)},
        {"zhu_oled_tupian_press.png", editorToolButton(true, pictureGlyph)},
        {"zhu_oled_qingchu_normal.png", editorToolButton(false, eraseGlyph)},
        {"zhu_oled_qingchu_press.png", editorToolButton(true, eraseGlyph)},
        {"zhu_oled_fanhui_normal.png", editorToolButton(false, undoGlyph)},
        {"zhu_oled_fanhui_press.png", editorToolButton(true, undoGlyph)},
        {"led_Save_nr.png", editorToolButton(false, saveGlyph)},
        {"led_Save_ov.png", editorToolButton(true, saveGlyph)},
        {"zhu_oled_yansean_press.png", brightnessMark(16, false)},
        {"zhu_oled_yanseliang_press.png", brightnessMark(20, true)},
    };
    bool ok = true;
    for (const auto &picture : fixed)
        ok = addBundlePicture(output, kFolder, picture.first, picture.second, entries) && ok;
    return ok;
}

bool generateModelPictures(const QDir &output, QList<ResourceEntry> &entries)
{
    bool ok = true;
    // Every integer from kFirstMouseType to kLastMouseType inclusive is treated as a model type.
    for (int type = kFirstMouseType; type <= kLastMouseType; ++type)
        ok = addModelPictures(output, type, entries) && ok;
    return ok;
}
