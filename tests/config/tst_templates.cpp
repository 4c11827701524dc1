/*
 * Tests the installation of the bundled JSON configuration templates into the data root, one per
 * mouse type, under configuration id 0, plus the restarter's translate file. installTemplates adds
 * a missing template and leaves a sound copy untouched byte for byte, even when it differs from
 * the bundle. It installs again a copy that is empty, cut short or not a JSON object, and removes
 * leftover temporary files named after a target with two numbers and ".part". installBundledFile
 * puts a whole copy in place with the umask's mode and leaves nothing beside it. The translate
 * file is installed again only when empty.
 */
#include "config/templates.h"

#include "vocabulary/cpilevels.h"
#include "config/factorydefaults.h"
#include "config/jsonhandle.h"
#include "vocabulary/mousetype.h"
#include "config/paths.h"
#include "filetestutils.h"
#include "recordtext.h"
#include "testmain.h"

#include <QFile>

#include <sys/stat.h>

using FileTest::readBytes;

class TestTemplates : public QObject
{
    Q_OBJECT

private slots:
    void init() { clearDataRoot(); }

    void everyModelGetsItsFactoryTemplate_data()
    {
        QTest::addColumn<int>("type");
        // One row per model type, from kFirstMouseType to kLastMouseType inclusive, named by its
        // folder name.
        for (int type = kFirstMouseType; type <= kLastMouseType; ++type)
            QTest::newRow(qPrintable(getMouseTypeFolderName(type))) << type;
    }
    void everyModelGetsItsFactoryTemplate()
    {
        QFETCH(int, type);
        QVERIFY(installTemplates());
        const QString path = getConfigJsonFilePath(type, 0);
        QVERIFY(QFileInfo(path).isFile());

        const QJsonObject file = JsonHandle::getJsonObject(path);
        QCOMPARE(file.value("MouseType").toString(), getMouseTypeFolderName(type));
        // A shipped template carries no configName key.
        QVERIFY(!file.contains("configName"));

        const MouseCommonStruct record = JsonHandle::getMouseCommonStructFromConfigFile(type, 0);
        // Comparing the text form first makes a mismatch print readably; the == check then covers
        // every field.
        QCOMPARE(recordText(record), recordText(factoryConfigRecord(type)));
        QVERIFY(record == factoryConfigRecord(type));

        // The DPI list must fit the model: number equals the model's level count, and the selected
        // gear lies in 1..levels.
        const int levels = getMaxDPIGear(type);
        QCOMPARE(int(record.dpi.number), levels);
        QVERIFY(record.dpi.gear >= 1 && record.dpi.gear <= levels);
        int min1, max1, step, min2, max2, low, high, threshold;
        getOneStepCPIRange(type, min1, max1, step);
        getTwoStepCPIRange(type, min2, max2, low, high, threshold);
        for (int i = 0; i < MCDPIStruct::kLevelCount; ++i) {
            const int value = record.dpi.values[size_t(i)];
            // A value passes if it fits either the one-step or the two-step CPI range.
            QVERIFY2((value >= min1 && value <= max1) || (value >= min2 && value <= max2),
                     qPrintable(QString::number(value)));
            // Exactly the first levels entries are enabled. With 5 levels, indices 0 to 4 are
            // enabled and every later one is not.
            QCOMPARE(record.dpi.enabled[size_t(i)] != 0, i < levels);
        }
    }

    void existingTemplateIsKept()
    {
        // A user's file is placed before any install. It must survive, while the other models
        // still get theirs.
        const QString path = getConfigJsonFilePath(KR830, 0);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile own(path);
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("{\"mine\":1}");
        own.close();

        QVERIFY(installTemplates());
        QCOMPARE(readBytes(path), QByteArray("{\"mine\":1}"));
        QCOMPARE(readBytes(getConfigJsonFilePath(KR160, 0)), readBytes(templateResourcePath(KR160)));
    }

    // The copy lands whole under its name with the mode a new file of the
    // user's gets, and no temporary file stays beside it.
    void copyIsWholeWithTheUsersModeAndNothingBeside()
    {
        // The umask is set to 022, so the expected mode is rw-r--r--. It is restored before any
        // check that could return early and leave it changed.
        const mode_t before = ::umask(022);
        const QString path = getConfigJsonFilePath(KR830, 0);
        const bool installed = installBundledFile(templateResourcePath(KR830), path);
        ::umask(before);
        QVERIFY(installed);
        QCOMPARE(readBytes(path), readBytes(templateResourcePath(KR830)));
        // 0x7777 keeps all of Qt's permission flags. Qt sets both the Owner and the User flags for
        // the current user's own file.
        QCOMPARE(QFileInfo(path).permissions() & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                     | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // Hidden files are listed too, so a leftover temporary file would show up here.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(path).fileName()});
    }

    // A copy that a start ended while writing (empty, cut part-way) or that
    // is no JSON object is installed again from the bundle; the other
    // templates stay as they were.
    void damagedTemplateIsInstalledAgain_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        const QByteArray shipped = readBytes(templateResourcePath(KR830));
        QTest::newRow("empty") << QByteArray();
        // Cases: the first half of the shipped bytes, everything before its last closing brace,
        // the same length of zero bytes, and valid JSON that is an array and not an object.
        QTest::newRow("cut part-way") << shipped.left(shipped.size() / 2);
        QTest::newRow("cut before the last brace") << shipped.left(shipped.lastIndexOf('}'));
        QTest::newRow("zero bytes") << QByteArray(shipped.size(), '\0');
        QTest::newRow("a JSON array") << QByteArray("[{\"MouseType\":\"kr830\"}]");
    }
    void damagedTemplateIsInstalledAgain()
    {
        QFETCH(QByteArray, damaged);
        QVERIFY(installTemplates());
        const QString path = getConfigJsonFilePath(KR830, 0);
        // The damage comes after a first install, as if a later start was cut off while writing.
        QVERIFY(FileTest::writeBytes(path, damaged));
        const QString own = getConfigJsonFilePath(KR160, 0);
        // Another model's copy holds a small but sound object, which must not be replaced.
        QVERIFY(FileTest::writeBytes(own, "{\"mine\":1}"));

        QVERIFY(installTemplates());
        QCOMPARE(readBytes(path), readBytes(templateResourcePath(KR830)));
        QCOMPARE(readBytes(own), QByteArray("{\"mine\":1}"));
        // The copy installed again parses to the factory record of its model.
        QVERIFY(JsonHandle::getMouseCommonStructFromConfigFile(KR830, 0) == factoryConfigRecord(KR830));
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(path).fileName()});
    }

    // Sound copies are kept as they are, whatever they hold.
    void soundTemplateIsKept_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Any JSON object counts as sound: an empty one, one with whitespace around it, or the
        // shipped text with its model name changed.
        QTest::newRow("an empty object") << QByteArray("{}");
        QTest::newRow("an object with spaces around") << QByteArray("\n  {\"configName\": \"x\"}  \n");
        QTest::newRow("the shipped one, changed") << readBytes(templateResourcePath(KR830)).replace("kr830", "kr610");
    }
    void soundTemplateIsKept()
    {
        QFETCH(QByteArray, content);
        const QString path = getConfigJsonFilePath(KR830, 0);
        // No first install here: the file is placed before installTemplates ever runs.
        QVERIFY(FileTest::writeBytes(path, content));
        QVERIFY(installTemplates());
        QCOMPARE(readBytes(path), content);
    }

    // The temporary files that an install ended part-way left are removed
    // at the next install, whether or not the copy itself got in place;
    // other files beside them stay.
    void leftoverTemporaryFilesAreRemoved()
    {
        const QString placed = getConfigJsonFilePath(KR830, 0);
        const QString missing = getConfigJsonFilePath(KR160, 0);
        QVERIFY(FileTest::writeBytes(placed, "{}"));
        // Leftovers follow the pattern of target name, number, number, ".part". One belongs to a
        // template that is missing, so it is removed as well.
        const QStringList leftovers{placed + ".4242.0.part", placed + ".17.7.part", missing + ".99.3.part"};
        for (const QString &leftover : leftovers)
            QVERIFY(FileTest::writeBytes(leftover, "{\"cut"));
        // Names that do not fit the pattern: no numbers, a non-number, three numbers, another
        // suffix, and a numbered ".part" on another file name in the same folder. All must stay.
        const QStringList others{placed + ".part", placed + ".x.0.part", placed + ".1.2.3.part",
                                 placed + ".bak", QFileInfo(placed).absolutePath() + "/Config1.json.5.0.part"};
        for (const QString &other : others)
            QVERIFY(FileTest::writeBytes(other, "user's"));

        QVERIFY(installTemplates());
        for (const QString &leftover : leftovers)
            QVERIFY2(!QFileInfo::exists(leftover), qPrintable(leftover));
        for (const QString &other : others)
            QCOMPARE(readBytes(other), QByteArray("user's"));
        // The sound "{}" copy stays, and the missing template is installed from the bundle.
        QCOMPARE(readBytes(placed), QByteArray("{}"));
        QCOMPARE(readBytes(missing), readBytes(templateResourcePath(KR160)));
    }

    // The restarter's texts: an empty copy is installed again, any other
    // kept (it is not a template).
    void emptyTranslateFileIsInstalledAgain()
    {
        const QString path = getTranslateJsonFilePath();
        // An empty translate file and a leftover beside it: the file is installed again and the
        // leftover removed.
        QVERIFY(FileTest::writeBytes(path, QByteArray()));
        QVERIFY(FileTest::writeBytes(path + ".31.0.part", "["));
        QVERIFY(installTranslateFile());
        QCOMPARE(readBytes(path), readBytes(QString::fromLatin1(kTranslateJsonResource)));
        QVERIFY(!QFileInfo::exists(path + ".31.0.part"));
        // Content that is not JSON but not empty is kept, since this file is not checked as a
        // template.
        QVERIFY(FileTest::writeBytes(path, "not JSON"));
        QVERIFY(installTranslateFile());
        QCOMPARE(readBytes(path), QByteArray("not JSON"));
    }

    void missingTemplateIsRestored()
    {
        QVERIFY(installTemplates());
        const QString path = getConfigJsonFilePath(K516C, 0);
        // Deleting an installed template makes the next install restore it from the bundle.
        QVERIFY(QFile::remove(path));
        QVERIFY(installTemplates());
        QCOMPARE(readBytes(path), readBytes(templateResourcePath(K516C)));
    }
};

TESSEL_TEST_MAIN(TestTemplates)
#include "tst_templates.moc"
