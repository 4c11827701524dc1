/*
 * Gives subclasses one OperateIni on system.ini, opened at construction and able to be reopened.
 */
#include "config/systemini.h"

#include "config/paths.h"

QString SystemIniObject::systemIniPath()
{
    return getSystemFolderPath() + QStringLiteral("/system.ini");
}

SystemIniObject::SystemIniObject(QObject *parent)
    : QObject(parent)
    , m_ini(this) // a child, so that it follows the owner to another thread
{
    openSystemIni();
}

void SystemIniObject::openSystemIni()
{
    m_ini.open(systemIniPath());
}

bool SystemIniObject::setEmptyTexts(const QStringList &keys)
{
    QList<QPair<QString, QString>> values;
    for (const QString &key : keys)
        values.append({key, QString()});
    // An empty key list still makes one setValues call, with no pairs.
    return m_ini.setValues(values);
}
