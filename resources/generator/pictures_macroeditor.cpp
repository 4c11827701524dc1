// The pictures of the macro page and its editor: the frames behind the tree
// and the rows, the picture of an empty macro, the row backgrounds, the down
// and up arrows, the three mouse pictures, the clear button and the pop-up's
// button shapes.

#include "resourcegenerator.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

namespace {

const QColor kCyan(0x01, 0xc3, 0xe1);
const QColor kDeep(0x09, 0x1f, 0x27);
const QColor kEdge(0x14, 0x4e, 0x5b);
const QColor kHover(0x1b, 0x66, 0x73);

// A panel frame: a dark field with a thin edge and brighter corner marks.
QImage framePanel(int width, int height)
{
    return renderPicture(width, height, [width, height](QPainter &p) {
        p.setPen(QPen(kEdge, 1));
        p.setBrush(QColor(0x07, 0x18, 0x1e, 220));
        p.drawRect(QRectF(0.5, 0.5, width - 1, height - 1));
        p.setPen(QPen(kCyan, 2));
        const int arm = 14;
        for (const QPointF &corner : {QPointF(1, 1), QPointF(width - 1, 1),
                                      QPointF(1, height - 1), QPointF(width - 1, height - 1)}) {
            const qreal dx = corner.x() < width / 2 ? arm : -arm;
            const qreal dy = corner.y() < height / 2 ? arm : -arm;
            p.drawLine(corner, corner + QPointF(dx, 0));
            p.drawLine(corner, corner + QPointF(0, dy));
        }
    });
}

// A key cap of a row, 42 x 42, in the fill given.
QImage rowCap(const QColor &fill, const QColor &edge)
{
    return renderPicture(42, 42, [fill, edge](QPainter &p) {
        p.setPen(QPen(edge, 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(1.5, 1.5, 39, 39), 4, 4);
    });
}

// The arrow below a key name (down: pressed) or above it (up: released).
QImage rowArrow(bool down)
{
    return renderPicture(7, 6, [down](QPainter &p) {
        QPolygonF arrow;
        if (down)
            arrow << QPointF(0, 0.5) << QPointF(7, 0.5) << QPointF(3.5, 5.5);
        else
            arrow << QPointF(0, 5.5) << QPointF(7, 5.5) << QPointF(3.5, 0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(kCyan);
        p.drawPolygon(arrow);
    });
}

// A mouse seen from above, 10 x 18, with the pressed button filled: 1 left,
// 2 right, 4 middle (the wheel).
QImage mousePicture(int button)
{
    return renderPicture(10, 18, [button](QPainter &p) {
        const QRectF body(0.5, 0.5, 9, 17);
        QPainterPath shape;
        shape.addRoundedRect(body, 4.5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        if (button == 1 || button == 2) {
            QPainterPath half;
            half.addRect(button == 1 ? QRectF(0, 0, 5, 7) : QRectF(5, 0, 5, 7));
            p.drawPath(shape.intersected(half));
        }
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
        p.drawLine(QPointF(0.5, 7), QPointF(9.5, 7));
        p.setBrush(button == 4 ? QBrush(Qt::white) : QBrush(kDeep));
        p.drawRoundedRect(QRectF(3.5, 2, 3, 4), 1.5, 1.5);
    });
}

// The clear button, 32 x 32: a bin with a lid.
QImage clearButton(const QColor &colour)
{
    return renderPicture(32, 32, [colour](QPainter &p) {
        p.setPen(QPen(kEdge, 1));
        p.setBrush(kDeep);
        p.drawRect(QRectF(0.5, 0.5, 31, 31));
        p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(9, 10), QPointF(23, 10));
        p.drawLine(QPointF(13.5, 7.5), QPointF(18.5, 7.5));
        QPolygonF bin;
        bin << QPointF(10.5, 12) << QPointF(11.5, 24.5) << QPointF(20.5, 24.5) << QPointF(21.5, 12);
        p.drawPolyline(bin);
        for (qreal x : {14.0, 18.0})
            p.drawLine(QPointF(x, 14.5), QPointF(x, 22));
    });
}

// A pop-up button shape: a rounded plate; with pointer, a small notch on
// the side that faces the row (left or right).
enum class Notch { None, Left, Right };
QImage menuPlate(int width, int height, const QColor &fill, Notch notch)
{
    return renderPicture(width, height, [=](QPainter &p) {
        QPainterPath plate;
        const qreal inset = notch == Notch::None ? 0.5 : 4.5;
        const qreal left = notch == Notch::Left ? inset : 0.5;
        const qreal right = notch == Notch::Right ? width - inset : width - 0.5;
        plate.addRoundedRect(QRectF(left, 0.5, right - left, height - 1), 3, 3);
        if (notch != Notch::None) {
            const qreal mid = height / 2.0;
            QPolygonF tip;
            if (notch == Notch::Left)
                tip << QPointF(left + 1, mid - 4) << QPointF(0.5, mid) << QPointF(left + 1, mid + 4);
            else
                tip << QPointF(right - 1, mid - 4) << QPointF(width - 0.5, mid) << QPointF(right - 1, mid + 4);
            QPainterPath tipPath;
            tipPath.addPolygon(tip);
            plate = plate.united(tipPath);
        }
        p.setPen(QPen(kCyan, 1));
        p.setBrush(fill);
        p.drawPath(plate);
    });
}

// The picture of an empty macro: a keyboard and a mouse with a record mark,
// telling the user to record or add inputs.
QImage coursePicture()
{
    return renderPicture(672, 414, [](QPainter &p) {
        p.setPen(QPen(kEdge, 2));
        p.setBrush(QColor(0x0b, 0x26, 0x2e));
        const QRectF board(196, 150, 200, 84);
        p.drawRoundedRect(board, 8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(kHover);
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 10; ++column)
                p.drawRoundedRect(QRectF(206 + column * 18.5, 160 + row * 17, 14, 12), 2, 2);
        }
        p.setPen(QPen(kEdge, 2));
        p.setBrush(QColor(0x0b, 0x26, 0x2e));
        p.drawRoundedRect(QRectF(420, 150, 52, 84), 26, 28);
        p.drawLine(QPointF(420, 186), QPointF(472, 186));
        p.drawLine(QPointF(446, 150), QPointF(446, 186));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd9, 0x53, 0x4f));
        p.drawEllipse(QPointF(336, 268), 9, 9);
        p.setPen(QPen(kCyan, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(336, 268), 15, 15);
    });
}

} // namespace

bool generateMacroEditorPictures(const QDir &output, QList<ResourceEntry> &entries)
{
    struct Picture
    {
        const char *name;
        QImage image;
    };
    const QColor plate(0x0c, 0x2c, 0x34);
    const QColor plateHover(0x14, 0x5a, 0x68);
    const Picture pictures[] = {
        {"hong_beijingkuang.png", framePanel(673, 416)},
        {"hon_Course.png", coursePicture()},
        {"hong_anjianbeijing_hoven.png", rowCap(QColor(0x10, 0x3a, 0x44), kEdge)},
        {"hong_anjianbeijing_press.png", rowCap(QColor(0x01, 0x7f, 0x93), kCyan)},
        {"hong_anjiankuang_normal.png", rowCap(QColor(0x0a, 0x2a, 0x31), kHover)},
        {"hong_amjian_anxia.png", rowArrow(true)},
        {"hong_amjian_taiqi.png", rowArrow(false)},
        {"hong_anjian_shubiaozuo.png", mousePicture(1)},
        {"hong_anjian_shubiaoyou.png", mousePicture(2)},
        {"hong_anjian_shubiaozhong.png", mousePicture(4)},
        {"hon_qingkong_normal.png", clearButton(QColor(0xb5, 0xe5, 0xe9))},
        {"hon_qingkong_hoven.png", clearButton(kCyan)},
        {"hon_delete_Button_nr.png", menuPlate(34, 20, plate, Notch::None)},
        {"hon_delete_Button_ov.png", menuPlate(34, 20, plateHover, Notch::None)},
        {"hon_modify_Button_nr.png", menuPlate(42, 23, plate, Notch::None)},
        {"hon_modify_Button_ov.png", menuPlate(42, 23, plateHover, Notch::None)},
        // "添加" points at its second level: right, or left in the left placements.
        {"hon_Add_Button_nr.png", menuPlate(42, 23, plate, Notch::Right)},
        {"hon_Add_Button_ov.png", menuPlate(42, 23, plateHover, Notch::Right)},
        {"hon_Add_Button_nr_Left.png", menuPlate(42, 23, plate, Notch::Left)},
        {"hon_Add_Button_ov_Left.png", menuPlate(42, 23, plateHover, Notch::Left)},
        {"hon_Other_Button_nr.png", menuPlate(42, 23, plate, Notch::None)},
        {"hon_Other_Button_ov.png", menuPlate(42, 23, plateHover, Notch::None)},
    };
    bool ok = true;
    for (const Picture &picture : pictures) {
        ok = addBundlePicture(output, QStringLiteral("pictures/macroeditor"),
                              QString::fromLatin1(picture.name), picture.image, entries)
             && ok;
    }
    // The tree's frame is listed at the top of the bundle, ":/aahong_bianji_kuang.png".
    const QString treeFrame = QStringLiteral("pictures/macroeditor/aahong_bianji_kuang.png");
    if (writeImageFile(framePanel(406, 455), output.filePath(treeFrame), "PNG"))
        entries.append(ResourceEntry{QStringLiteral("/"), QStringLiteral("aahong_bianji_kuang.png"), treeFrame});
    else
        ok = false;
    return ok;
}
