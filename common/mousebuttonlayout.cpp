/*
 * Describes where each button's marker and label sit on a mouse model's picture, and which picture
 * files belong to that model. A model type maps to one of seven picture layouts, or to none. Each
 * layout is a fixed list of ButtonPlacement values built by small helpers, and labelPosition
 * derives a label point whenever a placement carries none of its own. The picture-name functions
 * join the model's folder name with per-button names. mousePictureNames lists the normal picture
 * plus one press picture per placed button, or nothing for a model without a layout.
 */
#include "common/mousebuttonlayout.h"

#include "vocabulary/mousetype.h"

namespace {

// A right-side marker's label starts this far left of it, and every derived label sits
// kLabelAboveMarker above its marker. For example, a right marker at (547, 209) gets its label at
// (404, 189).
constexpr int kRightLabelOffset = 143;
constexpr int kLabelAboveMarker = 20;

ButtonPlacement left(int button, int x, int y)
{
    // The label is derived later: left-aligned at the marker's x.
    return {button, QPoint(x, y), true, QPoint(), false};
}

ButtonPlacement right(int button, int x, int y)
{
    // The label is derived later, placed kRightLabelOffset to the left of the marker.
    return {button, QPoint(x, y), false, QPoint(), false};
}

// A wheel button (8, 2, 9): left-aligned label at its own place.
ButtonPlacement wheel(int button, int x, int y, int labelX, int labelY)
{
    return {button, QPoint(x, y), true, QPoint(labelX, labelY), true};
}

// A wheel button whose label stands right beside its marker, level with it,
// as the labels of the top right wheel group stand.
ButtonPlacement wheelBeside(int button, int x, int y)
{
    // For example, a marker at (433, 52) gets its label at (449, 46).
    return wheel(button, x, y, x + 16, y - 6);
}

// The wheel group beside the picture's top right corner, shared by every
// layout but the K516 line's.
QList<ButtonPlacement> topRightWheel()
{
    // Fixed label points rather than derived ones; all three labels share x 452.
    return {wheel(8, 436, 61, 452, 55), wheel(2, 436, 92, 452, 86), wheel(9, 435, 124, 452, 117)};
}

// None marks a model without a picture: placementsOf then gives an empty list, and so do
// buttonPlacements and mousePictureNames.
enum class PictureLayout { None, K516, K420, KR420, KR610, KR740, KR160, KR830 };

PictureLayout pictureLayoutOf(int mouseType)
{
    switch (mouseType) {
    case K516C: case K81S: case K58S: case K47S: case K372: case KR64:
        return PictureLayout::K516;
    case K420:
        return PictureLayout::K420;
    case KR420: case KR420S:
        return PictureLayout::KR420;
    case KR610:
        return PictureLayout::KR610;
    case KR740: case KR740C: case KR740Q:
        return PictureLayout::KR740;
    case KR160: case KR160C: case KR160Q:
        return PictureLayout::KR160;
    case KR830: case KR830S:
        return PictureLayout::KR830;
    default:
        return PictureLayout::None;
    }
}

QList<ButtonPlacement> placementsOf(PictureLayout layout)
{
    // Every layout places buttons 1, 2, 3, 4, 5, 8, 9 and 10; the other buttons vary (KR830 places
    // none of 6, 7 or 11 to 15). Callers see the buttons in list order.
    switch (layout) {
    case PictureLayout::K516:
        return {left(1, 53, 123), left(4, 53, 228), left(5, 53, 285),
                wheelBeside(8, 433, 52), wheelBeside(2, 433, 85),
                wheelBeside(9, 433, 114), right(3, 552, 254), left(10, 53, 158),
                left(11, 53, 190)};
    case PictureLayout::K420:
        return {left(1, 53, 90), left(4, 53, 252), left(5, 53, 303),
                wheelBeside(8, 433, 52), wheelBeside(2, 433, 85),
                wheelBeside(9, 433, 114), right(3, 552, 234), left(10, 53, 130),
                left(11, 53, 170), left(12, 53, 210)};
    case PictureLayout::KR420:
        return QList<ButtonPlacement>{left(1, 33, 103), left(4, 35, 278), left(5, 35, 320),
                                      left(10, 35, 148), left(11, 35, 193), left(13, 35, 235)}
               + topRightWheel() + QList<ButtonPlacement>{right(3, 547, 209)};
    case PictureLayout::KR610:
        return QList<ButtonPlacement>{left(1, 35, 103), left(4, 35, 278), left(5, 35, 320),
                                      left(13, 35, 148), left(14, 35, 193), left(15, 35, 235)}
               + topRightWheel()
               + QList<ButtonPlacement>{right(3, 547, 209), right(10, 547, 266),
                                        right(11, 547, 298)};
    case PictureLayout::KR740:
        return QList<ButtonPlacement>{left(1, 35, 102), left(4, 35, 234), left(5, 35, 278),
                                      right(6, 547, 259), right(7, 547, 295)}
               + topRightWheel()
               + QList<ButtonPlacement>{right(3, 547, 207), left(10, 35, 148),
                                        left(11, 35, 191)};
    case PictureLayout::KR160:
        return QList<ButtonPlacement>{left(1, 31, 103), left(4, 31, 235), left(5, 31, 277),
                                      left(6, 31, 147), left(7, 31, 192)}
               + topRightWheel()
               + QList<ButtonPlacement>{right(3, 547, 205), right(10, 547, 262),
                                        right(11, 547, 295)};
    case PictureLayout::KR830:
        return QList<ButtonPlacement>{left(1, 35, 150), left(4, 35, 235), left(5, 39, 273)}
               + topRightWheel()
               + QList<ButtonPlacement>{right(3, 547, 207), right(10, 547, 262)};
    case PictureLayout::None:
        break;
    }
    // Reached only for None.
    return {};
}

// Picture names of the buttons 1 to 15 in button order.
const char *const kButtonNames[] = {
    "LeftKey",      "MidKey",  "RightKey", "ForwardKey", "BackKey",
    "Custom1",      "Custom2", "WheelForward", "WheelBack", "DPIAdd",
    "DPIReduce",    "DpiInstant", "Custom2", "Custom1", "Custom3",
};
// Buttons 4 to 7 of the KR740 family.
const char *const kKR740SideNames[] = {"Custom1", "Custom2", "Custom3", "Custom4"};

} // namespace

QList<ButtonPlacement> buttonPlacements(int mouseType)
{
    return placementsOf(pictureLayoutOf(mouseType));
}

QPoint labelPosition(const ButtonPlacement &placement)
{
    // An explicit label point, set only through wheel(), wins over the derived one.
    if (placement.hasLabelPosition)
        return placement.label;
    const int x = placement.alignLeft ? placement.marker.x()
                                      : placement.marker.x() - kRightLabelOffset;
    return QPoint(x, placement.marker.y() - kLabelAboveMarker);
}

QString buttonPictureName(int mouseType, int button)
{
    // Out-of-range button numbers give an empty name before any array is indexed.
    if (button < kFirstPictureButton || button > kLastPictureButton)
        return QString();
    // On the KR740 layout, buttons 4 to 7 use the side names, so button 6 becomes "Custom3"
    // instead of "Custom1".
    if (pictureLayoutOf(mouseType) == PictureLayout::KR740 && button >= 4 && button <= 7)
        return QString::fromLatin1(kKR740SideNames[button - 4]);
    // The index is button - 1, so button 13 reads "Custom2", the same name as button 7.
    return QString::fromLatin1(kButtonNames[button - 1]);
}

QString mouseNormalPictureName(int mouseType)
{
    return getMouseTypeFolderName(mouseType) + QStringLiteral("_normal.png");
}

QString mousePressPictureName(int mouseType, int button)
{
    // An out-of-range button still gives a file name, with an empty middle part: the folder name
    // followed by "__press.png".
    return QStringLiteral("%1_%2_press.png")
        .arg(getMouseTypeFolderName(mouseType), buttonPictureName(mouseType, button));
}

QStringList mousePictureNames(int mouseType)
{
    const QList<ButtonPlacement> placements = buttonPlacements(mouseType);
    // A model without a layout gets no names at all, not even the normal picture.
    if (placements.isEmpty())
        return {};
    QStringList names{mouseNormalPictureName(mouseType)};
    // One press picture per placement, in the layout's order, after the normal picture.
    for (const ButtonPlacement &placement : placements)
        names << mousePressPictureName(mouseType, placement.button);
    return names;
}
