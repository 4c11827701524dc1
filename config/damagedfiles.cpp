/*
 * Keeps a copy of a stored file that could not be understood before it is rewritten.
 * damagedCopyPath maps the file's path into the Damaged folder, and keepDamagedCopy writes it
 * there with writeFile and logs the outcome.
 */
#include "config/damagedfiles.h"

#include "vocabulary/logging.h"

#include "config/filehelpers.h"
#include "config/paths.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

QString damagedCopyPath(const QString &path)
{
    const QString root = QDir::cleanPath(QFileInfo(getApplicationDirPath()).absoluteFilePath());
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The prefix test adds "/" so "/a/bc/x" is not taken as below root "/a". With root "/a",
    // "/a/K1/c.json" gives "K1/c.json", while "/b/c.json" only loses its leading slash and gives
    // "b/c.json".
    const QString below = file.startsWith(root + QLatin1Char('/')) ? file.mid(root.size() + 1)
                                                                  : file.mid(1);
    return getDamagedFilesPath() + QLatin1Char('/') + below;
}

bool keepDamagedCopy(const QString &path, const QByteArray &content)
{
    const QString copy = damagedCopyPath(path);
    // overwrite is set, so a copy left by an earlier failure is replaced.
    if (!writeFile(QFileInfo(copy), content, true)) {
        qCWarning(lcConfig) << "cannot keep a copy of the damaged file" << path << "as" << copy;
        return false;
    }
    qCWarning(lcConfig) << "damaged file" << path << "is rewritten; its old content is kept as" << copy;
    return true;
}
