// The picture controller's cloud side: sharing a configuration's picture,
// fetching shared pictures and the dialogs.

#include "config/mouseoledcontrol.h"

#include "common/localwait.h"
#include "common/sharedialogsctl.h"
#include "config/filehelpers.h"
#include "config/mouseconfigcontrol.h"
#include "config/sharedtransfer.h"

#include "vocabulary/logging.h"
#include "vocabulary/mousetype.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// Read at each call; without MouseConfigControl the type is 0.
int currentType()
{
    const MouseConfigControl *control = MouseConfigControl::instance();
    return control ? control->getMouseType() : 0;
}

// showOLEDPreviewDialog compares an item's deviceName with this text without regard to case.
const QString kKr740Name = QStringLiteral("KR740");

} // namespace

// Made on first use and kept with the controller, so one SharedTransfer serves every picture
// upload, fetch and download; the empty second argument is passed as it stands.
SharedTransfer &MouseOLEDControl::transfer()
{
    if (!m_transfer)
        m_transfer = std::make_unique<SharedTransfer>(ShareTypeOled, QString());
    return *m_transfer;
}

void MouseOLEDControl::shareOLEDPicture(TransferModel item)
{
    // localId is used as a configuration number; when its folder holds no file, localFileUrl
    // becomes empty and the upload's check of localFileUrl meets it.
    item.localFileUrl = getOLEDPictureFile(item.localId);
    const int type = currentType();
    // The device name comes from the model open now, not from the item.
    item.deviceName = MouseConfigControl::getModelName(type);
    ShareDialogsCtl::instance()->openDialog(
        type == KR740 ? ShareDialogKind::PictureShare : ShareDialogKind::PictureShare2, item);
}

void MouseOLEDControl::uploadOLEDFile(const TransferModel &item)
{
    // The file uploaded is the item's own localFileUrl, as shareOLEDPicture filled it in.
    transfer().upload(item, item.localFileUrl);
}

void MouseOLEDControl::showOLEDPreviewDialog(const TransferModel &item)
{
    const bool kr740 = item.deviceName.compare(kKr740Name, Qt::CaseInsensitive) == 0;
    ShareDialogsCtl::instance()->openDialog(
        kr740 ? ShareDialogKind::PicturePreview : ShareDialogKind::PicturePreview2, item);
}

QString MouseOLEDControl::waitForPicture(const TransferModel &item)
{
    // Both outlive this call: an answer after the time limit only wakes a
    // wait that nobody runs any more.
    struct Answer
    {
        bool answered = false;
        bool ok = false;
        QString path;
    };
    auto answer = std::make_shared<Answer>();
    auto wait = std::make_shared<LocalWait>();
    // When the callback runs inside getImage itself, answered is already true and no wait is
    // started.
    transfer().getImage(item.fileUrl, [answer, wait](bool ok, QString, QString path) {
        answer->answered = true;
        answer->ok = ok;
        answer->path = path;
        QTimer::singleShot(kAnswerSettleMs, [wait] { wait->wake(); });
    });
    if (!answer->answered)
        wait->run(m_pictureWaitMs);
    // Still unanswered here means m_pictureWaitMs ran out; a later callback only fills the shared
    // Answer.
    if (!answer->answered) {
        qCWarning(lcConfig) << "no picture within" << m_pictureWaitMs << "ms" << item.fileUrl;
        return QString();
    }
    if (!answer->ok)
        return QString();
    // An empty fileMd5 skips the check; digests compare without regard to case, so upper- and
    // lower-case hex match.
    if (!item.fileMd5.isEmpty()
        && getFileMd5(QFileInfo(answer->path)).compare(item.fileMd5, Qt::CaseInsensitive) != 0) {
        qCWarning(lcConfig).noquote() << "picture refused: its MD5 is not" << item.fileMd5;
        // The cache would hand the same bytes out again.
        QFile::remove(answer->path);
        return QString();
    }
    return answer->path;
}

bool MouseOLEDControl::saveSharedOLEDToCurrentConfig(const TransferModel &item)
{
    // The logged path is built like the target of storePictureInSelectedConfig, so both kinds of
    // failure log the same path.
    const auto fail = [] {
        const MouseConfigControl *control = MouseConfigControl::instance();
        const int selected = control ? control->getSelectConfigId() : -1;
        qCWarning(lcConfig).noquote() << "文件保存失败, path : "
                                      << pictureFolder(selected) + QLatin1Char('/') + kPictureFileName;
        SharedTransfer::showTip(QStringLiteral("文件保存失败"), false);
        return false;
    };
    // The local event loop of waitForPicture can deliver a second save request; this flag refuses
    // it instead of nesting a second wait.
    if (m_waitingForPicture) {
        qCWarning(lcConfig) << "refused: a shared picture is still being fetched";
        return fail();
    }
    m_waitingForPicture = true;
    const QString path = waitForPicture(item);
    // Cleared right after the wait, before storing, so a later request is accepted whatever the
    // outcome.
    m_waitingForPicture = false;
    if (path.isEmpty())
        return fail();
    // storePictureInSelectedConfig has already shown its own tip, so fail() is not called a second
    // time.
    if (!storePictureInSelectedConfig(path))
        return false;
    // The download is counted only after the picture was stored.
    MouseConfigControl::addSharedDownloadCount(item.id);
    return true;
}

void MouseOLEDControl::saveAsSharedOLED(const TransferModel &item, const QString &folder)
{
    // The callback receives the answered item and target folder; the count rises only when
    // savePictureToFolder wrote a file, and that call shows its own tips.
    transfer().download(item, folder,
                        [this](bool ok, QString message, TransferModel answered, QByteArray data,
                               QString target) {
                            if (!ok) {
                                SharedTransfer::showTip(QStringLiteral("下载失败"), false);
                                qCWarning(lcConfig).noquote() << "下载失败" << message;
                                return;
                            }
                            if (!savePictureToFolder(data, target, answered.fileUrl,
                                                     answered.configName)
                                     .isEmpty())
                                MouseConfigControl::addSharedDownloadCount(answered.id);
                        });
}
