#pragma once

// Page 0 of the main window ("主要设置"): on the left a selector over the
// CPI levels, the computer parameters and the screen options; on the right
// the mouse picture, or the screen picture editor while the screen tab is
// chosen. The page holds no device logic: it relays its children's changes
// under its own signals (the main window connects them to the device
// worker and to its own slots), and hands the values read from the mouse
// to the children, which only show them. Main thread only.
//
// Wiring, as the main window makes it (device worker = DCDataHandle):
//   sig_ChangeCPIListValue        -> DCDataHandle::slot_setCPIListValueOnMouse
//   sig_ChangeUSBReportRate       -> DCDataHandle::slot_ChangeUsbReportRate
//   sig_OLEDScreenParameter       -> DCDataHandle::slot_SetOLEDScreenpParameter
//   sig_OLEDScreenLightIntensity  -> DCDataHandle::slot_SetOLEDScreenLightIntensity
//   sig_SetImageOnMouse           -> DCDataHandle::slot_WriteImageToMouse
//   sig_ShareOLEDScreen           -> MainWindow::slot_shareOled
//   sig_ToSeePopularRecommendation-> MainWindow::slot_showShareCenter
//   sig_showKeySettingDialog      -> MainWindow::slot_showKeySettingDialog
//   sig_AutoLoadingForAWhile      -> MainWindow::slot_AutoLoadingForAWhile
//   DCDataHandle::sig_SetCurrentDPIListValue               -> slot_SetCurrentDPIListValue
//   DCDataHandle::sig_SetCurrentReportRate                 -> slot_SetUSBReportRateOnPage
//   DCDataHandle::sig_SetOLEDPointerAndLightIntensityOnPage -> slot_SetOLEDParameterOnPage
//   DCDataHandle::sig_RefreashMouseButtonDataList          -> slot_RefreashMouseButtonDataList
// and it calls setMouseType() when a device opened, setMainSettingConfigNumber()
// whenever the configuration in use or the screen pictures change, and
// passMouseReleaseToCPIPage() for every mouse release while the page shows.

#include "vocabulary/transfermodel.h"
#include "common/windowstypes.h"
#include "config/mousekeystate.h"
#include "vocabulary/enumtexts.h"
#include "pages/mousekeybutton.h"

#include <QList>
#include <QString>
#include <QWidget>

class ComputerParameterPage;
class CPIPage;
class DrawDialog;
class OLEDChooseWidget;
class QMouseEvent;
class QStackedWidget;
class SettingButtonWidget;
class ShowMouseWidget;

class MainSettingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MainSettingWidget(QWidget *parent = nullptr);

    // Brings every child to the opened mouse's model and returns to the CPI
    // tab with the mouse picture.
    void setMouseType(int type);
    // Before a model is set, each in its own turn: builds the CPI rows for
    // it and decodes its picture, so that setMouseType() of the same model
    // only brings them back to their start; the page stays hidden meanwhile.
    void prepareCpiRows(int type);
    static void preparePicture(int type);
    // The configuration whose screen picture the editor shows (reloaded).
    void setMainSettingConfigNumber(const QString &configNumber);
    void passMouseReleaseToCPIPage(QMouseEvent *event);

    CPIPage *cpiPage() const { return m_cpiPage; }
    ComputerParameterPage *parameterPage() const { return m_parameterPage; }
    OLEDChooseWidget *screenOptionsPage() const { return m_screenPage; }
    SettingButtonWidget *settingButtons() const { return m_buttons; }
    DrawDialog *drawDialog() const { return m_drawDialog; }
    ShowMouseWidget *mousePicture() const { return m_mousePicture; }
    QStackedWidget *settingStack() const { return m_settingStack; }
    QStackedWidget *rightStack() const { return m_rightStack; }

signals:
    void sig_ChangeCPIListValue(QList<DWORD> values, QList<BOOL> enabled);
    void sig_ChangeUSBReportRate(int value);
    void sig_OLEDScreenParameter(int behaviour);
    void sig_OLEDScreenLightIntensity(int lightIntensity);
    void sig_SetImageOnMouse(QString configNumber);
    void sig_ShareOLEDScreen(QString configNumber);
    void sig_ToSeePopularRecommendation(ItemType type);
    void sig_showKeySettingDialog(KeyEnumList key, MouseKeyStringState state, QString text);
    // Declared for the main window; the page itself emits neither.
    void sig_AutoLoadingForAWhile();
    void sig_SendEventMessageToGA(QString category, QString action, QString Label, QString viewScreen);

public slots:
    void slot_SetUSBReportRateOnPage(int value);
    void slot_SetOLEDParameterOnPage(int pointer, int lightIntensity);
    void slot_SetCurrentDPIListValue(QList<DWORD> dwordList, QList<BOOL> stateList);
    void slot_RefreashMouseButtonDataList(QList<MouseKeyStateAndString> nodeList);
    // Shows the setting page of the button type, with the editor beside the
    // screen options and the mouse picture beside the others.
    void showSettingPage(int buttonType);

private:
    void buildForm();
    void connectChildren();

    CPIPage *m_cpiPage = nullptr;
    ComputerParameterPage *m_parameterPage = nullptr;
    OLEDChooseWidget *m_screenPage = nullptr;
    SettingButtonWidget *m_buttons = nullptr;
    DrawDialog *m_drawDialog = nullptr;
    ShowMouseWidget *m_mousePicture = nullptr;
    QStackedWidget *m_settingStack = nullptr;
    QStackedWidget *m_rightStack = nullptr;
};
