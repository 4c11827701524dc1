/*
 * installBundledFile decides for each target whether to write. After removing install leftovers,
 * it keeps a present, sound copy, writes a new file when none is present, and replaces only a copy
 * that damageOf judged broken. installTemplates runs it on every mouse type's template with the
 * JSON check and carries on past failures; installTranslateFile uses only the emptiness check.
 */
#include "config/templates.h"

#include "vocabulary/logging.h"

#include "config/installedcopy.h"
#include "config/regularfile.h"
#include "vocabulary/mousetype.h"
#include "config/paths.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

// Why the copy at target must be installed again; empty when it is sound.
// Only a regular file is judged: anything else stays as it is.
QString damageOf(const QFileInfo &target, InstalledCopy kind)
{
    // A folder or other non-file at the target yields no damage, so installBundledFile returns
    // true for it without writing.
    if (!target.isFile())
        return QString();
    if (target.size() == 0)
        return QStringLiteral("it is empty");
    if (kind != InstalledCopy::JsonObject)
        return QString();
    // Read through readRegularFile, so a pipe swapped in at the target cannot block the check.
    const RegularFileRead read = readRegularFile(target.filePath());
    if (!read.isRead())
        return QString(); // unreadable, not known to be damaged
    if (!QJsonDocument::fromJson(read.bytes).isObject())
        return QStringLiteral("it is not a JSON object");
    return QString();
}

} // namespace

QString templateResourcePath(int mouseType)
{
    return QStringLiteral(":/templates/%1/%2")
        .arg(getMouseTypeFolderName(mouseType), configFileName(0));
}

bool installBundledFile(const QString &resourcePath, const QString &target, InstalledCopy kind)
{
    // Leftovers go first, so the existence test below sees the target as it is after the cleanup.
    removeInstallLeftovers(target);
    const QFileInfo installed(target);
    const bool present = installed.exists();
    const QString damage = present ? damageOf(installed, kind) : QString();
    if (present && damage.isEmpty())
        return true;
    QFile source(resourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        qCWarning(lcConfig) << "installBundledFile: not in the resources:" << resourcePath;
        return false;
    }
    if (!present) {
        // Never replaces a file that appeared meanwhile.
        if (!writeNewFileSyncedLater(target, source.readAll())) {
            qCWarning(lcConfig) << "installBundledFile: cannot write" << target;
            return false;
        }
        return true;
    }
    // Reached only for a damaged regular file, so damage is non-empty here and gives the reason in
    // both log lines.
    if (!replaceFileSyncedLater(target, source.readAll())) {
        qCWarning(lcConfig).noquote()
            << QStringLiteral("installBundledFile: the installed copy %1 is damaged (%2) and cannot be written again")
                   .arg(target, damage);
        return false;
    }
    qCWarning(lcConfig).noquote()
        << QStringLiteral("installBundledFile: the installed copy %1 was damaged (%2); installed again from %3")
               .arg(target, damage, resourcePath);
    return true;
}

bool installTemplates()
{
    bool allPresent = true;
    // Every type is tried even after a failure, so one model that fails does not keep the others
    // from being installed.
    for (int type = kFirstMouseType; type <= kLastMouseType; ++type) {
        if (!installBundledFile(templateResourcePath(type), getConfigJsonFilePath(type, 0),
                                InstalledCopy::JsonObject))
            allPresent = false;
    }
    return allPresent;
}

bool installTranslateFile()
{
    // Uses the default kind, NotEmpty, so any non-empty regular file at the target is kept.
    return installBundledFile(QString::fromLatin1(kTranslateJsonResource), getTranslateJsonFilePath());
}
