#pragma once

#include "vocabulary/modeltable.h"

#include <QList>
#include <QMap>
#include <QString>

// Installation settings the program cannot know in advance. They are keys of
// the INI file "system/settings.ini" in the data root; every key missing from
// the file takes the compiled-in default below. The file is only read, never
// created, by the program. USB ids are hexadecimal with or without "0x"
// ("1a2b" as lsusb prints it); a value that is no such id is ignored with a
// warning.
struct AppSettings
{
    // USB vendor id of the maker's mice. 0 means "not configured": no mouse
    // of the maker is reported.
    quint16 vendorId = 0;
    // Product ids the presence poller looks for, in priority order. Invalid
    // entries are dropped; when none is valid the default list stays. The
    // poller leaves out the ids of models the program does not open.
    QList<quint16> pollerProductIds = defaultPollerProductIds();
    // Base address of the cloud API; empty makes every cloud request fail
    // with the ordinary network-failure message.
    QString cloudBaseUrl;
    // Analytics collect endpoint and property id; an empty id sends nothing.
    QString analyticsCollectUrl = QStringLiteral("https://www.google-analytics.com/collect");
    QString analyticsPropertyId;
    QString webSiteUrl;
    QString downloadCentreUrl;
    // Names of the helper programs that lie beside the executable.
    QString burnerProgram = QStringLiteral("ZuzovoRI");
    QString updaterProgram = QStringLiteral("ZemkoUpdataOnce");
    // The model check of the KR610 line's profile ([ProfileCheck]): weights
    // of the profile's model bytes, taken in turn, and the expected two-byte
    // value per key ("KR420", "KR610", "KR830", "KR420S", "Others"). None by
    // default: without weights, or without a value for the mouse's type,
    // every profile passes.
    QList<quint16> profileCheckWeights;
    QMap<QString, quint16> profileCheckExpected;

    // Path of the settings file in the current data root.
    static QString filePath();
    // What to do while the vendor id is 0: the key to set, the full path of
    // the file and how to find the id.
    static QString vendorIdUnsetText();
    // Reads the file at the given path over the defaults.
    static AppSettings load(const QString &path);
    // The settings of this process, read once from filePath(); thread-safe.
    static AppSettings current();
    // Drops the cached settings so that the next current() reads the file
    // again (tests, and after the file was changed).
    static void reload();
};
