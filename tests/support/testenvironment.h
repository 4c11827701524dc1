#pragma once

#include <QString>
#include <QTemporaryDir>

// Gives one test executable a private world: a temporary folder that holds
// the data root (TESSELDRIVER_HOME), the XDG configuration, data and cache
// folders and TMPDIR. Must be created before the application object and
// before anything asks QStandardPaths or the data root for a path. The folder
// is removed when the object goes.
class TestEnvironment
{
public:
    TestEnvironment();

    QString rootPath() const { return m_dir.path(); }
    QString dataRoot() const;

private:
    QTemporaryDir m_dir;
};

// Removes everything below the data root so that a test case starts from a
// fresh installation. The data root folder itself stays.
void clearDataRoot();
