#pragma once

// Base of the classes that read and write the installation settings file
// "system/system.ini" below the program folder: it owns the INI wrapper and
// opens it on that file when constructed.

#include "config/operateini.h"

#include <QObject>
#include <QString>
#include <QStringList>

class SystemIniObject : public QObject
{
    Q_OBJECT

public:
    // The program folder followed by "/system/system.ini".
    static QString systemIniPath();

    // (Re)opens the wrapper on "system.ini".
    void openSystemIni();

protected:
    explicit SystemIniObject(QObject *parent = nullptr);

    // Writes the empty text to every key with one write of the file.
    bool setEmptyTexts(const QStringList &keys);

    OperateIni m_ini;
};
