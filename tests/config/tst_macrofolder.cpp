// The macro folder on disk: titles of macro files, what the macro tree
// lists, and its new, rename and move operations, each checked on disk.

#include "recordingsharedialogs.h"
#include "filetestutils.h"
#include "testmain.h"

#include "config/jsonhandle.h"
#include "config/macrofolder.h"
#include "config/macronamecache.h"
#include "config/macronames.h"
#include "config/mouseconfigcontrol.h"
#include "config/mousemacrocontrol.h"
#include "vocabulary/mousetype.h"

#include <QDateTime>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cstdio>

using namespace MacroFolder;

namespace {

// A small macro folder of the test's own: files are written as given, with
// modification times one minute apart in the order they were made, so the
// walks' order is known.
class Fixture
{
public:
    // m_root is built from m_dir.path() in the initializer list, which works only because m_dir is
    // declared before m_root. The temporary directory, and every file a test wrote into it, is
    // removed when the fixture is destroyed.
    Fixture() : m_root(m_dir.path() + QStringLiteral("/MacroFiles")) { QDir().mkpath(m_root); }

    QString root() const { return m_root; }
    // Joins with a single slash and does no cleaning, so an empty relative path yields the root
    // with a trailing slash. For that reason the move test passes root() itself when the target is
    // empty.
    QString path(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }

    // Creates any missing parents too, but gives the folder no stamp. Its time stays the real
    // clock's until stamp() is called on it.
    QString folder(const QString &relative)
    {
        const QString p = path(relative);
        QDir().mkpath(p);
        return p;
    }
    // Every file gets the next stamp, so files written one after another walk in that order.
    QString file(const QString &relative, const QByteArray &bytes)
    {
        const QString p = path(relative);
        FileTest::writeBytes(p, bytes);
        stamp(p);
        return p;
    }
    QString macro(const QString &relative, const QString &name)
    {
        // A Name member plus MacroType 0 is enough for readMacroName to find a title, as the
        // readAndWriteName rows show.
        return file(relative, QJsonDocument(QJsonObject{{"Name", name}, {"MacroType", 0}}).toJson());
    }
    // Gives folders their walk order too (sub-folders oldest first).
    void stamp(const QString &p)
    {
        // m_clock is raised before use, so the first stamp is one minute past the base time, the
        // second two minutes, and so on. A failed QVERIFY here returns from stamp() only: the test
        // goes on and is reported failed.
        const QDateTime time = QDateTime(QDate(2024, 1, 1), QTime(0, 0)).addSecs(60 * ++m_clock);
        QVERIFY(FileTest::setModificationTime(p, time));
    }

private:
    QTemporaryDir m_dir;
    QString m_root;
    int m_clock = 0;
};

// Cuts off the root and the slash after it, so every path given must lie below root(). For
// example, root/b/c yields b/c.
QStringList relative(const Fixture &fixture, const QStringList &paths)
{
    QStringList result;
    for (const QString &p : paths)
        result << p.mid(fixture.root().size() + 1);
    return result;
}

// Every entry below the root, relative, sorted, hidden ones included.
QStringList tree(const Fixture &fixture)
{
    QStringList entries;
    // Hidden is needed for entries such as .keep or .hidden to show. Folders are listed as entries
    // of their own, so a folder a holding m.json gives both a and a/m.json.
    QDirIterator it(fixture.root(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next().mid(fixture.root().size() + 1);
    // Sorting makes the result independent of the iterator's order, so only what exists is
    // compared, not the walk.
    entries.sort();
    return entries;
}

} // namespace

class TestMacroFolder : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        // The macro controller and the titles kept by scannedNames() outlive a single test.
        // Clearing both here lets each test count kept entries from zero.
        MouseMacroControl::resetInstance();
        scannedNames().clear();
    }

    // --- Titles ---------------------------------------------------------------

    void readAndWriteName_data()
    {
        // The columns are: whether a file is written at all (exists), the title read, and what
        // writeMacroName must return (writable). A present but empty Name can still be written. A
        // file with no Name, a non-object or a non-JSON body refuses the write and must stay
        // byte-identical.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("writable");
        QTest::newRow("titled") << QByteArray(R"({"Name":"压枪","RepeatTimes":2})") << true << "压枪" << true;
        QTest::newRow("empty title") << QByteArray(R"({"Name":""})") << true << "" << true;
        QTest::newRow("no Name") << QByteArray(R"({"RepeatTimes":2})") << true << "" << false;
        QTest::newRow("not JSON") << QByteArray("Name=x") << true << "" << false;
        QTest::newRow("an array") << QByteArray(R"([{"Name":"x"}])") << true << "" << false;
        QTest::newRow("missing") << QByteArray() << false << "" << false;
    }
    void readAndWriteName()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QFETCH(QString, name);
        QFETCH(bool, writable);
        Fixture fixture;
        // The missing row only computes the path, so both readers face a file that does not exist.
        const QString p = exists ? fixture.file("m.json", content) : fixture.path("m.json");
        QCOMPARE(readMacroName(p), name);
        QCOMPARE(MouseMacroControl::getMacroNameOfFile(p), name);

        // The blanks on both ends are part of the check: the read-back below must return them
        // unchanged.
        QCOMPARE(writeMacroName(p, QStringLiteral(" 新名 ")), writable);
        if (!writable) {
            // A refused write must neither create the missing file nor touch a present one. The
            // missing row's content is empty, so nothing is expected to be read there.
            QCOMPARE(QFile::exists(p), exists);
            QCOMPARE(FileTest::readBytes(p), content);
            return;
        }
        QCOMPARE(readMacroName(p), QStringLiteral(" 新名 "));
        const QByteArray written = FileTest::readBytes(p);
        // The whole object is written out again, indented four spaces, even when the file started
        // on one line. Members other than Name survive, as the RepeatTimes check shows.
        QVERIFY2(written.contains("\n    \"Name\""), written.constData());
        if (content.contains("RepeatTimes"))
            QCOMPARE(JsonHandle::getRepeatTimes(p), 2);
    }

    // --- What the tree lists -----------------------------------------------------

    void scanListsFoldersAndTitledFiles()
    {
        // Each rule of the scan shows up once here: folders named 默认文件夹 at two depths, a macro
        // without the .json ending, a file with no Name, broken JSON, a hidden file and an empty
        // title.
        Fixture f;
        f.folder("默认文件夹");
        f.folder("b");
        f.folder("v1.2");
        f.folder("b/默认文件夹");
        f.folder("b/默认文件夹/deep");
        f.folder("b/c");
        f.macro("root.json", "根");
        f.macro("默认文件夹/d.json", "默认");
        f.macro("b/b1.txt", "任意后缀");
        f.macro("b/c/c1.json", "深");
        f.macro("b/默认文件夹/n.json", "嵌套");
        f.file("b/plain.json", R"({"RepeatTimes":1})");
        f.file("b/broken.json", "{");
        f.macro("b/.hidden.json", "隐藏");
        f.macro("v1.2/x.json", "");
        // Folders last: a new file changes its folder's time.
        for (const char *folder : {"默认文件夹", "v1.2", "b", "b/c", "b/默认文件夹"})
            f.stamp(f.path(QString::fromUtf8(folder)));

        // v1.2 comes before b because it was stamped earlier, and b's sub-folders follow. No
        // folder named 默认文件夹 is listed, yet b/默认文件夹/deep is, and so are the files inside such
        // folders.
        const MacroFolderScan scan = scanMacroFolder(f.root());
        QCOMPARE(relative(f, scan.folders),
                 QStringList({"v1.2", "b", "b/c", "b/默认文件夹/deep"}));
        // Only files with a non-empty title that are not hidden appear, whatever their suffix.
        // b1.txt is listed, while plain.json, broken.json, .hidden.json and v1.2/x.json are left
        // out.
        QStringList files;
        for (const MacroFileEntry &entry : scan.files)
            files << entry.path.mid(f.root().size() + 1) + "=" + entry.name;
        // The root's own files come first; each folder's files stay together.
        QCOMPARE(files.first(), QStringLiteral("root.json=根"));
        files.sort();
        QCOMPARE(files, QStringList({"b/b1.txt=任意后缀", "b/c/c1.json=深", "b/默认文件夹/n.json=嵌套",
                                     "root.json=根", "默认文件夹/d.json=默认"}));
        // A root that does not exist gives an empty scan, not a failure.
        QCOMPARE(scanMacroFolder(f.path("missing")).files.size(), 0);
    }

    // A scan keeps the titles of files unchanged since it read them: path,
    // times and size. Any change of time or size reads the file again; a
    // file gone is forgotten.
    void scanKeepsTitlesOfUnchangedFiles()
    {
        Fixture f;
        const QString p = f.macro("a/m.json", "AA");
        const QDateTime time = QFileInfo(p).lastModified();
        // Returns the title of the first scanned file, or an empty string when the scan found
        // none.
        auto titleOf = [&]() {
            const MacroFolderScan scan = scanMacroFolder(f.root());
            return scan.files.isEmpty() ? QString() : scan.files.first().name;
        };
        QTest::qWait(int(MacroNameCache::kSettleMs) + 100); // the file's times settle
        QCOMPARE(titleOf(), QStringLiteral("AA"));
        // A second scan of the unchanged file must read nothing: fileReads stays where it was and
        // exactly one title is kept.
        const int reads = scannedNames().fileReads();
        QCOMPARE(titleOf(), QStringLiteral("AA"));
        QCOMPARE(scannedNames().fileReads(), reads);
        QCOMPARE(scannedNames().size(), 1);

        auto rewrite = [&](const QString &name, const QDateTime &newTime) {
            FileTest::writeBytes(p, QJsonDocument(QJsonObject{{"Name", name}, {"MacroType", 0}}).toJson());
            QVERIFY(FileTest::setModificationTime(p, newTime));
        };
        // AA to BB keeps the size, so only the minute-later time can tell the scan that the file
        // changed.
        rewrite("BB", time.addSecs(60));
        QCOMPARE(titleOf(), QStringLiteral("BB"));
        // Same time as the previous rewrite but one byte longer, so the size alone must cause the
        // new read.
        rewrite("CCC", time.addSecs(60));
        QCOMPARE(titleOf(), QStringLiteral("CCC"));

        // A removed file lists nothing and its kept title is dropped, leaving the cache empty.
        QVERIFY(QFile::remove(p));
        QCOMPARE(titleOf(), QString());
        QCOMPARE(scannedNames().size(), 0);
    }

    // A rewrite to the same size that puts the old modification time back,
    // as a copy or an unpack that keeps times does (in place, or a new file
    // renamed over the old one), still changes the file's status-change
    // time: the kept title is not used.
    void sameSizeRewriteWithItsOldTimeIsRead_data()
    {
        QTest::addColumn<bool>("renamedOver");
        QTest::newRow("written in place") << false;
        QTest::newRow("renamed over") << true;
    }
    void sameSizeRewriteWithItsOldTimeIsRead()
    {
        QFETCH(bool, renamedOver);
        Fixture f;
        const QString p = f.macro("a/m.json", "AA");
        const QDateTime time = QFileInfo(p).lastModified();
        const qint64 size = QFileInfo(p).size();
        QTest::qWait(int(MacroNameCache::kSettleMs) + 100); // the file's times settle
        QCOMPARE(scanMacroFolder(f.root()).files.first().name, QStringLiteral("AA"));
        QCOMPARE(scannedNames().size(), 1);

        // In the renamed-over case a hidden sibling is written first and then put in place with
        // POSIX rename. p then names a different file under the old name.
        const QString written = renamedOver ? f.path("a/.m.json.new") : p;
        FileTest::writeBytes(written, QJsonDocument(QJsonObject{{"Name", "BB"}, {"MacroType", 0}}).toJson());
        QVERIFY(FileTest::setModificationTime(written, time));
        if (renamedOver)
            QCOMPARE(::rename(QFile::encodeName(written).constData(), QFile::encodeName(p).constData()), 0);
        // These checks prove the rewrite is invisible to modification time and size. Only
        // something else about the file can make the scan read it again.
        QCOMPARE(QFileInfo(p).lastModified(), time);
        QCOMPARE(QFileInfo(p).size(), size);

        const int reads = scannedNames().fileReads();
        const MacroFolderScan scan = scanMacroFolder(f.root());
        QCOMPARE(scan.files.size(), 1);
        QCOMPARE(scan.files.first().name, QStringLiteral("BB"));
        // Exactly one read is allowed: the rewritten file, which now gives BB.
        QCOMPARE(scannedNames().fileReads(), reads + 1);
    }

    // A folder of many files: every title is read (by several threads at
    // once), each with its own file, in the walk's order; rewritten files
    // are read again and the others kept.
    void scanReadsManyTitles()
    {
        Fixture f;
        QStringList expected;
        // 150 files are written. Those with i % 10 == 7 (7, 17, …, 147) hold broken JSON and are
        // left out, so 135 titles are expected.
        for (int i = 0; i < 150; ++i) {
            // Three digits with leading zeros make name order match creation order; for example,
            // m007.json comes before m064.json.
            const QString name = QStringLiteral("m%1.json").arg(i, 3, 10, QLatin1Char('0'));
            if (i % 10 == 7) {
                f.file(name, "{");
                continue;
            }
            f.macro(name, QStringLiteral("宏%1").arg(i));
            expected << name + "=宏" + QString::number(i);
        }
        QTest::qWait(int(MacroNameCache::kSettleMs) + 100); // the files' times settle
        auto scanned = [&] {
            QStringList files;
            for (const MacroFileEntry &entry : scanMacroFolder(f.root()).files)
                files << entry.path.mid(f.root().size() + 1) + "=" + entry.name;
            return files;
        };
        // The listing must follow the order in which the files were stamped, no matter which
        // thread read each title.
        QCOMPARE(scanned(), expected);
        // Each titled file is kept once; the broken files add no entry.
        QCOMPARE(scannedNames().size(), expected.size());

        // Rewriting gives these three files the newest stamps, so they move to the end of the
        // walk. The expected list drops their old lines and appends the new ones.
        for (int i : {3, 64, 120}) {
            const QString name = QStringLiteral("m%1.json").arg(i, 3, 10, QLatin1Char('0'));
            f.macro(name, QStringLiteral("新%1").arg(i));
            expected.removeOne(name + "=宏" + QString::number(i));
            expected << name + "=新" + QString::number(i);
        }
        QCOMPARE(scanned(), expected);
    }

    // A file written a moment ago may be written again within the same step
    // of the file clock, at the same size: its title is read every time.
    void recentFilesAreReadEveryTime()
    {
        // There is no stamp and no wait, so the file keeps the real time of each write and is
        // always recent. All three writes have the same size, and each must still be read.
        Fixture f;
        const QString p = f.path("m.json");
        for (const char *name : {"AA", "BB", "CC"}) {
            FileTest::writeBytes(p, QJsonDocument(QJsonObject{{"Name", name}}).toJson());
            const MacroFolderScan scan = scanMacroFolder(f.root());
            QCOMPARE(scan.files.size(), 1);
            QCOMPARE(scan.files.first().name, QString::fromLatin1(name));
        }
        // Recent files are read, but none is kept.
        QCOMPARE(scannedNames().size(), 0);
    }

    // These checks are pure path arithmetic with no disk access. depthBelow counts folders between
    // the root and the entry: 0 for /r/m.json and for /r/a itself, 2 for /r/a/b/m.json, and 0
    // outside /r. isAtOrBelow and rebasePath compare whole path parts, so /r/ab is not inside /r/a
    // and is left as it is.
    void depthAndPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("belowA");
        QTest::addColumn<QString>("rebased");
        QTest::newRow("root file") << "/r/m.json" << 0 << false << "/r/m.json";
        QTest::newRow("a itself") << "/r/a" << 0 << true << "/r/z";
        QTest::newRow("in a") << "/r/a/m.json" << 1 << true << "/r/z/m.json";
        QTest::newRow("two below") << "/r/a/b/m.json" << 2 << true << "/r/z/b/m.json";
        QTest::newRow("a sibling with a's name in front") << "/r/ab/m.json" << 1 << false << "/r/ab/m.json";
        QTest::newRow("outside the root") << "/q/a/m.json" << 0 << false << "/q/a/m.json";
    }
    void depthAndPaths()
    {
        QFETCH(QString, path);
        QFETCH(int, depth);
        QFETCH(bool, belowA);
        QFETCH(QString, rebased);
        QCOMPARE(depthBelow(path, "/r"), depth);
        QCOMPARE(isAtOrBelow(path, "/r/a"), belowA);
        QCOMPARE(rebasePath(path, "/r/a", "/r/z"), rebased);
    }

    // --- New entries ---------------------------------------------------------------

    void newMacroTakesTheFirstFreeNumber_data()
    {
        // Rows ending in a slash are folders. A folder with a candidate's name takes that number
        // just as a file would, while a name with text after .json takes nothing.
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("made");
        QTest::newRow("empty folder") << QStringList() << "新建宏1.json";
        QTest::newRow("1 and 2 taken") << QStringList{"新建宏1.json", "新建宏2.json"} << "新建宏3.json";
        QTest::newRow("a gap") << QStringList{"新建宏1.json", "新建宏3.json"} << "新建宏2.json";
        QTest::newRow("a folder of the name") << QStringList{"新建宏1.json/"} << "新建宏2.json";
        QTest::newRow("a numbered download beside") << QStringList{"新建宏1.json2"} << "新建宏1.json";
    }
    void newMacroTakesTheFirstFreeNumber()
    {
        QFETCH(QStringList, taken);
        QFETCH(QString, made);
        Fixture f;
        for (const QString &name : taken) {
            if (name.endsWith('/'))
                f.folder(name.chopped(1));
            else
                f.macro(name, "已有");
        }
        // The number counts up from 1 and fills gaps: with 1 and 3 taken, 2 is made.
        const QString path = createNewMacro(f.root());
        QCOMPARE(path, f.path(made));
        const QJsonObject macro = JsonHandle::getJsonObject(path);
        // Drops the three-character prefix and keeps what precedes the first dot; for example,
        // 新建宏12.json gives 12.
        const QString number = made.mid(3).section('.', 0, 0);
        // The new file holds exactly these four members, and its title equals the file's base
        // name.
        QCOMPARE(macro, (QJsonObject{{"Name", "新建宏" + number},
                                     {"IgnoreDelayTime", 0},
                                     {"RepeatTimes", 1},
                                     {"MacroType", 0}}));
        // The new file is written indented, four spaces to a member.
        QVERIFY(FileTest::readBytes(path).contains("\n    \"IgnoreDelayTime\": 0"));
        // Making a new macro must not rewrite any file that was already there.
        for (const QString &name : taken) {
            if (!name.endsWith('/'))
                QCOMPARE(readMacroName(f.path(name)), QStringLiteral("已有"));
        }
    }

    void numbersRunOut()
    {
        Fixture f;
        // Every number from 1 to the limit is taken. A file holding {} counts as taken even though
        // it has no title.
        for (int n = 1; n <= kMaxNewMacroNumber; ++n)
            f.file(QStringLiteral("新建宏%1.json").arg(n), "{}");
        for (int n = 1; n <= kMaxNewFolderNumber; ++n)
            QVERIFY(QDir(f.root()).mkdir(QStringLiteral("新文件夹%1").arg(n)));
        // Counting entries before and after shows that a failed create leaves nothing behind.
        const int entries = tree(f).size();
        QCOMPARE(createNewMacro(f.root()), QString());
        QCOMPARE(createNewFolder(f.root()), QString());
        QCOMPARE(tree(f).size(), entries);
    }

    void newFolderSkipsTakenNames()
    {
        Fixture f;
        // A plain file named 新文件夹1 takes that number away from new folders too.
        f.file("新文件夹1", "a file");
        QCOMPARE(createNewFolder(f.root()), f.path("新文件夹2"));
        QVERIFY(QFileInfo(f.path("新文件夹2")).isDir());
        // Creating inside a folder that does not exist fails with an empty path.
        QCOMPARE(createNewFolder(f.path("missing")), QString());
    }

    // --- Rename ----------------------------------------------------------------------

    void renameFolder_data()
    {
        // Only a free, plain new name succeeds. The same name gives Unchanged. A name held by an
        // empty folder or by a file is refused, not merged or overwritten. Empty, blank,
        // trailing-blank, hidden, separator, .. and control-character names are refused, while a
        // dot inside a name is fine.
        QTest::addColumn<QString>("newName");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("after");
        const int done = int(ChangeResult::Done);
        const int refused = int(ChangeResult::Refused);
        const QStringList unchanged{"a", "a/m.json", "b", "f.json"};
        QTest::newRow("a new name") << "新名" << done << QStringList{"b", "f.json", "新名", "新名/m.json"};
        QTest::newRow("a name with a dot") << "v1.2" << done << QStringList{"b", "f.json", "v1.2", "v1.2/m.json"};
        QTest::newRow("the same name") << "a" << int(ChangeResult::Unchanged) << unchanged;
        QTest::newRow("an empty sibling's name") << "b" << refused << unchanged;
        QTest::newRow("a file's name") << "f.json" << refused << unchanged;
        QTest::newRow("empty") << "" << refused << unchanged;
        QTest::newRow("blank") << "   " << refused << unchanged;
        QTest::newRow("a blank at the end") << "x " << refused << unchanged;
        QTest::newRow("a/b") << "a/b" << refused << unchanged;
        QTest::newRow("..") << ".." << refused << unchanged;
        QTest::newRow("../x") << "../x" << refused << unchanged;
        QTest::newRow("hidden") << ".x" << refused << unchanged;
        QTest::newRow("a backslash") << "a\\b" << refused << unchanged;
        QTest::newRow("a control character") << "a\tb" << refused << unchanged;
    }
    void renameFolder()
    {
        QFETCH(QString, newName);
        QFETCH(int, result);
        QFETCH(QStringList, after);
        Fixture f;
        f.macro("a/m.json", "宏");
        f.folder("b");
        f.macro("f.json", "文件");
        QString newPath;
        // newPath is filled only on Done. Any other result leaves it empty, and the tree must then
        // be exactly as built.
        QCOMPARE(int(MacroFolder::renameFolder(f.path("a"), newName, &newPath)), result);
        QCOMPARE(tree(f), after);
        QCOMPARE(newPath, result == int(ChangeResult::Done) ? f.path(newName) : QString());
    }

    // --- Move ---------------------------------------------------------------------------

    void move_data()
    {
        // Fixture entries ending in a slash are folders, and all paths are relative. An empty
        // target means the root; an empty newPath means no path is reported.
        QTest::addColumn<QStringList>("fixture");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("newPath");
        QTest::addColumn<QStringList>("after");
        const int done = int(ChangeResult::Done);
        const int unchanged = int(ChangeResult::Unchanged);
        const int refused = int(ChangeResult::Refused);
        QTest::newRow("file into a folder")
            << QStringList{"m.json", "a/"} << "m.json" << "a" << done << "a/m.json"
            << QStringList{"a", "a/m.json"};
        QTest::newRow("file into the folder it lies in")
            << QStringList{"a/m.json"} << "a/m.json" << "a" << unchanged << ""
            << QStringList{"a", "a/m.json"};
        // A clash inserts a number before .json, starting at 0 and counting past each taken one:
        // m.json becomes m0.json, then m1.json.
        QTest::newRow("file onto a taken name")
            << QStringList{"m.json", "a/m.json"} << "m.json" << "a" << done << "a/m0.json"
            << QStringList{"a", "a/m.json", "a/m0.json"};
        QTest::newRow("file onto two taken names")
            << QStringList{"m.json", "a/m.json", "a/m0.json"} << "m.json" << "a" << done << "a/m1.json"
            << QStringList{"a", "a/m.json", "a/m0.json", "a/m1.json"};
        // The number goes before the file's own .json, never after the .json that ends the
        // folder's name.
        QTest::newRow("numbered inside the file name, not at a folder's .json")
            << QStringList{"x.json/m.json", "y.json/m.json"} << "x.json/m.json" << "y.json" << done
            << "y.json/m0.json" << QStringList{"x.json", "y.json", "y.json/m.json", "y.json/m0.json"};
        // A name ending in .json2 is numbered as if it ended in .json, so x.json2 becomes x0.json.
        QTest::newRow("a download's name onto a taken name")
            << QStringList{"x.json2", "a/x.json2"} << "x.json2" << "a" << done << "a/x0.json"
            << QStringList{"a", "a/x.json2", "a/x0.json"};
        QTest::newRow("file into the root")
            << QStringList{"a/m.json"} << "a/m.json" << "" << done << "m.json"
            << QStringList{"a", "m.json"};
        // 新文件夹12 starts with 新文件夹1 yet is not inside it, so this move is allowed.
        QTest::newRow("folder into a sibling with its name in front")
            << QStringList{"新文件夹1/m.json", "新文件夹12/"} << "新文件夹1" << "新文件夹12" << done
            << "新文件夹12/新文件夹1" << QStringList{"新文件夹12", "新文件夹12/新文件夹1", "新文件夹12/新文件夹1/m.json"};
        QTest::newRow("folder with an empty sub-folder and a dot-file")
            << QStringList{"a/empty/", "a/.keep", "b/"} << "a" << "b" << done << "b/a"
            << QStringList{"b", "b/a", "b/a/.keep", "b/a/empty"};
        QTest::newRow("empty folder")
            << QStringList{"a/", "b/"} << "a" << "b" << done << "b/a" << QStringList{"b", "b/a"};
        // Moving a folder into itself is Unchanged, and into its own sub-folder is Refused. A name
        // already taken in the target is refused even when that folder is empty, so no two folders
        // are ever merged.
        QTest::newRow("folder into itself")
            << QStringList{"a/"} << "a" << "a" << unchanged << "" << QStringList{"a"};
        QTest::newRow("folder into its own sub-folder")
            << QStringList{"a/s/"} << "a" << "a/s" << refused << "" << QStringList{"a", "a/s"};
        QTest::newRow("folder into the folder it lies in")
            << QStringList{"a/"} << "a" << "" << unchanged << "" << QStringList{"a"};
        QTest::newRow("folder onto a folder of its name")
            << QStringList{"a/m.json", "b/a/n.json"} << "a" << "b" << refused << ""
            << QStringList{"a", "a/m.json", "b", "b/a", "b/a/n.json"};
        QTest::newRow("folder onto an empty folder of its name")
            << QStringList{"a/m.json", "b/a/"} << "a" << "b" << refused << ""
            << QStringList{"a", "a/m.json", "b", "b/a"};
        // A file can never be a move target.
        QTest::newRow("into a file")
            << QStringList{"m.json", "n.json"} << "m.json" << "n.json" << refused << ""
            << QStringList{"m.json", "n.json"};
    }
    void move()
    {
        QFETCH(QStringList, fixture);
        QFETCH(QString, item);
        QFETCH(QString, target);
        QFETCH(int, result);
        QFETCH(QString, newPath);
        QFETCH(QStringList, after);
        Fixture f;
        // Each file's title is its own relative path, which lets the last check compare a moved
        // file's title with item.
        for (const QString &entry : fixture) {
            if (entry.endsWith('/'))
                f.folder(entry.chopped(1));
            else
                f.macro(entry, entry);
        }
        QString moved;
        // An empty target means the root itself, not path(""), which would end in a slash.
        const QString targetPath = target.isEmpty() ? f.root() : f.path(target);
        QCOMPARE(int(moveInto(f.path(item), targetPath, &moved)), result);
        QCOMPARE(moved, newPath.isEmpty() ? QString() : f.path(newPath));
        QCOMPARE(tree(f), after);
        // A moved file keeps its title.
        if (!newPath.isEmpty() && QFileInfo(moved).isFile())
            QCOMPARE(readMacroName(moved), item);
    }

    void removeEntry()
    {
        Fixture f;
        f.macro("a/s/m.json", "宏");
        f.macro("a/.hidden", "宏");
        f.macro("n.json", "宏");
        // A folder goes with everything it holds, nested and hidden entries included. Removing an
        // entry that is already gone returns false.
        QVERIFY(MacroFolder::removeEntry(f.path("a")));
        QVERIFY(MacroFolder::removeEntry(f.path("n.json")));
        QVERIFY(!MacroFolder::removeEntry(f.path("n.json")));
        QCOMPARE(tree(f), QStringList());
    }

    // --- The macro controller's local half ----------------------------------------------------

    void shareHandsOnTheItem()
    {
        Fixture f;
        MouseConfigControl::instance()->setMouseType(KR740);
        const QString p = f.macro("a/m.json", "压枪");
        MouseMacroControl *control = MouseMacroControl::instance();
        QVERIFY(control);
        MouseConfigControl::instance()->setLogin(true);
        RecordingShareDialogs dialogs;
        control->shareMacroFile(p);
        // Once logged in, sharing opens exactly one dialog, of the macro-share kind.
        QCOMPARE(dialogs.kinds(), QList<ShareDialogKind>{ShareDialogKind::MacroShare});
        // The item carries the model name in lower case, the macro share type, the file's title as
        // configName and the file's path. Every other field must equal a default TransferModel's.
        const TransferModel item = dialogs.opened().at(0).item;
        TransferModel expected;
        expected.deviceName = QStringLiteral("kr740");
        expected.shareType = ShareTypeMacro;
        expected.configName = QStringLiteral("压枪");
        expected.localFileUrl = p;
        QCOMPARE(item, expected);
        // MouseConfigControl is reset here because cleanup resets only the macro controller.
        MouseConfigControl::resetInstance();
    }
};

TESSEL_TEST_MAIN(TestMacroFolder)
#include "tst_macrofolder.moc"
