/*
 * Checks the TransferModel record and its JSON and text forms. It covers the defaults, which ids
 * and share kinds transferModelFromJson accepts, which keys transferModelToJson writes, a round
 * trip for each named kind, the layout of toString, and delivery of a record through a queued call
 * from another thread. The local fields localFileUrl and localId never travel through JSON, so
 * round-trip expectations reset them to their defaults. The queued test needs
 * registerCoreMetaTypes to have run first.
 */
#include "vocabulary/transfermodel.h"

#include "testmain.h"
#include "config/coremetatypes.h"

#include <QJsonDocument>
#include <QThread>

namespace {

// Sets every field, the local ones included, to a value that differs from its default, so a
// comparison after a round trip catches any dropped or mixed-up field; only shareType varies
// between callers.
TransferModel filledModel(ShareType kind)
{
    TransferModel model;
    model.id = 42;
    model.downloadCount = 7;
    model.deviceName = "kr740";
    model.shareType = kind;
    model.configName = "竞技配置";
    model.description = "描述 text";
    model.fileUrl = "http://example.invalid/a.json";
    model.configImgUrl = "http://example.invalid/a.png";
    model.nickname = "user";
    model.createdTime = "2023-01-02 03:04:05";
    model.fileMd5 = "0123456789abcdef0123456789abcdef";
    model.localFileUrl = "/tmp/a.json";
    model.localId = 3;
    return model;
}

// Input that is not a JSON object yields an empty object, which transferModelFromJson reads as a
// default record.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

// Receives records through a slot looked up by name, as string-based queued
// connections do.
class RecordSink : public QObject
{
    Q_OBJECT
public:
    // Every record the slot has received, in arrival order.
    QList<TransferModel> received;
    // The thread the slot last ran on, showing where a queued call is delivered.
    QThread *thread = nullptr;
public slots:
    // Found by its name through the meta-object, so TransferModel must be a registered metatype
    // for a queued call to copy the argument.
    void take(const TransferModel &model)
    {
        received.append(model);
        thread = QThread::currentThread();
    }
};

class TestTransferModel : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        const TransferModel model;
        QCOMPARE(model.id, 0);
        QCOMPARE(model.downloadCount, 0);
        QCOMPARE(int(model.shareType), 0);
        // localId starts at -1, not 0, which is the same value transferModelFromJson leaves on
        // every record it reads.
        QCOMPARE(model.localId, -1);
        QVERIFY(model.configName.isEmpty() && model.localFileUrl.isEmpty());
    }

    // Ids count only when the JSON value is a whole number that fits in an int: 12 and 12.0 give
    // 12, and negatives such as -3 pass, while 12.5, the text "12" and 1e12 give 0. Share kinds
    // match only the exact lower-case words config 1, macro 2 and oled 3; "Config", "OLED" or a
    // number leave 0.
    void readsNumbersAndKinds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("kind");
        QTest::newRow("whole number, config") << QByteArray(R"({"id":12,"shareType":"config"})") << 12 << 1;
        QTest::newRow("12.0, macro") << QByteArray(R"({"id":12.0,"shareType":"macro"})") << 12 << 2;
        QTest::newRow("12.5, oled") << QByteArray(R"({"id":12.5,"shareType":"oled"})") << 0 << 3;
        QTest::newRow("text id, capital Config") << QByteArray(R"({"id":"12","shareType":"Config"})") << 0 << 0;
        QTest::newRow("OLED upper case") << QByteArray(R"({"id":-3,"shareType":"OLED"})") << -3 << 0;
        QTest::newRow("kind as number") << QByteArray(R"({"shareType":1})") << 0 << 0;
        QTest::newRow("beyond int") << QByteArray(R"({"id":1e12})") << 0 << 0;
        QTest::newRow("empty object") << QByteArray("{}") << 0 << 0;
    }
    void readsNumbersAndKinds()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, id);
        QFETCH(int, kind);
        const TransferModel model = transferModelFromJson(parse(json.constData()));
        QCOMPARE(model.id, id);
        QCOMPARE(int(model.shareType), kind);
    }

    // A text field holding a non-string stays empty rather than being converted, unknown keys are
    // skipped, and localId and localFileUrl keep their defaults even when the JSON names them.
    void readsTextsIgnoresOthers()
    {
        const TransferModel model = transferModelFromJson(parse(
            R"({"deviceName":"k516c","configName":"a","nickname":5,"downloadCount":3,)"
            R"("extra":"x","localId":9,"localFileUrl":"/x"})"));
        QCOMPARE(model.deviceName, QString("k516c"));
        QCOMPARE(model.configName, QString("a"));
        QCOMPARE(model.nickname, QString()); // not a string
        QCOMPARE(model.downloadCount, 3);
        QCOMPARE(model.localId, -1);         // local fields never come from the server
        QVERIFY(model.localFileUrl.isEmpty());
    }

    void writesDefaultRecord()
    {
        const QJsonObject object = transferModelToJson(TransferModel());
        // Eleven keys: id, downloadCount, shareType and the eight texts below. The default kind is
        // written as an empty string, and the two local fields are left out.
        QCOMPARE(object.size(), 11);
        QCOMPARE(object.value("id"), QJsonValue(0));
        QCOMPARE(object.value("downloadCount"), QJsonValue(0));
        QCOMPARE(object.value("shareType"), QJsonValue(QString()));
        for (const char *key : {"deviceName", "configName", "description", "fileUrl",
                                "configImgUrl", "nickname", "createdTime", "fileMd5"})
            QCOMPARE(object.value(key), QJsonValue(QString()));
        QVERIFY(!object.contains("localId") && !object.contains("localFileUrl"));
    }

    void jsonRoundTrip_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("word");
        QTest::newRow("config") << 1 << "config";
        QTest::newRow("macro") << 2 << "macro";
        QTest::newRow("oled") << 3 << "oled";
    }
    void jsonRoundTrip()
    {
        QFETCH(int, kind);
        QFETCH(QString, word);
        const TransferModel original = filledModel(ShareType(kind));
        const QJsonObject object = transferModelToJson(original);
        QCOMPARE(object.value("shareType").toString(), word);
        // transferModelToJson omits the local fields, so the record read back can only equal the
        // original once they are reset.
        TransferModel expected = original;
        expected.localFileUrl.clear();
        expected.localId = -1;
        QCOMPARE(transferModelFromJson(object), expected);
    }

    // Each kind's word in toString as this table gives it; kinds 3 and 0 print nothing after
    // shareType:.
    void printsDebugText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("word");
        QTest::newRow("config") << 1 << "config";
        QTest::newRow("macro") << 2 << "marco";
        QTest::newRow("oled") << 3 << "";
        QTest::newRow("none") << 0 << "";
    }
    void printsDebugText()
    {
        QFETCH(int, kind);
        QFETCH(QString, word);
        const QString text = filledModel(ShareType(kind)).toString();
        // Fields appear as name:value pairs separated by two spaces, in the fixed order checked
        // here and in the next two checks, with the local fields appended after the text Local
        // Data.
        QVERIFY2(text.startsWith("id:42  downloadCount:7  deviceName:kr740  shareType:" + word
                                 + "  configName:竞技配置  description:描述 text"),
                 qPrintable(text));
        QVERIFY(text.contains("  fileUrl:http://example.invalid/a.json"
                              "  configImgUrl:http://example.invalid/a.png  nickname:user"
                              "  createdTime:2023-01-02 03:04:05"));
        QVERIFY2(text.endsWith(" Local Data: localFileUrl /tmp/a.json Local Id : 3"),
                 qPrintable(text));
        QVERIFY(!text.contains("0123456789abcdef")); // the checksum is not printed
    }

    // A record sent from a worker thread through a queued, name-based call
    // arrives whole on the receiver's thread.
    void travelsThroughQueuedConnection()
    {
        registerCoreMetaTypes();
        QVERIFY(QMetaType::type("TransferModel") != QMetaType::UnknownType);

        RecordSink sink;
        const TransferModel sent = filledModel(ShareTypeMacro);
        bool posted = false;
        // The worker only posts the call: the queued event carries a copy of sent, and
        // invokeMethod returns true once that event is queued for sink's thread, which is this
        // one.
        QThread *worker = QThread::create([&] {
            posted = QMetaObject::invokeMethod(&sink, "take", Qt::QueuedConnection,
                                               Q_ARG(TransferModel, sent));
        });
        worker->start();
        QVERIFY(worker->wait(5000));
        delete worker;
        QVERIFY(posted);
        // The worker has finished and been deleted, yet the slot has not run, because the queued
        // call waits for this thread's event loop, which QTRY_COMPARE spins below.
        QVERIFY(sink.received.isEmpty()); // not before the receiver's loop runs
        QTRY_COMPARE(sink.received.size(), 1);
        QCOMPARE(sink.received.first(), sent);
        // The slot ran on the main thread, where sink lives, not on the worker.
        QCOMPARE(sink.thread, QThread::currentThread());
    }
};

TESSEL_TEST_MAIN(TestTransferModel)
#include "tst_transfermodel.moc"
