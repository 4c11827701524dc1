#pragma once

#include <QString>

// The data root: the folder below which the program keeps every file of the
// user (configurations, macros, settings, logs). Computed once per process:
//  1. the environment variable TESSELDRIVER_HOME when it is set;
//  2. else the executable's folder, when the build-tree marker file lies there;
//  3. else the generic data location followed by "/TesselDriver".
// Programs themselves are always looked for beside the running executable,
// never in the data root.

// File name of the marker that a build tree puts beside its executables.
inline constexpr const char *kBuildTreeMarker = ".tesseldriver-build-tree";

// The rule itself, without caching: used by getApplicationDirPath() and tests.
QString resolveDataRoot(const QString &homeVariable, const QString &executableDir,
                        const QString &genericDataLocation);

// The data root of this process, "/" separated, without a trailing separator.
QString getApplicationDirPath();

// Folder of the running executable (where TesselDriver, Rekindle and the
// helper programs are found).
QString executableDirPath();
