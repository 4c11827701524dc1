/*
 * Pointer-setting work is split between a controller on the main thread and a worker object moved
 * onto a dedicated QThread. The controller posts read and write calls to the worker with queued
 * invokeMethod, so they run one at a time in the order made. The worker replies through a queued
 * signal, and onAnswer records the value in m_known and lowers m_pending, the count of requests
 * sent but not yet answered. read and write each emit exactly one answer, which keeps that count
 * balanced.
 */
#include "config/sysparametercontroll.h"

#include "common/mainthreadinstance.h"
#include "config/staterecords.h"

#include <QDebug>
#include <QMetaObject>

// Lives on the controller's worker thread; owns the desktop back-end.
class SysParameterWorker : public QObject
{
    Q_OBJECT

public:
    explicit SysParameterWorker(std::unique_ptr<DesktopPointerSettings> desktop)
        : m_desktop(std::move(desktop))
    {
    }

    void read(int kind)
    {
        // Order of sources: a valid kept value first (not applied), then a valid desktop value
        // (applied), then the default (not applied). An invalid value at either source falls
        // through to the next.
        if (const std::optional<int> kept = getKeptPointerSetting(kind);
            kept && isValidPointerSetting(kind, *kept)) {
            emit answered(kind, *kept, false);
            return;
        }
        if (const std::optional<int> value = m_desktop->read(kind);
            value && isValidPointerSetting(kind, *value)) {
            emit answered(kind, *value, true);
            return;
        }
        emit answered(kind, defaultPointerSetting(kind), false);
    }

    void write(int kind, int value)
    {
        qDebug() << "run" << QThread::currentThread() << m_desktop->name() << kind << value;
        // canApply is asked before write, so a value the desktop cannot take is never sent to it;
        // either way the answer carries the value that was asked for.
        const bool applied = m_desktop->canApply(kind, value) && m_desktop->write(kind, value);
        if (applied)
            clearKeptPointerSetting(kind);
        else if (!setKeptPointerSetting(kind, value))
            qWarning() << "pointer setting" << kind << value << "could not be kept";
        emit answered(kind, value, applied);
    }

signals:
    void answered(int kind, int value, bool applied);

private:
    std::unique_ptr<DesktopPointerSettings> m_desktop;
};

namespace {

using Instance = MainThreadInstance<SysParameterControll>;

} // namespace

SysParameterControll *SysParameterControll::init(std::unique_ptr<DesktopPointerSettings> desktop)
{
    return Instance::init("SysParameterControll", [&desktop] {
        // A back-end passed in wins over the session's; it is captured by reference and moved from
        // inside the factory.
        return new SysParameterControll(desktop ? std::move(desktop) : desktopPointerSettingsForSession());
    });
}

SysParameterControll *SysParameterControll::instance()
{
    return Instance::instance("SysParameterControll", [] {
        return new SysParameterControll(desktopPointerSettingsForSession());
    });
}

void SysParameterControll::resetInstance()
{
    Instance::reset();
}

SysParameterControll::SysParameterControll(std::unique_ptr<DesktopPointerSettings> desktop)
    : m_worker(new SysParameterWorker(std::move(desktop)))
{
    m_thread.setObjectName(QStringLiteral("SysParameterThread"));
    // The worker has no parent, so it can be moved. The finished connection, made before start,
    // deletes it once the thread's loop has ended.
    m_worker->moveToThread(&m_thread);
    connect(m_worker, &SysParameterWorker::answered, this, &SysParameterControll::onAnswer,
            Qt::QueuedConnection);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start(QThread::InheritPriority);
    // The first reads are queued from the constructor, so m_pending is 2 right after construction.
    readParameters();
}

SysParameterControll::~SysParameterControll()
{
    // Queued behind every write, so the last write ends before the thread.
    QThread *thread = &m_thread;
    QMetaObject::invokeMethod(m_worker, [thread] { thread->quit(); }, Qt::QueuedConnection);
    // Blocks the main thread until the worker has run every queued call and its loop has ended.
    m_thread.wait();
}

bool SysParameterControll::getParameter(int kind, int &value) const
{
    const auto known = m_known.constFind(kind);
    if (known == m_known.constEnd())
        return false;
    value = known->value;
    return true;
}

bool SysParameterControll::isKeptOnlyInProgram(int kind) const
{
    const auto known = m_known.constFind(kind);
    // An unknown kind reads as false, and so does a value the desktop took.
    return known != m_known.constEnd() && !known->applied;
}

void SysParameterControll::readParameters()
{
    for (int kind : {PointerSpeedSetting, WheelLinesSetting}) {
        // Counted before the call is queued, so isBusy is true as soon as the request exists.
        ++m_pending;
        SysParameterWorker *worker = m_worker;
        QMetaObject::invokeMethod(m_worker, [worker, kind] { worker->read(kind); },
                                  Qt::QueuedConnection);
    }
}

void SysParameterControll::setParameter(int kind, int value)
{
    // A rejected value never reaches the worker, so there is no sig_StartLoading and m_pending
    // does not change.
    if (!isValidPointerSetting(kind, value)) {
        qWarning() << "setParameter: no value" << value << "of kind" << kind;
        return;
    }
    emit sig_StartLoading();
    ++m_pending;
    SysParameterWorker *worker = m_worker;
    QMetaObject::invokeMethod(m_worker, [worker, kind, value] { worker->write(kind, value); },
                              Qt::QueuedConnection);
}

void SysParameterControll::onAnswer(int kind, int value, bool applied)
{
    --m_pending;
    // insert replaces any earlier entry. Answers arrive in request order because one worker
    // handles them in turn, so the latest request's outcome is what stays.
    m_known.insert(kind, Known{value, applied});
    emit sig_ParameterValue(kind, value, applied);
}

#include "sysparametercontroll.moc"
