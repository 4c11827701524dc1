// Sharing and downloading configurations: the configuration controller's
// half of the shared centre.

#include "config/mouseconfigcontrol.h"

#include "common/gsmtipsctl.h"
#include "common/sharedcloudrequests.h"
#include "common/sharedialogsctl.h"
#include "config/jsonhandle.h"
#include "config/pathlock.h"
#include "config/sharedtransfer.h"

#include "vocabulary/logging.h"

#include <QDebug>
#include <QJsonDocument>

namespace {

// The texts passed to SharedTransfer for configuration downloads. Only the second one goes through
// tr.
SharedTransfer::JsonDownloadTexts downloadTexts()
{
    return {QStringLiteral("error : 下载配置失败"), MouseConfigControl::tr("下载配置失败!"), QStringLiteral("配置下载")};
}

} // namespace

SharedTransfer &MouseConfigControl::transfer()
{
    // Created on first use. It is owned by m_transfer and lives as long as the controller.
    if (!m_transfer)
        m_transfer = std::make_unique<SharedTransfer>(ShareTypeConfig, QStringLiteral("配置分享"));
    return *m_transfer;
}

void MouseConfigControl::shareConfig(TransferModel item)
{
    // item is a copy, so refusing here or setting deviceName below never touches the caller's
    // model.
    if (item.configName == kDefaultConfigName) {
        showTip(tr("不能分享默认配置"), GSMDialogTipsFail);
        return;
    }
    // Without a login the dialog is not opened; the login page is requested instead.
    if (!isLogin()) {
        emit sig_jumpToLogin();
        return;
    }
    item.deviceName = getModelName(getMouseType());
    ShareDialogsCtl::instance()->openDialog(ShareDialogKind::ConfigShare, item);
}

void MouseConfigControl::uploadConfigFile(const TransferModel &item)
{
    // Uploads the file of item.localId from the current type's configuration folder.
    transfer().upload(item, getConfigFilePathById(item.localId, getMouseType(), kConfigSubFolder));
}

void MouseConfigControl::showShareConfigDialog(TransferModel item)
{
    // Unlike shareConfig, this checks neither the default name nor the login.
    item.deviceName = getModelName(getMouseType());
    ShareDialogsCtl::instance()->openDialog(ShareDialogKind::SmartConfigShare, item);
}

void MouseConfigControl::showSmartConfigInfoDialog(const TransferModel &item)
{
    ShareDialogsCtl::instance()->openDialog(ShareDialogKind::SmartConfigInfo, item);
}

void MouseConfigControl::showTraditionConfigInfoDialog(const TransferModel &item)
{
    ShareDialogsCtl::instance()->openDialog(ShareDialogKind::ConfigInfo, item);
}

void MouseConfigControl::downloadSharedConfig(TransferModel item, const QString &newName)
{
    if (downloadSharedConfigUnlessNameTaken(item, newName))
        return;
    // Reached only when the name was already taken. The download was not started.
    qCDebug(lcConfig).noquote() << "文件已经存在 " << (newName.isEmpty() ? item.configName : newName);
    showTip(tr("文件已经存在"), GSMDialogTipsFail);
}

bool MouseConfigControl::downloadSharedConfigUnlessNameTaken(const TransferModel &item, const QString &newName)
{
    // An empty newName keeps the shared configuration's own name.
    const QString name = newName.isEmpty() ? item.configName : newName;
    // This early check runs without the folder lock and before any data arrives.
    // storeDownloadedConfig checks again under the lock.
    if (configNameExists(name, getMouseType()))
        return false;
    transfer().download(item, newName,
                        [this](bool ok, QString message, TransferModel answered, QByteArray data,
                               QString text) {
                            // The callback's last argument is passed on as newName, so a rename
                            // survives until the data is stored.
                            onDownloadConfigFinished(ok, message, answered, data, text);
                        });
    // True means only that the request was started, not that the download worked.
    return true;
}

void MouseConfigControl::onDownloadConfigFinished(bool ok, const QString &message,
                                                  const TransferModel &item,
                                                  const QByteArray &data, const QString &newName)
{
    // The data must pass SharedTransfer's check before it is parsed as an object.
    if (!SharedTransfer::acceptJsonDownload(ok, message, data, downloadTexts()))
        return;
    const QString name = newName.isEmpty() ? item.configName : newName;
    const int id = storeDownloadedConfig(QJsonDocument::fromJson(data).object(), name);
    if (id == -1) {
        qCWarning(lcConfig).noquote() << "error : 获取空Id失败" << message;
        showTip(tr("获取空Id失败!"), GSMDialogTipsFail);
        return;
    }
    // -2: the name was taken while the download ran.
    if (id == -2) {
        qCWarning(lcConfig).noquote() << "文件已经存在 " << name;
        showTip(tr("文件已经存在"), GSMDialogTipsFail);
        return;
    }
    // Any other negative value, -3 from storeDownloadedConfig, means the write failed.
    if (id < 0) {
        qCWarning(lcConfig).noquote() << "文件写入失败" << name;
        showTip(tr("文件写入失败"), GSMDialogTipsFail);
        return;
    }
    if (!newName.isEmpty())
        qCDebug(lcConfig).noquote() << "修改配置名称" << newName;
    qCDebug(lcConfig) << "配置下载成功" << id;
    showTip(tr("配置下载成功"), GSMDialogTipsSuccess);
    // On success, the stored event, sig_configFileChange and the count request follow the tip, in
    // that order.
    SharedTransfer::sendDownloadStoredEvent(downloadTexts());
    emit sig_configFileChange();
    addSharedDownloadCount(item.id);
}

int MouseConfigControl::storeDownloadedConfig(QJsonObject object, const QString &name)
{
    const int type = getMouseType();
    // A non-empty name replaces any name inside the downloaded JSON. An empty name keeps what the
    // JSON holds.
    if (!name.isEmpty())
        object.insert(JsonHandle::kConfigName, name);
    // The name check, the choice of the id and the write are one step, so
    // two downloads or an add at once never take the same id or name.
    PathLocker folderLock(getModelFolderPath(type, kConfigSubFolder));
    if (configNameExists(name, type))
        return -2;
    const int id = getFreeConfigId(type);
    if (id < 0)
        return -1;
    // Returns the new id, or -3 when the write fails. Callers tell -1, -2 and -3 apart.
    return writeConfigJsonObject(id, object, type) ? id : -3;
}

void MouseConfigControl::addSharedDownloadCount(int shareId)
{
    // Goes through the instance, so it works from static callers such as the macro controller.
    // With no controller, no count is sent.
    MouseConfigControl *control = instance();
    if (!control)
        return;
    // The request helper is made on first use and kept on the controller.
    if (!control->m_countRequests)
        control->m_countRequests = SharedCloudRequests::create();
    const bool sent = control->m_countRequests->addDownloadCount(
        shareId, [](bool ok, QString message, int id) {
            if (ok)
                qCDebug(lcConfig) << "增加成功" << id;
            else
                qCWarning(lcConfig).noquote() << "增加失败" << id << message;
        });
    // A false return means nothing was sent, and the count is not retried.
    if (!sent)
        qCWarning(lcConfig) << "增加失败" << shareId << "(a count is still out; dropped)";
}
