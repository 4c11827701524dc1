/*
 * Maps each Program to its file name and joins that name to the folder of the running executable;
 * the burner's and updater's names are read from the current AppSettings on every call.
 */
#include "common/programnames.h"

#include "common/appsettings.h"
#include "common/dataroot.h"

QString programName(Program program)
{
    switch (program) {
    case Program::Main:
        return QStringLiteral("TesselDriver");
    case Program::Restarter:
        return QStringLiteral("Rekindle");
    case Program::Burner:
        return AppSettings::current().burnerProgram;
    case Program::Updater:
        return AppSettings::current().updaterProgram;
    }
    // Reached only for a value outside the four enumerators; programFilePath then yields the
    // folder followed by "/".
    return QString();
}

QString programFilePath(Program program)
{
    return executableDirPath() + QLatin1Char('/') + programName(program);
}
