/*
 * Reads a model's configuration names on a pool worker and posts the records back to the
 * application's thread, where only the newest request's answer is emitted. Each read raises
 * m_asked and carries that generation through both closures; deliver drops older ones and records
 * the delivered one in m_answered, so isReading stays true until the last request answers.
 */
#include "pages/sharedcentre/localconfigreader.h"

#include "config/confignamecache.h"
#include "config/mouseconfigcontrol.h"

#include <QCoreApplication>
#include <QPointer>
#include <QRunnable>
#include <QThreadPool>

QVector<TransferModel> localListRecords(const QVector<ConfigFileName> &files)
{
    QVector<TransferModel> records;
    records.reserve(files.size());
    for (const ConfigFileName &file : files) {
        if (file.name.isEmpty())
            continue;
        TransferModel record;
        record.configName = file.name;
        // The local id comes from the file's base name, the shown name from its name.
        record.localId = MouseConfigControl::getConfigIdFromFileName(file.baseName);
        if (record.configName == MouseConfigControl::kDefaultConfigName)
            records.prepend(record);
        else
            records.append(record);
    }
    return records;
}

LocalConfigReader::LocalConfigReader(QObject *parent)
    : QObject(parent)
{
}

void LocalConfigReader::read(int mouseType)
{
    const int generation = ++m_asked;
    const QString folder = MouseConfigControl::getModelFolderPath(mouseType, MouseConfigControl::kConfigSubFolder);
    // The pointer is only checked on the main thread, inside the queued call.
    QPointer<LocalConfigReader> self(this);
    QThreadPool::globalInstance()->start(QRunnable::create([self, folder, generation] {
        const QVector<TransferModel> records = localListRecords(ConfigNameCache::instance().files(folder));
        // Queued on the application object, so the delivery runs on the main thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, records] {
                if (self)
                    self->deliver(generation, records);
            },
            Qt::QueuedConnection);
    }));
}

void LocalConfigReader::deliver(int generation, const QVector<TransferModel> &records)
{
    // m_answered stays behind, so isReading remains true for the newer request.
    if (generation != m_asked)
        return; // a later reading answers
    m_answered = generation;
    emit recordsRead(records);
}
