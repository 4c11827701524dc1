/*
 * Gives each test process a throwaway folder tree and points the data root, the XDG folders and
 * TMPDIR into it through environment variables. A folder that cannot be created aborts the process
 * at once. clearDataRoot later finds the data root through the same TESSELDRIVER_HOME variable and
 * empties it between test cases.
 */
#include "testenvironment.h"

#include <QDir>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace {

QString makeFolder(const QString &root, const char *name)
{
    const QString path = root + QLatin1Char('/') + QLatin1String(name);
    if (!QDir().mkpath(path)) {
        std::fprintf(stderr, "cannot create test folder %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

} // namespace

// QTemporaryDir fills the XXXXXX with random characters, so test processes running in parallel
// each get their own root.
TestEnvironment::TestEnvironment()
    : m_dir(QDir::tempPath() + QStringLiteral("/tesseltest-XXXXXX"))
{
    if (!m_dir.isValid()) {
        std::fprintf(stderr, "cannot create the test's temporary folder\n");
        std::abort();
    }
    const QString root = m_dir.path();
    qputenv("TESSELDRIVER_HOME", makeFolder(root, "home").toUtf8());
    qputenv("XDG_CONFIG_HOME", makeFolder(root, "config").toUtf8());
    qputenv("XDG_DATA_HOME", makeFolder(root, "data").toUtf8());
    qputenv("XDG_CACHE_HOME", makeFolder(root, "cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", makeFolder(root, "runtime").toUtf8());
    qputenv("TMPDIR", makeFolder(root, "tmp").toUtf8());
    // The runtime folder is made owner-only, which Qt expects of XDG_RUNTIME_DIR.
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A platform already chosen by the caller is kept; otherwise widgets render without a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

QString TestEnvironment::dataRoot() const
{
    return m_dir.path() + QStringLiteral("/home");
}

void clearDataRoot()
{
    // An unset variable gives an empty path, and nothing is removed.
    QDir root(qEnvironmentVariable("TESSELDRIVER_HOME"));
    if (root.path().isEmpty() || !root.exists())
        return;
    const auto entries = root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                            | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // A link to a folder is removed as a link, so the folder it points to keeps its content.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}
