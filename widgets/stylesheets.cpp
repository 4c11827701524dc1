/*
 * Builds the shared style-sheet texts and resource picture paths as new QString values on each
 * call. Fixed looks are returned as literals. Composed looks fill a template from a picture name,
 * a colour, an alignment, a battery level or a mouse type's folder name, through two file-local
 * helpers. readApplicationStyleSheet loads the bundled application sheet. setStyleSheetIfChanged
 * compares before it sets. No function keeps state, so they can be called in any order.
 */
#include "widgets/stylesheets.h"

#include "vocabulary/mousetype.h"
#include "vocabulary/logging.h"

#include <QFile>
#include <QWidget>

bool readApplicationStyleSheet(QString &text)
{
    // Cleared first, so that a failed open leaves the caller's string empty rather than holding an
    // older sheet.
    text.clear();
    QFile file(QString::fromLatin1(kApplicationStyleSheetPath));
    // A resource that is missing from the bundle fails here, and the function returns false with
    // text already empty.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The whole sheet is read in one call and decoded as UTF-8.
    text = QString::fromUtf8(file.readAll());
    // A UTF-8 byte-order mark decodes to the single character U+FEFF. It is dropped so that the
    // text starts at its first real character.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return true;
}

// --- Constant looks ----------------------------------------------------------

QString getOLEDPenButtonNormalStyleSheet()
{
    return QStringLiteral("QPushButton{border-image: url(:/pictures/pictures/zhu_oled_bi_normal.png);}");
}

QString getOLEDPenButtonPressStyleSheet()
{
    return QStringLiteral("QPushButton{border-image: url(:/pictures/pictures/zhu_oled_bi_press.png);}");
}

QString getOLEDEditButtonNormalStyleSheet()
{
    return QStringLiteral("QPushButton{border-image: url(:/pictures/pictures/zhu_oled_bianji_normal.png);}");
}

QString getOLEDEditButtonPressStyleSheet()
{
    return QStringLiteral("QPushButton{border-image: url(:/pictures/pictures/zhu_oled_bianji_press.png);}");
}

QString getFilledButtonStyleSheet()
{
    // The hover and pressed rules come after the base rule and replace only its background while
    // that state holds. The tab characters inside the braces are plain whitespace to the parser.
    return QStringLiteral("QPushButton{border:0px;background-color:#297c8f;line-height:36px;color:#ffffff;}"
                          "QPushButton:hover{\tbackground-color:#0696ab;}"
                          "QPushButton:pressed{\tbackground-color:#02c3e0;}");
}

QString getLabelDisabledStyleSheet()
{
    return QStringLiteral("QLabel{        color: rgba(31, 115, 130, 0.41);        background:transparent;}");
}

QString getLabelNormalStyleSheet()
{
    return QStringLiteral("QLabel{        color: #76b4ba;        background:transparent;}");
}

QString getLabelDarkStyleSheet()
{
    return QStringLiteral("QLabel{color:#195a65;}");
}

QString getCPILabelStyleSheet()
{
    // The !enabled rule overrides the colour of a disabled label, so one sheet covers both states
    // and need not be swapped when the label is enabled or disabled.
    return QStringLiteral("QLabel{color:#00c8e1;}QLabel:!enabled{color:#1b6673;}");
}

QString getHighlightLabelStyleSheet()
{
    return QStringLiteral("QLabel{color: #08d7f5;}");
}

QString getCheckBoxHoverStyleSheet()
{
    // Only the hover state of the indicator is given a picture here. The indicator's other states
    // keep the look they get from elsewhere.
    return QStringLiteral("QCheckBox::indicator:hover{border-image:url(:/pictures/pictures/zhu_cpi_xuanzhe_press.png);}");
}

QString getRadioButtonStyleSheet()
{
    // Checked, hover and unchecked indicator pictures are rules of equal specificity. When a
    // checked indicator is hovered, both rules match and the later hover rule's border-image wins.
    return QStringLiteral("QRadioButton{spacing:3px;color:#01c3e1;}"
                          "QRadioButton::indicator{width:16px;height:15px;}"
                          "QRadioButton::indicator:checked{border-image:url(:/pictures/pictures/zhu_cpi_xuanzhe_press.png);}"
                          "QRadioButton::indicator:hover{border-image:url(:/pictures/pictures/zhu_cpi_xuanzhe_hoven.png);}"
                          "QRadioButton::indicator:unchecked{border-image:url(:/pictures/pictures/zhu_cpi_xuanzhe_normal.png);}"
                          "QRadioButton:unchecked{color:#1b6673;}");
}

QString getSliderStyleSheet()
{
    // add-page is the groove to the right of the handle and sub-page the part to its left. The
    // handle's -3px top and bottom margins let the 9-pixel handle stand out 3 pixels above and 3
    // below the 3-pixel groove (3 + 3 + 3 = 9).
    return QStringLiteral("QSlider::add-page:Horizontal{background-color:#182F33;height:3px;border-radius:12px;}"
                          "QSlider::sub-page:Horizontal{background-color:#40c5dd;height:3px;}"
                          "QSlider::groove:Horizontal{background:#616161;height:3px;}"
                          "QSlider::handle:Horizontal:enabled{height:9px;width:9px;border-image:url(:/pictures/pictures/zhu_oled_yy.png);margin: -3px 0px;}"
                          "QSlider::handle:Horizontal:pressed{height:10px;width:12px;}"
                          "QSlider::sub-page:Horizontal:!enabled{background-color:#133a40;height:3px;border-radius:12px;}"
                          "QSlider::sub-page:Horizontal!enabled{background-color:#0f1d1f;height:3px;}");
}

QString getHandleSliderStyleSheet()
{
    // Unlike getSliderStyleSheet, the handle rule has no state, so it applies to enabled and
    // disabled sliders alike, and there are no pressed or disabled variants.
    return QStringLiteral("QSlider::add-page:Horizontal{height:2px;background-color:#182F33;}"
                          "QSlider::sub-page:Horizontal{background-color:#40c5dd;height:2px;}"
                          "QSlider::groove:Horizontal{background:#616161;height:3px;}"
                          "QSlider::handle:Horizontal{height:9px;width:9px;border-image:url(:/pictures/pictures/zhu_oled_yy.png);margin: -3px 0px;}");
}

QString getDrawSliderStyleSheet()
{
    return QStringLiteral("QSlider::add-page:Horizontal{height:2px;background-color:#266771;}"
                          "QSlider::sub-page:Horizontal{background-color:#40c5dd;;height:2px;}"
                          "QSlider::groove:Horizontal{background:#616161;height:2px;}"
                          "QSlider::handle:Horizontal{height:9px;width:9px;border-image:url(:/pictures/pictures/zhu_oled_yy.png);margin:-3 0 -3 0 px;}");
}

QString getComboBoxItemStyleSheet()
{
    return QStringLiteral("QLabel{ color: #68aeb4;}");
}

QString getComboBoxStyleSheet()
{
    // The drop-down area is a 28-pixel picture strip, set off from the text by a 2-pixel left
    // border. The popup's rows are reached through the item view selector and are 28 pixels high.
    return QStringLiteral("QComboBox{border:0px;text-align:center;background-color:#112327;color:#00e8ff;font-size:12px;}"
                          "QComboBox::drop-down{width:28px;border-right-width:0px;border-left-width:2px;border-left-style:solid;border-left-color:#0a1011;background-image:url(:/pictures/pictures/led_btn_hover.png);}"
                          "QComboBox::drop-down:hover{background-image:url(:/pictures/pictures/led_btn_nr.png);}"
                          "QComboBox::drop-down:pressed{background-image:url(:/pictures/pictures/led_btn_ov.png);}"
                          "QComboBox QAbstractItemView::item{height:28px;color:#4a8389;}");
}

QString getTextButtonNormalStyleSheet()
{
    return QStringLiteral("QPushButton{background:transparent;color: #638c95;border:0px;}");
}

QString getTextButtonCheckedStyleSheet()
{
    return QStringLiteral("QPushButton{background:transparent;color: #40c5dd;border:0px;}");
}

QString getNavigationButtonNormalStyleSheet()
{
    // The normal and pressed tab sheets carry the same hover and pressed rules. They differ only
    // in resting text colour and picture, so a selected tab is told apart by its base look alone.
    return QStringLiteral("QPushButton{color:#76b4ba;border-image: url(:/pictures/pictures/zhu_anniu_normal.png);}"
                          "QPushButton:hover{border-image: url(:/pictures/pictures/zhu_anniu_hover.png);}"
                          "QPushButton:pressed{border-image: url(:/pictures/pictures/zhu_anniu_press.png);}");
}

QString getNavigationButtonPressedStyleSheet()
{
    return QStringLiteral("QPushButton{color:#40c5dd;border-image: url(:/pictures/pictures/zhu_anniu_press.png);}"
                          "QPushButton:hover{border-image: url(:/pictures/pictures/zhu_anniu_hover.png);}"
                          "QPushButton:pressed{border-image: url(:/pictures/pictures/zhu_anniu_press.png);}");
}

QString getSettingButtonNormalStyleSheet()
{
    // The pressed variant below has the same font and alignment but no hover rule, so a selected
    // page button does not change on hover.
    return QStringLiteral("QPushButton{border:0px;color: #68aeb4;text-align:center;font-size: 15px;font:Bold 15px;background-color: #183339;}"
                          "QPushButton:hover{background-color: #033945;}");
}

QString getSettingButtonPressedStyleSheet()
{
    return QStringLiteral("QPushButton{border:0px;color: #40c5dd;text-align:center;font-size: 15px;font:Bold 15px;background-color: #144e5b;}");
}

QString getUserLineEditStyleSheet()
{
    return QStringLiteral("QLineEdit{border:0px;background-color: #173e46;line-height: 36px;color: #638c95;}");
}

QString getWiredIconStyleSheet()
{
    // Bare declarations with no selector, for setStyleSheet on the icon widget itself. The two
    // icons differ only in the picture.
    return QStringLiteral("background:transparent;border-image: url(:/pictures/pictures/zhu_wired.png);");
}

QString getWirelessIconStyleSheet()
{
    return QStringLiteral("background:transparent;border-image: url(:/pictures/pictures/zhu_wifi.png); ");
}

// Returns a resource path rather than a style sheet, so it can be passed where a file name is
// expected.
QString getLoadingPicturePath()
{
    return QStringLiteral(":/pictures/pictures/load.png");
}

QString getMacroIconPressedPath()
{
    return QStringLiteral(":/pictures/pictures/hong_press.png");
}

QString getMacroIconNormalPath()
{
    return QStringLiteral(":/pictures/pictures/hong_normal.png");
}

QString getSpinBoxNormalStyleSheet()
{
    // The attribute selectors match each child's dynamic property against the string "true". Qt
    // evaluates such selectors when the widget is polished, so a property set after polishing
    // needs a re-polish before its rule applies.
    return QStringLiteral(
        "QLineEdit[spinLineEdit=\"true\"]{background-color:#0a3036;color:#649196;border:0px;}"
        "QPushButton[spinUpButton=\"true\"]"
        "{border:0px;border-image:url(:/pictures/pictures/cpi_up_nr.png);}"
        "QPushButton[spinUpButton=\"true\"]:hover"
        "{border-image:url(:/pictures/pictures/cpi_up_hover.png);}"
        "QPushButton[spinUpButton=\"true\"]:pressed"
        "{border-image:url(:/pictures/pictures/cpi_up_ov.png);}"
        "QPushButton[spinDownButton=\"true\"]"
        "{border:0px;border-image:url(:/pictures/pictures/cpi_lower_nr.png);}"
        "QPushButton[spinDownButton=\"true\"]:hover"
        "{border-image:url(:/pictures/pictures/cpi_lower_hover.png);}"
        "QPushButton[spinDownButton=\"true\"]:pressed"
        "{border-image:url(:/pictures/pictures/cpi_lower_ov.png);}"
        "QLineEdit[spinLineEdit=\"true\"]:disabled"
        "{color: rgba(64, 197, 221, 0.4);background-color: #0b2126;}"
        "QPushButton[spinUpButton=\"true\"]:disabled"
        "{border-image:url(:/pictures/pictures/cpi_up_no.png);}"
        "QPushButton[spinDownButton=\"true\"]:disabled"
        "{border-image:url(:/pictures/pictures/cpi_lower_no.png);}");
}

QString getSpinBoxActiveStyleSheet()
{
    // The active sheet shows the pressed pictures at rest and has no hover, pressed or disabled
    // rules. While it is set, those states keep this same look.
    return QStringLiteral(
        "QLineEdit[spinLineEdit=\"true\"]{background-color:#0a3036;color: #40c5dd;border:0px;}"
        "QPushButton[spinUpButton=\"true\"]"
        "{border:0px;border-image:url(:/pictures/pictures/cpi_up_ov.png);}"
        "QPushButton[spinDownButton=\"true\"]"
        "{border:0px;border-image:url(:/pictures/pictures/cpi_lower_ov.png);}");
}

// --- Composed looks ----------------------------------------------------------

namespace {

// Builds one declaration with no selector from a file name in the common picture folder. For
// example, "x.png" gives "border-image: url(:/pictures/pictures/x.png);".
QString borderImage(const QString &picture)
{
    return QStringLiteral("border-image: url(:/pictures/pictures/%1);").arg(picture);
}

// colour is taken as Latin-1, so it must be a plain colour text such as "#258596". alignLeft picks
// "left" for text-align, and false picks "right".
QString mouseKeyButtonLook(const char *colour, bool alignLeft)
{
    return QStringLiteral("QPushButton{border:0px;color: %1;background-color: transparent;"
                          "text-align:%2;}")
        .arg(QLatin1String(colour), alignLeft ? QStringLiteral("left") : QStringLiteral("right"));
}

} // namespace

QString getBatteryStyleSheet(int level)
{
    qCDebug(lcUi) << "getBatteryStyleSheet" << level;
    // Bands are tested from the top down with strict greater-than, so each boundary belongs to the
    // lower band: 81 gives the first picture, 80 the second, 21 the fourth and 20 falls to the
    // end.
    if (level > 80)
        return borderImage(QStringLiteral("zhu_dianchizhengc_w.png"));
    if (level > 60)
        return borderImage(QStringLiteral("zhu_dianchizhengc_f.png"));
    if (level > 40)
        return borderImage(QStringLiteral("zhu_dianchizhengc_s.png"));
    if (level > 20)
        return borderImage(QStringLiteral("zhu_dianchizhengc_t.png"));
    // Reached only for levels of 20 and below, so exactly 0 is the one value singled out here.
    // TopWidget::setBattery passes 0 for any level it does not show.
    if (level == 0)
        return borderImage(QStringLiteral("zhu_dianchiyichang.png"));
    return borderImage(QStringLiteral("zhu_dianchizhengc.png"));
}

QString getKeyPageFrameStyleSheet(int kind)
{
    // Case 3 falls through to case 4, so both share one picture. The default returns a border
    // rather than a border-image, so moving between kinds replaces the whole declaration.
    switch (kind) {
    case 1:
        return borderImage(QStringLiteral("peizhi_c.png"));
    case 2:
        return borderImage(QStringLiteral("peizhi_a.png"));
    case 3:
    case 4:
        return borderImage(QStringLiteral("peizhi_b.png"));
    default:
        return QStringLiteral("border-top:1px solid #68aeb4;");
    }
}

QString getMouseKeyButtonNormalStyleSheet(bool alignLeft)
{
    return mouseKeyButtonLook("#258596", alignLeft);
}

QString getMouseKeyButtonHoverStyleSheet(bool alignLeft)
{
    return mouseKeyButtonLook("#00d5f5", alignLeft);
}

QString getColorTextButtonStyleSheet(bool highlighted)
{
    return highlighted ? QStringLiteral("QPushButton{background:transparent;color: #00d5f5;}")
                       : QStringLiteral("QPushButton{background:transparent;color: #238090;}");
}

QString mousePicturePath(int mouseType)
{
    // The file name is the model's folder name followed by "_normal.png". No check is made that
    // such a resource exists.
    return QStringLiteral(":/pictures/pictures/%1_normal.png").arg(getMouseTypeFolderName(mouseType));
}

QString getMousePictureStyleSheet(int mouseType)
{
    // The ID selector matches an object named "widget": the widget the sheet is set on if it has
    // that name, or any child with that name.
    return QStringLiteral("QWidget#widget{border-image: url(%1)}").arg(mousePicturePath(mouseType));
}

QString getMouseButtonPressPictureStyleSheet(int mouseType, const QString &buttonName)
{
    // Both placeholders are filled in one arg call, so buttonName is used as it stands. For
    // example, folder F and button "left" give ":/pictures/pictures/F_left_press.png".
    return QStringLiteral(
               "QWidget#widget{border-image: url(:/pictures/pictures/%1_%2_press.png);}")
        .arg(getMouseTypeFolderName(mouseType), buttonName);
}

QString getModelTileStyleSheet(int mouseType)
{
    // Built by concatenation: folder F gives "border-image: url(:/pictures/pictures/sj_F.png);".
    return QStringLiteral("border-image: url(:/pictures/pictures/sj_") + getMouseTypeFolderName(mouseType)
           + QStringLiteral(".png);");
}

void setStyleSheetIfChanged(QWidget *widget, const QString &sheet)
{
    // The comparison is of the exact text. An equal look written with different spacing still
    // counts as a change and is set.
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}
