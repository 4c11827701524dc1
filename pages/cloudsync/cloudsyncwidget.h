#pragma once

// The personal centre: the signed-in user's nickname, the password change,
// the cloud backup of the current model's configuration folder and of the
// macro folder as two zip archives, their restore, and the log-out. Every
// outcome the user reads is a warning number the main window shows, or a
// line of the password form.
//
// Threads. The page, its downloader and every file it touches are on the UI
// thread's side: the page lives there, and runs the file work of a restore
// and the size walk of a backup on a short-lived thread of their own while
// it keeps the window alive. The four request objects (password change,
// upload, save, download path) each live on a worker thread owned by the
// page; requests go out by queued signals and the results come back queued.
//
// Steps. A backup or restore runs from start to end inside one slot call and
// waits for each result in a local event loop (no sleep, no blocking), with
// a limit per wait (20 s; setWaitLimitMs for tests). A result that does not
// come within the limit fails its step. While one operation runs, another
// (backup, restore, download-state check) is ignored. The loading overlay is
// asked for once per operation: every stop the page sends follows a start
// of its own, so the overlay's owner can count them.

#include "cloud/backupfiles.h"

#include <QString>
#include <QWidget>

#include <functional>

class FileDownloader;
class GetDownLoadFilePath;
class LocalWait;
class OperateToken;
class QLabel;
class QLineEdit;
class QPushButton;
class QThread;
class SaveConfigInfo;
class UpdatePasswdAccount;
class UploadFile;
class UserLineEidt;

class CloudSyncWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWaitLimitMs = 20000;

    // The flags the waits watch.
    enum UploadState { UploadWaiting = 0, UploadSucceeded = 1, UploadFailed = 2 };
    enum DownloadState {
        DownloadWaiting = 0,
        DownloadSucceeded = 1,
        DownloadFailed = 2,
        DownloadNothingStored = 3,
        DownloadNoEnvelope = 4,
    };

    explicit CloudSyncWidget(QWidget *parent = nullptr);
    ~CloudSyncWidget() override;

    // The limit of each wait for a result (tests shorten it).
    void setWaitLimitMs(int limitMs) { m_waitLimitMs = limitMs; }
    int waitLimitMs() const { return m_waitLimitMs; }
    // Whether a backup, restore or download-state check is running.
    bool isBusy() const { return m_busy; }

    // The form.
    QPushButton *uploadButton() const { return m_uploadButton; }
    QPushButton *downloadButton() const { return m_downloadButton; }
    QPushButton *changePasswordButton() const { return m_changePasswordButton; }
    QPushButton *quitUserButton() const { return m_quitUserButton; }
    QLabel *downloadWarningLabel() const { return m_downloadWarningLabel; }
    QLabel *changePasswordMessageLabel() const { return m_changePasswordMessageLabel; }
    QLineEdit *userNameLineEdit() const { return m_userNameLineEdit; }
    UserLineEidt *oldPasswordInput() const { return m_oldPassword; }
    UserLineEidt *newPasswordInput() const { return m_newPassword; }
    UserLineEidt *repeatPasswordInput() const { return m_repeatPassword; }
    // The downloader (tests may inject a network access manager).
    FileDownloader *downloader() const { return m_downloader; }

    // The two folders a backup packs: the current model's user files and
    // the macro folder.
    static QString configFolderOfCurrentModel();
    static QString macroFolder();

public slots:
    void setUserNameLineEdit(const QString &text);
    // Asks the cloud whether a backup exists: the download button and its
    // line follow the answer.
    void refreshDownloadState();
    void clearPasswordInputs();
    void slot_startToUploadConfigFiles();
    void slot_startToDownLoadFiles();

signals:
    void sig_ShowWarningDialogOnCloudSyncWidget(int type);
    void sig_ShowWarningDialogWithSpecifyMessageOnCloudSyncWidget(int type, QString message);
    void sig_ShowLoadingDialog();
    void sig_EndLoadingDialog();
    void sig_RemoveOldFile();

    // To the request objects on their threads.
    void sig_UpdatePassword(QString email, QString passwd, QString rePasswd);
    void sig_UploadConfigFile(QString fileName, bool state);
    void sig_SaveConfig(QString fileName, QString mouseType, QString type);
    void sig_GetDownLoadFilePath(QString mouseType);
    void sig_StartDownload(QString path);

private slots:
    void on_UploadButton_clicked();
    void on_DownloadButton_clicked();
    void on_ChangePasswordButton_clicked();
    void on_QuitUserButton_clicked();
    void slot_InputLineEditTextChange();

    void slot_changePasswordResult(int rCode, QString rMsg);
    void slot_upLoadResult(int rCode, QString rMsg, QString filePath);
    void slot_saveConfigResult(int rCode, QString rMsg);
    void slot_getDownLoadFilePathResult(int rCode, QString rConfigType, QString rMsg, QString path);
    void slot_saveFile();

private:
    // Form and texts (cloudsyncwidget_form.cpp).
    void buildForm();
    void buildPasswordInputs();
    void retranslateTexts();
    void setDownloadAvailable(bool available);
    // Request objects and their threads.
    void startRequestThreads();
    QThread *startWorker(QObject *request, const char *name);
    void stopRequestThreads();

    // Backup and restore (cloudsyncwidget_transfer.cpp).
    // With no model open there is no model folder to back up or restore:
    // the overlay stops, the operation's failure warning shows and the
    // answer is true.
    bool refusedWithoutModel(const char *operation, int warning);
    bool runUploadStep(const std::function<void()> &send);
    bool runBackupSteps();
    bool requestDownloadPath(bool quiet);
    int requestConfigPath();
    bool downloadAndPrepare(const QString &folder, CloudBackupFiles::PreparedRestore &prepared);
    bool applyRestores(const QList<CloudBackupFiles::PreparedRestore> &prepared);
    void finishRestore();
    int waitForResult(const int &flag);

    // Overlay and busy state: one start per operation, stops only after it.
    void startOverlay();
    void stopOverlay();
    void showWarning(int number);
    void showWarning(int number, const QString &message);

    bool checkPasswordIsDone() const;
    void sendPersonalCentreUIEventToGA(const QString &action, const QString &label);

    UpdatePasswdAccount *m_passwordRequest = nullptr;
    UploadFile *m_uploadRequest = nullptr;
    SaveConfigInfo *m_saveRequest = nullptr;
    GetDownLoadFilePath *m_pathRequest = nullptr;
    QList<QThread *> m_threads;
    FileDownloader *m_downloader = nullptr;
    OperateToken *m_tokenStore = nullptr;
    LocalWait *m_wait = nullptr;

    int m_uploadState = UploadWaiting;
    int m_downloadState = DownloadWaiting;
    QString m_lastMessage;
    QString m_uploadPath;
    QString m_downloadAddress;
    bool m_macroUpload = false;
    int m_waitLimitMs = kWaitLimitMs;
    bool m_busy = false;
    bool m_overlayShown = false;

    QWidget *m_frame = nullptr;
    QLabel *m_cloudTitle = nullptr;
    QLabel *m_userTitle = nullptr;
    QLabel *m_passwordTitle = nullptr;
    QLabel *m_cloudIcon = nullptr;
    QLabel *m_userIcon = nullptr;
    QPushButton *m_uploadButton = nullptr;
    QPushButton *m_downloadButton = nullptr;
    QLabel *m_uploadNote = nullptr;
    QLabel *m_downloadWarningLabel = nullptr;
    QLineEdit *m_userNameLineEdit = nullptr;
    QPushButton *m_changePasswordButton = nullptr;
    QLabel *m_changePasswordMessageLabel = nullptr;
    QPushButton *m_quitUserButton = nullptr;
    UserLineEidt *m_oldPassword = nullptr;
    UserLineEidt *m_newPassword = nullptr;
    UserLineEidt *m_repeatPassword = nullptr;
    bool m_downloadAvailable = true;
};
