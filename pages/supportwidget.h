#pragma once

// The support page: driver and firmware versions, the firmware check with
// the cloud's version request, the firmware download that hands over to
// the firmware update dialog, the software version check of the main
// window, the maker's web site and the factory reset. Every answer to the
// user is a warning number the main window shows.
//
// The version request runs on a thread of the page's own (queued both
// ways); the downloader, the file writing and the page live on the
// user-interface thread, and nothing waits: the answers arrive through the
// event loop. Only a download without network error, with status 200,
// within the transfer time-out and of a plausible size is stored, and only
// under the fixed name of the model's firmware file; nothing downloaded is
// ever run. Main thread only.

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <memory>

class FileDownloader;
class LastVersion;
class QLabel;
class QPushButton;
class QThread;

class SupportWidget : public QWidget
{
    Q_OBJECT

public:
    // The smallest download that counts as a firmware file.
    static constexpr int kMinFirmwareBytes = 100;

    // The page with the cloud's version request and downloader.
    explicit SupportWidget(QWidget *parent = nullptr);
    // The same with the given request and downloader (tests); the page takes
    // both (the request must have no parent; it moves to the page's thread).
    SupportWidget(QWidget *parent, LastVersion *versionRequest,
                  std::unique_ptr<FileDownloader> downloader);
    ~SupportWidget() override;

    // Whether downloaded bytes may be stored as the model's firmware file.
    static bool isUsableFirmwareDownload(int mouseType, const QByteArray &data);

    void setSoftwareCheckButtonEnabled(bool enabled);

    int versionNumber() const { return m_versionNumber; }
    QString downloadAddress() const { return m_downloadAddress; }
    QString versionDate() const { return m_versionDate; }

public slots:
    void setVersionNumber(int versionNumber);
    void slot_StartUpdateFirmWare();

signals:
    void sig_ShowWarningWidgetOnSupportWidget(int type);
    void sig_ShowWarningWidgetWithSpecifyMessageOnSupportWidget(int type, QString message);
    void sig_closeUpdateWidget();
    void sig_CheckLastFirmVersion(QString);
    void sig_ShowUpdateWidget(bool isChangeable, bool isLocalUpdateState, int mouseType,
                              bool isUpdateNow);
    void sig_CheckSoftwareIsLastVersion();

private slots:
    void on_CheckUpdateButton_clicked();
    void slot_LastVersionRet(int rCode, QString rMsg, QString version, QString path,
                             QString versionDate);
    void slot_saveFile();
    void on_OfficialWebsiteButton_clicked();
    void on_ResetToOriginalButton_clicked();
    void on_CheckSoftwareUpdateButton_clicked();

private:
    void buildForm();
    void retranslateTexts();
    void setDriverVersion();
    QPushButton *addCheckButton(const char *name, const QRect &geometry);
    void failDownload();

    LastVersion *m_versionRequest = nullptr;
    QThread *m_versionThread = nullptr;
    std::unique_ptr<FileDownloader> m_downloader;
    int m_versionNumber = 0;
    QString m_downloadAddress;
    QString m_versionDate;
    // The mouse type the firmware check asked for; the offer and the stored
    // file belong to it.
    int m_checkedMouseType = 0;
    int m_offerMouseType = 0;

    QLabel *m_logo = nullptr;
    QLabel *m_thanks = nullptr;
    QPushButton *m_webSiteButton = nullptr;
    QLabel *m_rightText = nullptr;
    QLabel *m_driverVersion = nullptr;
    QPushButton *m_checkSoftwareButton = nullptr;
    QLabel *m_firmwareVersion = nullptr;
    QPushButton *m_checkFirmwareButton = nullptr;
    QPushButton *m_resetButton = nullptr;
    QPushButton *m_feedbackButton = nullptr;
};
