#pragma once

// The style-sheet texts and picture paths that several pages share, so that
// each look is written once. Every function returns a new string and keeps
// no state; pictures are resources under ":/pictures/pictures/". The texts
// are kept exactly as the pages were designed with, including a few slips of
// syntax that Qt's style-sheet parser skips or rejects (the slider look's
// "Horizontal!enabled"); none of them keeps a whole sheet from parsing.

#include <QString>

// The path of the application style sheet in the resource bundle.
inline constexpr const char *kApplicationStyleSheetPath = ":/qss/qss/myStyle.qss";

// Reads the application style sheet (UTF-8, its byte-order mark dropped).
// False when the resource cannot be opened; text is then left empty.
bool readApplicationStyleSheet(QString &text);

// --- Constant looks ----------------------------------------------------------

// Tool buttons of the screen picture editor.
QString getOLEDPenButtonNormalStyleSheet();
QString getOLEDPenButtonPressStyleSheet();
QString getOLEDEditButtonNormalStyleSheet();
QString getOLEDEditButtonPressStyleSheet();
// A filled text button of the picture editor.
QString getFilledButtonStyleSheet();
// Labels: of a disabled setting, a setting's title, secondary text, a CPI
// row's number, the highlighted text of the bottom bar.
QString getLabelDisabledStyleSheet();
QString getLabelNormalStyleSheet();
QString getLabelDarkStyleSheet();
QString getCPILabelStyleSheet();
QString getHighlightLabelStyleSheet();
// A CPI row's tick box, and the screen options' radio buttons.
QString getCheckBoxHoverStyleSheet();
QString getRadioButtonStyleSheet();
// Sliders: the common look (its handle shows at rest on an enabled slider,
// so a user sees the grip), while dragged, the picture editor's brightness.
QString getSliderStyleSheet();
QString getHandleSliderStyleSheet();
QString getDrawSliderStyleSheet();
// MyComboBox: a popup row, and the box itself.
QString getComboBoxItemStyleSheet();
QString getComboBoxStyleSheet();
// Text tabs of the button assignment dialog.
QString getTextButtonNormalStyleSheet();
QString getTextButtonCheckedStyleSheet();
// Navigation tabs.
QString getNavigationButtonNormalStyleSheet();
QString getNavigationButtonPressedStyleSheet();
// Page selector buttons.
QString getSettingButtonNormalStyleSheet();
QString getSettingButtonPressedStyleSheet();
// The account dialog's input fields.
QString getUserLineEditStyleSheet();
// Connection icon of the title bar: cable, receiver.
QString getWiredIconStyleSheet();
QString getWirelessIconStyleSheet();
// Picture paths: the loading overlay's turn, the macro mark.
QString getLoadingPicturePath();
QString getMacroIconPressedPath();
QString getMacroIconNormalPath();

// The spin boxes of the widget kit: one sheet on the whole spin box styles
// its line edit and buttons through their dynamic properties spinLineEdit,
// spinUpButton and spinDownButton. Normal (with hover, pressed and disabled
// looks) and active (lit, no further states).
QString getSpinBoxNormalStyleSheet();
QString getSpinBoxActiveStyleSheet();

// --- Composed looks ----------------------------------------------------------

// The battery picture for a level in per cent: above 80, 60, 40 and 20 the
// four charge pictures, 0 the fault picture, any other level (1 to 20,
// negative) the lowest one. Writes the debug line "getBatteryStyleSheet".
QString getBatteryStyleSheet(int level);
// Frame of the button assignment dialog's pages by the assignment's state:
// 1, 2, 3 and 4 a picture, anything else a top border.
QString getKeyPageFrameStyleSheet(int kind);
// A button label beside the mouse picture, normal and highlighted.
QString getMouseKeyButtonNormalStyleSheet(bool alignLeft);
QString getMouseKeyButtonHoverStyleSheet(bool alignLeft);
// A zone button on the lighting picture.
QString getColorTextButtonStyleSheet(bool highlighted);
// Per-model pictures, named by the model folder name of the type.
QString getMousePictureStyleSheet(int mouseType);
// The picture file getMousePictureStyleSheet names.
QString mousePicturePath(int mouseType);
QString getMouseButtonPressPictureStyleSheet(int mouseType, const QString &buttonName);
QString getModelTileStyleSheet(int mouseType);

// --- Applying ----------------------------------------------------------------

class QWidget;

// Sets the widget's own sheet unless it has that sheet already: Qt restyles
// the widget and all its children on every set, also of the same text.
void setStyleSheetIfChanged(QWidget *widget, const QString &sheet);
