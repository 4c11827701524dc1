// Sharing and downloading configurations through the configuration
// controller, against the fake cloud over real HTTP: the checks before the
// dialog, the upload limit, the share that follows the upload, and downloads
// stored under a free id with the checked name, or nothing written at all.

#include "sharingfixture.h"
#include "testmain.h"

#include <QSignalSpy>

using namespace SharingTest;

namespace {

// Every test reads and writes configuration files through this path, which the controller computes
// from the id and the KR740 model's configuration subfolder, so the tests and the controller agree
// on where a given id lives.
QString configPath(int id)
{
    return MouseConfigControl::getConfigFilePathById(id, KR740, MouseConfigControl::kConfigSubFolder);
}

// The tests list this folder with filesBelow to prove which configuration files exist after a
// call, including when nothing may have been written.
QString configFolder()
{
    return MouseConfigControl::getModelFolderPath(KR740, MouseConfigControl::kConfigSubFolder);
}

// Writes a compact JSON object with configName and MouseType, plus a padding string when padding
// is given. It returns the write result so that callers can wrap it in QVERIFY.
bool writeConfig(int id, const QString &name, const QByteArray &padding = QByteArray())
{
    QJsonObject object{{"configName", name}, {"MouseType", "kr740"}};
    if (!padding.isEmpty())
        object.insert("padding", QString::fromLatin1(padding));
    return FileTest::writeBytes(configPath(id), QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Builds the item the controller receives for a local configuration: the local id and name as
// given, the config share type and a fixed description. deviceName is left unset, so any value it
// has later was filled in by the controller.
TransferModel localItem(int id, const QString &name)
{
    TransferModel item;
    item.localId = id;
    item.configName = name;
    item.description = QStringLiteral("描述");
    item.shareType = ShareTypeConfig;
    return item;
}

// A configuration file of exactly size bytes (a JSON object).
bool writeConfigOfSize(int id, qint64 size)
{
    // The head is 31 bytes and the tail is 2, so the padding takes the remaining bytes. For
    // example, 1048576 gives 1048543 x's, and 31 + 1048543 + 2 = 1048576. A size below 33 cannot
    // be reached.
    const QByteArray head = "{\"configName\":\"big\",\"padding\":\"";
    const QByteArray tail = "\"}";
    return FileTest::writeBytes(configPath(id),
                                head + QByteArray(size - head.size() - tail.size(), 'x') + tail);
}

using Break = std::function<void(Fixture &, TransferModel &)>;

} // namespace

// Registering ScriptedAnswer and Break as metatypes lets them serve as QTest data columns and be
// read back with QFETCH.
Q_DECLARE_METATYPE(ScriptedAnswer)
Q_DECLARE_METATYPE(Break)

class TestConfigSharing : public QObject
{
    Q_OBJECT

private:
    // The server is declared before f, and members are built in declaration order, so it already
    // exists when f is constructed with a reference to it. It is started once for the whole test
    // case, while the fixture is restarted around each test function.
    LoopbackServer m_server;
    Fixture f{m_server};

    // Seeds a shared configuration whose file sits at /files/<id>/c.json with the given body. The
    // failure rows rely on that path for id 44.
    TransferModel sharedConfig(int id, const QString &name, const QByteArray &body)
    {
        return f.seedShared(id, name, ShareTypeConfig, QStringLiteral("/files/%1/c.json").arg(id), body);
    }

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }
    void init() { f.start(); }
    void cleanup() { f.stop(); }
    void cleanupTestCase() { m_server.stop(); }

    // The default configuration is refused before the login check; without
    // a login only the main window is asked to offer it.
    void shareChecksComeBeforeTheDialog_data()
    {
        // tips is the exact list of messages shown, jumps the number of sig_jumpToLogin emissions,
        // and dialogs the number of dialogs opened.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QStringList>("tips");
        QTest::addColumn<int>("jumps");
        QTest::addColumn<int>("dialogs");
        const QStringList refused{QStringLiteral("不能分享默认配置")};
        // A default-named item gets the refusal tip whether or not the user is logged in, and it
        // causes no login jump either way. This shows the name check runs first.
        QTest::newRow("default, logged out") << "默认配置" << false << refused << 0 << 0;
        QTest::newRow("default, logged in") << "默认配置" << true << refused << 0 << 0;
        QTest::newRow("logged out") << "压枪" << false << QStringList() << 1 << 0;
        QTest::newRow("logged in") << "压枪" << true << QStringList() << 0 << 1;
    }
    void shareChecksComeBeforeTheDialog()
    {
        QFETCH(QString, name);
        QFETCH(bool, loggedIn);
        QFETCH(QStringList, tips);
        QFETCH(int, jumps);
        QFETCH(int, dialogs);
        // A QSignalSpy only records emissions made after it is created, so it has to exist before
        // setLogin and shareConfig.
        QSignalSpy jump(f.configs(), &MouseConfigControl::sig_jumpToLogin);
        f.configs()->setLogin(loggedIn);
        f.configs()->shareConfig(localItem(2, name));
        QCOMPARE(f.tips->messages(), tips);
        QCOMPARE(jump.size(), jumps);
        QCOMPARE(f.dialogs->opened().size(), dialogs);
        // The opened dialog must carry the config-share kind, the device name filled in as kr740,
        // and the id 2 passed in by localItem.
        if (dialogs) {
            QCOMPARE(f.dialogs->opened().first().kind, ShareDialogKind::ConfigShare);
            QCOMPARE(f.dialogs->opened().first().item.deviceName, QStringLiteral("kr740"));
            QCOMPARE(f.dialogs->opened().first().item.localId, 2);
        }
        // None of these outcomes involves the network, so the server must have recorded no
        // requests at all.
        QCOMPARE(m_server.requests().size(), 0);
    }

    // Exactly 1 MiB goes out and is shared with the server's path and the
    // file's MD5; one byte more, or no file, sends nothing.
    void uploadLimitAndShare_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("tip");
        // 1048576 is 1024 × 1024, the largest size accepted; the next row is one byte over.
        QTest::newRow("1,048,576 bytes") << qint64(1048576) << "分享成功";
        QTest::newRow("1,048,577 bytes") << qint64(1048577) << "文件过大";
        QTest::newRow("no file") << qint64(-1) << "找不到文件";
    }
    void uploadLimitAndShare()
    {
        QFETCH(qint64, size);
        QFETCH(QString, tip);
        f.login();
        // A negative size leaves id 5 without a file, which produces the missing-file tip.
        if (size >= 0)
            QVERIFY(writeConfigOfSize(5, size));
        f.configs()->uploadConfigFile(localItem(5, QStringLiteral("分享一")));
        QCOMPARE(f.tipAfterWait(), tip);
        // After the first tip, a further 50 ms wait followed by a comparison of the whole list
        // proves that no second tip, such as a later failure, follows.
        QTest::qWait(50);
        QCOMPARE(f.tips->messages(), QStringList{tip});
        // Both refused cases stop before any upload request is sent.
        if (size != 1048576) {
            QCOMPARE(f.requestsTo(QStringLiteral("/v1/file/upload")), 0);
            return;
        }
        const QJsonArray uploads = m_server.requests(QStringLiteral("/v1/file/upload"));
        QCOMPARE(uploads.size(), 1);
        // The multipart part must have the full size and the name Config5.json, which comes from
        // id 5.
        const QJsonObject part = LoopbackServer::parts(uploads.first().toObject()).first().toObject();
        QCOMPARE(part.value("size").toInt(), 1048576);
        QCOMPARE(part.value("filename").toString(), QStringLiteral("Config5.json"));

        const QJsonArray shares = m_server.requests(QStringLiteral("/v1/config/share"));
        QCOMPARE(shares.size(), 1);
        const QJsonObject shared = QJsonDocument::fromJson(LoopbackServer::body(shares.first().toObject())).object();
        // The cloud holds exactly one file, and the share request must point to it by the URL the
        // fixture builds from that file's key.
        const QJsonObject files = m_server.cloudState().value("files").toObject();
        QCOMPARE(files.size(), 1);
        QCOMPARE(shared.value("fileUrl").toString(), f.fileUrl(files.keys().first()));
        // The MD5 sent with the share must match both the file on disk and the MD5 the server
        // computed for what it received.
        QCOMPARE(shared.value("fileMd5").toString(),
                 QString::fromLatin1(md5Hex(FileTest::readBytes(configPath(5)))));
        QCOMPARE(shared.value("fileMd5").toString(), files.begin()->toObject().value("md5").toString());
        QCOMPARE(shared.value("shareType").toString(), QStringLiteral("config"));
        QCOMPARE(shared.value("deviceName").toString(), QStringLiteral("kr740"));
        QCOMPARE(shared.value("configName").toString(), QStringLiteral("分享一"));
        QCOMPARE(f.analytics->events().last().label, QStringLiteral("配置分享-分享成功"));
    }

    // A failed upload (an answer without a file path included) shares
    // nothing; a refused share says so.
    void failedUploadOrShare_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<int>("shares");
        const QString upload = QStringLiteral("/v1/file/upload");
        // A 500 answer fails the upload, so no share request follows.
        QTest::newRow("upload 500") << upload << ScriptedAnswer::json(500, R"({"code":1,"msg":"boom"})")
                                    << "上传文件失败" << 0;
        // The status and code signal success, but the data holds only fileSize and no path, so
        // there is nothing to share.
        QTest::newRow("upload without a file path")
            << upload << ScriptedAnswer::json(200, R"({"code":0,"msg":"ok","data":{"fileSize":"9"}})")
            << "上传文件失败" << 0;
        // The answer is held back for kStallMs, so it gives the same failure tip as the other
        // upload failures.
        ScriptedAnswer stall = ScriptedAnswer::json(200, R"({"code":0,"msg":"ok"})");
        stall.delayMs = kStallMs;
        QTest::newRow("upload stalls") << upload << stall << "上传文件失败" << 0;
        // Here the upload succeeds and exactly one share request is made; its nonzero code makes
        // it a refusal.
        QTest::newRow("share refused") << QStringLiteral("/v1/config/share")
                                       << ScriptedAnswer::json(200, R"({"code":5,"msg":"no"})")
                                       << "分享失败" << 1;
    }
    void failedUploadOrShare()
    {
        QFETCH(QString, path);
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, tip);
        QFETCH(int, shares);
        f.login();
        QVERIFY(writeConfig(4, QStringLiteral("分享一")));
        // The answer is scripted before the upload starts, so the first request to that path
        // receives it.
        QVERIFY(m_server.script(path, answer));
        f.configs()->uploadConfigFile(localItem(4, QStringLiteral("分享一")));
        QCOMPARE(f.tipAfterWait(), tip);
        QCOMPARE(f.requestsTo(QStringLiteral("/v1/config/share")), shares);
        // Every row, whether it failed at upload or at share, logs the same share-failure
        // analytics label.
        QCOMPARE(f.analytics->events().last().label, QStringLiteral("配置分享-分享失败"));
    }

    // The stored file carries the checked name (the new name, else the
    // item's), is written under the first free id, and the rest of the body
    // is kept; one change signal, one count.
    void downloadStoresTheCheckedName_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QString>("stored");
        // With no new name, the stored name comes from the item, not from the body's configName.
        QTest::newRow("the item's name over the body's") << "" << "共享一";
        QTest::newRow("the new name") << "改名" << "改名";
    }
    void downloadStoresTheCheckedName()
    {
        QFETCH(QString, newName);
        QFETCH(QString, stored);
        // Ids 1 and 3 are taken, so id 2 is the first free id, and configPath(2) is where the
        // download must land. Id 1 holds the default name, which the body also carries.
        QVERIFY(writeConfig(1, QStringLiteral("默认配置")));
        QVERIFY(writeConfig(3, QStringLiteral("三")));
        // The DPI entry is there to prove that the rest of the body is kept while only configName
        // is replaced.
        const QByteArray body = R"({"configName":"默认配置","MouseType":"kr740","DPI":{"Gear":2}})";
        TransferModel item = sharedConfig(41, QStringLiteral("共享一"), body);
        QSignalSpy changed(f.configs(), &MouseConfigControl::sig_configFileChange);
        // In the renaming row, both the item and the newName argument carry the new name.
        if (!newName.isEmpty())
            item.configName = newName;
        f.configs()->downloadSharedConfig(item, newName);
        QCOMPARE(f.tipAfterWait(), QStringLiteral("配置下载成功"));
        const QJsonObject written = QJsonDocument::fromJson(FileTest::readBytes(configPath(2))).object();
        QCOMPARE(written.value("configName").toString(), stored);
        QCOMPARE(written.value("DPI").toObject().value("Gear").toInt(), 2);
        // The name list must still contain the default name only once, from id 1. Had the body's
        // name been kept, it would appear twice.
        QCOMPARE(MouseConfigControl::getConfigNameList(KR740).count(QStringLiteral("默认配置")), 1);
        // The download count arrives through a separate request after the success tip, so
        // QTRY_COMPARE polls until it is recorded.
        QTRY_COMPARE(f.downloadCountOf(41), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(f.requestsTo(QStringLiteral("/v1/config/share/download/count")), 1);
        QCOMPARE(f.analytics->events().last().label, QStringLiteral("配置下载-下载成功"));
    }

    // A taken name without a new name, or a taken new name, sends nothing.
    void nameClashSendsNothing_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::newRow("no new name") << "";
        QTest::newRow("new name taken too") << "三";
    }
    void nameClashSendsNothing()
    {
        QFETCH(QString, newName);
        // Id 2 already holds the item's name and id 3 holds 三, so both rows hit a taken name.
        QVERIFY(writeConfig(2, QStringLiteral("共享一")));
        QVERIFY(writeConfig(3, QStringLiteral("三")));
        TransferModel item = sharedConfig(42, QStringLiteral("共享一"), "{}");
        // The server is reset after seeding, so the zero request count below concerns the download
        // call alone.
        QVERIFY(m_server.reset());
        f.configs()->downloadSharedConfig(item, newName);
        QCOMPARE(f.tips->messages(), QStringList{QStringLiteral("文件已经存在")});
        // The 100 ms wait gives any late request time to arrive before the count is checked.
        QTest::qWait(100);
        QCOMPARE(m_server.requests().size(), 0);
        // Only the two files written above may remain, with no new file for the download.
        QCOMPARE(filesBelow(configFolder()), (QStringList{"Config2.json", "Config3.json"}));
    }

    void allIdsTakenWritesNothing()
    {
        // Every id from 1 to kMaxConfigId is filled, leaving no free id for the download.
        for (int id = 1; id <= MouseConfigControl::kMaxConfigId; ++id)
            QVERIFY(FileTest::writeBytes(configPath(id), QByteArray("{\"configName\":\"c") + QByteArray::number(id) + "\"}"));
        const TransferModel item = sharedConfig(43, QStringLiteral("新的"), "{}");
        QSignalSpy changed(f.configs(), &MouseConfigControl::sig_configFileChange);
        f.configs()->downloadSharedConfig(item, QString());
        QCOMPARE(f.tipAfterWait(), QStringLiteral("获取空Id失败!"));
        // The folder still holds exactly kMaxConfigId files, so nothing was overwritten or added.
        QCOMPARE(filesBelow(configFolder()).size(), MouseConfigControl::kMaxConfigId);
        QTest::qWait(100);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(f.requestsTo(QStringLiteral("/v1/config/share/download/count")), 0);
    }

    // Every failure ends in the failure tip with nothing written, no change
    // signal and no count.
    void failedDownloadWritesNothing_data()
    {
        QTest::addColumn<Break>("breakIt");
        // Each Break changes the fixture or the item after seeding and before the download, so
        // each row has a single cause of failure. This row points the URL at a file that was never
        // seeded.
        QTest::newRow("404") << Break([](Fixture &fx, TransferModel &item) {
            item.fileUrl = fx.fileUrl(QStringLiteral("/files/none.json"));
        });
        QTest::newRow("500") << Break([](Fixture &fx, TransferModel &) {
            // The 500 and stall rows act on the seeded path for id 44 that sharedConfig created.
            QVERIFY(fx.server.fail(QStringLiteral("/files/44/c.json")));
        });
        QTest::newRow("stall") << Break([](Fixture &fx, TransferModel &) {
            QVERIFY(fx.server.stall(QStringLiteral("/files/44/c.json"), kStallMs));
        });
        QTest::newRow("MD5 mismatch") << Break([](Fixture &, TransferModel &item) {
            item.fileMd5 = QString::fromLatin1(md5Hex("something else"));
        });
        QTest::newRow("JSON array") << Break([](Fixture &fx, TransferModel &item) {
            // The body is replaced with valid JSON that is not an object, and the seeded MD5 is
            // cleared. That way, this row and the next differ from the MD5-mismatch row only in
            // their content.
            QVERIFY(fx.server.seedFile(QStringLiteral("/files/44/c.json"), "[1,2]"));
            item.fileMd5.clear();
        });
        QTest::newRow("not JSON") << Break([](Fixture &fx, TransferModel &item) {
            QVERIFY(fx.server.seedFile(QStringLiteral("/files/44/c.json"), "<html>"));
            item.fileMd5.clear();
        });
        QTest::newRow("file: address") << Break([](Fixture &, TransferModel &item) {
            // A real local file, written under the macro folder and addressed by a file: URL, must
            // still count as a failed download.
            const QString local = MouseConfigControl::getMacroFolderPath(QStringLiteral("c.json"));
            QVERIFY(FileTest::writeBytes(local, "{}"));
            item.fileUrl = QUrl::fromLocalFile(local).toString();
            item.fileMd5.clear();
        });
    }
    void failedDownloadWritesNothing()
    {
        QFETCH(Break, breakIt);
        // The seeded id 44 matches the paths that the Break rows act on.
        TransferModel item = sharedConfig(44, QStringLiteral("共享"), R"({"configName":"x"})");
        breakIt(f, item);
        QSignalSpy changed(f.configs(), &MouseConfigControl::sig_configFileChange);
        f.configs()->downloadSharedConfig(item, QString());
        QCOMPARE(f.tipAfterWait(), QStringLiteral("下载配置失败!"));
        // The configuration folder was empty before the download, so it must still be empty.
        QCOMPARE(filesBelow(configFolder()), QStringList());
        QTest::qWait(100);
        QCOMPARE(changed.size(), 0);
        QCOMPARE(f.requestsTo(QStringLiteral("/v1/config/share/download/count")), 0);
        QCOMPARE(f.analytics->events().last().label, QStringLiteral("配置下载-下载失败"));
    }

    // Each of the three dialog methods must open its dialog through the fixture's dialog hook,
    // recorded in call order, with deviceName filled in as kr740 although localItem leaves it
    // unset.
    void dialogsOfTheCentreGoThroughTheHook()
    {
        f.configs()->showShareConfigDialog(localItem(6, QStringLiteral("智能")));
        f.configs()->showSmartConfigInfoDialog(localItem(6, QStringLiteral("智能")));
        f.configs()->showTraditionConfigInfoDialog(localItem(6, QStringLiteral("传统")));
        QCOMPARE(f.dialogs->kinds(), (QList<ShareDialogKind>{ShareDialogKind::SmartConfigShare,
                                                             ShareDialogKind::SmartConfigInfo,
                                                             ShareDialogKind::ConfigInfo}));
        QCOMPARE(f.dialogs->opened().first().item.deviceName, QStringLiteral("kr740"));
    }
};

// TestConfigSharing is declared in this .cpp with Q_OBJECT, so its moc output is included at the
// end of the file.
TESSEL_TEST_MAIN(TestConfigSharing)
#include "tst_configsharing.moc"
