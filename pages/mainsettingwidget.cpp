/*
 * Builds the main settings page as two fixed-geometry stacks. On the left, a frame holds a row of
 * tab buttons over a stack of the CPI, computer parameter and screen option pages. On the right, a
 * stack holds the screen picture editor and the mouse picture. buildForm creates the children and
 * connectChildren wires them, so it has to run first; the constructor then turns the right stack
 * to the mouse picture. Child signals are relayed under the page's own signals, the public methods
 * and slots pass device values down to the children, and the tab row's button type picks the left
 * page and, with it, the right one.
 */
#include "pages/mainsettingwidget.h"

#include "pages/computerparameterpage.h"
#include "pages/cpipage.h"
#include "pages/drawdialog.h"
#include "pages/oledchoosewidget.h"
#include "pages/settingbuttonwidget.h"
#include "pages/showmousewidget.h"
#include "widgets/lookwhenshown.h"
#include "vocabulary/logging.h"

#include <QStackedWidget>

namespace {

// Indexes into the right stack, fixed by the order buildForm adds the editor and then the mouse
// picture.
constexpr int kEditorPage = 0;
constexpr int kMousePicturePage = 1;

} // namespace

MainSettingWidget::MainSettingWidget(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MainSettingWidget"));
    resize(1150, 552);
    setWindowTitle(QStringLiteral("Form"));
    // The children must exist before connectChildren wires them and before the stack index below
    // is set.
    buildForm();
    connectChildren();
    // A stacked widget shows its first added page, the editor, until told otherwise; this starts
    // the page on the mouse picture.
    m_rightStack->setCurrentIndex(kMousePicturePage);
    setFocusPolicy(Qt::NoFocus);
}

void MainSettingWidget::buildForm()
{
    auto *settingWidget = new QWidget(this);
    settingWidget->setObjectName(QStringLiteral("SettingWidget"));
    settingWidget->setGeometry(25, 22, 406, 515);
    // The frame picture lies on a backdrop of its own beneath the setting
    // pages: a sheet given to their container when it first shows would
    // restyle every control of the pages along with it.
    auto *frame = new QWidget(settingWidget);
    frame->setObjectName(QStringLiteral("SettingFrame"));
    frame->setGeometry(0, 0, 406, 515);
    setStyleSheetWhenShown(frame, QStringLiteral(
        "QWidget#SettingFrame{border-image:url(:/pictures/pictures/zhu_shezhikuang.png);}"));

    m_settingStack = new QStackedWidget(settingWidget);
    m_settingStack->setObjectName(QStringLiteral("stackedWidget"));
    // Starts 71 pixels down, below the tab buttons placed at y 47, so it fills the remaining 444
    // of the frame's 515 pixels.
    m_settingStack->setGeometry(0, 71, 406, 444);
    m_settingStack->setStyleSheet(QStringLiteral("background:transparent;"));

    m_cpiPage = new CPIPage(m_settingStack);
    m_cpiPage->setObjectName(QStringLiteral("CPIValuePage"));
    m_parameterPage = new ComputerParameterPage(m_settingStack);
    m_parameterPage->setObjectName(QStringLiteral("ParameterPage"));
    m_screenPage = new OLEDChooseWidget(m_settingStack);
    m_screenPage->setObjectName(QStringLiteral("OLEDChoosePage"));
    // The order of adding gives the indexes 0, 1 and 2 that showSettingPage takes from the button
    // type.
    m_settingStack->addWidget(m_cpiPage);
    m_settingStack->addWidget(m_parameterPage);
    m_settingStack->addWidget(m_screenPage);

    m_buttons = new SettingButtonWidget(settingWidget);
    m_buttons->setObjectName(QStringLiteral("ButtonWidget"));
    m_buttons->setGeometry(37, 47, 329, 30);

    auto *rightWidget = new QWidget(this);
    rightWidget->setObjectName(QStringLiteral("RightWidget"));
    rightWidget->setGeometry(513, 0, 600, 527);
    m_rightStack = new QStackedWidget(rightWidget);
    m_rightStack->setObjectName(QStringLiteral("stackedWidget_2"));
    m_rightStack->setGeometry(0, 0, 600, 527);
    // Created without a parent; addWidget below reparents it to the right stack, which then owns
    // it.
    m_drawDialog = new DrawDialog;
    m_drawDialog->setObjectName(QStringLiteral("OLEDDrawPage"));
    m_mousePicture = new ShowMouseWidget(m_rightStack);
    m_mousePicture->setObjectName(QStringLiteral("MouseStackedPage"));
    m_rightStack->addWidget(m_drawDialog);
    m_rightStack->addWidget(m_mousePicture);
}

void MainSettingWidget::connectChildren()
{
    // Every other connection here forwards a child's signal to the page's signal with the same
    // arguments, so the main window connects only to the page.
    connect(m_buttons, &SettingButtonWidget::sig_SettingButtonBePressed, this,
            &MainSettingWidget::showSettingPage);
    connect(m_cpiPage, &CPIPage::sig_ChangeCPIListValue, this, &MainSettingWidget::sig_ChangeCPIListValue);
    connect(m_parameterPage, &ComputerParameterPage::sig_SendReportRate, this,
            &MainSettingWidget::sig_ChangeUSBReportRate);
    connect(m_screenPage, &OLEDChooseWidget::sig_OLEDScreenParameter, this,
            &MainSettingWidget::sig_OLEDScreenParameter);
    connect(m_drawDialog, &DrawDialog::sig_OLEDScreenLightIntensity, this,
            &MainSettingWidget::sig_OLEDScreenLightIntensity);
    connect(m_drawDialog, &DrawDialog::sig_SetImageOnMouse, this, &MainSettingWidget::sig_SetImageOnMouse);
    connect(m_drawDialog, &DrawDialog::sig_ShareOLEDScreen, this, &MainSettingWidget::sig_ShareOLEDScreen);
    connect(m_drawDialog, &DrawDialog::sig_ToSeePopularRecommendation, this,
            &MainSettingWidget::sig_ToSeePopularRecommendation);
    connect(m_mousePicture, &ShowMouseWidget::sig_showKeySettingDialog, this,
            &MainSettingWidget::sig_showKeySettingDialog);
    // The text size chosen on the screen options is the editor's.
    connect(m_screenPage, &OLEDChooseWidget::sig_LineEditFontSize, m_drawDialog,
            &DrawDialog::slot_SetLineEditFontSize);
}

void MainSettingWidget::setMouseType(int type)
{
    // prepareCpiRows takes this same step ahead of time. Then each child gets the model, the tab
    // row goes back to its CPI button and the right side goes to the mouse picture.
    m_cpiPage->setMaxDPIGear(type);
    m_mousePicture->setMouseType(type);
    m_drawDialog->setMouseType(type);
    m_buttons->setMouseType(type);
    m_buttons->selectCPIButton();
    m_rightStack->setCurrentIndex(kMousePicturePage);
}

void MainSettingWidget::prepareCpiRows(int type)
{
    m_cpiPage->setMaxDPIGear(type);
}

void MainSettingWidget::preparePicture(int type)
{
    ShowMouseWidget::preparePicture(type);
}

void MainSettingWidget::setMainSettingConfigNumber(const QString &configNumber)
{
    qCDebug(lcUi) << "setMainSettingConfigNumber" << configNumber;
    m_drawDialog->setConfigNumber(configNumber);
}

void MainSettingWidget::passMouseReleaseToCPIPage(QMouseEvent *event)
{
    m_cpiPage->passMouseReleaseToRows(event);
}

void MainSettingWidget::showSettingPage(int buttonType)
{
    // buttonType is used directly as the left stack index, so the button types must follow the
    // adding order in buildForm: CPI 0, parameters 1, screen options 2. Only the screen button
    // puts the editor on the right.
    m_settingStack->setCurrentIndex(buttonType);
    m_rightStack->setCurrentIndex(buttonType == SettingButtonWidget::ScreenButton ? kEditorPage
                                                                                  : kMousePicturePage);
}

void MainSettingWidget::slot_SetUSBReportRateOnPage(int value)
{
    m_parameterPage->setReportRate(value);
}

void MainSettingWidget::slot_SetOLEDParameterOnPage(int pointer, int lightIntensity)
{
    // One device report feeds two children: the screen behaviour goes to the screen options, and
    // the light intensity goes to the editor's brightness.
    m_screenPage->setScreenBehaviour(pointer);
    m_drawDialog->setBrightness(lightIntensity);
}

void MainSettingWidget::slot_SetCurrentDPIListValue(QList<DWORD> dwordList, QList<BOOL> stateList)
{
    m_cpiPage->setCPIFormValue(dwordList, stateList);
}

void MainSettingWidget::slot_RefreashMouseButtonDataList(QList<MouseKeyStateAndString> nodeList)
{
    m_mousePicture->refreshButtons(nodeList);
}
