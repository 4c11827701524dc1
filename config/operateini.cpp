#include "config/operateini.h"

#include "vocabulary/logging.h"

#include "config/pathlock.h"

#include <QDebug>
#include <QSettings>

OperateIni::OperateIni(QObject *parent)
    : QObject(parent)
{
}

OperateIni::~OperateIni() = default;

void OperateIni::open(const QString &path)
{
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    m_settings->setIniCodec("UTF-8");
}

QString OperateIni::fileName() const
{
    return m_settings ? m_settings->fileName() : QString();
}

QString OperateIni::value(const QString &key) const
{
    if (!m_settings)
        return kNotOpenValue;
    const QVariant stored = m_settings->value(key);
    return stored.isValid() ? stored.toString() : kAbsentValue;
}

bool OperateIni::setValue(const QString &key, const QString &text)
{
    return setValues({{key, text}});
}

bool OperateIni::setValues(const QList<QPair<QString, QString>> &values)
{
    if (!m_settings)
        return false;
    // The settings library merges the change into the file as it finds it on
    // disk; the path lock keeps that merge whole against other writers of
    // this process.
    PathLocker lock(m_settings->fileName());
    for (const auto &entry : values)
        m_settings->setValue(entry.first, entry.second);
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError) {
        qCWarning(lcConfig) << "cannot write settings file" << m_settings->fileName();
        return false;
    }
    return true;
}
