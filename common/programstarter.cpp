#include "common/programstarter.h"

#include "common/processlist.h"

#include <QFileInfo>
#include <QProcess>

namespace {

class SystemProgramStarter : public ProgramStarter
{
public:
    bool startDetached(Program program, const QStringList &arguments) override
    {
        const QString path = programFilePath(program);
        return QProcess::startDetached(path, arguments, QFileInfo(path).absolutePath());
    }

    bool endRunning(Program program) override
    {
        return endProgramProcesses(programFilePath(program));
    }
};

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
