#include "config/templates.h"

#include "vocabulary/logging.h"

#include "config/installedcopy.h"
#include "vocabulary/mousetype.h"
#include "config/paths.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>

QString templateResourcePath(int mouseType)
{
    return QStringLiteral(":/templates/%1/%2")
        .arg(getMouseTypeFolderName(mouseType), configFileName(0));
}

bool installBundledFile(const QString &resourcePath, const QString &target)
{
    if (QFileInfo::exists(target))
        return true;
    QFile source(resourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        qCWarning(lcConfig) << "installBundledFile: not in the resources:" << resourcePath;
        return false;
    }
    // Never replaces a file that appeared meanwhile.
    if (!writeNewFileSyncedLater(target, source.readAll())) {
        qCWarning(lcConfig) << "installBundledFile: cannot write" << target;
        return false;
    }
    return true;
}

bool installTemplates()
{
    bool allPresent = true;
    for (int type = kFirstMouseType; type <= kLastMouseType; ++type) {
        if (!installBundledFile(templateResourcePath(type), getConfigJsonFilePath(type, 0)))
            allPresent = false;
    }
    return allPresent;
}

bool installTranslateFile()
{
    const QString target = getTranslateJsonFilePath();
    if (QFileInfo::exists(target))
        return true;
    QFile source(QString::fromLatin1(kTranslateJsonResource));
    if (!source.open(QIODevice::ReadOnly)) {
        qWarning() << "installTranslateFile: no translate.json in the resources";
        return false;
    }
    if (!writeNewFileSyncedLater(target, source.readAll())) {
        qWarning() << "installTranslateFile: cannot write" << target;
        return false;
    }
    return true;
}
