#pragma once

// Where the buttons of a model stand on the mouse picture of the main
// settings page, and what each button is called in the picture file names.
// One table per group of models that share a picture layout; the pages place
// their marker and label buttons from it, and the resource generator draws
// the markers and the highlighted buttons of every model from the same
// entries. Pure data; any thread.

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

// One mouse button on the picture: its number (KeyEnumList, 1 to 15), the
// top-left corner of its 14 x 14 marker, the alignment of its label, and
// for the wheel buttons an explicit label position.
struct ButtonPlacement
{
    int button;
    QPoint marker;
    bool alignLeft;
    QPoint label; // used only when hasLabelPosition
    bool hasLabelPosition;
};

// Label buttons are 137 x 20; markers 14 x 14.
inline constexpr int kButtonLabelWidth = 137;
inline constexpr int kButtonLabelHeight = 20;
inline constexpr int kButtonMarkerSize = 14;
// The first and last mouse button number a picture can show.
inline constexpr int kFirstPictureButton = 1;
inline constexpr int kLastPictureButton = 15;

// The placements of the model's buttons in table order; empty for a number
// that names no model with a picture.
QList<ButtonPlacement> buttonPlacements(int mouseType);

// Where the label of a placement stands: its explicit position, else 20
// pixels above the marker, at the marker's x when left-aligned or at the
// marker's x - 143 when right-aligned.
QPoint labelPosition(const ButtonPlacement &placement);

// The name of a button in picture file names on the model ("LeftKey",
// "ForwardKey", ...; 4 to 7 are "Custom1" to "Custom4" on the KR740 family);
// empty for a number outside 1 to 15.
QString buttonPictureName(int mouseType, int button);

// Resource names of the model's pictures: "<model>_normal.png" and one
// "<model>_<button name>_press.png" per placed button (without a folder).
QString mouseNormalPictureName(int mouseType);
QString mousePressPictureName(int mouseType, int button);
QStringList mousePictureNames(int mouseType);
