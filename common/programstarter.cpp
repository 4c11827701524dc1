/*
 * Provides the system ProgramStarter on top of QProcess: each method resolves the program's file
 * through programFilePath, detached starts hand it to QProcess::startDetached, child starts wrap a
 * QProcess in ChildProgramRun, and endRunning passes the path to endProgramProcesses. instance()
 * prefers a starter installed through setInstance and otherwise returns a function-local static
 * system starter built on first call.
 */
#include "common/programstarter.h"

#include "common/processlist.h"

#include <QFileInfo>
#include <QProcess>

namespace {

class ChildProgramRun : public ProgramRun
{
public:
    ChildProgramRun(const QString &path, const QStringList &arguments,
                    const QString &workingFolder, QObject *parent)
        : ProgramRun(parent)
    {
        m_process.setWorkingDirectory(workingFolder);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        // The exit status is ignored, so a crashed program also reports started true with whatever
        // exit code QProcess gives.
        connect(&m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
                [this](int exitCode, QProcess::ExitStatus) { emit ended(true, exitCode); });
        // Only a failure to start ends the run here; any other error is left to the finished
        // signal.
        connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                emit ended(false, -1);
        });
        // Starting in the constructor means the program is already under way when startChild
        // returns; with forwarded channels its output goes to this process's own stdout and
        // stderr.
        m_process.start(path, arguments, QIODevice::ReadWrite);
    }

    ~ChildProgramRun() override
    {
        // Never ends the program: waits for it.
        if (m_process.state() != QProcess::NotRunning) {
            // Disconnecting first keeps the wait from emitting ended() out of an object being
            // destroyed.
            m_process.disconnect(this);
            m_process.waitForFinished(-1);
        }
    }

    bool isRunning() const override { return m_process.state() != QProcess::NotRunning; }

private:
    QProcess m_process;
};

class SystemProgramStarter : public ProgramStarter
{
public:
    bool startDetached(Program program, const QStringList &arguments) override
    {
        const QString path = programFilePath(program);
        return QProcess::startDetached(path, arguments, QFileInfo(path).absolutePath());
    }

    bool startDetachedIn(Program program, const QStringList &arguments,
                         const QString &workingFolder) override
    {
        return QProcess::startDetached(programFilePath(program), arguments, workingFolder);
    }

    ProgramRun *startChild(Program program, const QStringList &arguments,
                           const QString &workingFolder, QObject *parent) override
    {
        return new ChildProgramRun(programFilePath(program), arguments, workingFolder, parent);
    }

    bool endRunning(Program program) override
    {
        return endProgramProcesses(programFilePath(program));
    }
};

// Not owned: whoever installs a starter keeps it alive until setInstance(nullptr).
ProgramStarter *installed = nullptr;

} // namespace

ProgramStarter *ProgramStarter::instance()
{
    static SystemProgramStarter system;
    return installed ? installed : &system;
}

void ProgramStarter::setInstance(ProgramStarter *starter)
{
    installed = starter;
}
