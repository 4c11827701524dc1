/*
 * Plans a macro tree from a folder scan. Folders are added default folder first, each only when
 * its parent is root or already has a row, so a parent must come before its children in
 * scan.folders. Files then go under their folder's row, or at the top level. makeRow joins every
 * field into the row's key.
 */
#include "pages/macrotree/macrotreeplan.h"

#include "pages/macrotree/kmacrotreewidgetitem.h"

#include "vocabulary/logging.h"

#include <QDebug>
#include <QSet>

namespace {

QString parentPathOf(const QString &path)
{
    // Everything before the last '/': "/m/a/b" gives "/m/a"; a path with no '/' comes back whole,
    // since left of -1 returns the entire string.
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

MacroTreeRow makeRow(const QString &path, const QString &name, int kind, qint64 modified = 0,
                     qint64 size = 0)
{
    // The fields joined by newlines: "/m/x" named "x" of kind 3 gives the key "/m/x\nx\n3\n0\n0".
    const QChar separator = QLatin1Char('\n');
    return MacroTreeRow{path, name, kind, modified, size,
                        path + separator + name + separator + QString::number(kind) + separator
                            + QString::number(modified) + separator + QString::number(size)};
}

} // namespace


MacroTreePlan planMacroTree(const QString &root, const QString &defaultFolder,
                            const MacroFolder::MacroFolderScan &scan, int fileKind)
{
    MacroTreePlan plan;
    QSet<QString> folders;
    const auto addFolder = [&](const QString &path) {
        const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
        if (name == QLatin1String(".") || name == QLatin1String("..")) {
            qCDebug(lcUi) << "文件夹名称" << name;
            return;
        }
        // The root itself and a folder already added get no further row.
        if (path == root || folders.contains(path))
            return;
        const QString parentPath = parentPathOf(path);
        if (parentPath != root && !folders.contains(parentPath))
            return;
        folders.insert(path);
        plan.children[parentPath == root ? QString() : parentPath]
            << makeRow(path, name, KMacroTreeWidgetItemTypeFolder);
        ++plan.rowCount;
    };
    addFolder(defaultFolder);
    for (const QString &folder : scan.folders)
        addFolder(folder);
    // A file kind without a row size yields a plan of folders only.
    if (!macroTreeRowSize(fileKind).isValid())
        return plan;
    for (const MacroFolder::MacroFileEntry &file : scan.files) {
        const QString parentPath = parentPathOf(file.path);
        plan.children[folders.contains(parentPath) ? parentPath : QString()]
            << makeRow(file.path, file.name, fileKind, file.modified, file.size);
        ++plan.rowCount;
    }
    return plan;
}
