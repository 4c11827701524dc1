// Restoring downloaded backup archives over folders of the user's, within
// small limits: what is refused, and a restore whose copy or swap fails
// part-way, leaves every folder byte for byte as it was, and neither what
// was built nor the extraction folder nor the archive behind. A backup a
// restore would refuse is refused when it is made.

#include "cloud/backupfiles.h"

#include "config/filehelpers.h"

#include "filetestutils.h"
#include "testmain.h"
#include "ziptestutils.h"

#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

using namespace FileTest;
using namespace ZipTest;

constexpr int kEntries = 4;
constexpr quint64 kBytes = 64;

} // namespace

Q_DECLARE_METATYPE(QList<RawEntry>)

class TestBackupFiles : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString folder() const { return m_dir->path() + QStringLiteral("/MacroFiles"); }
    QString configs() const { return m_dir->path() + QStringLiteral("/k420/AFile"); }
    QString outside(const QString &name) const { return m_dir->path() + QStringLiteral("/outside/") + name; }

    // The entries beside the restored folders (hidden ones included): the
    // archives, and whatever a restore builds or keeps aside there.
    QStringList besideFolders() const
    {
        QStringList names;
        for (const QString &parent : {m_dir->path(), configs() + QStringLiteral("/..")}) {
            for (const QString &name : QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                               | QDir::NoDotAndDotDot))
                names << QDir(m_dir->path()).relativeFilePath(QDir(parent).filePath(name));
        }
        names.sort();
        return names;
    }

    // The macro folder and the model's folder as a user may have them:
    // hidden entries, an empty folder, a link to a file and a link to a
    // folder outside; and their two archives prepared.
    QList<CloudBackupFiles::PreparedRestore> prepareBoth()
    {
        [&] {
            QVERIFY(writeBytes(folder() + QStringLiteral("/.hidden"), "hidden"));
            QVERIFY(writeBytes(outside(QStringLiteral("file.json")), "outside"));
            QVERIFY(QFile::link(outside(QStringLiteral("file.json")), folder() + QStringLiteral("/默认文件夹/链接.json")));
            QVERIFY(writeBytes(configs() + QStringLiteral("/ConfigJsonFile/Config1.json"), R"({"configName":"本地"})"));
            QVERIFY(writeBytes(configs() + QStringLiteral("/PictureFile/1/drawImage.BMP"), QByteArray(384, 'Z')));
            QVERIFY(QDir().mkpath(configs() + QStringLiteral("/空文件夹")));
            QVERIFY(writeBytes(outside(QStringLiteral("folder/inside.json")), "inside"));
            QVERIFY(QFile::link(outside(QStringLiteral("folder")), configs() + QStringLiteral("/linked")));
        }();
        const QByteArray macros = rawArchiveBytes({{"默认文件夹/宏1.json", R"({"Name":"云"})"},
                                                   {"PlayerCustom/玩家.json", R"({"Name":"玩家"})"}});
        const QByteArray configArchive = rawArchiveBytes({{"ConfigJsonFile/Config1.json", R"({"configName":"云"})"},
                                                          {"ConfigJsonFile/Config2.json", "not json"}});
        return {CloudBackupFiles::prepareRestore(macros, folder(), true),
                CloudBackupFiles::prepareRestore(configArchive, configs(), false)};
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(writeBytes(folder() + QStringLiteral("/默认文件夹/宏1.json"), R"({"Name":"连点"})"));
        QVERIFY(writeBytes(folder() + QStringLiteral("/ConfigJsonFile/Config1.json"), R"({"ConfigName":"x"})"));
    }

    void restoreRefusesWhatPassesTheLimits_data()
    {
        QTest::addColumn<QList<RawEntry>>("entries");
        QTest::addColumn<quint32>("declaredSize"); // 0: the directory tells the truth
        QTest::addColumn<bool>("restored");

        QList<RawEntry> withFolder = numberedMacroEntries(kEntries - 1);
        withFolder.prepend({QStringLiteral("默认文件夹/"), {}});
        QTest::newRow("as many entries as allowed") << withFolder << 0u << true;
        withFolder.append({QStringLiteral("默认文件夹/宏9.json"), "{}"});
        QTest::newRow("one entry more, a folder among them") << withFolder << 0u << false;

        QTest::newRow("expands to the limit")
            << QList<RawEntry>{{"big.bin", {}, 0, kBytes}} << 0u << true;
        QTest::newRow("one byte more")
            << QList<RawEntry>{{"big.bin", {}, 0, kBytes + 1}} << 0u << false;
        QTest::newRow("one byte more over two entries")
            << QList<RawEntry>{{"a.bin", {}, 0, kBytes / 2}, {"b.bin", {}, 0, kBytes / 2 + 1}} << 0u << false;
        QTest::newRow("the directory claims less than an entry holds")
            << QList<RawEntry>{{"big.bin", {}, 0, 1000}} << 10u << false;

        // A file that does not parse is restored as it is, like any other.
        QTest::newRow("a configuration of NUL bytes")
            << QList<RawEntry>{{"ConfigJsonFile/Config1.json", {}, 0, 16}} << 0u << true;
        QTest::newRow("a macro that is a JSON array")
            << QList<RawEntry>{{"默认文件夹/宏1.json", "[]"}} << 0u << true;
        QTest::newRow("an empty macro") << QList<RawEntry>{{"默认文件夹/宏1.json", ""}} << 0u << true;
        QTest::newRow("a macro named in upper case")
            << QList<RawEntry>{{"默认文件夹/宏.JSON", "not json"}} << 0u << true;
        QTest::newRow("one bad file among good ones")
            << (numberedMacroEntries(2) << RawEntry{"PlayerCustom/x.json", "{\"a\":"}) << 0u << true;
        QTest::newRow("a picture need not be JSON")
            << QList<RawEntry>{{"PictureFile/1/drawImage.BMP", "BM\x01\x02"}, {"默认文件夹/宏1.json", "{}"}}
            << 0u << true;
    }
    void restoreRefusesWhatPassesTheLimits()
    {
        QFETCH(QList<RawEntry>, entries);
        QFETCH(quint32, declaredSize);
        QFETCH(bool, restored);

        QByteArray archive = rawArchiveBytes(entries);
        QVERIFY(!archive.isEmpty());
        if (declaredSize)
            archive = withDeclaredSizes(archive, declaredSize);
        auto expected = folderTree(folder());
        for (const RawEntry &entry : entries) {
            expected.insert(entry.name, entry.content + QByteArray(int(entry.zeroBytes), '\0'));
            for (int slash = entry.name.indexOf('/'); slash >= 0; slash = entry.name.indexOf('/', slash + 1))
                expected.insert(entry.name.left(slash + 1), {});
        }

        const auto before = folderTree(folder());
        const CloudBackupFiles::RestoreResult result =
            CloudBackupFiles::restoreArchive(archive, folder(), false, ZipArchive::ExtractLimits{kEntries, kBytes});
        QCOMPARE(result.ok, restored);
        QCOMPARE(result.error.isEmpty(), restored);
        QCOMPARE(folderTree(folder()), restored ? expected : before);
        QVERIFY(!QFileInfo::exists(CloudBackupFiles::extractionFolderOf(folder())));
        QCOMPARE(QFileInfo::exists(CloudBackupFiles::archivePathOf(folder())), restored);
    }

    // Both folders go in together or neither does. The copies of a restore
    // are, in order: the macro folder's 3 files, its archive's 2, the
    // merge of "PlayerCustom" (1), the model folder's 2 (links are made,
    // not copied), its archive's 2; then 4 renames: each live folder aside
    // and its copy in, the macros first. A failure at any of them leaves
    // both folders byte for byte, links as links, and nothing beside them.
    void restoreIsAllOrNothing_data()
    {
        QTest::addColumn<int>("failedCopy");   // 0: none fails
        QTest::addColumn<int>("failedRename"); // 0: none fails
        QTest::newRow("nothing fails") << 0 << 0;
        QTest::newRow("the first copy of the live macros") << 1 << 0;
        QTest::newRow("laying the macro archive over") << 4 << 0;
        QTest::newRow("merging PlayerCustom") << 6 << 0;
        QTest::newRow("part-way through the model folder, the macros built") << 8 << 0;
        QTest::newRow("the last copy") << 10 << 0;
        QTest::newRow("moving the live macros aside") << 0 << 1;
        QTest::newRow("putting the macro copy in") << 0 << 2;
        QTest::newRow("moving the live model folder aside, the macros swapped") << 0 << 3;
        QTest::newRow("putting the model copy in, the macros swapped") << 0 << 4;
    }
    void restoreIsAllOrNothing()
    {
        QFETCH(int, failedCopy);
        QFETCH(int, failedRename);
        const QList<CloudBackupFiles::PreparedRestore> prepared = prepareBoth();
        QVERIFY(prepared.at(0).ok && prepared.at(1).ok);
        const auto macrosBefore = folderTree(folder());
        const auto configsBefore = folderTree(configs());
        const QStringList besideBefore = besideFolders();

        int copies = 0;
        int renames = 0;
        CloudBackupFiles::RestoreFileOps ops;
        ops.copyFile = [&](const QFileInfo &source, const QFileInfo &target) {
            return ++copies != failedCopy && ::copyFile(source, target, true);
        };
        ops.renameFolder = [&](const QString &from, const QString &to) {
            return ++renames != failedRename
                   && std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
        };
        const CloudBackupFiles::RestoreResult result = CloudBackupFiles::applyRestores(prepared, {}, ops);

        const bool restored = failedCopy == 0 && failedRename == 0;
        QCOMPARE(result.ok, restored);
        if (restored) {
            QCOMPARE(copies, 10);
            QCOMPARE(renames, 4);
            auto macros = macrosBefore;
            macros.insert("默认文件夹/宏1.json", R"({"Name":"云"})");
            macros.insert("默认文件夹/玩家.json", R"({"Name":"玩家"})");
            QCOMPARE(folderTree(folder()), macros);
            auto configsAfter = configsBefore;
            configsAfter.insert("ConfigJsonFile/Config1.json", R"({"configName":"云"})");
            configsAfter.insert("ConfigJsonFile/Config2.json", "not json");
            QCOMPARE(folderTree(configs()), configsAfter);
        } else {
            QCOMPARE(folderTree(folder()), macrosBefore);
            QCOMPARE(folderTree(configs()), configsBefore);
        }
        // The extraction folders go; the archives stay only with the
        // restore.
        QStringList beside = besideBefore;
        for (const char *gone : {"MacroFiles1", "k420/AFile1"})
            QVERIFY(beside.removeAll(gone) == 1);
        for (const char *archive : {"MacroFiles.zip", "k420/AFile.zip"}) {
            QVERIFY(beside.contains(archive));
            if (!restored)
                beside.removeAll(archive);
        }
        QCOMPARE(besideFolders(), beside);
        QVERIFY(QFileInfo(folder() + "/默认文件夹/链接.json").isSymLink());
        QVERIFY(QFileInfo(configs() + "/linked").isSymLink());
        QCOMPARE(readBytes(outside("file.json")), QByteArray("outside"));
        QCOMPARE(QDir(outside("folder")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"inside.json"});
    }

    // An archive entry whose way runs through a link of the user's fails
    // the restore: nothing is written where the link points.
    void entryThroughALinkFails()
    {
        QVERIFY(writeBytes(outside("folder/inside.json"), "inside"));
        QVERIFY(QFile::link(outside("folder"), folder() + "/链接夹"));
        const auto before = folderTree(folder());
        const CloudBackupFiles::RestoreResult result = CloudBackupFiles::restoreArchive(
            rawArchiveBytes({{"默认文件夹/宏1.json", "{}"}, {"链接夹/escaped.json", "{}"}}), folder(), false);
        QVERIFY(!result.ok);
        QCOMPARE(folderTree(folder()), before);
        QCOMPARE(QDir(outside("folder")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"inside.json"});
    }

    // Each of the folders a backup packs must give an archive a restore
    // accepts: at most 10,000 entries, folders and hidden entries counted,
    // links not.
    void backupOfMoreEntriesThanARestoreTakes_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<bool>("refused");
        // Besides the files: "默认文件夹/" and "ConfigJsonFile/" with a
        // file each, a hidden file and the folder "满/": six entries.
        QTest::newRow("as many entries as a restore takes") << ZipArchive::kMaxEntries - 6 << false;
        QTest::newRow("one entry more") << ZipArchive::kMaxEntries - 5 << true;
    }
    void backupOfMoreEntriesThanARestoreTakes()
    {
        QFETCH(int, files);
        QFETCH(bool, refused);
        QVERIFY(writeBytes(folder() + "/.hidden", "h"));
        QVERIFY(QFile::link(folder() + "/.hidden", folder() + "/not counted"));
        QVERIFY(QDir().mkpath(folder() + "/满"));
        for (int i = 0; i < files; ++i)
            QVERIFY(writeBytes(folder() + QStringLiteral("/满/%1").arg(i), {}));
        QVERIFY(QDir().mkpath(configs()));
        QCOMPARE(CloudBackupFiles::isTooLargeForBackup(m_dir->path(), {configs(), folder()}), refused);
        QCOMPARE(CloudBackupFiles::isTooLargeForBackup(m_dir->path(), {folder(), configs()}), refused);
    }
};

TESSEL_TEST_MAIN(TestBackupFiles)
#include "tst_backupfiles.moc"
