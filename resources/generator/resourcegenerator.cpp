#include "resourcegenerator.h"

#include "config/factorydefaults.h"
#include "config/jsonhandle.h"
#include "config/mousetype.h"
#include "config/paths.h"

#include <QMap>
#include <QSaveFile>
#include <QXmlStreamWriter>

bool generateTemplates(const QDir &output, QList<ResourceEntry> &entries)
{
    bool ok = true;
    for (int type = kFirstMouseType; type <= kLastMouseType; ++type) {
        const QString alias = QStringLiteral("%1/%2")
                                  .arg(getMouseTypeFolderName(type), configFileName(0));
        const QString relative = QStringLiteral("templates/") + alias;
        // A fresh object, so nothing of an earlier build survives in the file.
        QJsonObject file;
        JsonHandle::putConfigRecord(file, factoryConfigRecord(type), type);
        if (!JsonHandle::writeJsonFile(file, output.filePath(relative))) {
            ok = false;
            continue;
        }
        entries.append(ResourceEntry{QStringLiteral("/templates"), alias, relative});
    }
    return ok;
}

bool writeResourceList(const QString &qrcPath, const QList<ResourceEntry> &entries)
{
    QMap<QString, QList<ResourceEntry>> byPrefix;
    for (const ResourceEntry &entry : entries)
        byPrefix[entry.prefix].append(entry);

    QSaveFile file(qrcPath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartElement(QStringLiteral("RCC"));
    for (auto group = byPrefix.cbegin(); group != byPrefix.cend(); ++group) {
        xml.writeStartElement(QStringLiteral("qresource"));
        xml.writeAttribute(QStringLiteral("prefix"), group.key());
        for (const ResourceEntry &entry : group.value()) {
            xml.writeStartElement(QStringLiteral("file"));
            xml.writeAttribute(QStringLiteral("alias"), entry.alias);
            xml.writeCharacters(entry.file);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return !xml.hasError() && file.commit();
}
