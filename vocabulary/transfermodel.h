#pragma once

// One item of the shared-configuration centre: a shared configuration, macro
// or screen picture. The server's list replies are read into it, the share
// request is written from it, and it travels between threads in queued
// signals (registerCoreMetaTypes). Besides the server's fields it
// carries two local ones that never reach the server: the path of the local
// file and the number of the local configuration.

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// The kind of an item. Any value outside 1 to 3 means none of them.
enum ShareType : int {
    ShareTypeNone = 0,
    ShareTypeConfig = 1,
    ShareTypeMacro = 2,
    ShareTypeOled = 3,
};

// A tab of the shared-configuration centre, by the kind of item it lists.
enum ItemType : int {
    ItemTypeConfig = 2,
    ItemTypeMacro = 3,
    ItemTypeOled = 4, // screen pictures
};

struct TransferModel
{
    int id = 0;                 // the server's id of the item
    int downloadCount = 0;
    QString deviceName;         // model folder name the item was made for
    ShareType shareType = ShareTypeNone;
    QString configName;         // configuration or macro name, picture file name
    QString description;
    QString fileUrl;            // the shared file on the server
    QString configImgUrl;
    QString nickname;           // the sharer
    QString createdTime;        // the server's text, shown unchanged
    QString fileMd5;            // 32 lower-case hexadecimal digits
    // Local only.
    QString localFileUrl;       // the local file of the item
    int localId = -1;           // the local configuration number; -1 for none

    // One-line debug text of the item (written to the log before a share).
    QString toString() const;

    bool operator==(const TransferModel &other) const;
    bool operator!=(const TransferModel &other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(TransferModel)
Q_DECLARE_METATYPE(ItemType)

// The word of a kind in the server's JSON ("config", "macro", "oled"); empty
// for any other value.
QString shareTypeWord(ShareType type);
// The kind named by a word, compared exactly; ShareTypeNone for anything else.
ShareType shareTypeFromWord(const QString &word);

// Reads one item object of a list reply. Missing keys and values of the wrong
// kind read as the defaults (a number that is not whole reads as 0); other
// keys are ignored; the local fields keep their defaults.
TransferModel transferModelFromJson(const QJsonObject &item);

// The body object of the share request: the eleven server fields, every key
// always present; the local fields are never written.
QJsonObject transferModelToJson(const TransferModel &model);

