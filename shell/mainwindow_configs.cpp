// Configurations: selecting one (always through the configuration
// controller, which owns the session), the device worker's current
// configuration, the file controllers' change notices, and the seams of the
// share flows and the button dialog.

#include "shell/mainwindow.h"

#include "pages/mainsettingwidget.h"
#include "pages/sharedcentre/gsmviewsharedcenter.h"
#include "pages/sharedcentre/gsmviewtraditionconfig.h"
#include "pages/sharedcentre/sharedcentreroutes.h"

#include "config/mouseconfigcontrol.h"
#include "config/mousemacrocontrol.h"
#include "pages/keysetting/keysettingdialog.h"
#include "pages/keysetting/keysettingwiring.h"
#include "widgets/bottomwidget.h"
#include "widgets/loadmessagedialog.h"
#include "widgets/navigationbar.h"
#include "vocabulary/logging.h"

namespace {

// The configuration controller's singleton, used by every slot below.
MouseConfigControl *controller()
{
    return MouseConfigControl::instance();
}

} // namespace

void MainWindow::slot_changeConfigById(TransferModel model, bool writeToMouse)
{
    MouseConfigControl *control = controller();
    const int id = model.localId;
    // An id unknown for the current mouse type is logged and ignored; nothing changes.
    if (!MouseConfigControl::configIdExists(id, control->getMouseType())) {
        qCDebug(lcUi) << "error : 未找到该配置,id:" << id;
        return;
    }
    // Only when asked is the configuration written to the mouse. The controller's selection, the
    // bottom bar, the local list and the settings page are updated either way.
    if (writeToMouse)
        emit sig_LoadFileAndeWriteIntoMouse(id);
    control->setSelectConfigId(id);
    m_ui.mBottomWidget->on_setConfigName(model.configName);
    m_ui.mTraditionConfigView->selectItemByTitle(model.configName); // into the local list
    m_ui.MainSettingPage->setMainSettingConfigNumber(QString::number(id));
}

void MainWindow::slot_itemClicked(TransferModel model)
{
    // Clicking a list item always writes the configuration to the mouse.
    slot_changeConfigById(model, true);
}

void MainWindow::applyCurrentConfigure(int configNumber)
{
    m_ui.MainSettingPage->setMainSettingConfigNumber(QString::number(configNumber));
    MouseConfigControl *control = controller();
    // The controller reselects only when the number differs from its selection, and then without
    // writing to the mouse.
    if (configNumber != control->getSelectConfigId())
        control->selectConfigById(configNumber, false);
}

void MainWindow::slot_selectConfigFromIni()
{
    controller()->selectConfigFromIni(true, true);
}

void MainWindow::slot_configFileChange()
{
    qCDebug(lcUi) << "MainWindow::slot_configFileChange()";
    // Rebuilds the local list for the controller's current mouse type.
    m_ui.mTraditionConfigView->updateWidgetData(controller()->getMouseType(), false); // into the local list
}

void MainWindow::slot_macroFileChange()
{
    qCDebug(lcUi) << "宏文件变动,刷新列表";
}

void MainWindow::slot_oledFileChange()
{
    qCDebug(lcUi) << "OLED文件变动，刷新列表";
    // Sends the selected number again to the settings page and asks for its pictures to be
    // reloaded.
    const QString selected = QString::number(controller()->getSelectConfigId());
    m_ui.MainSettingPage->setMainSettingConfigNumber(selected);
    emit sig_LoadCurrentConfigImage(selected);
}

void MainWindow::slot_shareWidgetStatusChange(bool status)
{
    if (status)
        m_ui.mTraditionConfigView->showWithAnimation(); // into the local list
    else
        m_ui.mTraditionConfigView->hideWithAnimation(); // into the local list
}

void MainWindow::slot_AutoLoadingForAWhile()
{
    m_loadingOverlay->startLoadingForAWhile();
}

void MainWindow::slot_shareOled(QString configNumber)
{
    TransferModel item;
    // Only the local id is set; a number that does not parse gives 0.
    item.localId = configNumber.toInt();
    SharedCentreRoutes::sharePicture(item);
}

void MainWindow::slot_showShareCenter(int type)
{
    // Selects the centre's navigation button first, then the requested tab.
    m_ui.navigationWidget->selectButton(NavigationSharedCentre);
    m_ui.mSharePage->showType(type); // into the centre page
}

void MainWindow::slot_shareFromMacroView(QString macroFilePath)
{
    // Without a macro controller instance, nothing happens.
    if (MouseMacroControl *macros = MouseMacroControl::instance())
        macros->shareMacroFile(macroFilePath);
}

void MainWindow::slot_showKeySettingDialog(KeyEnumList key, MouseKeyStringState state, QString text)
{
    KeySettingDialog dialog(this, key);
    dialog.move(0, 0);
    // A default state keeps the dialog's own text.
    if (state != MouseKeyStateDefault)
        dialog.setKeyStateAndText(state, text);
    // The window's close signal, and the worker connections while the worker still exists, are
    // tied to the dialog only for the duration of exec().
    connect(this, &MainWindow::sig_CloseDialog, &dialog, &QDialog::close);
    if (m_dataHandle)
        connectKeySettingDialogToFacade(&dialog, m_dataHandle);
    connect(&dialog, &KeySettingDialog::sig_ShowWarningDialog, this, &MainWindow::slot_showWarningDialog);
    dialog.exec();
}
