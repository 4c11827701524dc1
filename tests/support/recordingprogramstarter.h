#pragma once

// A program starter for tests: records every start and end it is asked for,
// in order, instead of touching a process:
//   "start <name> <arguments>"                 startDetached
//   "start <name> <arguments> in <folder>"     startDetachedIn
//   "child <name> <arguments> in <folder>"     startChild
//   "end <name>"                               endRunning
// A child run stays running until the test ends it (FakeProgramRun::finish).
// With refuseStarts, starts fail: detached ones answer false, a child run
// ends from the event loop with started false. Installs itself on
// construction and puts the system's starter back when destroyed.

#include "common/programstarter.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

class FakeProgramRun : public ProgramRun
{
public:
    explicit FakeProgramRun(QObject *parent)
        : ProgramRun(parent)
    {
    }

    bool isRunning() const override { return m_running; }

    // The program ends with the exit code.
    void finish(int exitCode = 0)
    {
        m_running = false;
        emit ended(true, exitCode);
    }
    // The program could not be started: the end follows from the event loop.
    void failToStart()
    {
        m_running = false;
        QTimer::singleShot(0, this, [this] { emit ended(false, -1); });
    }

private:
    bool m_running = true;
};

class RecordingProgramStarter : public ProgramStarter
{
public:
    RecordingProgramStarter() { ProgramStarter::setInstance(this); }
    ~RecordingProgramStarter() override { ProgramStarter::setInstance(nullptr); }

    RecordingProgramStarter(const RecordingProgramStarter &) = delete;
    RecordingProgramStarter &operator=(const RecordingProgramStarter &) = delete;

    bool startDetached(Program program, const QStringList &arguments) override
    {
        record(QStringLiteral("start"), program, arguments, QString());
        return !refuseStarts;
    }

    bool startDetachedIn(Program program, const QStringList &arguments,
                         const QString &workingFolder) override
    {
        record(QStringLiteral("start"), program, arguments, workingFolder);
        return !refuseStarts;
    }

    ProgramRun *startChild(Program program, const QStringList &arguments,
                           const QString &workingFolder, QObject *parent) override
    {
        record(QStringLiteral("child"), program, arguments, workingFolder);
        auto *run = new FakeProgramRun(parent);
        m_lastRun = run;
        if (refuseStarts)
            run->failToStart();
        return run;
    }

    bool endRunning(Program program) override
    {
        m_calls.append(QStringLiteral("end ") + programName(program));
        return true;
    }

    const QStringList &calls() const { return m_calls; }
    void clear() { m_calls.clear(); }
    // The last child run, while its owner keeps it.
    FakeProgramRun *lastRun() const { return m_lastRun; }

    bool refuseStarts = false;

private:
    void record(const QString &kind, Program program, const QStringList &arguments,
                const QString &folder)
    {
        QStringList words{kind, programName(program)};
        words += arguments;
        if (!folder.isEmpty())
            words << QStringLiteral("in") << folder;
        m_calls.append(words.join(QLatin1Char(' ')));
    }

    QStringList m_calls;
    QPointer<FakeProgramRun> m_lastRun;
};
