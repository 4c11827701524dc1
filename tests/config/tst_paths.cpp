/*
 * Tests the path builders of paths, firmwarepaths and MouseConfigControl. It checks that each
 * known mouse type maps to its model folder name and that paths are plain text joined under the
 * application directory. It also checks that numbers without a model give empty paths, and which
 * builders create folders on disk as they build a path. foldersBelowRoot lists every folder below
 * the root, relative and sorted, so a test can compare created folders with a plain list. PathCall
 * wraps a builder call so that createdFolders_data can pass calls as table rows.
 */
#include "config/firmwarepaths.h"
#include "config/mouseconfigcontrol.h"
#include "config/paths.h"

#include "testmain.h"

#include <QDirIterator>

#include <functional>

using PathCall = std::function<QString()>;
// Needed so that QTest::addColumn and QFETCH can store PathCall values in a data row.
Q_DECLARE_METATYPE(PathCall)

namespace {

QString root()
{
    return getApplicationDirPath();
}

QStringList foldersBelowRoot()
{
    QStringList result;
    // Hidden folders count too, and Subdirectories makes each parent and child folder a separate
    // entry.
    QDirIterator it(root(), QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        result << QDir(root()).relativeFilePath(it.next());
    // Sorting makes the comparison independent of the order in which the iterator visits folders.
    result.sort();
    return result;
}

} // namespace

// Path builders: the model folder of each mouse type, the exact paths, and
// which builders create folders.
class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    void init() { clearDataRoot(); }

    void perModelPaths_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<QString>("model");
        QTest::newRow("10 KR610") << 10 << "kr610";
        QTest::newRow("11 KR740") << 11 << "kr740";
        QTest::newRow("2 K516C") << 2 << "k516c";
        QTest::newRow("19 KR740Q") << 19 << "kr740q";
    }
    void perModelPaths()
    {
        QFETCH(int, mouseType);
        QFETCH(QString, model);
        const QString configFiles = root() + "/ConfigFiles";
        const QString modelFolder = configFiles + "/MouseFile/" + model;

        QCOMPARE(getConfigFilesPath(), configFiles);
        QCOMPARE(getDefaultPicturePath(mouseType),
                 configFiles + "/RecoverFile/PictureFile/" + model + "/drawImage.BMP");
        QCOMPARE(getCurrentPicturePath(mouseType, "4"),
                 modelFolder + "/AFile/PictureFile/4/drawImage.BMP");
        // Id 0 selects the OriginalFile template; any other id goes under AFile/ConfigJsonFile
        // with the number written as is, so -5 gives Config-5.json.
        QCOMPARE(getConfigJsonFilePath(mouseType, 0), modelFolder + "/OriginalFile/Config0.json");
        QCOMPARE(getConfigJsonFilePath(mouseType, 3),
                 modelFolder + "/AFile/ConfigJsonFile/Config3.json");
        QCOMPARE(getConfigJsonFilePath(mouseType, -5),
                 modelFolder + "/AFile/ConfigJsonFile/Config-5.json");
        QCOMPARE(getConfigMouseLocalFilePath(mouseType), modelFolder + "/AFile");

        QCOMPARE(MouseConfigControl::getModelName(mouseType), model);
        QCOMPARE(MouseConfigControl::getModelFolderPath(mouseType, QString()), modelFolder);
        QCOMPARE(MouseConfigControl::getModelFolderPath(mouseType, "AFile"), modelFolder + "/AFile");
        // The first argument is the config id and the second the mouse type.
        QCOMPARE(MouseConfigControl::getConfigFilePathById(12, mouseType, "AFile/ConfigJsonFile"),
                 modelFolder + "/AFile/ConfigJsonFile/Config12.json");
        QCOMPARE(MouseConfigControl::getPictureFolderPath(mouseType, QString()),
                 modelFolder + "/AFile/PictureFile");
        QCOMPARE(MouseConfigControl::getPictureFolderPath(mouseType, "4"),
                 modelFolder + "/AFile/PictureFile/4");
    }

    // A number without a model (0 while no mouse is open, and any number
    // outside the table) has no folder name: every per-model builder gives
    // an empty path and creates nothing.
    void noModelNoPath_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::newRow("0 no model") << 0;
        QTest::newRow("1") << 1;
        QTest::newRow("20") << 20;
        QTest::newRow("-1") << -1;
    }
    void noModelNoPath()
    {
        QFETCH(int, mouseType);
        const QStringList paths{
            getMouseTypeFolderName(mouseType),
            MouseConfigControl::getModelName(mouseType),
            modelFolderPath(mouseType),
            getDefaultPicturePath(mouseType),
            getCurrentPicturePath(mouseType, "4"),
            getConfigJsonFilePath(mouseType, 0),
            getConfigJsonFilePath(mouseType, 3),
            getConfigMouseLocalFilePath(mouseType),
            MouseConfigControl::getModelFolderPath(mouseType, QString()),
            MouseConfigControl::getModelFolderPath(mouseType, "AFile"),
            MouseConfigControl::getConfigFilePathById(12, mouseType, "AFile/ConfigJsonFile"),
            MouseConfigControl::getPictureFolderPath(mouseType, "4"),
            MouseConfigControl::getTemplateFilePath(mouseType),
            modelFirmwareFolder(mouseType, true),
            receiverLineImagePath(mouseType, false),
            downloadedFirmwarePath(mouseType),
        };
        QStringList built;
        // Only non-empty results are kept, so a failure prints just the paths that should not have
        // been built.
        for (const QString &path : paths) {
            if (!path.isEmpty())
                built << path;
        }
        QCOMPARE(built, QStringList());
        // No builder may create a folder for a number without a model.
        QCOMPARE(foldersBelowRoot(), QStringList());
    }

    void sharedPaths()
    {
        QCOMPARE(MouseConfigControl::getConfigFileName(7), QStringLiteral("Config7.json"));
        QCOMPARE(MouseConfigControl::getMacroFolderPath(QString()), root() + "/ConfigFiles/MacroFiles");
        // A non-ASCII folder name is appended unchanged.
        QCOMPARE(MouseConfigControl::getMacroFolderPath("默认文件夹"),
                 root() + "/ConfigFiles/MacroFiles/默认文件夹");
        QCOMPARE(getLanguageQmFilePath("Korean"), root() + "/Language/translate_KRDriver_Korean.qm");
        // Values are used as given: no separator trimmed, no placeholder
        // inside a value filled again.
        QCOMPARE(MouseConfigControl::getModelFolderPath(11, "/x/"),
                 root() + "/ConfigFiles/MouseFile/kr740//x/");
        QCOMPARE(getCurrentPicturePath(11, "%1"),
                 root() + "/ConfigFiles/MouseFile/kr740/AFile/PictureFile/%1/drawImage.BMP");
    }

    void createdFolders_data()
    {
        QTest::addColumn<PathCall>("call");
        QTest::addColumn<QStringList>("created");
        const QStringList kr740{"ConfigFiles", "ConfigFiles/MouseFile", "ConfigFiles/MouseFile/kr740"};
        // afile extends the kr740 chain, because each builder that reaches AFile also creates
        // every parent folder.
        const QStringList afile = kr740 + QStringList{"ConfigFiles/MouseFile/kr740/AFile"};

        // The first four rows show builders that only assemble text and create nothing.
        QTest::newRow("default picture") << PathCall([] { return getDefaultPicturePath(11); })
                                         << QStringList();
        QTest::newRow("local file folder")
            << PathCall([] { return getConfigMouseLocalFilePath(11); }) << QStringList();
        QTest::newRow("language") << PathCall([] { return getLanguageQmFilePath("English"); })
                                  << QStringList();
        QTest::newRow("static builders") << PathCall([] {
            return MouseConfigControl::getModelFolderPath(11, "AFile")
                + MouseConfigControl::getConfigFilePathById(1, 11, "AFile/ConfigJsonFile")
                + MouseConfigControl::getPictureFolderPath(11, "3")
                + MouseConfigControl::getMacroFolderPath("x");
        }) << QStringList();
        // Config id 0 creates the chain down to OriginalFile. Id 3 creates AFile/ConfigJsonFile
        // instead, and a picture path creates its numbered folder under PictureFile.
        QTest::newRow("template config") << PathCall([] { return getConfigJsonFilePath(11, 0); })
                                         << kr740 + QStringList{"ConfigFiles/MouseFile/kr740/OriginalFile"};
        QTest::newRow("user config") << PathCall([] { return getConfigJsonFilePath(11, 3); })
                                     << afile + QStringList{"ConfigFiles/MouseFile/kr740/AFile/ConfigJsonFile"};
        QTest::newRow("picture of config 4")
            << PathCall([] { return getCurrentPicturePath(11, "4"); })
            << afile + QStringList{"ConfigFiles/MouseFile/kr740/AFile/PictureFile",
                                   "ConfigFiles/MouseFile/kr740/AFile/PictureFile/4"};
    }
    void createdFolders()
    {
        QFETCH(PathCall, call);
        QFETCH(QStringList, created);
        // Starting from an empty root makes the listed folders exactly the effect of this one
        // call.
        QVERIFY(foldersBelowRoot().isEmpty());
        call();
        QCOMPARE(foldersBelowRoot(), created);
        // A second call finds the folder there and still names the same path.
        const QString again = call();
        // A third call must match the second.
        QCOMPARE(call(), again);
        QCOMPARE(foldersBelowRoot(), created);
    }
};

TESSEL_TEST_MAIN(TestPaths)
#include "tst_paths.moc"
