/*
 * Builds the support page and runs its firmware check and download. A click on the firmware check
 * records the session's mouse type and sends a queued request to a LastVersion object that lives
 * on the page's own thread. The reply comes back queued and either raises a warning or stores an
 * address and type for an offer. Once the offer is accepted, the downloader fetches that address,
 * and slot_saveFile checks the bytes and writes them atomically to that model's firmware path. The
 * software check, the web site and the factory reset each emit a signal or open the address from
 * the settings.
 */
#include "pages/supportwidget.h"

#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "cloud/backuprequests.h"
#include "cloud/filedownloader.h"
#include "common/appfonts.h"
#include "common/appsettings.h"
#include "common/trace.h"
#include "common/urlopener.h"
#include "vocabulary/warnings.h"
#include "config/firmwarepaths.h"
#include "vocabulary/mousetype.h"
#include "device/firmware/firmwareimage.h"
#include "vocabulary/modelpredicates.h"
#include "pages/sessionmousetype.h"
#include "widgets/texthelpers.h"
#include "vocabulary/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QThread>

namespace Names = AnalyticsEventNames;

namespace {

const QString kScreenName = QStringLiteral("支持");

const QString kCheckButtonLook = QStringLiteral(
    "QPushButton{\nfont-family:Source Han Sans CN;\nfont: regular 14px;\nborder:0px;\nfont-size: "
    "14px;\nbackground-color: #144e5b;\ncolor: #b5e5e9;\n}\n\nQPushButton:hover{\nborder:0px;\n"
    "background-color: #103f49;\ncolor: #b5e5e9;\n}\n\nQPushButton:pressed{\nbackground-color: "
    "#00a2ba;\ncolor: #ffffff;\n}\n");
const QString kVersionLook = QStringLiteral("QLabel\n{\ncolor:rgba(188,188,188,1);\n}");

// The parent folder is created first; false comes back if it cannot be made, if the file cannot be
// opened, if fewer bytes than given are written, or if the commit fails.
bool writeAtomically(const QString &path, const QByteArray &data)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any earlier firmware file whole.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

} // namespace

SupportWidget::SupportWidget(QWidget *parent)
    : SupportWidget(parent, new LastVersion, std::make_unique<FileDownloader>())
{
}

SupportWidget::SupportWidget(QWidget *parent, LastVersion *versionRequest,
                             std::unique_ptr<FileDownloader> downloader)
    : QWidget(parent)
    , m_versionRequest(versionRequest)
    , m_downloader(std::move(downloader))
{
    // The form is built before anything else so that the widgets exist when the texts and versions
    // are set below.
    buildForm();
    m_versionThread = new QThread;
    m_versionRequest->moveToThread(m_versionThread);
    // Deleting the request through deleteLater on the thread's finished signal lets it be
    // destroyed on its own thread once the destructor quits that thread.
    connect(m_versionThread, &QThread::finished, m_versionRequest, &QObject::deleteLater);
    m_versionThread->start();

    connect(this, &SupportWidget::sig_CheckLastFirmVersion, m_versionRequest,
            &LastVersion::ZkLastFirmVersionJson, Qt::QueuedConnection);
    connect(m_versionRequest, &LastVersion::sigLastVersionRet, this,
            &SupportWidget::slot_LastVersionRet, Qt::QueuedConnection);
    connect(m_downloader.get(), &FileDownloader::downloaded, this, &SupportWidget::slot_saveFile);

    retranslateTexts();
    setDriverVersion();
    m_checkFirmwareButton->show();
    m_feedbackButton->hide();
    m_webSiteButton->setFont(getUnderlineFont());
    // The slots named on_<objectName>_clicked are bound here by object name, so the names given in
    // buildForm must keep matching the slot names.
    QMetaObject::connectSlotsByName(this);
}

SupportWidget::~SupportWidget()
{
    // The request goes with its thread's end.
    m_versionThread->quit();
    // The wait makes sure the thread has stopped before it is deleted.
    m_versionThread->wait();
    delete m_versionThread;
}

QPushButton *SupportWidget::addCheckButton(const char *name, const QRect &geometry)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setStyleSheet(kCheckButtonLook);
    return button;
}

void SupportWidget::buildForm()
{
    resize(1150, 552);
    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("label"));
    m_logo->setGeometry(533, 116, 82, 69);
    m_logo->setStyleSheet(QStringLiteral("border-image: url(:/pictures/pictures/tessel_logo.png);"));

    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("horizontalLayoutWidget"));
    row->setGeometry(-10, 290, 1151, 24);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addStretch();
    m_thanks = new QLabel(row);
    m_thanks->setObjectName(QStringLiteral("TanksLabel"));
    m_thanks->setStyleSheet(QStringLiteral("QLabel\n{\n\tcolor: #99c5c9;\n\tfont-size:14px;\n}"));
    m_webSiteButton = new QPushButton(row);
    m_webSiteButton->setObjectName(QStringLiteral("OfficialWebsiteButton"));
    m_webSiteButton->setStyleSheet(QStringLiteral(
        "QPushButton\n{\n\tborder:0px;\n\tcolor: #40c5dd;\n\tfont-size:16px;\n}\nQPushButton:hover\n{\ncolor:white;\n}"));
    m_rightText = new QLabel(row);
    m_rightText->setObjectName(QStringLiteral("Rightext"));
    rowLayout->addWidget(m_thanks);
    rowLayout->addWidget(m_webSiteButton);
    rowLayout->addWidget(m_rightText);
    rowLayout->addStretch();

    m_driverVersion = new QLabel(this);
    m_driverVersion->setObjectName(QStringLiteral("SoftVareLabel"));
    m_driverVersion->setGeometry(219, 234, 271, 30);
    m_driverVersion->setStyleSheet(kVersionLook);
    m_driverVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_checkSoftwareButton = addCheckButton("CheckSoftwareUpdateButton", QRect(500, 234, 70, 30));
    m_firmwareVersion = new QLabel(this);
    m_firmwareVersion->setObjectName(QStringLiteral("VersionLabel"));
    m_firmwareVersion->setGeometry(584, 234, 161, 30);
    m_firmwareVersion->setStyleSheet(kVersionLook);
    m_firmwareVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_checkFirmwareButton = addCheckButton("CheckUpdateButton", QRect(753, 234, 70, 30));
    m_checkFirmwareButton->setFocusPolicy(Qt::NoFocus);
    m_resetButton = addCheckButton("ResetToOriginalButton", QRect(511, 421, 122, 30));
    m_feedbackButton = new QPushButton(this);
    m_feedbackButton->setObjectName(QStringLiteral("FeedBackButton"));
    m_feedbackButton->setGeometry(1004, 472, 70, 24);
    m_feedbackButton->setStyleSheet(QStringLiteral(
        "QPushButton\n{\nborder:0px;\nbackground-color: #103a43;\nfont-family: "
        "SourceHanSansCN-Regular;\nfont-size: 12px;\ncolor: #ffffff;\n}\nQPushButton:hover\n{\n"
        "background-color: #216474;\n}\nQPushButton:pressed\n{\nbackground-color: #2c899e;\n}"));
}

void SupportWidget::retranslateTexts()
{
    m_thanks->setText(tr("感谢您使用泽科游戏设备，如果您需要任何信息或帮助，可以访问我们的"));
    m_feedbackButton->setText(tr("问题反馈"));
    // The link in the row is made wide enough for its text to stay whole
    // under the cut to 0.8 of its width (and the helper's own margin).
    const QString webSite = tr("官方网站");
    // Polishing applies the style sheet's 16-pixel font before it is measured, so the width is
    // computed from the font that will actually be drawn.
    m_webSiteButton->ensurePolished();
    const int textWidth = m_webSiteButton->fontMetrics().horizontalAdvance(webSite);
    // The width is the text's width divided by 0.64, plus 2: a text 64 pixels wide gives a minimum
    // width of 102.
    m_webSiteButton->setMinimumWidth(int(textWidth / (0.8 * 0.8)) + 2);
    m_webSiteButton->resize(m_webSiteButton->minimumWidth(), m_webSiteButton->height());
    setButtonTextElided(m_webSiteButton, webSite, 0.8);
    // The whole width: at 0.8 the text would be cut in the 122 pixels.
    setButtonTextElided(m_resetButton, tr("恢复出厂设置"), 1.0);
    setButtonTextElided(m_checkSoftwareButton, tr("检查更新"), 1.0);
    setButtonTextElided(m_checkFirmwareButton, tr("检查更新"), 1.0);
    setLabelTextElided(m_rightText, QString());
}

void SupportWidget::setDriverVersion()
{
    setLabelTextElided(m_driverVersion,
                       tr("驱动版本") + QStringLiteral(": ") + QCoreApplication::applicationVersion());
}

void SupportWidget::setSoftwareCheckButtonEnabled(bool enabled)
{
    m_checkSoftwareButton->setEnabled(enabled);
}

void SupportWidget::setVersionNumber(int versionNumber)
{
    m_versionNumber = versionNumber;
    printFunctionValue(QStringLiteral("setVersionNumber"), QString::number(versionNumber));
    // The two arg calls give, for version 12, the translated label followed by ": 0.0.12".
    setLabelTextElided(m_firmwareVersion, QStringLiteral("%1: %2%3")
                                              .arg(tr("固件版本"), QStringLiteral("0.0."))
                                              .arg(versionNumber));
}

// --- Firmware check and download -------------------------------------------------------

void SupportWidget::on_CheckUpdateButton_clicked()
{
    sendUIEventToGA(QStringLiteral("检查更新") + Names::ButtonSuffix, Names::Normal, kScreenName);
    // The type is kept as it was at the click, so a reply that arrives after the session's model
    // has changed still refers to the model that was asked about.
    m_checkedMouseType = currentSessionMouseType();
    emit sig_CheckLastFirmVersion(getMouseTypeFolderName(m_checkedMouseType));
    // The button stays disabled until slot_LastVersionRet, which enables it again whatever the
    // reply.
    m_checkFirmwareButton->setEnabled(false);
}

void SupportWidget::slot_LastVersionRet(int rCode, QString rMsg, QString version, QString path,
                                        QString versionDate)
{
    m_checkFirmwareButton->setEnabled(true);
    // Clearing these first means a failed or up-to-date reply leaves no address from an earlier
    // offer.
    m_downloadAddress.clear();
    m_versionDate.clear();
    printFunctionValue(QStringLiteral("slot_LastVersionRet"), QString::number(rCode));
    printFunctionValue(QStringLiteral("slot_LastVersionRet"), rMsg);
    printFunctionValue(QStringLiteral("slot_LastVersionRet"), version);
    printFunctionValue(QStringLiteral("slot_LastVersionRet"), path);
    printFunctionValue(QStringLiteral("slot_LastVersionRet versionNumber"),
                       QString::number(m_versionNumber));
    if (rCode != 0) {
        emit sig_ShowWarningWidgetWithSpecifyMessageOnSupportWidget(WarningFirmwareDownloadFailed,
                                                                    rMsg);
        return;
    }
    // The comparison is on whole numbers: with the device at 12, a reply of "12" is up to date and
    // "13" gives an offer, and a version that is not a number counts as 0.
    if (version.toInt() == m_versionNumber) {
        emit sig_ShowWarningWidgetOnSupportWidget(WarningFirmwareUpToDate);
        return;
    }
    m_downloadAddress = path;
    m_versionDate = versionDate;
    // The offer's type is fixed only here, so a later check that fails or finds the firmware
    // current does not change which model the download is stored for.
    m_offerMouseType = m_checkedMouseType;
    emit sig_ShowWarningWidgetOnSupportWidget(WarningFirmwareUpdateOffer);
}

void SupportWidget::slot_StartUpdateFirmWare()
{
    // The downloader fetches only http and https addresses.
    m_downloader->startDownload(m_downloadAddress);
    emit sig_ShowWarningWidgetOnSupportWidget(WarningFirmwareDownloading);
}

bool SupportWidget::isUsableFirmwareDownload(int mouseType, const QByteArray &data)
{
    // Anything under 100 bytes is refused for every model; models of the KR740 line are also
    // refused above kMaxFirmwareImageSize, and the other models have no upper bound here.
    if (data.size() < kMinFirmwareBytes)
        return false;
    return !isKR740Line(mouseType) || data.size() <= kMaxFirmwareImageSize;
}

void SupportWidget::failDownload()
{
    printTimeDebug(QStringLiteral("slot_saveFile FAILED"));
    emit sig_ShowWarningWidgetOnSupportWidget(WarningFirmwareDownloadFailed);
    emit sig_closeUpdateWidget();
}

void SupportWidget::slot_saveFile()
{
    // The type of the offer, not the session's current type, chooses both the path and the size
    // rule.
    const int mouseType = m_offerMouseType;
    const QString path = downloadedFirmwarePath(mouseType);
    printTimeDebug(QStringLiteral("slot_saveFile") + path);
    const QByteArray data = m_downloader->downloadedData();
    if (!m_downloader->lastDownloadSucceeded() || !isUsableFirmwareDownload(mouseType, data)) {
        qCWarning(lcUi).noquote() << "firmware download refused:" << data.size() << "bytes for"
                                  << getMouseTypeFolderName(mouseType);
        failDownload();
        return;
    }
    if (!writeAtomically(path, data)) {
        qCWarning(lcUi).noquote() << "firmware download not stored:" << path;
        failDownload();
        return;
    }
    printTimeDebug(QStringLiteral("slot_saveFile TRUE"));
    // The downloading warning is closed first, then the update dialog is asked for, with the type
    // of the stored file.
    emit sig_closeUpdateWidget();
    emit sig_ShowUpdateWidget(false, false, mouseType, false);
}

// --- Software check, web site, factory reset -------------------------------------------------

void SupportWidget::on_CheckSoftwareUpdateButton_clicked()
{
    emit sig_CheckSoftwareIsLastVersion();
    // The button stays disabled until the main window calls setSoftwareCheckButtonEnabled.
    m_checkSoftwareButton->setEnabled(false);
}

void SupportWidget::on_OfficialWebsiteButton_clicked()
{
    sendUIEventToGA(QStringLiteral("官方网站") + Names::ButtonSuffix, Names::Normal, kScreenName);
    UrlOpener::openWebAddress(AppSettings::current().webSiteUrl, "the web site");
}

void SupportWidget::on_ResetToOriginalButton_clicked()
{
    sendUIEventToGA(QStringLiteral("恢复出厂设置"), Names::Mouse, kScreenName);
    emit sig_ShowWarningWidgetOnSupportWidget(WarningFactoryReset);
}
