#pragma once

#include <QString>

// The programs of the installation. Each is a file beside the running
// executable; none is ever looked for in the data root.
enum class Program {
    Main,      // the configuration program itself
    Restarter, // ends and restarts the main program
    Burner,    // firmware burner of the maker's mice
    Updater,   // firmware updater of the second brand's mice
};

// File name of a program as the process list shows it: "TesselDriver" and
// "Rekindle"; the burner's and the updater's names come from the
// installation settings (AppSettings::burnerProgram, updaterProgram).
QString programName(Program program);

// Path of the program's file beside the running executable.
QString programFilePath(Program program);
