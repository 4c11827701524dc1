/*
 * Tests the INI-backed settings wrappers that keep account details, paths and function assignments
 * in system/system.ini under the application folder. Each test starts from a cleared data root and
 * uses the wrappers' own getters and setters. These are often called by name through the
 * meta-object, so that many data rows can share one test body. A separate QSettings reader then
 * checks what reached the file. Missing keys read as the string "NULL", failed writes are reported
 * as false, and a value written by one object or by another writer is seen by the other objects.
 */
#include "config/opconfpath.h"
#include "config/operateini.h"
#include "config/operatetoken.h"
#include "config/opfunconffile.h"
#include "config/systemini.h"

#include "common/dataroot.h"

#include "filetestutils.h"
#include "testmain.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>

namespace {

QString systemIni()
{
    // The wrappers under test are expected to write here, and the checks read this path back
    // directly.
    return getApplicationDirPath() + "/system/system.ini";
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file yields empty bytes, so a contains() check on it simply fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes one key as another program would. The modification time is moved
// on so that settings objects of this process notice the change.
void writeRawValue(const QString &key, const QString &value)
{
    // Grows by one second on each call, so two writes within the same real second still get
    // different modification times.
    static qint64 secondsSinceEpoch = 2000000000;
    {
        // Scoped so that the QSettings object is destroyed, and its value flushed to disk, before
        // the time stamp is changed.
        QSettings settings(systemIni(), QSettings::IniFormat);
        settings.setIniCodec("UTF-8");
        settings.setValue(key, value);
    }
    // The time stamp is set after the write so that the save cannot overwrite it.
    QFile file(systemIni());
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::fromSecsSinceEpoch(++secondsSinceEpoch),
                             QFileDevice::FileModificationTime));
}

// Makes the "system" folder impossible to create: a file stands in its place.
void blockSystemFolder()
{
    QFile blocker(getApplicationDirPath() + "/system");
    // Opening for writing creates an empty regular file named system, so no folder of that name
    // can be made.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
}

bool invokeSetter(QObject *object, const char *setter, const QString &value)
{
    bool written = false;
    // Fails both when no invokable method of that name and signature exists and when the setter
    // itself returns false.
    const bool invoked = QMetaObject::invokeMethod(object, setter, Qt::DirectConnection,
                                                   Q_RETURN_ARG(bool, written),
                                                   Q_ARG(QString, value));
    return invoked && written;
}

QString invokeGetter(QObject *object, const char *getter)
{
    QString value;
    // A marker that no expected value equals, so a misspelt getter name shows up as a failed
    // comparison.
    if (!QMetaObject::invokeMethod(object, getter, Qt::DirectConnection,
                                   Q_RETURN_ARG(QString, value)))
        return QStringLiteral("<not invokable>");
    return value;
}

} // namespace

class TestIniSettings : public QObject
{
    Q_OBJECT

private slots:
    void init() { clearDataRoot(); }

    void wrapperBeforeAndAfterOpening()
    {
        OperateIni ini;
        // Before open() the wrapper has no file: reads give this marker and writes are refused.
        QCOMPARE(ini.value("/INFO/email"), QString("key error or unInit obj"));
        QVERIFY(!ini.setValue("/INFO/email", "a@b.c"));

        ini.open(systemIni());
        // Once the wrapper is opened, a missing key reads as "NULL".
        QCOMPARE(ini.value("/INFO/email"), QString("NULL"));
        QVERIFY(!QFile::exists(systemIni())); // reading creates nothing

        // The key's leading slash is dropped, so the value lands in an [INFO] section, stored as
        // raw UTF-8 bytes.
        QVERIFY(ini.setValue("/INFO/nickName", "小明"));
        QVERIFY(fileBytes(systemIni()).contains(QString("小明").toUtf8()));
        QVERIFY(fileBytes(systemIni()).contains("[INFO]"));
        QCOMPARE(ini.value("/INFO/nickName"), QString("小明"));
    }

    void failedWriteIsReported()
    {
        // With a file where the folder must go, system.ini cannot be created, so each setter must
        // return false.
        blockSystemFolder();
        OperateToken account;
        QVERIFY(!account.SetEmail("a@b.c"));
        OpConfPath paths;
        QVERIFY(!paths.SetDefault());
        OpFunConfFile functions;
        QVERIFY(!functions.SetMidKeyVal("Copy-3-basic"));
    }

    void accountValues()
    {
        OperateToken account;
        QCOMPARE(account.GetEmail(), QString("NULL"));
        QCOMPARE(account.GetNickName(), QString("NULL"));
        QCOMPARE(account.GetToken(), QString("NULL"));
        // Setting by name also proves that these setters are invokable through the meta-object.
        QVERIFY(invokeSetter(&account, "SetEmail", "user@example.com"));
        QVERIFY(invokeSetter(&account, "SetNickName", "昵称"));
        // A second object reads what the first wrote, so the values live in the file and not in
        // the object.
        OperateToken other;
        QCOMPARE(invokeGetter(&other, "GetEmail"), QString("user@example.com"));
        QCOMPARE(invokeGetter(&other, "GetNickName"), QString("昵称"));
    }

    // The account's e-mail, nickname and token are no other user's to read.
    void accountFileIsTheOwnersAlone_data()
    {
        QTest::addColumn<int>("oldMode");
        // -1 means no file exists before the save; 0644 is a file left readable by all by an
        // earlier writer.
        QTest::newRow("new file") << -1;
        QTest::newRow("0644 file after a save") << 0644;
    }
    void accountFileIsTheOwnersAlone()
    {
        QFETCH(int, oldMode);
        // Under a mask of 022 a new file would get 0644; the save must still leave 0600.
        FileTest::UmaskScope mask(022);
        if (oldMode >= 0) {
            writeRawValue("INFO/email", "old@example.com");
            QVERIFY(::chmod(QFile::encodeName(systemIni()).constData(), mode_t(oldMode)) == 0);
        }
        OperateToken account;
        QVERIFY(account.SetEmail("user@example.com"));
        QCOMPARE(account.GetEmail(), QString("user@example.com"));
        QCOMPARE(FileTest::modeOf(systemIni()), 0600);
    }

    void pathValues_data()
    {
        QTest::addColumn<QString>("getter");
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QString>("key");
        // Three places times four kinds make twelve rows. Each row names a getter, its setter and
        // the key under PATH; for example Mid web gives GetMidWebUrl, SetMidWebUrl and
        // mid_web_url.
        const char *places[][2] = {{"Mid", "mid"}, {"SliderUp", "slider_up"},
                                   {"SliderDown", "slider_down"}};
        for (const auto &place : places) {
            const QString name = place[0];
            const QString prefix = place[1];
            QTest::newRow(qPrintable(name + " web")) << "Get" + name + "WebUrl"
                << "Set" + name + "WebUrl" << prefix + "_web_url";
            QTest::newRow(qPrintable(name + " file")) << "Get" + name + "FilePath"
                << "Set" + name + "FilePath" << prefix + "_file_path";
            // Getter and setter differ in spelling here, FloderPath against FolderPath, and the
            // rows use each as given.
            QTest::newRow(qPrintable(name + " folder")) << "Get" + name + "FloderPath"
                << "Set" + name + "FolderPath" << prefix + "_folder_path";
            QTest::newRow(qPrintable(name + " app")) << "Get" + name + "AppPath"
                << "Set" + name + "AppPath" << prefix + "_app_path";
        }
    }
    void pathValues()
    {
        QFETCH(QString, getter);
        QFETCH(QString, setter);
        QFETCH(QString, key);
        OpConfPath paths;
        QCOMPARE(invokeGetter(&paths, qPrintable(getter)), QString("NULL"));
        // The space and the non-ASCII text check that the value survives the INI encoding
        // unchanged.
        const QString value = "/home/user/程序 " + key;
        QVERIFY(invokeSetter(&paths, qPrintable(setter), value));
        QCOMPARE(invokeGetter(&paths, qPrintable(getter)), value);

        // A separate reader with the same codec confirms that the value reached the file under
        // PATH/<key>.
        QSettings stored(systemIni(), QSettings::IniFormat);
        stored.setIniCodec("UTF-8");
        QCOMPARE(stored.value("PATH/" + key).toString(), value);

        // SetDefault empties the paths: afterwards the getter returns an empty string, not the
        // "NULL" of a missing key.
        QVERIFY(paths.SetDefault());
        QCOMPARE(invokeGetter(&paths, qPrintable(getter)), QString());
    }

    void pathGettersSeeOtherWriters()
    {
        OpConfPath paths;
        QCOMPARE(paths.GetMidWebUrl(), QString("NULL"));
        // Written by another QSettings with a later modification time; the existing object must
        // pick it up without being recreated.
        writeRawValue("PATH/mid_web_url", "https://example.com");
        QCOMPARE(paths.GetMidWebUrl(), QString("https://example.com"));
    }

    void keyRecordText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("json"); // empty: no record
        // Stored text is name, index and tag split on '-'. The JSON lists index, name and tag, so
        // Copy-3-basic gives index 3.
        QTest::newRow("three fields") << "Copy-3-basic"
                                      << "{\"index\":3,\"name\":\"Copy\",\"tag\":\"basic\"}";
        // Empty fields still count: "--" has three fields, so it yields an empty name and tag and
        // a null index.
        QTest::newRow("only separators") << "--" << "{\"index\":null,\"name\":\"\",\"tag\":\"\"}";
        QTest::newRow("index not a number") << "Copy-x-basic"
                                            << "{\"index\":null,\"name\":\"Copy\",\"tag\":\"basic\"}";
        // Quotes inside the fields are escaped in the JSON, so the stored text cannot add members
        // of its own.
        QTest::newRow("quotes stay inside") << "a\"b-7-c\"},\"x\":{"
                                            << "{\"index\":7,\"name\":\"a\\\"b\",\"tag\":\"c\\\"},\\\"x\\\":{\"}";
        // Only exactly three fields make a record. Other counts, the "NULL" marker and empty text
        // all give an empty string.
        QTest::newRow("two fields") << "Copy-3" << "";
        QTest::newRow("four fields") << "Copy-3-basic-x" << "";
        QTest::newRow("absent") << "NULL" << "";
        QTest::newRow("empty") << "" << "";
    }
    void keyRecordText()
    {
        QFETCH(QString, stored);
        QFETCH(QString, json);
        QCOMPARE(OpFunConfFile::toKeyRecordText(stored), json);
    }

    void functionRecords_data()
    {
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("key");
        QTest::newRow("mid key") << "SetMidKeyVal" << "GetMidKeyVal" << "Mid_key";
        QTest::newRow("mid wheel") << "SetMidWheelVal" << "GetMidWheelVal" << "Mid_wheel";
        QTest::newRow("side down") << "SetSideDownkeyVal" << "GetSideDownkeyVal" << "Side_downkey";
        QTest::newRow("side up") << "SetSideUpkeyVal" << "GetSideUpkeyVal" << "Side_upkey";
        QTest::newRow("side wheel") << "SetSideWheel" << "GetSideWheel" << "Side_wheel";
    }
    void functionRecords()
    {
        QFETCH(QString, setter);
        QFETCH(QString, property);
        QFETCH(QString, key);
        OpFunConfFile functions;
        // Before any write the property is empty, not "NULL".
        QCOMPARE(functions.property(qPrintable(property)).toString(), QString());
        // Paste-12-basic is stored as is under SET/<key>, while the getter property turns it into
        // the JSON record with index 12.
        QVERIFY(invokeSetter(&functions, qPrintable(setter), "Paste-12-basic"));
        QSettings stored(systemIni(), QSettings::IniFormat);
        QCOMPARE(stored.value("SET/" + key).toString(), QString("Paste-12-basic"));
        QCOMPARE(functions.property(qPrintable(property)).toString(),
                 QString("{\"index\":12,\"name\":\"Paste\",\"tag\":\"basic\"}"));

        QVERIFY(functions.SetDefault());
        QCOMPARE(functions.property(qPrintable(property)).toString(), QString());
        // The reader caches what it read; sync() makes it reread the file that SetDefault rewrote.
        stored.sync();
        QCOMPARE(stored.value("SET/" + key).toString(), QString());
    }

    void getterPropertiesAreReadOnly()
    {
        const QMetaObject &meta = OpFunConfFile::staticMetaObject;
        // Each getter must exist as a property that can be read but not assigned.
        for (const char *name : {"GetMidKeyVal", "GetMidWheelVal", "GetSideDownkeyVal",
                                 "GetSideUpkeyVal", "GetSideWheel"}) {
            const int index = meta.indexOfProperty(name);
            QVERIFY2(index >= 0, name);
            QVERIFY(meta.property(index).isReadable());
            QVERIFY(!meta.property(index).isWritable());
        }
    }
};

TESSEL_TEST_MAIN(TestIniSettings)
#include "tst_inisettings.moc"
