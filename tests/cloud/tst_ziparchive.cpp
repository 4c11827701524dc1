/*
 * Checks ZipArchive from outside. packFolder writes archives whose entries are read back through
 * QuaZip by rawEntries. extractArchive is fed either those archives or ones built by
 * writeRawArchive, and the entry-name rule is checked against a table of names. Every test works
 * inside a fresh temporary folder that init creates and cleanup deletes, reached through path(). A
 * failing call is judged as much by what it leaves behind as by its result: no target folder, an
 * earlier archive with its bytes unchanged, a surrounding tree left as it was.
 */
#include "cloud/ziparchive.h"

#include "filetestutils.h"
#include "ziptestutils.h"
#include "testmain.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTextCodec>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

namespace {

using namespace FileTest;
using namespace ZipTest;

// Bit 11 of an entry's general-purpose flags, which the ZIP format defines as marking the name as
// UTF-8; the tests expect it set exactly when names were written as UTF-8.
constexpr quint16 kUtf8Flag = 0x0800;

// The entries of an archive: name as read with the codec, and flags.
QList<QPair<QString, quint16>> rawEntries(const QString &path, const char *codec)
{
    QList<QPair<QString, quint16>> result;
    QuaZip zip(path);
    zip.setFileNameCodec(codec);
    // An archive that cannot be opened yields the same empty list as one with no entries, so a
    // caller cannot tell the two apart from the result alone.
    if (!zip.open(QuaZip::mdUnzip))
        return result;
    // Walks the entries in stored order; the GBK check in roundTripKeepsTheTree pairs two such
    // walks by index, so both must see the same order.
    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        QuaZipFileInfo64 info;
        zip.getCurrentFileInfo(&info);
        result.append({info.name, info.flags});
    }
    return result;
}

} // namespace

class TestZipArchive : public QObject
{
    Q_OBJECT

private:
    // Owned here; init recreates it before each test row and cleanup deletes it with its contents
    // afterwards, so path() only means something in between.
    QTemporaryDir *m_dir = nullptr;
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

    // The encoding is chosen per archive: in the third row one name that does not fit GBK puts the
    // flag on every entry, the Chinese ones included.
    void roundTripKeepsTheTree_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("utf8Flag");

        QTest::newRow("Chinese names, written as GBK")
            << QStringList{"默认文件夹/宏一.json", "PlayerCustom/连发.json", "Config1.json"} << false;
        QTest::newRow("Hangul names, written with the UTF-8 flag")
            << QStringList{"매크로/첫째.json", "Config1.json"} << true;
        QTest::newRow("one Hangul name among Chinese ones flags the whole archive")
            << QStringList{"默认文件夹/宏一.json", "한국어.json"} << true;
    }
    void roundTripKeepsTheTree()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, utf8Flag);

        const QString source = path(QStringLiteral("MacroFiles"));
        int n = 0;
        for (const QString &name : names)
            QVERIFY(writeBytes(source + QLatin1Char('/') + name, "content " + QByteArray::number(++n)));
        // Besides the listed names the folder holds a hidden file, an empty folder and a symbolic
        // link; the link is made before its target exists and points outside the folder.
        QVERIFY(writeBytes(source + QStringLiteral("/.hidden"), "dot"));
        QVERIFY(QDir().mkpath(source + QStringLiteral("/空文件夹")));
        QVERIFY(QFile::link(path(QStringLiteral("elsewhere.txt")), source + QStringLiteral("/link.txt")));
        QVERIFY(writeBytes(path(QStringLiteral("elsewhere.txt")), "outside"));

        const QString archive = path(QStringLiteral("MacroFiles.zip"));
        QVERIFY(ZipArchive::packFolder(source, archive));

        // Names relative to the folder with "/" separators, in GBK or flagged.
        const auto entries = rawEntries(archive, utf8Flag ? "UTF-8" : "GBK");
        QStringList entryNames;
        for (const auto &entry : entries) {
            entryNames.append(entry.first);
            QCOMPARE(bool(entry.second & kUtf8Flag), utf8Flag);
        }
        for (const QString &name : names)
            QVERIFY2(entryNames.contains(name), qPrintable(entryNames.join(QLatin1Char(','))));
        // The link is left out of the archive rather than stored as a link or as the file it
        // points to.
        QVERIFY(!entryNames.contains(QStringLiteral("link.txt")));
        if (!utf8Flag) {
            // The bytes of the names are GBK, as a Windows peer reads them.
            const auto latin1 = rawEntries(archive, "ISO-8859-1");
            QTextCodec *gbk = QTextCodec::codecForName("GBK");
            for (int i = 0; i < entries.size(); ++i)
                QCOMPARE(latin1.at(i).first.toLatin1(), gbk->fromUnicode(entries.at(i).first));
        }

        const QString target = path(QStringLiteral("MacroFiles1"));
        const ZipArchive::ExtractResult result = ZipArchive::extractArchive(archive, target);
        QVERIFY2(result.ok, qPrintable(result.error));
        // Files counted are the listed names plus the hidden file, while the empty folder and the
        // link are not, so the first row expects 3 + 1 = 4.
        QCOMPARE(result.files.size(), names.size() + 1);
        // Apart from the link the source tree must come back exactly, so the hidden file and
        // whatever folderTree records for the empty folder must be recreated too.
        QMap<QString, QByteArray> expected = folderTree(source);
        expected.remove(QStringLiteral("link.txt -> link"));
        QCOMPARE(folderTree(target), expected);
    }

    void readsArchivesOfOtherPrograms_data()
    {
        QTest::addColumn<QByteArray>("codec");
        QTest::addColumn<bool>("utf8");

        QTest::newRow("GBK names without the flag") << QByteArray("GBK") << false;
        // No codec is named in this row; the names rely on the UTF-8 flag alone.
        QTest::newRow("UTF-8 names with the flag") << QByteArray() << true;
    }
    void readsArchivesOfOtherPrograms()
    {
        QFETCH(QByteArray, codec);
        QFETCH(bool, utf8);
        const QString archive = path(QStringLiteral("peer.zip"));
        // An explicit folder entry comes before the file; extraction must create the folder but
        // list only the file in result.files.
        QVERIFY(writeRawArchive(archive, {{QStringLiteral("默认文件夹/"), {}}, {QStringLiteral("默认文件夹/宏.json"), "{}"}},
                                codec.constData(), utf8));
        const ZipArchive::ExtractResult result = ZipArchive::extractArchive(archive, path(QStringLiteral("out")));
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.files, QStringList{QStringLiteral("默认文件夹/宏.json")});
        QCOMPARE(readBytes(path(QStringLiteral("out/默认文件夹/宏.json"))), QByteArray("{}"));
    }

    void hostileEntriesFailTheWholeExtraction_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint32>("externalAttr");

        QTest::newRow("parent folder") << "../evil.txt" << 0u;
        QTest::newRow("parent inside a path") << "a/../../evil.txt" << 0u;
        QTest::newRow("absolute path") << "/ABSOLUTE/evil.txt" << 0u;
        QTest::newRow("drive letter") << "C:/evil.txt" << 0u;
        QTest::newRow("backslash separators") << "..\\evil.txt" << 0u;
        QTest::newRow("backslash in a name") << "a\\b.txt" << 0u;
        // Here the name is harmless: the external attributes mark the entry as a symbolic link,
        // and its content "../outside" is the link target.
        QTest::newRow("symbolic link") << "link" << kLinkAttributes;
    }
    void hostileEntriesFailTheWholeExtraction()
    {
        QFETCH(QString, name);
        QFETCH(quint32, externalAttr);

        // The absolute row points into this test's own folder.
        const QString entryName = QString(name).replace(QStringLiteral("/ABSOLUTE"), m_dir->path());
        const QString sandbox = path(QStringLiteral("sandbox"));
        QVERIFY(QDir().mkpath(sandbox + QStringLiteral("/outside")));
        const QString archive = sandbox + QStringLiteral("/backup.zip");
        // The rejected entry sits between two acceptable ones, so passing needs good.txt, written
        // first, to be absent afterwards as well.
        QVERIFY(writeRawArchive(archive,
                                {{QStringLiteral("good.txt"), "kept out"},
                                 {entryName, "../outside", externalAttr},
                                 {QStringLiteral("later.txt"), "never"}},
                                nullptr, true));
        // Snapshot of the whole temporary folder taken after the archive exists, so a file written
        // anywhere under it, through the absolute or parent paths included, changes the
        // comparison.
        const auto before = folderTree(m_dir->path());

        const QString target = sandbox + QStringLiteral("/extract/AFile1");
        const ZipArchive::ExtractResult result = ZipArchive::extractArchive(archive, target);
        QVERIFY(!result.ok);
        QVERIFY(!result.error.isEmpty());
        QVERIFY(result.files.isEmpty());
        QVERIFY(!QFileInfo::exists(target));
        QCOMPARE(folderTree(m_dir->path()), before);
    }

    void refusesWhatCannotBeExtracted()
    {
        // Content that is not a ZIP archive fails and must not leave the target folder behind; a
        // missing archive fails the same way.
        const QString notZip = path(QStringLiteral("page.zip"));
        QVERIFY(writeBytes(notZip, "<html>404</html>"));
        QVERIFY(!ZipArchive::extractArchive(notZip, path(QStringLiteral("a"))).ok);
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("a"))));
        QVERIFY(!ZipArchive::extractArchive(path(QStringLiteral("missing.zip")), path(QStringLiteral("b"))).ok);

        // A folder that exists already is not a fresh folder: left as it is.
        const QString archive = path(QStringLiteral("ok.zip"));
        QVERIFY(writeRawArchive(archive, {{QStringLiteral("x.txt"), "new"}}, nullptr, true));
        QVERIFY(writeBytes(path(QStringLiteral("stale/x.txt")), "old"));
        QVERIFY(!ZipArchive::extractArchive(archive, path(QStringLiteral("stale"))).ok);
        QCOMPARE(readBytes(path(QStringLiteral("stale/x.txt"))), QByteArray("old"));
    }

    void packingFailsWithoutReplacingTheArchive()
    {
        const QString archive = path(QStringLiteral("AFile.zip"));
        QVERIFY(writeBytes(archive, "earlier archive"));
        // A source folder that does not exist fails, and the archive already at the target path
        // keeps its bytes; a plain file as source fails next.
        QVERIFY(!ZipArchive::packFolder(path(QStringLiteral("AFile")), archive));
        QCOMPARE(readBytes(archive), QByteArray("earlier archive"));
        QVERIFY(writeBytes(path(QStringLiteral("file")), "not a folder"));
        QVERIFY(!ZipArchive::packFolder(path(QStringLiteral("file")), archive));

        // An empty folder packs into a valid archive without entries.
        QVERIFY(QDir().mkpath(path(QStringLiteral("AFile"))));
        QVERIFY(ZipArchive::packFolder(path(QStringLiteral("AFile")), archive));
        QVERIFY(rawEntries(archive, "UTF-8").isEmpty());
        // Only the archive and the plain file remain as files, hidden ones included, so packing
        // leaves no other file next to the archive; AFile is a folder and is not listed.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"AFile.zip", "file"}));
    }

    // A leading "./" segment and ".." inside a name are accepted; an empty name, "." and ".." on
    // its own or as the last segment are rejected.
    void entryNameRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain") << "a.json" << true;
        QTest::newRow("nested") << "默认文件夹/a.json" << true;
        QTest::newRow("folder") << "PlayerCustom/" << true;
        QTest::newRow("dot segment") << "./a.json" << true;
        QTest::newRow("dots in a name") << "a..b.json" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("trailing parent") << "a/.." << false;
    }
    void entryNameRule()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QCOMPARE(ZipArchive::isSafeEntryName(name), safe);
    }
};

TESSEL_TEST_MAIN(TestZipArchive)
#include "tst_ziparchive.moc"
