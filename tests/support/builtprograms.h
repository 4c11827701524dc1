#pragma once

// Programs of this build that tests start, found from the test program's
// own folder (build/bin) by a path relative to it, so that no path of the
// build tree is compiled into a test (and ccache shares it across clones).

#include <QCoreApplication>
#include <QDir>
#include <QString>

// relativePath: for example "Rekindle" (beside the tests) or
// "../tools/tessel_standin".
inline QString builtProgram(const char *relativePath)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/')
                           + QString::fromUtf8(relativePath));
}
