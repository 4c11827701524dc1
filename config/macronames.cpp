#include "config/macronames.h"

#include "config/jsonhandle.h"

#include "vocabulary/logging.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

// The file's top-level object; false (with the reader's debug line) when it
// cannot be opened or does not parse as an object.
bool readMacroObject(const QString &path, QJsonObject &object)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCDebug(lcConfig) << "could't open projects json" << path;
        return false;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCDebug(lcConfig) << "json error!" << path;
        return false;
    }
    object = document.object();
    return true;
}

void logNoName(const QString &path)
{
    qCDebug(lcConfig) << "macro file holds no Name" << path;
}

} // namespace

QString readMacroName(const QString &path)
{
    QJsonObject object;
    if (!readMacroObject(path, object))
        return QString();
    const QJsonValue name = object.value(JsonHandle::kName);
    if (name.isUndefined()) {
        logNoName(path);
        return QString();
    }
    return name.toString();
}

bool writeMacroName(const QString &path, const QString &name)
{
    if (!QFile::exists(path)) {
        qCDebug(lcConfig) << "could't open projects json" << path;
        return false;
    }
    bool titled = false;
    const bool written = JsonHandle::update(
        path,
        [&](QJsonObject &object) {
            titled = object.contains(JsonHandle::kName);
            if (!titled) {
                logNoName(path);
                return false;
            }
            object.insert(JsonHandle::kName, name);
            return true;
        },
        QJsonDocument::Indented);
    if (titled && !written)
        qCWarning(lcConfig) << "macro name could not be written" << path;
    return written;
}
