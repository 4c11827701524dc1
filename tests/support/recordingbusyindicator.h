#pragma once

// A busy-indicator view for tests: records every call the controller makes
// (QProgressIndicatorCtl), with the thread it was made on.

#include "common/qprogressindicatorctl.h"

#include <QList>
#include <QObject>
#include <QThread>

class RecordingBusyIndicator : public QObject, public BusyIndicatorView
{
    Q_OBJECT
    Q_INTERFACES(BusyIndicatorView)

public:
    enum Call { ShowAndAnimate, StopAndHide };
    struct Record
    {
        Call call;
        QThread *thread;
    };

    using QObject::QObject;

    void showAndAnimate() override { m_records.append({ShowAndAnimate, QThread::currentThread()}); }
    void stopAndHide() override { m_records.append({StopAndHide, QThread::currentThread()}); }

    const QList<Record> &records() const { return m_records; }
    QList<Call> calls() const
    {
        QList<Call> result;
        for (const Record &record : m_records)
            result.append(record.call);
        return result;
    }
    void clear() { m_records.clear(); }

private:
    QList<Record> m_records;
};
