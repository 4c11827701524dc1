/*
 * Exercises the file helpers against a fresh temporary folder for each test. Each test checks the
 * return value and also what is left on disk: contents, modification times and modes, and, through
 * entriesBelow, that no temporary file survives a write or copy. Failures are forced with a
 * file-size limit. Links check that removal and walks stay inside their own tree. Set modification
 * times fix the order in which the walks visit entries.
 */
#include "config/filehelpers.h"

#include "common/dataroot.h"

#include "filetestutils.h"
#include "testmain.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace FileTest;

// Sets the modification time of a file or folder (not following links).
bool setModificationTime(const QString &path, qint64 secondsSinceEpoch)
{
    // Both access and modification time get the same value, since times[1] is copied from
    // times[0]; AT_SYMLINK_NOFOLLOW sets the time of a link itself rather than of its target.
    struct timespec times[2];
    times[0].tv_sec = secondsSinceEpoch;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    return utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Every entry below a folder, hidden ones included, as sorted relative paths.
QStringList entriesBelow(const QString &folder)
{
    QStringList result;
    // Hidden and system entries are included so that a left-over temporary or dot file shows up in
    // the comparisons; sorting keeps results independent of directory order.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        result << QDir(folder).relativeFilePath(it.next());
    result.sort();
    return result;
}


// 64 KiB of data, far above the 1024-byte file-size limit that the failure tests set, so the write
// cannot complete.
const QByteArray kLargeData(64 * 1024, 'x');

} // namespace

class TestFileHelpers : public QObject
{
    Q_OBJECT

private:
    // Created in init and deleted in cleanup, so each test function and each data row starts from
    // an empty folder that is removed afterwards.
    QTemporaryDir *m_dir = nullptr;
    // Joins with a slash; an empty relative gives the folder path with a trailing slash, which is
    // how the empty rows with absolute true address the folder itself.
    QString path(const QString &relative) const { return m_dir->path() + QLatin1Char('/') + relative; }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
    }
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void createFolder_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<bool>("expected");
        // Rows with absolute false pass the text unchanged, so the bare name and the empty string
        // show that a relative or empty path is refused; the empty relative with absolute true
        // names the temporary folder itself, which already exists.
        QTest::newRow("three missing levels") << "a/b/c" << true << true;
        QTest::newRow("existing folder") << "" << true << true;
        QTest::newRow("bare name") << "tessel-no-such-folder" << false << false;
        QTest::newRow("empty path") << "" << false << false;
        QTest::newRow("a file is in the way") << "file/sub" << true << false;
    }
    void createFolder()
    {
        QFETCH(QString, relative);
        QFETCH(bool, absolute);
        QFETCH(bool, expected);
        // Written in every row so that the last row finds a file where a folder must go.
        QVERIFY(writeBytes(path("file"), "x"));
        const QString target = absolute ? path(relative) : relative;
        QCOMPARE(::createFolder(target), expected);
        // On failure nothing may exist as a folder at the target either.
        QCOMPARE(QFileInfo(target).isDir(), expected);
    }

    void createFile()
    {
        const QString fresh = path("x/y/new.txt");
        // The missing parents x/y are created, and the new file is empty.
        QVERIFY(::createFile(fresh));
        QCOMPARE(QFileInfo(fresh).size(), qint64(0));

        const QString existing = path("old.txt");
        QVERIFY(writeBytes(existing, "keep"));
        // An existing file counts as success, and its content is left as it is.
        QVERIFY(::createFile(existing));
        QCOMPARE(readBytes(existing), QByteArray("keep"));

        // A relative name is refused, and nothing is created in the working folder.
        QVERIFY(!::createFile(QStringLiteral("tessel-bare-name.txt")));
        QVERIFY(!QFile::exists(QStringLiteral("tessel-bare-name.txt")));
    }

    void writeFile_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QByteArray>("expectedContent");
        QTest::newRow("new file") << false << false << QByteArray("new");
        QTest::newRow("existing kept") << true << false << QByteArray("old");
        QTest::newRow("existing replaced") << true << true << QByteArray("new");
    }
    void writeFile()
    {
        QFETCH(bool, exists);
        QFETCH(bool, overwrite);
        QFETCH(QByteArray, expectedContent);
        const QString target = path("deep/er/file.bin");
        if (exists)
            QVERIFY(writeBytes(target, "old"));
        // With overwrite false an existing file is left untouched, yet the call still returns
        // true, as the existing kept row expects.
        QVERIFY(::writeFile(QFileInfo(target), "new", overwrite));
        QCOMPARE(readBytes(target), expectedContent);
        // Only the target remains in its folder, so a write leaves no temporary file beside it.
        QCOMPARE(entriesBelow(path("deep/er")), QStringList{"file.bin"});
    }

    // Large data fails while it is written; small data sits in the write
    // buffer and only fails when it is flushed.
    void writeFileFailureKeepsOldContent_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("larger than the buffer") << kLargeData;
        QTest::newRow("smaller than the buffer") << QByteArray(2000, 'y');
    }
    void writeFileFailureKeepsOldContent()
    {
        QFETCH(QByteArray, data);
        const QString target = path("file.bin");
        QVERIFY(writeBytes(target, "old"));
        {
            // The limit is scoped to this block, so it ends before the old content is read back
            // and compared.
            FileSizeLimit limit(1024);
            QVERIFY(limit.isActive());
            QVERIFY(!::writeFile(QFileInfo(target), data, true));
        }
        QCOMPARE(readBytes(target), QByteArray("old"));
        // The whole folder must hold only the original file: no partly written temporary file may
        // remain.
        QCOMPARE(entriesBelow(m_dir->path()), QStringList{"file.bin"});
    }

    void writeFileOverAFolderFails()
    {
        QVERIFY(QDir().mkpath(path("folder")));
        // A folder at the target is not replaced, whether or not overwrite is set.
        QVERIFY(!::writeFile(QFileInfo(path("folder")), "x", false));
        QVERIFY(!::writeFile(QFileInfo(path("folder")), "x", true));
        QVERIFY(QFileInfo(path("folder")).isDir());
    }

    // Files of the system folder (and the kept copies of them) are their
    // owner's alone, new or narrowed by a save; other files keep the mode
    // the creation mask gives.
    void writeFileMode_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("oldMode");
        QTest::addColumn<int>("expectedMode");
        // An oldMode of -1 means no file exists before the save; otherwise the file is created
        // first and chmod'ed to that mode.
        QTest::newRow("new system file") << "system/system.ini" << -1 << 0600;
        QTest::newRow("0644 system file saved") << "system/system.ini" << 0644 << 0600;
        QTest::newRow("0666 file below the system folder") << "system/sub/state.ini" << 0666 << 0600;
        QTest::newRow("kept copy of a system file") << "Damaged/system/system.ini" << -1 << 0600;
        QTest::newRow("configuration file") << "ConfigFiles/Config1.json" << -1 << 0644;
        // systemx only shares a prefix with the system folder name, so it keeps the mask's mode
        // like any other file.
        QTest::newRow("name that only starts alike") << "systemx/a.ini" << 0644 << 0644;
        QTest::newRow("state record beside the folder") << "NoLongerRemind.ini" << 0664 << 0664;
    }
    void writeFileMode()
    {
        QFETCH(QString, relative);
        QFETCH(int, oldMode);
        QFETCH(int, expectedMode);
        // With mask 022 a new ordinary file gets 0666 & ~022 = 0644, the mode the configuration
        // row expects.
        UmaskScope mask(022);
        // The target lies under the data root, not the temporary folder, so rows share files;
        // removing it first makes the new-file rows really create one.
        const QString target = getApplicationDirPath() + QLatin1Char('/') + relative;
        QFile::remove(target);
        if (oldMode >= 0) {
            QVERIFY(writeBytes(target, "old"));
            QVERIFY(::chmod(QFile::encodeName(target).constData(), mode_t(oldMode)) == 0);
        }
        // Overwrite is true, so the old content is replaced; a system file's mode is narrowed to
        // 0600 even when it was 0644 or 0666.
        QVERIFY(::writeFile(QFileInfo(target), "new", true));
        QCOMPARE(readBytes(target), QByteArray("new"));
        QCOMPARE(modeOf(target), expectedMode);
    }

    void copyFile_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QByteArray>("expectedContent");
        QTest::newRow("new target") << false << false << true << QByteArray("source");
        QTest::newRow("existing refused") << true << false << false << QByteArray("target");
        QTest::newRow("existing replaced") << true << true << true << QByteArray("source");
    }
    void copyFile()
    {
        QFETCH(bool, targetExists);
        QFETCH(bool, overwrite);
        QFETCH(bool, expected);
        QFETCH(QByteArray, expectedContent);
        const QString source = path("src/a.txt");
        const QString target = path("dst/sub/b.txt");
        QVERIFY(writeBytes(source, "source"));
        // A fixed time in the past lets the later check see that a successful copy carries the
        // source's modification time over.
        QVERIFY(setModificationTime(source, 1500000000));
        if (targetExists)
            QVERIFY(writeBytes(target, "target"));

        // In the new-target row the folders dst/sub do not exist yet, so the copy has to create
        // them before the listing below can find b.txt.
        QCOMPARE(::copyFile(QFileInfo(source), QFileInfo(target), overwrite), expected);
        QCOMPARE(readBytes(target), expectedContent);
        if (expected)
            QCOMPARE(QFileInfo(target).lastModified().toSecsSinceEpoch(), qint64(1500000000));
        // No temporary file is left beside the target.
        QCOMPARE(entriesBelow(path("dst/sub")), QStringList{"b.txt"});
        // The source is never changed, whichever row runs.
        QCOMPARE(readBytes(source), QByteArray("source"));
    }

    void copyFileRefusesUnusablePaths_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::newRow("target ends in separator") << "a.txt" << "out/";
        QTest::newRow("empty target") << "a.txt" << "";
        QTest::newRow("empty source") << "" << "out/b.txt";
        QTest::newRow("source ends in separator") << "src/" << "out/b.txt";
        QTest::newRow("missing source") << "missing.txt" << "out/b.txt";
        QTest::newRow("source is a folder") << "src" << "out/b.txt";
    }
    void copyFileRefusesUnusablePaths()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QVERIFY(writeBytes(path("a.txt"), "a"));
        QVERIFY(QDir().mkpath(path("src")));
        // Empty paths stay empty instead of becoming the temporary folder's own path.
        const auto absolute = [this](const QString &p) { return p.isEmpty() ? p : path(p); };
        // Comparing the whole tree before and after shows that a refused copy creates nothing, not
        // even the out folder.
        const QStringList before = entriesBelow(m_dir->path());
        QVERIFY(!::copyFile(QFileInfo(absolute(source)), QFileInfo(absolute(target)), true));
        QCOMPARE(entriesBelow(m_dir->path()), before);
    }

    void copyFileFailureKeepsOldTarget()
    {
        QVERIFY(writeBytes(path("big.bin"), kLargeData));
        QVERIFY(writeBytes(path("out/target.bin"), "old"));
        {
            FileSizeLimit limit(1024);
            QVERIFY(limit.isActive());
            // The 64 KiB source exceeds the 1024-byte limit, so the copy fails partway through.
            QVERIFY(!::copyFile(QFileInfo(path("big.bin")), QFileInfo(path("out/target.bin")), true));
        }
        QCOMPARE(readBytes(path("out/target.bin")), QByteArray("old"));
        // The old target survives, and no temporary copy is left in out.
        QCOMPARE(entriesBelow(path("out")), QStringList{"target.bin"});
    }

    void copyFolderRecreatesTree()
    {
        QVERIFY(writeBytes(path("src/top.txt"), "top"));
        QVERIFY(writeBytes(path("src/a/one.txt"), "one"));
        QVERIFY(writeBytes(path("src/a/b/two.txt"), "two"));
        QVERIFY(setModificationTime(path("src/a/b/two.txt"), 1400000000));

        // dst does not exist yet, so overwrite false is enough; the listing shows the folders a
        // and a/b were made as well as the files.
        QVERIFY(::copyFolder(QDir(path("src")), QDir(path("dst")), false));
        QCOMPARE(entriesBelow(path("dst")),
                 (QStringList{"a", "a/b", "a/b/two.txt", "a/one.txt", "top.txt"}));
        QCOMPARE(readBytes(path("dst/a/b/two.txt")), QByteArray("two"));
        // A file two levels down keeps its modification time through the copy.
        QCOMPARE(QFileInfo(path("dst/a/b/two.txt")).lastModified().toSecsSinceEpoch(),
                 qint64(1400000000));
    }

    void copyFolderStopsAtFirstFailure()
    {
        // Files are walked oldest first: first.txt is copied, then second.txt
        // meets an existing target and the walk ends before third.txt.
        QVERIFY(writeBytes(path("src/first.txt"), "1"));
        QVERIFY(writeBytes(path("src/second.txt"), "2"));
        QVERIFY(writeBytes(path("src/third.txt"), "3"));
        QVERIFY(setModificationTime(path("src/first.txt"), 1000));
        QVERIFY(setModificationTime(path("src/second.txt"), 2000));
        QVERIFY(setModificationTime(path("src/third.txt"), 3000));
        QVERIFY(writeBytes(path("dst/second.txt"), "old"));

        QVERIFY(!::copyFolder(QDir(path("src")), QDir(path("dst")), false));
        // third.txt is absent, which shows the walk stopped at the failure, and second.txt keeps
        // its old content.
        QCOMPARE(entriesBelow(path("dst")), (QStringList{"first.txt", "second.txt"}));
        QCOMPARE(readBytes(path("dst/second.txt")), QByteArray("old"));
    }

    void renameFileOrFolder_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QStringList>("after");
        // Each row renames from to the name b in the same folder; after lists the whole tree once
        // the call is done.
        QTest::newRow("file") << "dir/a.json" << true << QStringList{"dir", "dir/b", "dir/x"};
        QTest::newRow("folder") << "dir/x" << true << QStringList{"dir", "dir/a.json", "dir/b"};
        QTest::newRow("missing") << "dir/none" << false << QStringList{"dir", "dir/a.json", "dir/x"};
        // An empty path is passed unchanged rather than joined to the folder, and it renames
        // nothing.
        QTest::newRow("empty") << "" << false << QStringList{"dir", "dir/a.json", "dir/x"};
    }
    void renameFileOrFolder()
    {
        QFETCH(QString, from);
        QFETCH(bool, expected);
        QFETCH(QStringList, after);
        QVERIFY(writeBytes(path("dir/a.json"), "{}"));
        QVERIFY(QDir().mkpath(path("dir/x")));
        QCOMPARE(::renameFileOrFolder(from.isEmpty() ? from : path(from), QStringLiteral("b")),
                 expected);
        QCOMPARE(entriesBelow(m_dir->path()), after);
    }

    void removeFile()
    {
        QVERIFY(writeBytes(path("a.txt"), "a"));
        QVERIFY(::removeFile(QFileInfo(path("a.txt"))));
        QVERIFY(!QFile::exists(path("a.txt")));
        // A second removal of the now missing file returns false.
        QVERIFY(!::removeFile(QFileInfo(path("a.txt"))));
    }

    void removeFolderRemovesHiddenEntries()
    {
        QVERIFY(writeBytes(path("tree/visible.txt"), "v"));
        QVERIFY(writeBytes(path("tree/.hidden"), "h"));
        QVERIFY(writeBytes(path("tree/.hiddenFolder/inner.txt"), "i"));
        QVERIFY(writeBytes(path("tree/sub/deeper/.x"), "x"));
        // Hidden files and folders at any depth are removed too, so the folder itself can go.
        QVERIFY(::removeFolder(path("tree")));
        QVERIFY(!QFileInfo::exists(path("tree")));
        QVERIFY(::removeFolder(path("tree"))); // nothing there: true
    }

    void removeFolderDoesNotFollowLinks()
    {
        QVERIFY(writeBytes(path("outside/precious.txt"), "p"));
        QVERIFY(writeBytes(path("tree/a.txt"), "a"));
        // Two links inside tree point outside it, and topLink is itself a link to a folder.
        QVERIFY(QFile::link(path("outside"), path("tree/linkedFolder")));
        QVERIFY(QFile::link(path("outside/precious.txt"), path("tree/linkedFile")));
        QVERIFY(QFile::link(path("outside"), path("topLink")));

        QVERIFY(::removeFolder(path("tree")));
        QVERIFY(!QFileInfo::exists(path("tree")));
        // Removing a path that is a link removes only the link; the folder it pointed to keeps its
        // file.
        QVERIFY(::removeFolder(path("topLink")));
        QVERIFY(!QFileInfo(path("topLink")).isSymLink());
        QCOMPARE(readBytes(path("outside/precious.txt")), QByteArray("p"));
    }

    void existence_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("absolute");
        QTest::addColumn<bool>("isFileThere");
        QTest::addColumn<bool>("isFolderThere");
        // A folder also counts for fileExists, as the folder row expects true in both columns; the
        // empty path counts for neither.
        QTest::newRow("file") << "f.txt" << true << true << false;
        QTest::newRow("folder") << "d" << true << true << true;
        QTest::newRow("missing") << "none" << true << false << false;
        QTest::newRow("empty") << "" << false << false << false;
    }
    void existence()
    {
        QFETCH(QString, relative);
        QFETCH(bool, absolute);
        QFETCH(bool, isFileThere);
        QFETCH(bool, isFolderThere);
        QVERIFY(writeBytes(path("f.txt"), "f"));
        QVERIFY(QDir().mkpath(path("d")));
        const QString target = absolute ? path(relative) : relative;
        QCOMPARE(::fileExists(target), isFileThere);
        QCOMPARE(::folderExists(target), isFolderThere);
    }

    void sizeAndMd5_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("md5");
        // A missing file or a folder yields size -1 and a digest of 32 zeros instead of an error.
        const QString zeros(32, QLatin1Char('0'));
        // The expected values are lower-case hex digests of the contents written by the test
        // function.
        QTest::newRow("empty file") << "empty" << qint64(0) << "d41d8cd98f00b204e9800998ecf8427e";
        QTest::newRow("abc") << "abc" << qint64(3) << "900150983cd24fb0d6963f7d28e17f72";
        QTest::newRow("missing") << "missing" << qint64(-1) << zeros;
        QTest::newRow("folder") << "folder" << qint64(-1) << zeros;
    }
    void sizeAndMd5()
    {
        QFETCH(QString, relative);
        QFETCH(qint64, size);
        QFETCH(QString, md5);
        QVERIFY(writeBytes(path("empty"), QByteArray()));
        QVERIFY(writeBytes(path("abc"), "abc"));
        QVERIFY(QDir().mkpath(path("folder")));
        QCOMPARE(getFileSize(QFileInfo(path(relative))), size);
        QCOMPARE(getFileMd5(QFileInfo(path(relative))), md5);
    }

    void foreachFileOrder_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QStringList>("expected");
        // Oldest first; equal times in descending case-sensitive name order;
        // files of a folder before its sub-folders.
        QTest::newRow("one level") << false << QStringList{"c", "b", "a", "B", "d"};
        QTest::newRow("recursive") << true << QStringList{"c", "b", "a", "B", "d", "sub/y", "sub/x"};
    }
    void foreachFileOrder()
    {
        QFETCH(bool, recursive);
        QFETCH(QStringList, expected);
        // Traced: c (1000) comes first; a, b and B tie at 2000 and, in descending name order, give
        // b, a, B, since lower-case letters sort above upper-case; then d (3000). .hidden is never
        // visited. The sub files follow, y (50) before x (100).
        const QList<QPair<QString, qint64>> files{{"a", 2000}, {"b", 2000}, {"B", 2000},
                                                  {"c", 1000}, {"d", 3000}, {".hidden", 500},
                                                  {"sub/x", 100}, {"sub/y", 50}};
        for (const auto &file : files) {
            QVERIFY(writeBytes(path(file.first), "x"));
            QVERIFY(setModificationTime(path(file.first), file.second));
        }
        QStringList visited;
        const QDir root(m_dir->path());
        QVERIFY(foreachFile(
            root,
            [&](const QFileInfo &file, bool &keepGoing) {
                // keepGoing arrives true on every call; the callback only has to clear it to stop
                // the walk.
                QVERIFY(keepGoing);
                // Paths relative to the root make files in the sub-folder read as sub/x.
                visited << root.relativeFilePath(file.absoluteFilePath());
            },
            recursive));
        QCOMPARE(visited, expected);
    }

    void foreachFileStops_data()
    {
        QTest::addColumn<QString>("stopAt");
        QTest::addColumn<int>("expectedCalls");
        // Stopping at a gives one call; stopping at sub/x gives two, since a, a file of the root,
        // is visited before any sub-folder's files.
        QTest::newRow("first file") << "a" << 1;
        QTest::newRow("inside a sub-folder") << "sub/x" << 2;
    }
    void foreachFileStops()
    {
        QFETCH(QString, stopAt);
        QFETCH(int, expectedCalls);
        QVERIFY(writeBytes(path("a"), "1"));
        QVERIFY(writeBytes(path("sub/x"), "2"));
        QVERIFY(writeBytes(path("sub2/y"), "3"));
        QVERIFY(writeBytes(path("sub2/z"), "4"));
        int calls = 0;
        const QDir root(m_dir->path());
        const bool result = foreachFile(
            root,
            [&](const QFileInfo &file, bool &keepGoing) {
                ++calls;
                if (root.relativeFilePath(file.absoluteFilePath()) == stopAt)
                    keepGoing = false;
            },
            true);
        // A walk stopped by the callback returns false.
        QVERIFY(!result);
        QCOMPARE(calls, expectedCalls);
    }

    void walksOfMissingFolderVisitNothing()
    {
        int calls = 0;
        // A missing folder is not an error: both walks return true without calling back.
        QVERIFY(foreachFile(QDir(path("none")), [&](const QFileInfo &, bool &) { ++calls; }, true));
        QVERIFY(foreachFolder(QDir(path("none")), [&](const QDir &, bool &) { ++calls; }, true));
        QCOMPARE(calls, 0);
    }

    void walksDoNotFollowLinks()
    {
        QVERIFY(writeBytes(path("outside/secret.txt"), "s"));
        QVERIFY(QDir().mkpath(path("outside/inner")));
        QVERIFY(writeBytes(path("walk/own.txt"), "o"));
        QVERIFY(QDir().mkpath(path("walk/ownFolder")));
        QVERIFY(QFile::link(path("outside"), path("walk/linkedFolder")));
        QVERIFY(QFile::link(path("outside/secret.txt"), path("walk/linkedFile.txt")));

        QStringList files;
        QVERIFY(foreachFile(
            QDir(path("walk")),
            [&](const QFileInfo &file, bool &) { files << file.fileName(); }, true));
        // The linked file and everything in the linked folder are skipped, even though the walk is
        // recursive.
        QCOMPARE(files, QStringList{"own.txt"});

        QStringList folders;
        QVERIFY(foreachFolder(
            QDir(path("walk")),
            [&](const QDir &folder, bool &) { folders << folder.dirName(); }, true));
        // Only the real sub-folder is reported, not the link to outside.
        QCOMPARE(folders, QStringList{"ownFolder"});
    }

    void foreachFolderOrder_data()
    {
        QTest::addColumn<bool>("recursive");
        QTest::addColumn<QStringList>("expected");
        // z and m tie at 1000 and come in descending name order, z then m, before k at 2000;
        // z/inner follows the top level only when recursive, and .hiddenFolder never appears.
        QTest::newRow("one level") << false << QStringList{"z", "m", "k"};
        QTest::newRow("recursive") << true << QStringList{"z", "m", "k", "z/inner"};
    }
    void foreachFolderOrder()
    {
        QFETCH(bool, recursive);
        QFETCH(QStringList, expected);
        QVERIFY(QDir().mkpath(path("z/inner")));
        QVERIFY(QDir().mkpath(path("m")));
        QVERIFY(QDir().mkpath(path("k")));
        QVERIFY(QDir().mkpath(path(".hiddenFolder")));
        // Times are set after all folders are made, since creating z/inner inside z would
        // otherwise change z's modification time.
        QVERIFY(setModificationTime(path("z"), 1000));
        QVERIFY(setModificationTime(path("m"), 1000));
        QVERIFY(setModificationTime(path("k"), 2000));
        const QDir root(m_dir->path());
        QStringList visited;
        QVERIFY(foreachFolder(
            root,
            [&](const QDir &folder, bool &) { visited << root.relativeFilePath(folder.absolutePath()); },
            recursive));
        QCOMPARE(visited, expected);

        int calls = 0;
        // Clearing keepGoing on the first folder ends the whole recursive walk after one call, and
        // the walk returns false.
        QVERIFY(!foreachFolder(root, [&](const QDir &, bool &keepGoing) { ++calls; keepGoing = false; },
                               true));
        QCOMPARE(calls, 1);
    }
};

TESSEL_TEST_MAIN(TestFileHelpers)
#include "tst_filehelpers.moc"
