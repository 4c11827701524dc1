#pragma once

// The rows a macro tree shows for a walk of the macro folder, below each
// folder in order: the default folder first at the top, then every folder's
// sub-folders, then its macro files. Plain values, so that a rebuild can
// compare them with the rows on screen and keep the unchanged ones. Any
// thread.

#include "config/macrofolder.h"

#include <QHash>
#include <QString>
#include <QVector>

struct MacroTreeRow
{
    QString path;
    QString name;
    int kind = 0;
    // The macro file as the walk found it (0 for folders).
    qint64 modified = 0;
    qint64 size = 0;
    // All of the above in one: rows of equal keys show the same, so a row
    // whose key is unchanged is kept.
    QString key;
};

struct MacroTreePlan
{
    // The rows below each folder path, "" for the top level.
    QHash<QString, QVector<MacroTreeRow>> children;
    int rowCount = 0;
};

// The rows of the walk below root, whose default folder is defaultFolder;
// macro files get rows of fileKind. A folder whose parent has no row gets
// none; a file whose folder has no row lies at the top level.
MacroTreePlan planMacroTree(const QString &root, const QString &defaultFolder,
                            const MacroFolder::MacroFolderScan &scan, int fileKind);
