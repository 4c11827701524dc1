#include "config/templates.h"

#include "config/filehelpers.h"
#include "config/mousetype.h"
#include "config/paths.h"

#include <QDebug>
#include <QFile>

QString templateResourcePath(int mouseType)
{
    return QStringLiteral(":/templates/%1/%2")
        .arg(getMouseTypeFolderName(mouseType), configFileName(0));
}

bool installTemplates()
{
    bool allPresent = true;
    for (int type = kFirstMouseType; type <= kLastMouseType; ++type) {
        const QString target = getConfigJsonFilePath(type, 0);
        if (QFileInfo::exists(target))
            continue;
        QFile source(templateResourcePath(type));
        if (!source.open(QIODevice::ReadOnly)) {
            qWarning() << "installTemplates: no template in the resources for" << type;
            allPresent = false;
            continue;
        }
        // writeFile never replaces a file that appeared meanwhile.
        if (!writeFile(QFileInfo(target), source.readAll(), false)) {
            qWarning() << "installTemplates: cannot write" << target;
            allPresent = false;
        }
    }
    return allPresent;
}
