/*
 * Checks process setup outside the device code. Two of the tests write the real settings file at
 * AppSettings::filePath() under the process data root and remove it again. They rely on no such
 * file existing at the start, which settingsDefaultsWithoutFile also checks. profileCheckSettings
 * writes to its own temporary folder instead. Relay exists only to bounce a QList<DWORD> through a
 * slot and a signal on another thread.
 */
#include "common/appsettings.h"
#include "common/dataroot.h"
#include "common/windowstypes.h"

#include "testmain.h"
#include "config/coremetatypes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

// Moved to a worker thread, it makes the list cross threads twice: once as a queued slot argument
// and once as a queued signal argument.
class Relay : public QObject
{
    Q_OBJECT
public slots:
    void echo(const QList<DWORD> &values) { emit echoed(values); }
signals:
    void echoed(const QList<DWORD> &values);
};

// Data root rule, settings file defaults and overrides, and the Windows-named
// types crossing a queued connection.
class TestAppEnvironment : public QObject
{
    Q_OBJECT

private slots:
    void dataRootFollowsTheRule()
    {
        QTemporaryDir exeDir;
        const QString generic = QStringLiteral("/somewhere/share");

        // A set variable is used as it is apart from its trailing slash; with neither the variable
        // nor the marker file, a TesselDriver folder under the generic location is used.
        QCOMPARE(resolveDataRoot(QStringLiteral("/var/tmp/home/"), exeDir.path(), generic),
                 QStringLiteral("/var/tmp/home"));
        QCOMPARE(resolveDataRoot(QString(), exeDir.path(), generic),
                 QStringLiteral("/somewhere/share/TesselDriver"));

        // An empty marker file in the executable's folder makes that folder the root; only the
        // file's existence matters, since nothing is written to it.
        QFile marker(exeDir.path() + QLatin1Char('/') + QLatin1String(kBuildTreeMarker));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        QCOMPARE(resolveDataRoot(QString(), exeDir.path(), generic), exeDir.path());
        // The variable wins over the marker.
        QCOMPARE(resolveDataRoot(QStringLiteral("/x"), exeDir.path(), generic), QStringLiteral("/x"));
    }

    void processDataRootIsTheTestFolder()
    {
        // In this process the data root is the folder named by TESSELDRIVER_HOME, so the settings
        // files written below stay under it.
        QCOMPARE(getApplicationDirPath(), qEnvironmentVariable("TESSELDRIVER_HOME"));
    }

    void settingsDefaultsWithoutFile()
    {
        // A file that does not exist yields the defaults, and loading it creates nothing at the
        // process's own settings path.
        const AppSettings settings = AppSettings::load(QStringLiteral("/nonexistent/settings.ini"));
        QCOMPARE(settings.vendorId, quint16(0));
        QCOMPARE(settings.pollerProductIds, defaultPollerProductIds());
        QVERIFY(settings.cloudBaseUrl.isEmpty());
        QVERIFY(settings.analyticsPropertyId.isEmpty());
        QCOMPARE(settings.burnerProgram, QStringLiteral("ZuzovoRI"));
        QVERIFY(!QFile::exists(AppSettings::filePath()));
    }

    void settingsFileOverridesDefaults()
    {
        // The system folder under the data root is created first, as opening the settings file for
        // writing needs it.
        QVERIFY(QDir().mkpath(getApplicationDirPath() + QStringLiteral("/system")));
        QFile file(AppSettings::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Both product ids are read as hexadecimal whether or not they carry "0x", so 4660 becomes
        // 0x4660; Burner is not named and keeps its default.
        file.write("[Device]\nVendorId=0x25a7\nPollerProductIds=0x4321, 4660\n"
                   "[Cloud]\nApiBaseUrl=http://127.0.0.1:9/\n"
                   "[Programs]\nUpdater=OtherUpdater\n");
        file.close();

        // reload re-reads the file, and current() then returns what it read.
        AppSettings::reload();
        const AppSettings settings = AppSettings::current();
        QCOMPARE(settings.vendorId, quint16(0x25a7));
        QCOMPARE(settings.pollerProductIds, (QList<quint16>{0x4321, 0x4660}));
        QCOMPARE(settings.cloudBaseUrl, QStringLiteral("http://127.0.0.1:9/"));
        QCOMPARE(settings.updaterProgram, QStringLiteral("OtherUpdater"));
        QCOMPARE(settings.burnerProgram, QStringLiteral("ZuzovoRI"));

        // A value that is not an id keeps the default.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Truncate replaces the whole file, so only the bad VendorId remains, and it falls back to
        // 0 with a warning.
        file.write("[Device]\nVendorId=banana\n");
        file.close();
        AppSettings::reload();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("VendorId \"banana\" is not"));
        QCOMPARE(AppSettings::current().vendorId, quint16(0));
        // Removing the file and reloading brings back the defaults for the tests that follow.
        QVERIFY(QFile::remove(file.fileName()));
        AppSettings::reload();
    }

    void profileCheckSettings_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QList<quint16>>("weights");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<quint16>>("values");
        QTest::newRow("none by default") << QByteArray() << QList<quint16>() << QStringList()
                                         << QList<quint16>();
        // Unlike the USB ids these numbers are decimal unless prefixed: 0x10 gives 16, while 513
        // stays 513.
        QTest::newRow("weights and values")
            << QByteArray("[ProfileCheck]\nWeights=1, 3, 0x10\nKR420=0x12AB\nOthers=513\n")
            << QList<quint16>{1, 3, 16} << QStringList{"KR420", "Others"}
            << QList<quint16>{0x12AB, 513};
        // Text after ';' is dropped and spaces trimmed, so KR420 is left with an empty value and
        // disappears, while Others keeps 0x0102.
        QTest::newRow("as the README shows it, with comments")
            << QByteArray("[ProfileCheck]\nWeights=2, 5      ; weights\nKR420=  ; value\n"
                          "Others=0x0102 ; shared\n")
            << QList<quint16>{2, 5} << QStringList{"Others"} << QList<quint16>{0x0102};
        QTest::newRow("one weight")
            << QByteArray("[ProfileCheck]\nWeights=7\n") << QList<quint16>{7} << QStringList()
            << QList<quint16>();
        // One bad weight empties the whole list, but a bad value only removes its own key.
        QTest::newRow("a bad weight drops the list, a bad value its key")
            << QByteArray("[ProfileCheck]\nWeights=1, x\nKR610=banana\nKR830=0x0102\n")
            << QList<quint16>() << QStringList{"KR830"} << QList<quint16>{0x0102};
    }
    void profileCheckSettings()
    {
        QFETCH(QByteArray, section);
        QFETCH(QList<quint16>, weights);
        QFETCH(QStringList, keys);
        QFETCH(QList<quint16>, values);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("settings.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each section follows a valid Device section, and vendorId is checked too, so the extra
        // section must not disturb it.
        file.write("[Device]\nVendorId=0x25a7\n" + section);
        file.close();

        const AppSettings settings = AppSettings::load(path);
        QCOMPARE(settings.profileCheckWeights, weights);
        QCOMPARE(settings.profileCheckExpected.keys(), keys);
        QCOMPARE(settings.profileCheckExpected.values(), values);
        QCOMPARE(settings.vendorId, quint16(0x25a7));
    }

    // USB ids are read as lsusb prints them: hexadecimal, "0x" optional. A
    // value that is no id is dropped with a warning; a product list without
    // one valid id keeps the default list rather than looking for nothing.
    void usbIdsAreHexadecimal_data()
    {
        QTest::addColumn<QByteArray>("device");
        QTest::addColumn<int>("vendor");
        QTest::addColumn<QList<quint16>>("products");
        QTest::addColumn<QStringList>("warnings");
        const QList<quint16> defaults = defaultPollerProductIds();

        QTest::newRow("lsusb form") << QByteArray("VendorId=1a2b\nPollerProductIds=3c4d")
                                    << 0x1a2b << QList<quint16>{0x3c4d} << QStringList();
        QTest::newRow("digits only are hexadecimal")
            << QByteArray("VendorId=1234\nPollerProductIds=1022, 4167")
            << 0x1234 << QList<quint16>{0x1022, 0x4167} << QStringList();
        QTest::newRow("upper-case prefix and digits") << QByteArray("VendorId=0X25A7") << 0x25a7
                                                      << defaults << QStringList();
        // 0x12345 needs more than 16 bits, so it is rejected with a warning and the vendor stays
        // 0; an empty value is treated as not configured and warns about nothing.
        QTest::newRow("five digits") << QByteArray("VendorId=12345") << 0 << defaults
                                     << QStringList{"VendorId \"12345\" is not"};
        QTest::newRow("prefix alone") << QByteArray("VendorId=0x") << 0 << defaults
                                      << QStringList{"VendorId \"0x\" is not"};
        QTest::newRow("empty vendor is not configured") << QByteArray("VendorId=") << 0
                                                        << defaults << QStringList();
        // 0x10000 is one past the 16-bit range and is rejected like "zz"; the valid ids keep their
        // order, with 4169 read as 0x4169.
        QTest::newRow("invalid products dropped")
            << QByteArray("PollerProductIds=0x3000, zz, 0x10000, 4169") << 0
            << QList<quint16>{0x3000, 0x4169}
            << QStringList{"PollerProductIds \"zz\" is not",
                           "PollerProductIds \"0x10000\" is not"};
        QTest::newRow("empty entries skipped")
            << QByteArray("PollerProductIds=\"0x3000,,0x1022\"") << 0
            << QList<quint16>{0x3000, 0x1022} << QStringList();
        // -1 is rejected rather than wrapped, and with no valid id left a third warning announces
        // the default list.
        QTest::newRow("no valid product keeps the defaults")
            << QByteArray("PollerProductIds=-1, x") << 0 << defaults
            << QStringList{"PollerProductIds \"-1\" is not", "PollerProductIds \"x\" is not",
                           "PollerProductIds names no valid id; the default list is used"};
    }
    void usbIdsAreHexadecimal()
    {
        QFETCH(QByteArray, device);
        QFETCH(int, vendor);
        QFETCH(QList<quint16>, products);
        QFETCH(QStringList, warnings);

        QVERIFY(QDir().mkpath(getApplicationDirPath() + QStringLiteral("/system")));
        QFile file(AppSettings::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[Device]\n" + device + "\n");
        file.close();
        // Each warning is escaped so its quotes match literally, and it is registered before load
        // emits it; an expected warning that never appears fails the row.
        for (const QString &warning : warnings)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
        const AppSettings settings = AppSettings::load(file.fileName());
        QCOMPARE(int(settings.vendorId), vendor);
        QCOMPARE(settings.pollerProductIds, products);
        QVERIFY(QFile::remove(file.fileName()));
    }

    void windowsTypesCrossThreads()
    {
        // Registration makes these names known to the meta-type system, which queued calls need in
        // order to copy their arguments across threads.
        registerCoreMetaTypes();
        QVERIFY(QMetaType::type("DWORD") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("QList<DWORD>") != QMetaType::UnknownType);
        QVERIFY(QMetaType::type("QList<BOOL>") != QMetaType::UnknownType);

        Relay relay;
        QThread worker;
        relay.moveToThread(&worker);
        worker.start();
        QList<DWORD> received;
        connect(&relay, &Relay::echoed, this,
                [&received](const QList<DWORD> &values) { received = values; });
        // echo is invoked by name and runs on the worker thread, and its signal comes back queued
        // to this thread; QTRY_COMPARE keeps processing events until the lambda has stored the
        // list, and 0xFFFFFFFF shows the full 32-bit value survives.
        QMetaObject::invokeMethod(&relay, "echo", Qt::QueuedConnection,
                                  Q_ARG(QList<DWORD>, (QList<DWORD>{1u, 0xFFFFFFFFu})));
        QTRY_COMPARE(received, (QList<DWORD>{1u, 0xFFFFFFFFu}));
        // The thread is stopped before it is destroyed at the end of the scope, because Qt aborts
        // when a QThread is destroyed while still running.
        worker.quit();
        worker.wait();
    }

};

TESSEL_TEST_MAIN(TestAppEnvironment)
#include "tst_appenvironment.moc"
