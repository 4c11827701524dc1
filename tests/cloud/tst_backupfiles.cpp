// Restoring a downloaded backup archive over a folder of the user's, within
// small limits: what is refused leaves the folder byte for byte as it was,
// and neither the extraction folder nor the archive behind.

#include "cloud/backupfiles.h"

#include "filetestutils.h"
#include "testmain.h"
#include "ziptestutils.h"

#include <QTemporaryDir>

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

        QTest::newRow("a configuration of NUL bytes")
            << QList<RawEntry>{{"ConfigJsonFile/Config1.json", {}, 0, 16}} << 0u << false;
        QTest::newRow("a macro that is a JSON array")
            << QList<RawEntry>{{"默认文件夹/宏1.json", "[]"}} << 0u << false;
        QTest::newRow("an empty macro") << QList<RawEntry>{{"默认文件夹/宏1.json", ""}} << 0u << false;
        QTest::newRow("a macro named in upper case")
            << QList<RawEntry>{{"默认文件夹/宏.JSON", "not json"}} << 0u << false;
        QTest::newRow("one bad file among good ones")
            << (numberedMacroEntries(2) << RawEntry{"PlayerCustom/x.json", "{\"a\":"}) << 0u << false;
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
};

TESSEL_TEST_MAIN(TestBackupFiles)
#include "tst_backupfiles.moc"
