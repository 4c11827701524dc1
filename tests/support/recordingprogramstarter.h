#pragma once

// A program starter for tests: records every start and end it is asked for,
// in order, as "start <name> <arguments>" and "end <name>", instead of
// touching a process. Installs itself on construction and puts the system's
// starter back when destroyed.

#include "common/programstarter.h"

#include <QStringList>

class RecordingProgramStarter : public ProgramStarter
{
public:
    RecordingProgramStarter() { ProgramStarter::setInstance(this); }
    ~RecordingProgramStarter() override { ProgramStarter::setInstance(nullptr); }

    RecordingProgramStarter(const RecordingProgramStarter &) = delete;
    RecordingProgramStarter &operator=(const RecordingProgramStarter &) = delete;

    bool startDetached(Program program, const QStringList &arguments) override
    {
        QStringList words{QStringLiteral("start"), programName(program)};
        words += arguments;
        m_calls.append(words.join(QLatin1Char(' ')));
        return true;
    }

    bool endRunning(Program program) override
    {
        m_calls.append(QStringLiteral("end ") + programName(program));
        return true;
    }

    const QStringList &calls() const { return m_calls; }

private:
    QStringList m_calls;
};
