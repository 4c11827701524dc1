#pragma once

// Small helpers the tests share.

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>

// Runs f on a fresh thread and waits for it.
template<typename Function>
void runOnWorker(Function f)
{
    QThread *worker = QThread::create(f);
    worker->start();
    worker->wait();
    delete worker;
}

// Numbers as one text: "1,2,3" (or with another separator).
template<typename T>
QString joined(const QList<T> &values, QChar separator = QLatin1Char(','))
{
    QStringList parts;
    for (const T &value : values)
        parts << QString::number(value);
    return parts.join(separator);
}
