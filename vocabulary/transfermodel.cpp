/*
 * Converts shared-centre items between the server's JSON objects and TransferModel, and gives the
 * words for the share kind. Each JSON key is spelled once in the constants below, and both the
 * reader and the writer use them, so the two directions stay in step. shareTypeWord and
 * shareTypeFromWord undo each other for the three kinds. The reader turns an unknown word into
 * ShareTypeNone, and the writer turns ShareTypeNone into an empty word. toString and operator==
 * also cover the two local fields, which the JSON functions never touch.
 */
#include "vocabulary/transfermodel.h"

#include "vocabulary/jsonnumbers.h"

#include <QJsonValue>

namespace {

const QString kId = QStringLiteral("id");
const QString kDownloadCount = QStringLiteral("downloadCount");
const QString kDeviceName = QStringLiteral("deviceName");
const QString kShareType = QStringLiteral("shareType");
const QString kConfigName = QStringLiteral("configName");
const QString kDescription = QStringLiteral("description");
const QString kFileUrl = QStringLiteral("fileUrl");
const QString kConfigImgUrl = QStringLiteral("configImgUrl");
const QString kNickname = QStringLiteral("nickname");
const QString kCreatedTime = QStringLiteral("createdTime");
const QString kFileMd5 = QStringLiteral("fileMd5");

// The debug word of a kind; the macro word is the log's own spelling.
QString shareTypeDebugWord(ShareType type)
{
    // An oled item, like one of no kind, shows an empty kind in the debug text.
    switch (type) {
    case ShareTypeConfig:
        return QStringLiteral("config");
    case ShareTypeMacro:
        return QStringLiteral("marco");
    default:
        return QString();
    }
}

} // namespace

QString TransferModel::toString() const
{
    // The text is built in two parts, the second with its own %1 to %3; fileMd5 is left out of the
    // text even though operator== compares it.
    return QStringLiteral("id:%1  downloadCount:%2  deviceName:%3  shareType:%4"
                          "  configName:%5  description:%6  fileUrl:%7  configImgUrl:%8"
                          "  nickname:%9")
               .arg(QString::number(id), QString::number(downloadCount), deviceName,
                    shareTypeDebugWord(shareType), configName, description, fileUrl,
                    configImgUrl, nickname)
           + QStringLiteral("  createdTime:%1 Local Data: localFileUrl %2 Local Id : %3")
                 .arg(createdTime, localFileUrl, QString::number(localId));
}

bool TransferModel::operator==(const TransferModel &other) const
{
    // Every field is compared, local ones included, so two copies of the same server item differ
    // once either has a local file or a local number set.
    return id == other.id && downloadCount == other.downloadCount
           && deviceName == other.deviceName && shareType == other.shareType
           && configName == other.configName && description == other.description
           && fileUrl == other.fileUrl && configImgUrl == other.configImgUrl
           && nickname == other.nickname && createdTime == other.createdTime
           && fileMd5 == other.fileMd5 && localFileUrl == other.localFileUrl
           && localId == other.localId;
}

QString shareTypeWord(ShareType type)
{
    switch (type) {
    case ShareTypeConfig:
        return QStringLiteral("config");
    case ShareTypeMacro:
        return QStringLiteral("macro");
    case ShareTypeOled:
        return QStringLiteral("oled");
    default:
        return QString();
    }
}

ShareType shareTypeFromWord(const QString &word)
{
    // Tries each kind's word in turn; the match is exact, so "Config" or " config" gives
    // ShareTypeNone.
    for (ShareType type : {ShareTypeConfig, ShareTypeMacro, ShareTypeOled}) {
        if (word == shareTypeWord(type))
            return type;
    }
    return ShareTypeNone;
}

TransferModel transferModelFromJson(const QJsonObject &item)
{
    TransferModel model;
    model.id = wholeJsonNumber(item.value(kId));
    model.downloadCount = wholeJsonNumber(item.value(kDownloadCount));
    model.deviceName = item.value(kDeviceName).toString();
    // A missing or non-string shareType reads as an empty string, which matches no word and so
    // gives ShareTypeNone.
    model.shareType = shareTypeFromWord(item.value(kShareType).toString());
    model.configName = item.value(kConfigName).toString();
    model.description = item.value(kDescription).toString();
    model.fileUrl = item.value(kFileUrl).toString();
    model.configImgUrl = item.value(kConfigImgUrl).toString();
    model.nickname = item.value(kNickname).toString();
    model.createdTime = item.value(kCreatedTime).toString();
    model.fileMd5 = item.value(kFileMd5).toString();
    return model;
}

QJsonObject transferModelToJson(const TransferModel &model)
{
    QJsonObject object;
    object.insert(kId, model.id);
    object.insert(kDownloadCount, model.downloadCount);
    object.insert(kDeviceName, model.deviceName);
    object.insert(kConfigName, model.configName);
    object.insert(kDescription, model.description);
    object.insert(kFileUrl, model.fileUrl);
    object.insert(kConfigImgUrl, model.configImgUrl);
    object.insert(kNickname, model.nickname);
    object.insert(kCreatedTime, model.createdTime);
    object.insert(kFileMd5, model.fileMd5);
    // The order of insertion does not matter because QJsonObject keeps its keys sorted; a
    // ShareTypeNone item is sent with an empty shareType.
    object.insert(kShareType, shareTypeWord(model.shareType));
    return object;
}

