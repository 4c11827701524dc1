/*
 * Decides the data root by three rules in order and caches it for the process. The executable's
 * folder is found even before the Qt application object exists.
 */
#include "common/dataroot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString resolveDataRoot(const QString &homeVariable, const QString &executableDir,
                        const QString &genericDataLocation)
{
    // The variable wins even when its folder does not exist. cleanPath drops a trailing separator,
    // so "/srv/td/" gives "/srv/td".
    if (!homeVariable.isEmpty())
        return QDir::cleanPath(QDir::fromNativeSeparators(homeVariable));
    if (!executableDir.isEmpty()
        && QFileInfo::exists(executableDir + QLatin1Char('/') + QLatin1String(kBuildTreeMarker)))
        return QDir::cleanPath(executableDir);
    return QDir::cleanPath(genericDataLocation + QStringLiteral("/TesselDriver"));
}

QString executableDirPath()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists (a message logged while it is
    // being made): the kernel's link to the running executable.
    const QString executable = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return executable.isEmpty() ? QDir::currentPath() : QFileInfo(executable).absolutePath();
}

QString getApplicationDirPath()
{
    // A function-local static is computed once, on the first call, so later changes to the
    // variable are not seen.
    static const QString root = resolveDataRoot(
        qEnvironmentVariable("TESSELDRIVER_HOME"), executableDirPath(),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    return root;
}
