/*
 * Carries out the local file steps of configuration pictures: finding a configuration's picture
 * folder below the current model's folder, looking up, removing and replacing the picture in it,
 * and writing downloaded bytes into a chosen folder without replacing any file. The current model
 * and selected configuration are read from MouseConfigControl at each call; without that
 * controller the model is 0 and the selection -1. Each storing step shows its tip through
 * GSMTipsCtl and, on success, emits sig_oledFileChange. The controller object itself is held by
 * MainThreadInstance and made by init() or instance().
 */
#include "config/mouseoledcontrol.h"

#include "common/gsmtipsctl.h"
#include "common/mainthreadinstance.h"
#include "common/safefilename.h"
#include "config/filehelpers.h"
#include "config/mouseconfigcontrol.h"
#include "config/paths.h"
#include "config/sharedtransfer.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {

using Instance = MainThreadInstance<MouseOLEDControl>;

const QString kSaveFailed = QStringLiteral("文件保存失败");
const QString kWriteFailed = QStringLiteral("文件写入失败");
const QString kSaved = QStringLiteral("保存成功");
const QString kDefaultSuffix = QStringLiteral(".BMP");

// Every tip of this file stays kTipMilliseconds (2000 ms).
void showTip(const QString &message, GSMDialogTipsType type)
{
    GSMTipsCtl::instance()->showTips(message, type, MouseOLEDControl::kTipMilliseconds);
}

// 0 stands for no open model; storePictureInSelectedConfig refuses when it sees 0.
int currentMouseType()
{
    const MouseConfigControl *control = MouseConfigControl::instance();
    return control ? control->getMouseType() : 0;
}

// Whether the file holds a picture Qt can read, and is not empty.
bool isPictureFile(const QString &path)
{
    // A zero-byte file is refused before QImageReader is built, so an empty download never counts
    // as a picture.
    const QFileInfo info(path);
    if (!info.isFile() || info.size() <= 0)
        return false;
    QImageReader reader(path);
    return !reader.read().isNull();
}

// The suffix of a picture name, as written, or the default.
QString pictureSuffix(const QString &name)
{
    // dot > 0 passes over a name without a dot and a name that is only a suffix, such as ".png";
    // both get ".BMP". Example: "Cat.PNG" keeps ".PNG" as written, while "cat.gif" gets ".BMP".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0) {
        const QString suffix = name.mid(dot);
        for (const char *known : {".bmp", ".png", ".jpg", ".jpeg"}) {
            if (suffix.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
                return suffix;
        }
    }
    return kDefaultSuffix;
}

// Creates the file only when nothing of that name exists, and writes it
// whole; a part written before a failure goes.
bool writeNewFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // NewOnly makes the open fail when the path already exists, so a file that appeared after the
    // caller's existence test is never overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    // A short write or a failed flush removes the partial file, so no truncated picture stays
    // under the name.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.close();
        file.remove();
        return false;
    }
    file.close();
    return true;
}

} // namespace

MouseOLEDControl *MouseOLEDControl::init()
{
    return Instance::init("MouseOLEDControl", [] { return new MouseOLEDControl; });
}

MouseOLEDControl *MouseOLEDControl::instance()
{
    return Instance::instance("MouseOLEDControl", [] { return new MouseOLEDControl; });
}

void MouseOLEDControl::resetInstance()
{
    Instance::reset();
}

MouseOLEDControl::MouseOLEDControl()
{
    qDebug() << "+MouseOLEDControl";
}

MouseOLEDControl::~MouseOLEDControl()
{
    qDebug() << "-MouseOLEDControl";
}

QString MouseOLEDControl::pictureFolder(int configNumber)
{
    return appendSubFolder(appendSubFolder(modelFolderPath(currentMouseType()), pictureSubFolder()),
                           QString::number(configNumber));
}

QString MouseOLEDControl::getOLEDPictureFile(int configNumber) const
{
    const QString folder = pictureFolder(configNumber);
    if (folder.isEmpty())
        return QString(); // no model open: no picture folder
    QString found;
    // The visitor clears keepGoing on its first file, so found holds that one file, or stays empty
    // when the folder has none.
    foreachFile(
        QDir(folder),
        [&found](const QFileInfo &file, bool &keepGoing) {
            found = file.absoluteFilePath();
            keepGoing = false;
        },
        false);
    return found;
}

bool MouseOLEDControl::deleteOLEDPicture(int configNumber)
{
    // The failure is only logged here; the caller gets false and shows nothing.
    if (!removeFolder(pictureFolder(configNumber))) {
        qWarning() << "cannot remove the picture folder of configuration" << configNumber;
        return false;
    }
    qDebug() << "删除成功";
    return true;
}

bool MouseOLEDControl::storePictureInSelectedConfig(const QString &pictureFile)
{
    const MouseConfigControl *control = MouseConfigControl::instance();
    // -1 stands for a missing controller; like 0 it is below 1 and is refused before any file is
    // touched.
    const int selected = control ? control->getSelectConfigId() : -1;
    const QString target = pictureFolder(selected) + QLatin1Char('/') + kPictureFileName;
    // Each refusal logs the target and its reason, shows the save-failed tip and gives the caller
    // false.
    const auto refuse = [&target](const char *why) {
        qWarning().noquote() << "文件保存失败, path : " << target << why;
        showTip(kSaveFailed, GSMDialogTipsFail);
        return false;
    };
    // All checks run before the copy, so a refused call leaves the folder as it was.
    if (selected < 1 || currentMouseType() == 0)
        return refuse("(no configuration selected)");
    if (!isPictureFile(pictureFile))
        return refuse("(not a picture)");
    // copyFile writes a temporary file and renames it over the target, so
    // a failed copy leaves the old picture in place.
    if (!copyFile(QFileInfo(pictureFile), QFileInfo(target), true))
        return refuse("(copy failed)");

    // The new picture is in place; the folder keeps it alone.
    foreachFile(
        QDir(pictureFolder(selected)),
        [&target](const QFileInfo &file, bool &) {
            // Absolute paths are compared so only the new drawImage.BMP survives; any older
            // picture under another name goes, and getOLEDPictureFile later finds this file. The
            // cleanup runs only after a successful copy.
            if (file.absoluteFilePath() != QFileInfo(target).absoluteFilePath())
                removeFile(file);
        },
        false);
    qDebug().noquote() << "OLED 保存成功, path:" << target;
    showTip(kSaved, GSMDialogTipsSuccess);
    // Emitted after copy and cleanup, so a receiver that reloads sees only the new picture.
    emit sig_oledFileChange();
    return true;
}

QString MouseOLEDControl::localPictureName(const QString &fileUrl)
{
    // lastIndexOf gives -1 when there is no '/', so mid(0) keeps the whole address. Example:
    // "a/b/pic.png" gives "pic.png" with suffix ".png".
    const QString lastSegment = fileUrl.mid(fileUrl.lastIndexOf(QLatin1Char('/')) + 1);
    const QString suffix = pictureSuffix(lastSegment);
    const QString name = safeLocalFileName(lastSegment, suffix);
    return name.isEmpty() ? kPictureFileName : name;
}

QString MouseOLEDControl::savePictureToFolder(const QByteArray &bytes, const QString &folder,
                                              const QString &fileUrl, const QString &configName)
{
    // The name is split at its last dot so numbered names keep the suffix: "pic.png", then "pic
    // (1).png", "pic (2).png", up to "pic (999).png".
    const QString name = localPictureName(fileUrl);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = name.left(dot);
    const QString suffix = name.mid(dot);
    const QDir target(folder);
    QString written;
    // Empty bytes or a missing folder skip the loop; written stays empty and the write-failed tip
    // follows.
    if (!bytes.isEmpty() && target.exists()) {
        for (int k = 0; k <= kMaxNumberedName; ++k) {
            const QString candidate = target.filePath(
                k == 0 ? name : QStringLiteral("%1 (%2)%3").arg(base).arg(k).arg(suffix));
            const QFileInfo info(candidate);
            // A dangling symbolic link reports exists() as false, so isSymLink() is tested too and
            // such a name is passed over.
            if (info.exists() || info.isSymLink())
                continue;
            // Only the first free name is written: a failed write breaks the loop instead of
            // trying the next number, and when all 1000 names are taken written also stays empty.
            if (writeNewFile(candidate, bytes))
                written = candidate;
            break;
        }
    }
    if (written.isEmpty()) {
        qWarning().noquote() << "文件写入失败" << configName << folder;
        showTip(kWriteFailed, GSMDialogTipsFail);
        return QString();
    }
    qDebug().noquote() << "OLED 文件另存为成功" << configName;
    showTip(kSaved, GSMDialogTipsSuccess);
    emit sig_oledFileChange();
    return written;
}
