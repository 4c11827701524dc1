#pragma once

// The records of the macro tree: what a row shows and what a "移动至" entry
// targets.

#include <QMetaType>
#include <QString>

// The kinds of rows. Only Folder, File and FileWithoutShare rows are made.
enum KMacroTreeWidgetItemType : int {
    KMacroTreeWidgetItemTypeNone = 0,
    KMacroTreeWidgetItemTypeFolder = 1,
    KMacroTreeWidgetItemTypeFolderSmall = 2,
    KMacroTreeWidgetItemTypeFile = 3,
    KMacroTreeWidgetItemTypeFileSmall = 4,
    KMacroTreeWidgetItemTypeFileWithoutShare = 5,
};

// One row: the folder or macro file on disk, its shown title and its kind.
struct KMacroTreeWidgetItemData
{
    QString fullPath;
    QString name;
    int itemType = KMacroTreeWidgetItemTypeNone;
};

// A target of "移动至": the folder's absolute path and its shown name.
struct KMacroActionMoveFolderData
{
    QString path;
    QString name;
};

Q_DECLARE_METATYPE(KMacroTreeWidgetItemData)
Q_DECLARE_METATYPE(KMacroActionMoveFolderData)
