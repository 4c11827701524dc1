#include "config/operateini.h"

#include "config/inifile.h"

#include <QFileInfo>

OperateIni::OperateIni(QObject *parent)
    : QObject(parent)
{
}

OperateIni::~OperateIni() = default;

void OperateIni::open(const QString &path)
{
    // Made absolute once, so later reads and writes do not depend on a change of the working
    // directory.
    m_path = QFileInfo(path).absoluteFilePath();
}

QString OperateIni::value(const QString &key) const
{
    // Not open and missing key give two different fixed texts, so a caller can tell them apart.
    if (!isOpen())
        return kNotOpenValue;
    const QVariant stored = IniFile::value(m_path, key);
    return stored.isValid() ? stored.toString() : kAbsentValue;
}

bool OperateIni::setValue(const QString &key, const QString &text)
{
    return setValues({{key, text}});
}

bool OperateIni::setValues(const QList<QPair<QString, QString>> &values)
{
    if (!isOpen())
        return false;
    // All pairs go into one update of the file; each key is normalized before it is inserted.
    return IniFile::update(m_path, [&values](IniFile::Values &stored) {
        for (const auto &entry : values)
            stored.insert(IniFile::normalizedKey(entry.first), entry.second);
    });
}
