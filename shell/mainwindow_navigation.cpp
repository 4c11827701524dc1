// Navigation between the pages, the user header (log in and out) and the
// pairing page's mode.

#include "shell/mainwindow.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "common/appsettings.h"
#include "vocabulary/warnings.h"
#include "config/mouseconfigcontrol.h"
#include "pages/account/userdialog.h"
#include "pages/cloudsync/cloudsyncwidget.h"
#include "pages/codewidget.h"
#include "pages/sharedcentre/gsmviewsharedcenter.h"
#include "widgets/bottomwidget.h"
#include "widgets/navigationbar.h"
#include "widgets/topwidget.h"
#include "vocabulary/logging.h"

#include <QStackedWidget>

namespace {

// The category every navigation analytics event is sent under.
const QString kNavigationCategory = QStringLiteral("Navigation");

void setControllerLogin(bool loggedIn)
{
    // A null controller instance is skipped, so the login state is then kept only by the window.
    if (MouseConfigControl *control = MouseConfigControl::instance())
        control->setLogin(loggedIn);
}

} // namespace

// Maps a navigation target to its stacked page. Pairing, and any value the switch does not list,
// falls through to PageCode.
MainWindowPage MainWindow::stackedPageOf(NavigationNumber target)
{
    switch (target) {
    case NavigationMainSettings:
        return PageMainSetting;
    case NavigationLighting:
        return PageLight;
    case NavigationMacros:
        return PageMacro;
    case NavigationSupport:
        return PageSupport;
    case NavigationPersonalCentre:
        return PageCloudSync;
    case NavigationSharedCentre:
        return PageShare;
    case NavigationPairing:
        break;
    }
    return PageCode;
}

QString MainWindow::pageNameOf(NavigationNumber target)
{
    // The tabs' names; the pairing page has none.
    return NavigationButton::targetName(target);
}

void MainWindow::sendNavigationEventToGA(const QString &label, const QString &value)
{
    sendCategoryEventToGA(kNavigationCategory, AnalyticsEventNames::UICategory, label, value);
}

// The personal centre needs a login. The warning is raised through a direct connection, so its
// dialog has closed before the bar is corrected and the page stays. Every other target closes the
// share list, then shows the page and marks its button.
void MainWindow::switchToNavigationPage(NavigationNumber target)
{
    if (target == NavigationPersonalCentre && !m_loggedIn) {
        emit sig_WarningTypeOnMainWindow(WarningLogInFirst);
        // The look goes back to the page that stays; only a current
        // target other than the refused one is asked for again.
        if (m_ui.navigationWidget->currentButton() != NavigationPersonalCentre)
            m_ui.navigationWidget->reselectButton();
        return;
    }
    m_ui.mBottomWidget->setShareListOpen(false);
    m_ui.stackedWidget->setCurrentIndex(stackedPageOf(target));
    m_ui.navigationWidget->setCurrentButton(target);
}

void MainWindow::slot_NavigationButtonBePressed(NavigationNumber pressedButton, bool reloadData)
{
    // The password fields are cleared even when the switch is refused for lack of a login.
    if (pressedButton == NavigationPersonalCentre)
        m_ui.CloudSyncPage->clearPasswordInputs();
    sendNavigationEventToGA(pageNameOf(pressedButton) + AnalyticsEventNames::ButtonSuffix,
                            AnalyticsEventNames::Normal);
    switchToNavigationPage(pressedButton);
    // Only a request with reloadData set makes the share centre reload its configuration items.
    if (pressedButton == NavigationSharedCentre && reloadData)
        m_ui.mSharePage->showType(ItemTypeConfig); // into the centre page
}

void MainWindow::slot_GoToSupportWidget()
{
    switchToNavigationPage(NavigationSupport);
}

// --- Pairing ------------------------------------------------------------------------

void MainWindow::slot_GoToMatchCodePage()
{
    // The bar is hidden during pairing; finishing or leaving pairing shows it again.
    m_ui.navigationWidget->hide();
    switchToNavigationPage(NavigationPairing);
    m_ui.CodePage->showFirstCodePage();
}

void MainWindow::showMainSettingsAfterPairing()
{
    sendNavigationEventToGA(pageNameOf(NavigationMainSettings) + AnalyticsEventNames::ButtonSuffix,
                            AnalyticsEventNames::Normal);
    switchToNavigationPage(NavigationMainSettings);
}

void MainWindow::slot_startCode(bool ok)
{
    if (ok) {
        qCDebug(lcUi) << "切换界面";
        m_ui.CodePage->showSecondCodePage();
        return;
    }
    // A failed start raises the pairing failure warning and returns to main settings.
    emit sig_WarningTypeOnMainWindow(WarningPairingFailed);
    showMainSettingsAfterPairing();
    qCDebug(lcUi) << "弹出对话框提示再次对码";
}

void MainWindow::slot_finishCode(bool ok)
{
    if (!ok) {
        // A failed finish takes the same path as a failed start.
        slot_startCode(false);
        return;
    }
    qCDebug(lcUi) << "对码完成 slot_finishCode";
    showMainSettingsAfterPairing();
    emit sig_WarningTypeOnMainWindow(WarningPairingSucceeded);
    m_ui.navigationWidget->show();
    // The vendor id comes from the services' poller ids when set, else from the app settings.
    // Re-running the arrival handler with the stored product id reopens the device as if newly
    // inserted, and that arrival also counts toward kInsertLimit.
    const quint16 vendorId = m_services.pollerIds ? m_services.pollerIds->vendorId
                                                  : AppSettings::current().vendorId;
    slot_WarningDeviceNotInsert(true, m_currentProductId, vendorId);
}

void MainWindow::slot_stopCode()
{
    // The request is ignored unless the pairing page is the one shown.
    if (m_ui.stackedWidget->currentIndex() == PageCode)
        leavePairingPage();
}

void MainWindow::leavePairingPage()
{
    // The worker is told to stop pairing before the page changes.
    emit sig_stopCode();
    // Back to the support page, through its navigation target, so that the
    // bar marks the page shown.
    switchToNavigationPage(NavigationSupport);
    m_ui.navigationWidget->show();
}

// --- Account ------------------------------------------------------------------------

bool MainWindow::checkTokenIsExit() const
{
    // A token counts only when it is longer than kTokenLengthLimit characters; an empty token
    // never counts.
    return m_tokenStore.GetToken().size() > kTokenLengthLimit;
}

void MainWindow::refreshUserHeader()
{
    QString name = m_tokenStore.GetNickName();
    // A name longer than kNickNameShownLength keeps that many characters followed by three dots.
    if (name.size() > kNickNameShownLength)
        name = name.left(kNickNameShownLength) + QStringLiteral("...");
    // The flag is set before anything else, so switchToNavigationPage lets the personal centre
    // open afterwards.
    m_loggedIn = true;
    setControllerLogin(true);
    m_ui.Top_Widget->setUserName(true, name);
    m_ui.CloudSyncPage->setUserNameLineEdit(name);
    // Asked from the event loop: the check waits for the cloud's answer,
    // which must not happen inside the caller (the window's constructor).
    QMetaObject::invokeMethod(m_ui.CloudSyncPage, &CloudSyncWidget::refreshDownloadState,
                              Qt::QueuedConnection);
}

void MainWindow::slot_LoginButton_clicked()
{
    showUserDialog();
}

void MainWindow::showUserDialog()
{
    // The dialog runs modally on the stack; sig_CloseDialog, emitted on device removal, closes it.
    UserDialog dialog(this);
    connect(&dialog, &UserDialog::sig_LoginSucced, this, &MainWindow::slot_UserLogionSucced);
    connect(&dialog, &UserDialog::sig_ShowWarningDialog, this, &MainWindow::slot_showWarningDialog);
    connect(this, &MainWindow::sig_CloseDialog, &dialog, &QWidget::close);
    dialog.show();
    dialog.move(0, 0);
    dialog.exec();
}

void MainWindow::slot_UserLogionSucced()
{
    // The header and login flag must be set first; otherwise the personal centre's switch would be
    // refused with a login warning.
    refreshUserHeader();
    slot_NavigationButtonBePressed(NavigationPersonalCentre, false);
}

void MainWindow::slot_quitUser()
{
    m_ui.Top_Widget->setUserName(false, QString());
    m_loggedIn = false;
    setControllerLogin(false);
    // The header and flag are cleared even when the stored account cannot be cleared; that failure
    // is only logged.
    if (!m_tokenStore.clearAccount())
        qCWarning(lcUi) << "The account could not be cleared from" << OperateToken::systemIniPath();
    m_ui.CloudSyncPage->clearPasswordInputs();
    slot_NavigationButtonBePressed(NavigationMainSettings, false);
}
