/*
 * The personal centre's cloud page, with buttons for password change, upload, download and log
 * out, and four cloud requests that each live on a worker thread of their own. The widget reaches
 * the requests only through signals. Because the receivers live on other threads, those
 * connections are queued, and the results come back queued to slots on the widget's thread. The
 * constructor starts the threads; the destructor stops, joins and deletes them before it deletes
 * the wait object. startOverlay and stopOverlay keep the loading dialog's show and end signals
 * paired.
 */
#include "pages/cloudsync/cloudsyncwidget.h"

#include "cloud/accountrequests.h"
#include "cloud/backuprequests.h"
#include "cloud/filedownloader.h"
#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "common/localwait.h"
#include "common/resultcodes.h"
#include "config/operatetoken.h"
#include "pages/account/accountinputrules.h"
#include "pages/account/accountpages.h"
#include "pages/account/userlineeidt.h"
#include "widgets/texthelpers.h"
#include "vocabulary/logging.h"
#include "vocabulary/warnings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

namespace {

const QString kScreenName = QStringLiteral("个人中心");
// The cloud's result code for a wrong current password.
constexpr int kWrongPasswordCode = 10003;

} // namespace

CloudSyncWidget::CloudSyncWidget(QWidget *parent)
    : QWidget(parent)
    , m_downloader(new FileDownloader(this))
    , m_tokenStore(new OperateToken(this))
    , m_wait(new LocalWait)
{
    setObjectName(QStringLiteral("CloudSyncWidget"));
    // buildForm must run before retranslateTexts and the connections, because they use its
    // widgets. connectSlotsByName comes last for the on_*_clicked handlers.
    buildForm();
    retranslateTexts();
    startRequestThreads();
    connect(this, &CloudSyncWidget::sig_StartDownload, m_downloader, &FileDownloader::startDownload);
    connect(m_downloader, &FileDownloader::downloaded, this, &CloudSyncWidget::slot_saveFile);
    QMetaObject::connectSlotsByName(this);
}

CloudSyncWidget::~CloudSyncWidget()
{
    // The threads are joined first, so no request is still running while the rest of the widget is
    // torn down. LocalWait has no parent, so it is deleted here by hand.
    stopRequestThreads();
    delete m_wait;
}

QThread *CloudSyncWidget::startWorker(QObject *request, const char *name)
{
    // The thread has no parent; stopRequestThreads deletes it.
    auto *thread = new QThread;
    thread->setObjectName(QLatin1String(name));
    // moveToThread needs an object without a parent, which is why startRequestThreads creates the
    // requests with none.
    request->moveToThread(thread);
    connect(thread, &QThread::finished, request, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
    m_threads << thread;
    return thread;
}

void CloudSyncWidget::startRequestThreads()
{
    // With a thread per request, a slow upload does not hold back a password change or a save.
    m_passwordRequest = new UpdatePasswdAccount;
    m_uploadRequest = new UploadFile;
    m_saveRequest = new SaveConfigInfo;
    m_pathRequest = new GetDownLoadFilePath;
    startWorker(m_passwordRequest, "cloud password");
    startWorker(m_uploadRequest, "cloud upload");
    startWorker(m_saveRequest, "cloud save");
    startWorker(m_pathRequest, "cloud path");

    // Each emit here runs its request slot on that request's thread, and each result slot runs
    // back on this widget's thread.
    connect(this, &CloudSyncWidget::sig_UpdatePassword, m_passwordRequest,
            &UpdatePasswdAccount::ZkUpdatePasswdJson);
    connect(m_passwordRequest, &UpdatePasswdAccount::sigUpdatePwdRet, this,
            &CloudSyncWidget::slot_changePasswordResult);
    connect(this, &CloudSyncWidget::sig_UploadConfigFile, m_uploadRequest, &UploadFile::compressAndUpload);
    connect(m_uploadRequest, &UploadFile::sigUploadFileRet, this, &CloudSyncWidget::slot_upLoadResult);
    connect(this, &CloudSyncWidget::sig_SaveConfig, m_saveRequest, &SaveConfigInfo::ZkSaveConfigInfoJson);
    connect(m_saveRequest, &SaveConfigInfo::sigSaveConfRet, this, &CloudSyncWidget::slot_saveConfigResult);
    connect(this, &CloudSyncWidget::sig_GetDownLoadFilePath, m_pathRequest,
            &GetDownLoadFilePath::ZkDownLoadFilePathJson);
    connect(m_pathRequest, &GetDownLoadFilePath::sig_DownLoadFilePathRet, this,
            &CloudSyncWidget::slot_getDownLoadFilePathResult);
}

void CloudSyncWidget::stopRequestThreads()
{
    // quit ends each event loop, and wait blocks this thread until the worker's current slot has
    // returned. Only then is the QThread deleted.
    for (QThread *thread : qAsConst(m_threads)) {
        thread->quit();
        thread->wait();
        delete thread;
    }
    m_threads.clear();
}

// --- Public slots --------------------------------------------------------------

void CloudSyncWidget::setUserNameLineEdit(const QString &text)
{
    m_userNameLineEdit->setText(text);
}

void CloudSyncWidget::clearPasswordInputs()
{
    // The upload, download and log-out handlers call this, and so does a successful change, so
    // typed passwords do not stay in the form after those actions.
    m_changePasswordMessageLabel->clear();
    m_changePasswordMessageLabel->setToolTip(QString());
    for (UserLineEidt *input : {m_oldPassword, m_newPassword, m_repeatPassword})
        input->clear();
}

// --- Overlay and warnings --------------------------------------------------------

void CloudSyncWidget::startOverlay()
{
    // The flag makes repeated starts send one show signal, and a stop without a start sends
    // nothing.
    if (m_overlayShown)
        return;
    m_overlayShown = true;
    emit sig_ShowLoadingDialog();
}

void CloudSyncWidget::stopOverlay()
{
    if (!m_overlayShown)
        return;
    m_overlayShown = false;
    emit sig_EndLoadingDialog();
}

void CloudSyncWidget::showWarning(int number)
{
    emit sig_ShowWarningDialogOnCloudSyncWidget(number);
}

void CloudSyncWidget::showWarning(int number, const QString &message)
{
    emit sig_ShowWarningDialogWithSpecifyMessageOnCloudSyncWidget(number, message);
}

// --- Buttons -------------------------------------------------------------------------

void CloudSyncWidget::sendPersonalCentreUIEventToGA(const QString &action, const QString &label)
{
    // All of this page's UI events go out under the personal-centre screen name.
    sendUIEventToGA(action, label, kScreenName);
}

void CloudSyncWidget::on_UploadButton_clicked()
{
    sendPersonalCentreUIEventToGA(QStringLiteral("上传当前配置") + AnalyticsEventNames::ButtonSuffix,
                                  AnalyticsEventNames::Cloud);
    // Any loading overlay that is still up is ended before the warning is raised.
    stopOverlay();
    showWarning(WarningUploadConfigs);
    clearPasswordInputs();
}

void CloudSyncWidget::on_DownloadButton_clicked()
{
    sendPersonalCentreUIEventToGA(QStringLiteral("下载云端配置") + AnalyticsEventNames::ButtonSuffix,
                                  AnalyticsEventNames::Cloud);
    stopOverlay();
    showWarning(WarningDownloadCloudConfigs);
    clearPasswordInputs();
}

void CloudSyncWidget::on_QuitUserButton_clicked()
{
    sendPersonalCentreUIEventToGA(QStringLiteral("退出登录") + AnalyticsEventNames::ButtonSuffix,
                                  AnalyticsEventNames::Cloud);
    // Log out only raises its warning and leaves the overlay as it is.
    showWarning(WarningLogOut);
    clearPasswordInputs();
}

// --- Password change ---------------------------------------------------------------

bool CloudSyncWidget::checkPasswordIsDone() const
{
    // True only when none of the three inputs is empty.
    return !m_oldPassword->text().isEmpty() && !m_newPassword->text().isEmpty()
           && !m_repeatPassword->text().isEmpty();
}

void CloudSyncWidget::slot_InputLineEditTextChange()
{
    m_changePasswordMessageLabel->clear();
    // The change button appears only while all three inputs hold text.
    m_changePasswordButton->setVisible(checkPasswordIsDone());
}

void CloudSyncWidget::on_ChangePasswordButton_clicked()
{
    sendPersonalCentreUIEventToGA(AnalyticsEventNames::ChangePassword + AnalyticsEventNames::ButtonSuffix,
                                  AnalyticsEventNames::Cloud);
    const QString newPassword = m_newPassword->text();
    // Only the new password and its repeat are checked here; the cloud's answer judges the old
    // one.
    const AccountInputFault fault = checkNewPassword(newPassword, m_repeatPassword->text());
    if (fault != AccountInputFault::None) {
        setLabelTextElided(m_changePasswordMessageLabel, AccountPage::faultMessage(fault));
        return;
    }
    // The address comes from the token store, not from the form, and the request runs on the
    // password thread.
    emit sig_UpdatePassword(m_tokenStore->GetEmail(), m_oldPassword->text(), newPassword);
    // The message can be set after the emit because the answer can only arrive through this
    // thread's event loop, after this handler returns.
    setLabelTextElided(m_changePasswordMessageLabel, tr("修改密码中"));
}

void CloudSyncWidget::slot_changePasswordResult(int rCode, QString rMsg)
{
    Q_UNUSED(rMsg); // the server's text is not shown
    const QString action = AnalyticsEventNames::ChangePassword;
    // A success clears the form and ends any overlay before the warning is raised.
    if (rCode == 0) {
        clearPasswordInputs();
        stopOverlay();
        showWarning(WarningPasswordChanged);
        sendOperationEventToGA(action, AnalyticsEventNames::Success);
        return;
    }
    // A wrong current password gets its own message, and every other code gets
    // setResultCodeMessage's text. On failure the inputs stay filled so they can be corrected.
    if (rCode == kWrongPasswordCode)
        setLabelTextElided(m_changePasswordMessageLabel, tr("密码错误"));
    else
        setResultCodeMessage(m_changePasswordMessageLabel, rCode);
    sendOperationEventToGA(action, AnalyticsEventNames::Failure);
}
