/*
 * Builds a frameless picture editor dialog around a DrawBorderWidget canvas, with tool buttons, a
 * brightness slider, a background button and an apply button. Positions depend on the model
 * through layoutFor; setMouseType moves the items and resizes the canvas, and setConfigNumber
 * loads that configuration's saved picture. Brush and text editing are kept exclusive by
 * brushButtonSelected and textEditButtonSelected. Apply and share save the canvas to the
 * configuration's path through saveToConfig and then emit the configuration number. File dialogs
 * go through m_chooseFile, which setFileChooser can replace.
 */
#include "pages/drawdialog.h"

#include "common/gsmtipsctl.h"
#include "common/trace.h"
#include "config/mouseconfigcontrol.h"
#include "config/paths.h"
#include "vocabulary/modelpredicates.h"
#include "pages/drawborderwidget.h"
#include "widgets/lookwhenshown.h"
#include "widgets/myslider.h"
#include "widgets/stylesheets.h"
#include "vocabulary/logging.h"

#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>

namespace {

// Resource folder that the style sheets' picture names are appended to.
const QString kPictures = QStringLiteral(":/pictures/pictures/");
const QString kSaveFailed = QStringLiteral("文件保存失败");
// Failure tips stay for 2000 ms.
constexpr int kTipMilliseconds = 2000;
// Brightness runs from 5 to 100 in steps of 1; the slider's changes leave the dialog as
// sig_OLEDScreenLightIntensity.
constexpr int kBrightnessMinimum = 5;
constexpr int kBrightnessMaximum = 100;

const QString kTextButtonStyle = QStringLiteral(
    "QPushButton{font-size:14px;color:#b5e5e9;background-color:#144e5b;border:0px;}"
    "QPushButton:hover{background-color:#103f49;}"
    "QPushButton:pressed{color:#ffffff;background-color:#00a2ba;}");

QString pressablePicture(const QString &normal, const QString &pressed)
{
    // %1 is the resource folder and %2 and %3 the normal and pressed picture names.
    return QStringLiteral("QPushButton{border-image:url(%1%2);}QPushButton:pressed{border-image:url(%1%3);}")
        .arg(kPictures, normal, pressed);
}

// The geometry of the items whose place depends on the screen's shape.
struct EditorLayout
{
    QPoint darkIcon;
    QPoint brightIcon;
    QPoint slider;
    QSize canvas;
    double zoom;
    QRect blackWidget;
    QPoint backgroundButton;
    QPoint okButton;
};

// The wide screen (128 x 32) of the KR610 and the 64 x 48 one of the others.
EditorLayout layoutFor(int mouseType)
{
    if (isKR610(mouseType)) {
        // Both canvases are 384 wide: 384 / 3 = 128 and 96 / 3 = 32 here, 384 / 6 = 64 and 288 / 6
        // = 48 below. The taller canvas pushes the slider and the buttons down from y 275 to y
        // 467.
        return {{25, 234}, {556, 233}, {53, 239}, {384, 96}, 3.0, {21, 114, 554, 96}, {21, 275}, {492, 275}};
    }
    return {{15, 428}, {556, 425}, {53, 431}, {384, 288}, 6.0, {21, 114, 558, 288}, {21, 467}, {492, 467}};
}

QString defaultChooseFile(QWidget *parent, bool save, const QString &caption, const QString &start,
                          const QString &filter)
{
    // Returns an empty string when the user cancels.
    return save ? QFileDialog::getSaveFileName(parent, caption, start, filter)
                : QFileDialog::getOpenFileName(parent, caption, start, filter);
}

QString picturesFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

} // namespace

DrawDialog::DrawDialog(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , m_chooseFile(defaultChooseFile)
{
    setObjectName(QStringLiteral("DrawDialog"));
    resize(600, 527);
    buildForm();
    initText();
    // Type 0 takes the general layout for the items; the canvas size it sets is replaced just
    // below.
    placeForType(0);
    // Before a model the canvas is a small 32 x 24 one.
    m_canvas->setCanvasSize(192, 144);
    m_canvas->setZoom(6.0);
}

QPushButton *DrawDialog::toolButton(const char *name, int x, const QString &normal,
                                    const QString &pressed)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    // Tool buttons share one row at y 51, 52 px apart (23, 75, 127, and so on).
    button->setGeometry(x, 51, 42, 42);
    button->setFocusPolicy(Qt::NoFocus);
    // No names given: the caller sets its own sheet, which the text and brush buttons swap for
    // their pressed look.
    if (!normal.isEmpty())
        button->setStyleSheet(pressablePicture(normal, pressed));
    return button;
}

void DrawDialog::buildForm()
{
    auto *background = new QWidget(this);
    background->setObjectName(QStringLiteral("BackgroundWidget"));
    background->setGeometry(0, 27, 600, 500);
    setStyleSheetWhenShown(background, QStringLiteral("QWidget#BackgroundWidget{border-image:url(%1zhu_shubiaokuang.png);}").arg(kPictures));

    m_textEditButton = toolButton("TextEditButton", 23, QString(), QString());
    m_textEditButton->setStyleSheet(getOLEDEditButtonNormalStyleSheet());
    m_brushButton = toolButton("Brush_Button", 75, QString(), QString());
    m_brushButton->setStyleSheet(getOLEDPenButtonNormalStyleSheet());
    QPushButton *addPicture = toolButton("AddPictureButton", 127, QStringLiteral("zhu_oled_tupian_normal.png"),
                                         QStringLiteral("zhu_oled_tupian_press.png"));
    QPushButton *erase = toolButton("Erase_Button", 179, QStringLiteral("zhu_oled_qingchu_normal.png"),
                                    QStringLiteral("zhu_oled_qingchu_press.png"));
    QPushButton *save = toolButton("DrawSaveButton", 231, QStringLiteral("led_Save_nr.png"),
                                   QStringLiteral("led_Save_ov.png"));
    m_recallButton = toolButton("Recall_Button", 283, QStringLiteral("zhu_oled_fanhui_normal.png"),
                                QStringLiteral("zhu_oled_fanhui_press.png"));
    // The undo button shows only in brush mode.
    m_recallButton->hide();

    auto *share = new QPushButton(this);
    share->setObjectName(QStringLiteral("ShareButton"));
    share->setGeometry(365, 54, 84, 36);
    auto *popular = new QPushButton(this);
    popular->setObjectName(QStringLiteral("PopularRecommendationButton"));
    popular->setGeometry(463, 54, 116, 36);
    for (QPushButton *button : {share, popular}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(kTextButtonStyle);
    }

    m_blackWidget = new QWidget(this);
    m_blackWidget->setObjectName(QStringLiteral("BlackWidget"));
    m_blackWidget->setStyleSheet(QStringLiteral("QWidget#BlackWidget{background:rgba(1,3,3,0.4);}"));
    // Without this attribute a plain QWidget would not paint its style-sheet background.
    m_blackWidget->setAttribute(Qt::WA_StyledBackground);
    // Made after the black widget, so the canvas lies above it.
    m_canvas = new DrawBorderWidget(this);
    m_canvas->setObjectName(QStringLiteral("DrawWidget"));
    m_canvas->move(110, 114);

    m_darkIcon = new QLabel(this);
    m_darkIcon->setObjectName(QStringLiteral("darkIconLabel"));
    m_darkIcon->resize(16, 16);
    m_darkIcon->setStyleSheet(QStringLiteral("border-image:url(%1zhu_oled_yansean_press.png);").arg(kPictures));
    m_brightIcon = new QLabel(this);
    m_brightIcon->setObjectName(QStringLiteral("brightIconLabel"));
    m_brightIcon->resize(20, 20);
    m_brightIcon->setStyleSheet(QStringLiteral("border-image:url(%1zhu_oled_yanseliang_press.png);").arg(kPictures));

    m_brightness = new OneKindSingleStepOfMySlider(this, kBrightnessMinimum, kBrightnessMaximum, 1);
    m_brightness->resize(490, 10);
    m_brightness->setStyleSheet(getDrawSliderStyleSheet());

    m_backgroundButton = new QPushButton(this);
    m_backgroundButton->setObjectName(QStringLiteral("changeBackgroundButton"));
    m_backgroundButton->resize(138, 34);
    m_backgroundButton->setStyleSheet(kTextButtonStyle);
    m_okButton = new QPushButton(this);
    m_okButton->setObjectName(QStringLiteral("DrawOkButton"));
    m_okButton->resize(84, 34);
    m_okButton->setStyleSheet(getFilledButtonStyleSheet());
    for (QPushButton *button : {m_backgroundButton, m_okButton})
        button->setFocusPolicy(Qt::NoFocus);

    connect(m_textEditButton, &QPushButton::clicked, this, &DrawDialog::on_TextEditButton_clicked);
    connect(m_brushButton, &QPushButton::clicked, this, &DrawDialog::on_Brush_Button_clicked);
    connect(addPicture, &QPushButton::clicked, this, &DrawDialog::on_AddPictureButton_clicked);
    connect(erase, &QPushButton::clicked, this, &DrawDialog::on_Erase_Button_clicked);
    connect(save, &QPushButton::clicked, this, &DrawDialog::on_DrawSaveButton_clicked);
    connect(m_recallButton, &QPushButton::clicked, this, &DrawDialog::on_Recall_Button_clicked);
    connect(share, &QPushButton::clicked, this, &DrawDialog::on_ShareButton_clicked);
    connect(popular, &QPushButton::clicked, this, &DrawDialog::on_PopularRecommendationButton_clicked);
    connect(m_backgroundButton, &QPushButton::clicked, this, &DrawDialog::on_changeBackgroundButton_clicked);
    connect(m_okButton, &QPushButton::clicked, this, &DrawDialog::on_DrawOkButton_clicked);
    connect(m_brightness, &MySlider::sig_SliderValueChange, this, &DrawDialog::sig_OLEDScreenLightIntensity);
}

void DrawDialog::initText()
{
    // Found by the object names set in buildForm; the two must stay the same.
    findChild<QPushButton *>(QStringLiteral("ShareButton"))->setText(tr("分享"));
    findChild<QPushButton *>(QStringLiteral("PopularRecommendationButton"))->setText(tr("热门推荐"));
    m_backgroundButton->setText(tr("切换背景颜色"));
    m_okButton->setText(tr("应用"));
}

void DrawDialog::placeForType(int type)
{
    const EditorLayout layout = layoutFor(type);
    m_darkIcon->move(layout.darkIcon);
    m_brightIcon->move(layout.brightIcon);
    m_brightness->move(layout.slider);
    m_blackWidget->setGeometry(layout.blackWidget);
    m_backgroundButton->move(layout.backgroundButton);
    m_okButton->move(layout.okButton);
    // Resizing the canvas also rescales its text.
    m_canvas->setCanvasSize(layout.canvas.width(), layout.canvas.height());
    m_canvas->setZoom(layout.zoom);
}

void DrawDialog::setMouseType(int type)
{
    m_mouseType = type;
    placeForType(type);
}

void DrawDialog::setConfigNumber(const QString &configNumber)
{
    m_configNumber = configNumber;
    m_canvas->clearCanvas();
    // The controller's mouse type is used when a controller exists, else m_mouseType.
    const MouseConfigControl *control = MouseConfigControl::instance();
    m_canvas->loadPicture(control ? control->getMouseType() : m_mouseType, configNumber);
}

void DrawDialog::setBrightness(int value)
{
    m_brightness->setValue(value);
}

void DrawDialog::setFileChooser(FileChooser chooser)
{
    // A null chooser brings back the default, so m_chooseFile is never empty.
    m_chooseFile = chooser ? std::move(chooser) : FileChooser(defaultChooseFile);
}

void DrawDialog::slot_SetLineEditFontSize(int size)
{
    m_canvas->setFontSize(size);
}

void DrawDialog::on_Brush_Button_clicked()
{
    brushButtonSelected(!m_canvas->isBrushMode());
}

void DrawDialog::brushButtonSelected(bool brushButtonClick)
{
    m_canvas->setBrushMode(brushButtonClick);
    m_brushButton->setStyleSheet(brushButtonClick ? getOLEDPenButtonPressStyleSheet()
                                                  : getOLEDPenButtonNormalStyleSheet());
    m_recallButton->setVisible(brushButtonClick);
    // Choosing or clearing the brush always ends text editing.
    m_canvas->setTextEditing(false);
    m_textEditButton->setStyleSheet(getOLEDEditButtonNormalStyleSheet());
}

void DrawDialog::on_TextEditButton_clicked()
{
    // A second click on the text button ends editing through brushButtonSelected(false), which
    // also leaves the brush off.
    if (m_canvas->isTextEditing())
        brushButtonSelected(false);
    else
        textEditButtonSelected(true);
}

void DrawDialog::textEditButtonSelected(bool textEditButtonClick)
{
    // Turning text on first turns the brush off, so the two modes never hold together.
    if (textEditButtonClick) {
        m_canvas->setBrushMode(false);
        m_brushButton->setStyleSheet(getOLEDPenButtonNormalStyleSheet());
        m_recallButton->hide();
    }
    m_canvas->setTextEditing(textEditButtonClick);
    m_textEditButton->setStyleSheet(textEditButtonClick ? getOLEDEditButtonPressStyleSheet()
                                                        : getOLEDEditButtonNormalStyleSheet());
}

void DrawDialog::on_Erase_Button_clicked()
{
    m_canvas->clearCanvas();
}

void DrawDialog::on_Recall_Button_clicked()
{
    m_canvas->undoStroke();
}

void DrawDialog::on_changeBackgroundButton_clicked()
{
    m_canvas->toggleBackground();
}

void DrawDialog::on_AddPictureButton_clicked()
{
    const QString chosen = m_chooseFile(this, false, QString(), picturesFolder(),
                                        tr("Images (*.bmp *.BMP)"));
    qCDebug(lcUi) << "on_AddPictureButton_clicked" << chosen;
    // Cancelling the dialog keeps the canvas as it is.
    if (chosen.isEmpty())
        return;
    // The new picture replaces the strokes and the text.
    m_canvas->clearCanvas();
    m_canvas->setImagePath(chosen);
}

QString DrawDialog::picturePath() const
{
    bool isNumber = false;
    const int number = m_configNumber.toInt(&isNumber);
    // "2" gives the path for number 2; "-1" or "abc" give an empty path, on which saveDrawImage
    // returns false.
    if (!isNumber || number < 0)
        return QString();
    return getCurrentPicturePath(m_mouseType, QString::number(number));
}

bool DrawDialog::saveToConfig(bool &failedToWrite)
{
    // Read first to tell "nothing to save" from "write failed"; with content, an empty path also
    // counts as a failed write.
    const bool hadContent = m_canvas->hasContent();
    const bool saved = m_canvas->saveDrawImage(picturePath());
    failedToWrite = hadContent && !saved;
    if (failedToWrite)
        GSMTipsCtl::instance()->showTips(kSaveFailed, GSMDialogTipsFail, kTipMilliseconds);
    return saved;
}

void DrawDialog::on_DrawOkButton_clicked()
{
    bool failedToWrite = false;
    // Saved: the configuration number is sent. Empty canvas: "0" is sent. Failed write: nothing is
    // sent and the tip is shown.
    if (saveToConfig(failedToWrite))
        emit sig_SetImageOnMouse(m_configNumber);
    else if (!failedToWrite)
        emit sig_SetImageOnMouse(QStringLiteral("0"));
}

void DrawDialog::on_ShareButton_clicked()
{
    // An empty canvas shares nothing.
    if (!m_canvas->hasContent())
        return;
    bool failedToWrite = false;
    if (saveToConfig(failedToWrite))
        emit sig_ShareOLEDScreen(m_configNumber);
}

void DrawDialog::on_DrawSaveButton_clicked()
{
    const QString chosen = m_chooseFile(this, true, tr("Save File"),
                                        picturesFolder() + QStringLiteral("/drawImage.BMP"),
                                        tr("Images (*.bmp *.BMP)"));
    printFunctionValue(QStringLiteral("on_DrawSaveButton_clicked"), chosen);
    if (chosen.isEmpty())
        return;
    // The tip shows only when there was content; an empty canvas writes nothing without a tip.
    if (!m_canvas->saveDrawImage(chosen) && m_canvas->hasContent())
        GSMTipsCtl::instance()->showTips(kSaveFailed, GSMDialogTipsFail, kTipMilliseconds);
}

void DrawDialog::on_PopularRecommendationButton_clicked()
{
    emit sig_ToSeePopularRecommendation(ItemTypeOled);
}
