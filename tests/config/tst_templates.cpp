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
        QVERIFY(!file.contains("configName"));

        const MouseCommonStruct record = JsonHandle::getMouseCommonStructFromConfigFile(type, 0);
        QCOMPARE(recordText(record), recordText(factoryConfigRecord(type)));
        QVERIFY(record == factoryConfigRecord(type));

        const int levels = getMaxDPIGear(type);
        QCOMPARE(int(record.dpi.number), levels);
        QVERIFY(record.dpi.gear >= 1 && record.dpi.gear <= levels);
        int min1, max1, step, min2, max2, low, high, threshold;
        getOneStepCPIRange(type, min1, max1, step);
        getTwoStepCPIRange(type, min2, max2, low, high, threshold);
        for (int i = 0; i < MCDPIStruct::kLevelCount; ++i) {
            const int value = record.dpi.values[size_t(i)];
            QVERIFY2((value >= min1 && value <= max1) || (value >= min2 && value <= max2),
                     qPrintable(QString::number(value)));
            QCOMPARE(record.dpi.enabled[size_t(i)] != 0, i < levels);
        }
    }

    void existingTemplateIsKept()
    {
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
        const mode_t before = ::umask(022);
        const QString path = getConfigJsonFilePath(KR830, 0);
        const bool installed = installBundledFile(templateResourcePath(KR830), path);
        ::umask(before);
        QVERIFY(installed);
        QCOMPARE(readBytes(path), readBytes(templateResourcePath(KR830)));
        QCOMPARE(QFileInfo(path).permissions() & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                     | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(path).fileName()});
    }

    void missingTemplateIsRestored()
    {
        QVERIFY(installTemplates());
        const QString path = getConfigJsonFilePath(K516C, 0);
        QVERIFY(QFile::remove(path));
        QVERIFY(installTemplates());
        QCOMPARE(readBytes(path), readBytes(templateResourcePath(K516C)));
    }
};

TESSEL_TEST_MAIN(TestTemplates)
#include "tst_templates.moc"
