/*
 * Shares macro files and stores downloaded ones, with MouseMacroControl kept as one instance
 * through MainThreadInstance. Sharing builds a TransferModel from a local file and opens a dialog
 * only once the configuration controller reports a login; uploads and downloads go through a
 * SharedTransfer made on first use. A finished download is checked as JSON and given a safe name.
 * It is then written under a folder lock into the default macro folder, numbered if the plain name
 * is taken. The tip, the stored event, sig_macroFileChange and a download count on the
 * configuration controller follow.
 */
#include "config/mousemacrocontrol.h"

#include "common/mainthreadinstance.h"
#include "common/safefilename.h"
#include "common/sharedialogsctl.h"
#include "config/coremetatypes.h"
#include "config/filehelpers.h"
#include "config/macronames.h"
#include "config/mouseconfigcontrol.h"
#include "config/pathlock.h"
#include "config/sharedtransfer.h"

#include "vocabulary/logging.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

using MacroControlInstance = MainThreadInstance<MouseMacroControl>;

// Both texts here are left untranslated, unlike the configuration controller's.
const SharedTransfer::JsonDownloadTexts kDownloadTexts{QStringLiteral("下载文件失败"), QStringLiteral("下载文件失败"),
                                                      QStringLiteral("宏下载")};
const QString kJsonSuffix = QStringLiteral(".json");

} // namespace

MouseMacroControl *MouseMacroControl::init()
{
    return MacroControlInstance::init("MouseMacroControl", [] { return new MouseMacroControl; });
}

MouseMacroControl *MouseMacroControl::instance()
{
    return MacroControlInstance::instance("MouseMacroControl",
                                          [] { return new MouseMacroControl; });
}

void MouseMacroControl::resetInstance()
{
    MacroControlInstance::reset();
}

MouseMacroControl::MouseMacroControl()
{
    qCDebug(lcConfig) << "+MouseMacroControl";
    // Registers the shared meta types when the instance is built, before any signal that carries
    // them can be queued.
    registerCoreMetaTypes();
}

MouseMacroControl::~MouseMacroControl()
{
    qCDebug(lcConfig) << "-MouseMacroControl";
}

QString MouseMacroControl::getMacroNameOfFile(const QString &path)
{
    return readMacroName(path);
}

TransferModel MouseMacroControl::macroShareItem(const QString &path)
{
    TransferModel item;
    // With no configuration controller, type 0 names the device.
    int mouseType = 0;
    if (MouseConfigControl *control = MouseConfigControl::instance())
        mouseType = control->getMouseType();
    item.deviceName = MouseConfigControl::getModelName(mouseType);
    item.shareType = ShareTypeMacro;
    item.configName = getMacroNameOfFile(path);
    item.localFileUrl = path;
    return item;
}

void MouseMacroControl::shareMacroFile(const QString &path)
{
    showShareMacroDialog(macroShareItem(path));
}

void MouseMacroControl::showShareMacroDialog(const TransferModel &item)
{
    MouseConfigControl *control = MouseConfigControl::instance();
    // With no controller, the call returns quietly; with one but no login, the login page is
    // requested.
    if (!control || !control->isLogin()) {
        if (control)
            emit control->sig_jumpToLogin();
        return;
    }
    ShareDialogsCtl::instance()->openDialog(ShareDialogKind::MacroShare, item);
}

void MouseMacroControl::showMacroInfoDialog(const TransferModel &item)
{
    ShareDialogsCtl::instance()->openDialog(ShareDialogKind::MacroInfo, item);
}

SharedTransfer &MouseMacroControl::transfer()
{
    if (!m_transfer)
        m_transfer = std::make_unique<SharedTransfer>(ShareTypeMacro, QStringLiteral("宏分享"));
    return *m_transfer;
}

void MouseMacroControl::uploadMacroFile(const TransferModel &item)
{
    transfer().upload(item, item.localFileUrl);
}

void MouseMacroControl::downloadSharedMacro(const TransferModel &item)
{
    // Macros take no rename, so the callback's last argument is ignored.
    transfer().download(item, QString(),
                        [this](bool ok, QString message, TransferModel answered, QByteArray data,
                               QString) { onDownloadMacroFinished(ok, message, answered, data); });
}

QString MouseMacroControl::downloadFileName(const TransferModel &item)
{
    // The URL's last segment is made safe with a .json suffix. If nothing usable is left, the
    // shared name is tried. An empty result makes storeDownloadedMacro refuse.
    QString name = safeLocalFileName(SharedTransfer::lastUrlSegment(item.fileUrl), kJsonSuffix);
    if (name.isEmpty())
        name = safeLocalFileName(item.configName, kJsonSuffix);
    return name;
}

QString MouseMacroControl::storeDownloadedMacro(const QString &name, const QByteArray &data)
{
    const QString folder = MouseConfigControl::getMacroFolderPath(MouseConfigControl::kDefaultMacroFolder);
    if (name.isEmpty() || !createFolder(folder))
        return QString();
    // Cuts the suffix length off the end, which assumes the name ends in .json, as
    // downloadFileName's safe names are given.
    const QString base = name.left(name.size() - kJsonSuffix.size());
    // The choice of the name and the write are one step.
    PathLocker folderLock(folder);
    // Try 1 uses the plain name, and later tries put the number before the suffix. For example,
    // with "fire.json" taken, the next try is "fire2.json", then "fire3.json". Past
    // kMaxNumberedName tries, nothing is written.
    for (int k = 1; k <= kMaxNumberedName; ++k) {
        const QString candidate = QDir(folder).filePath(
            k == 1 ? name : base + QString::number(k) + kJsonSuffix);
        const QFileInfo info(candidate);
        // isSymLink also catches a dangling link, for which exists() is false, so no link target
        // is written through.
        if (info.exists() || info.isSymLink())
            continue;
        // The first free name is written or the whole store fails; no later number is tried after
        // a failed write.
        return writeFile(info, data, false) ? candidate : QString();
    }
    return QString();
}

void MouseMacroControl::onDownloadMacroFinished(bool ok, const QString &message,
                                                const TransferModel &item, const QByteArray &data)
{
    if (!SharedTransfer::acceptJsonDownload(ok, message, data, kDownloadTexts))
        return;
    const QString name = downloadFileName(item);
    const QString written = storeDownloadedMacro(name, data);
    if (written.isEmpty()) {
        qCWarning(lcConfig).noquote() << "文件写入失败" << item.id << name;
        SharedTransfer::showTip(QStringLiteral("文件写入失败"), false);
        return;
    }
    qCDebug(lcConfig).noquote() << "宏文件下载成功" << QFileInfo(written).fileName();
    SharedTransfer::showTip(QStringLiteral("下载成功"), true);
    SharedTransfer::sendDownloadStoredEvent(kDownloadTexts);
    emit sig_macroFileChange();
    // Counted through the configuration controller, which holds the request helper for both kinds
    // of download.
    MouseConfigControl::addSharedDownloadCount(item.id);
}
