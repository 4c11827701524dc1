// The requests of the shared-configuration centre against the fake cloud
// over real HTTP.

#include "cloud/cloudtransport.h"
#include "cloud/sharedrequests.h"
#include "config/operatetoken.h"

#include "cloudtestutils.h"
#include "filetestutils.h"
#include "loopbackserver.h"
#include "testmain.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {

using namespace FileTest;

// kStallMs is three times kTimeoutMs, the value initTestCase passes to
// CloudTransport::setTransferTimeoutMs, so a stalled scripted reply comes only after that limit.
// kWaitMs leaves room beyond both for the callback to arrive before run gives up.
constexpr int kTimeoutMs = 1000;
constexpr int kStallMs = 3000;
constexpr int kWaitMs = 8000;

// The account that init prepares for every test and that login() signs in with. A test that never
// calls login() keeps the prepared account but sends no token of its own.
const QString kEmail = QStringLiteral("sharer@example.com");
const QString kPassword = QStringLiteral("Share6pass");

// The arguments of one callback, once it came.
struct Answer
{
    // came lets run stop waiting. calls lets run tell one callback from several. args holds the
    // arguments of the latest call only.
    bool came = false;
    int calls = 0;
    QVariantList args;
};
using AnswerPtr = std::shared_ptr<Answer>;

// Starts one request on a fresh object (a child of owner) whose callback
// fills the answer; returns whether the request was taken.
using Start = std::function<bool(QObject *owner, AnswerPtr answer)>;

// Each call overwrites args, so a second callback would hide the first one's values. The growing
// calls count is what exposes it.
void record(const AnswerPtr &answer, const QVariantList &args)
{
    answer->came = true;
    ++answer->calls;
    answer->args = args;
}

// The list and search answers keep only the first item's name, wrapped as a QVariant, so that
// compareArgs can compare it as text.
QVariant modelName(const TransferModel &model)
{
    return model.configName;
}

// The lambda captures by value so it can sit in a test data row and run later. The request object
// is a child of owner, so it is deleted when run's owner leaves scope. The callback reduces the
// items to three values: ok, the count, and the first name, or a null QVariant when the list is
// empty. Under compareArgs' toString comparison, a null QVariant equals "".
Start listStart(ShareType type, OrderType order, int page, int size)
{
    return [=](QObject *owner, AnswerPtr answer) {
        return (new KGetSharedConfig(owner))->get(type, order, [answer](bool ok, QVector<TransferModel> items) {
            record(answer, {ok, items.size(), items.isEmpty() ? QVariant() : modelName(items.first())});
        }, page, size);
    };
}

// Search is always asked for page 1 with page size 200. The requestsReachTheCloud rows expect
// exactly these numbers in the query.
Start searchStart(const QString &name, OrderType order, ShareType type)
{
    return [=](QObject *owner, AnswerPtr answer) {
        return (new KGetSharedConfig(owner))->search(name, order, type, [answer](bool ok, QVector<TransferModel> items) {
            record(answer, {ok, items.size(), items.isEmpty() ? QVariant() : modelName(items.first())});
        }, 1, 200);
    };
}

// The answer is ok plus the server's msg. shareReplies shows that msg is passed on even when ok is
// false.
Start shareStart(const TransferModel &model)
{
    return [=](QObject *owner, AnswerPtr answer) {
        return (new KSetSharedConfig(owner))->set(model, [answer](bool ok, QString msg) { record(answer, {ok, msg}); });
    };
}

// The five answer values are ok, msg, filePath, size and the local path.
// uploadSendsOnePartWithTheToken reads index 2 as the URL to fetch, index 3 as the size and index
// 4 as the local path.
Start uploadStart(const QString &path)
{
    return [=](QObject *owner, AnswerPtr answer) {
        return (new KUploadFile(owner))->upload(path, [answer](bool ok, QString msg, QString filePath, QString size, QString local) {
            record(answer, {ok, msg, filePath, size, local});
        });
    };
}

// Only item.id of the returned model is kept, so downloads echo the model's 1234 rather than any
// id the cloud gives. text goes in as the last argument and must come back unchanged as back.
Start downloadStart(const TransferModel &model, const QString &text)
{
    return [=](QObject *owner, AnswerPtr answer) {
        return (new KDownloadFile(owner))->download(model, [answer](bool ok, QString msg, TransferModel item, QByteArray data, QString back) {
            record(answer, {ok, msg, item.id, data, back});
        }, text);
    };
}

// The callback echoes the shareId it was asked for. The countReplies rows expect 77 even when the
// reply fails.
Start countStart(int id)
{
    return [=](QObject *owner, AnswerPtr answer) {
        return (new KAddSharedDownloadCount(owner))->add(id, [answer](bool ok, QString msg, int shareId) {
            record(answer, {ok, msg, shareId});
        });
    };
}

// The callback echoes the key it was given. The small-download tests use it to match answers to
// requests.
Start smallStart(const QString &url, const QString &key)
{
    return [=](QObject *owner, AnswerPtr answer) {
        return (new KHttp::KDownloaderSmall(owner))->download(url, key, [answer](bool ok, QString msg, QString k, QByteArray data) {
            record(answer, {ok, msg, k, data});
        });
    };
}

// Lower-case hex MD5. It is used both as a model's fileMd5 and as the value the server reports for
// an uploaded part.
QByteArray md5Hex(const QByteArray &data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex();
}

// The fixed id 1234 is what download answers echo. The non-ASCII configName exercises encoding in
// the share body.
TransferModel sharedItem(const QString &fileUrl, const QString &md5 = QString())
{
    TransferModel model;
    model.id = 1234;
    model.configName = QStringLiteral("宏一");
    model.shareType = ShareTypeMacro;
    model.fileUrl = fileUrl;
    model.fileMd5 = md5;
    return model;
}

} // namespace

// These declarations let Start and ScriptedAnswer serve as QTest data columns fetched with QFETCH.
Q_DECLARE_METATYPE(Start)
Q_DECLARE_METATYPE(ScriptedAnswer)

class TestSharedRequests : public QObject
{
    Q_OBJECT

private:
    // One loopback server serves the whole run. It is started in initTestCase and stopped in
    // cleanupTestCase, and init prepares a fresh cloud case on it before each test row.
    LoopbackServer m_server;
    // init replaces this with a new QTemporaryDir for every row. Replacing it destroys the
    // previous directory and its files.
    std::unique_ptr<QTemporaryDir> m_dir;

    // relative may include a subfolder, as in the upload test's folder name.
    QString path(const QString &relative) const { return m_dir->path() + QLatin1Char('/') + relative; }
    // Builds an absolute address on the loopback server under /files/, which is where seeded files
    // are served.
    QString fileUrl(const QString &file) const { return m_server.url(QStringLiteral("/files/") + file).toString(); }

    // Runs a request and waits for its one answer.
    QVariantList run(const Start &start)
    {
        // owner lives on the stack, so the request object made by start outlives the wait and is
        // deleted when run returns. Failures come back as one-element marker lists, so compareArgs
        // fails on size against any expected answer.
        QObject owner;
        auto answer = std::make_shared<Answer>();
        // A refused request returns the marker "refused".
        if (!start(&owner, answer))
            return {QStringLiteral("refused")};
        // A callback that fires during start itself counts as an error.
        if (answer->came)
            return {QStringLiteral("answered inside the call")};
        // The wait processes events for up to kWaitMs.
        if (!QTest::qWaitFor([&] { return answer->came; }, kWaitMs))
            return {QStringLiteral("no answer")};
        // Waiting another 20 ms gives a duplicate callback the chance to arrive and raise calls
        // above one.
        QTest::qWait(20);
        return answer->calls == 1 ? answer->args : QVariantList{QStringLiteral("several answers")};
    }

    // Stores the token that later requests read through OperateToken. Tests that need an
    // Authorization header call this first.
    void login() { QVERIFY(loginOnCloud(kEmail, kPassword)); }

    // Sizes are compared first. Byte arrays are then compared as bytes and every other value by
    // toString, so the expected int 1234 matches an int or "1234", true matches "true", and
    // QVariant() matches "". For example, {true, 1, "a b&c#"} against an actual {bool, int,
    // QString} compares "true", "1" and the name as text.
    static void compareArgs(const QVariantList &actual, const QVariantList &expected)
    {
        QCOMPARE(actual.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            if (expected.at(i).type() == QVariant::ByteArray)
                QCOMPARE(actual.at(i).toByteArray(), expected.at(i).toByteArray());
            else
                QCOMPARE(actual.at(i).toString(), expected.at(i).toString());
        }
    }

private slots:
    void initTestCase()
    {
        // The lowered transfer limit holds for every test. That is what lets the stall rows fail
        // within kWaitMs.
        QVERIFY(m_server.start());
        CloudTransport::setTransferTimeoutMs(kTimeoutMs);
    }
    void init()
    {
        // init runs before each data row, so every row starts on a newly prepared cloud case and
        // an empty temp directory.
        QVERIFY(prepareCloudCase(m_server, kEmail, kPassword, QStringLiteral("分享者")));
        m_dir = std::make_unique<QTemporaryDir>();
    }
    void cleanupTestCase() { m_server.stop(); }

    // Method, path, query, headers and body of every request.
    void requestsReachTheCloud_data()
    {
        // Each row pairs a starter with the exact request the server must record: method, path,
        // query, Content-Type, whether Authorization carries the token, and the body.
        QTest::addColumn<Start>("start");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<bool>("token");
        QTest::addColumn<QByteArray>("body");

        const QString json = QStringLiteral("application/json");
        // The macro and hot enum values are spelled "macro" and "hot" in the query, followed by
        // the page number and page size.
        QTest::newRow("list") << listStart(ShareTypeMacro, OrderTypeHot, 1, 200) << "GET" << "/v1/config/share"
                              << "shareType=macro&orderType=hot&pageNum=1&pageSize=200" << json << false << QByteArray();
        // The out-of-range values ShareType(0) and OrderType(5) must come out as the spellings
        // shown here, exactly as written.
        QTest::newRow("list with unknown kind and order")
            << listStart(ShareType(0), OrderType(5), 2, 8) << "GET" << "/v1/config/share"
            << "shareType=unkonw&orderType=unknow&pageNum=2&pageSize=8" << json << false << QByteArray();
        // The blank, ampersand and hash are percent-encoded as %20, %26 and %23, so they stay
        // inside the configName value and do not end the parameter or the query. configName comes
        // first in a search query.
        QTest::newRow("search with a blank, an ampersand and a hash sign")
            << searchStart(QStringLiteral("a b&c#"), OrderTypeNew, ShareTypeConfig) << "GET" << "/v1/config/share"
            << "configName=a%20b%26c%23&shareType=config&orderType=new&pageNum=1&pageSize=200" << json << false << QByteArray();
        // Non-ASCII text goes out as percent-encoded UTF-8 bytes, and the plus sign as %2B so the
        // server cannot read it as a blank.
        QTest::newRow("search in Chinese with a plus sign")
            << searchStart(QStringLiteral("宏+1"), OrderTypeHot, ShareTypeOled) << "GET" << "/v1/config/share"
            << "configName=%E5%AE%8F%2B1&shareType=oled&orderType=hot&pageNum=1&pageSize=200" << json << false << QByteArray();
        // The share body must be byte-for-byte the indented JSON of transferModelToJson. The
        // quoted, non-ASCII description checks that escaping matches. Only this row expects the
        // token.
        TransferModel model = sharedItem(QStringLiteral("http://h/files/1/m.json"), QStringLiteral("0123456789abcdef0123456789abcdef"));
        model.description = QStringLiteral("描述 \"quoted\"");
        model.deviceName = QStringLiteral("kr740");
        QTest::newRow("share") << shareStart(model) << "POST" << "/v1/config/share" << "" << json << true
                               << QJsonDocument(transferModelToJson(model)).toJson(QJsonDocument::Indented);
        // The count sends shareId in the query and, as its body, this literal one-entry JSON
        // object.
        QTest::newRow("count") << countStart(1234) << "POST" << "/v1/config/share/download/count" << "shareId=1234"
                               << json << false << QByteArray("{\n    \"\": \"\"\n}\n");
        // A download must still carry the JSON Content-Type and no token, even though it is a GET
        // of a plain file.
        QTest::newRow("download") << downloadStart(sharedItem(fileUrl(QStringLiteral("m.json"))), QString()) << "GET"
                                  << "/files/m.json" << "" << json << false << QByteArray();
        // The small downloader sends no Content-Type at all.
        QTest::newRow("small download") << smallStart(fileUrl(QStringLiteral("p.bmp")), QStringLiteral("k")) << "GET"
                                        << "/files/p.bmp" << "" << "" << false << QByteArray();
    }
    void requestsReachTheCloud()
    {
        QFETCH(Start, start);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, contentType);
        QFETCH(bool, token);
        QFETCH(QByteArray, body);

        // Logging in before the reset gives the share row a stored token. The single-record check
        // below relies on the reset dropping login's own requests.
        login();
        const QString stored = OperateToken().GetToken();
        QVERIFY(m_server.reset());
        // The answer is ignored here, because only the request's form on the wire is under test.
        run(start);
        const QJsonArray records = m_server.requests();
        QCOMPARE(records.size(), 1);
        const QJsonObject request = records.first().toObject();
        QCOMPARE(request.value(QStringLiteral("method")).toString(), method);
        QCOMPARE(request.value(QStringLiteral("path")).toString(), path);
        QCOMPARE(request.value(QStringLiteral("query")).toString(), query);
        QCOMPARE(LoopbackServer::header(request, QStringLiteral("Content-Type")), contentType);
        // When token is true, the header must equal the stored token exactly, with nothing added.
        // Otherwise it must be absent or empty.
        QCOMPARE(LoopbackServer::header(request, QStringLiteral("Authorization")), token ? stored : QString());
        QCOMPARE(LoopbackServer::body(request), body);
    }

    void uploadSendsOnePartWithTheToken()
    {
        login();
        const QString token = OperateToken().GetToken();
        // Non-ASCII content checks that the bytes arrive unchanged, which the MD5 comparison below
        // proves.
        const QByteArray content = "{\"Name\":\"宏\"}";
        // The file name has a blank and double quotes and sits inside a subfolder.
        const QString file = path(QStringLiteral("默认文件夹/宏 \"一\".json"));
        QVERIFY(writeBytes(file, content));
        const QVariantList answer = run(uploadStart(file));
        QCOMPARE(answer.value(0).toBool(), true);
        QCOMPARE(answer.value(4).toString(), file);

        const QJsonObject request = m_server.requests(QStringLiteral("/v1/file/upload")).first().toObject();
        QCOMPARE(request.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
        // The token is not in the request headers but in the file part's own headers, as checked
        // further down.
        QVERIFY(LoopbackServer::header(request, QStringLiteral("Content-Type")).startsWith(QStringLiteral("multipart/form-data; boundary=")));
        QVERIFY(LoopbackServer::header(request, QStringLiteral("Authorization")).isEmpty());
        const QJsonArray parts = LoopbackServer::parts(request);
        QCOMPARE(parts.size(), 1);
        const QJsonObject part = parts.first().toObject();
        QCOMPARE(part.value(QStringLiteral("name")).toString(), QStringLiteral("file"));
        // The part's filename is the bare file name, without the folder, and its double quotes are
        // sent as %22.
        QCOMPARE(part.value(QStringLiteral("filename")).toString(), QStringLiteral("宏 %22一%22.json"));
        QCOMPARE(part.value(QStringLiteral("headers")).toObject().value(QStringLiteral("Authorization")).toString(), token);
        // The server's MD5 of the received part must equal the local MD5, which shows the content
        // was not altered in transit.
        QCOMPARE(part.value(QStringLiteral("md5")).toString(), QString::fromLatin1(md5Hex(content)));
        // The answer carries the server's absolute address, which serves the file.
        QCOMPARE(answer.value(3).toString(), QString::number(content.size()));
        // Fetching the returned filePath with the small downloader proves the address really
        // serves the uploaded bytes.
        const QVariantList fetched = run(smallStart(answer.value(2).toString(), QStringLiteral("k")));
        QCOMPARE(fetched.value(3).toByteArray(), content);
    }

    // Share on the fake cloud, list it, download and count it.
    void shareListDownloadAndCount()
    {
        login();
        const QByteArray content = "{\"Name\":\"连发\"}";
        // The seeded file is what the shared item's fileUrl points at. It carries a matching MD5,
        // so the download must succeed.
        QVERIFY(m_server.seedFile(QStringLiteral("/files/9/m.json"), content));
        TransferModel model = sharedItem(fileUrl(QStringLiteral("9/m.json")), QString::fromLatin1(md5Hex(content)));
        // Special characters in the name must survive both the share body and the later search
        // query.
        model.configName = QStringLiteral("a b&c#");
        compareArgs(run(shareStart(model)), {true, "shared"});

        // The search text is only part of the stored name, yet it finds the one item.
        const QVariantList found = run(searchStart(QStringLiteral("b&c"), OrderTypeNew, ShareTypeMacro));
        compareArgs(found, {true, 1, "a b&c#"});
        // The cloud assigns its own id. That id, not model.id, is what the count request must use.
        const QJsonObject item = m_server.cloudState().value(QStringLiteral("items")).toArray().first().toObject();
        const int id = item.value(QStringLiteral("id")).toInt();

        const QVariantList downloaded = run(downloadStart(model, QStringLiteral("new name")));
        // The download echoes model.id (1234) and the text "new name", and its data must equal the
        // seeded content.
        compareArgs(downloaded, {true, "成功", model.id, content, "new name"});
        compareArgs(run(countStart(id)), {true, "counted", id});
        // A single successful count raises the item's downloadCount to 1.
        QCOMPARE(m_server.cloudState().value(QStringLiteral("items")).toArray().first().toObject()
                     .value(QStringLiteral("downloadCount")).toInt(), 1);
        // Hottest first after the count.
        QVERIFY(m_server.seedItems({QJsonObject{{"shareType", "macro"}, {"configName", "cold"}, {"downloadCount", 0}}}));
        // With the seeded "cold" item at 0 downloads, hot order lists 2 items and puts the counted
        // one first.
        compareArgs(run(listStart(ShareTypeMacro, OrderTypeHot, 1, 8)), {true, 2, "a b&c#"});
    }

    void shareWithoutLoginIsExpired()
    {
        // No login() runs in this test, so the share gets false together with "login expired".
        compareArgs(run(shareStart(sharedItem(QStringLiteral("http://h/x")))), {false, "login expired"});
    }

    void listReplies_data()
    {
        // answer is the reply scripted for the path, and expected is what the callback must report
        // for it.
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QVariantList>("expected");
        auto json = [](const char *body) { return ScriptedAnswer::json(200, body); };
        // An empty result array still counts as success with no items.
        QTest::newRow("empty result") << json("{\"code\":0,\"data\":{\"result\":[]}}") << QVariantList{true, 0, QVariant()};
        // A missing result, a missing data object or data that is an array all fail with no items.
        QTest::newRow("no result") << json("{\"code\":0,\"data\":{}}") << QVariantList{false, 0, QVariant()};
        QTest::newRow("no data") << json("{\"code\":0,\"result\":[]}") << QVariantList{false, 0, QVariant()};
        // Success rests on data.result being an array, not on code: a non-zero code with items is
        // still true.
        QTest::newRow("non-zero code with items")
            << json("{\"code\":7,\"data\":{\"result\":[{\"configName\":\"x\"}]}}") << QVariantList{true, 1, "x"};
        QTest::newRow("data of the wrong type") << json("{\"code\":0,\"data\":[1]}") << QVariantList{false, 0, QVariant()};
        // An element that is not an object is still counted, with an empty name.
        QTest::newRow("element that is no object")
            << json("{\"code\":0,\"data\":{\"result\":[5]}}") << QVariantList{true, 1, ""};
        QTest::newRow("not JSON") << json("<html/>") << QVariantList{false, 0, QVariant()};
        // An HTTP 500 fails even when its body would otherwise parse as a success.
        QTest::newRow("500 with a valid body")
            << ScriptedAnswer::json(500, "{\"code\":0,\"data\":{\"result\":[{}]}}") << QVariantList{false, 0, QVariant()};
        // The fields are, in order, status, extra headers, body, delay and connection reset. This
        // reply waits kStallMs, past the transfer limit.
        QTest::newRow("stall") << ScriptedAnswer{200, {}, "{}", kStallMs, false} << QVariantList{false, 0, QVariant()};
    }
    void listReplies()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QVariantList, expected);
        // Scripting replaces the fake cloud's normal answer on that path with the row's reply.
        QVERIFY(m_server.script(QStringLiteral("/v1/config/share"), answer));
        compareArgs(run(listStart(ShareTypeConfig, OrderTypeNew, 1, 200)), expected);
    }

    void shareReplies_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QVariantList>("expected");
        auto json = [](const char *body) { return ScriptedAnswer::json(200, body); };
        QTest::newRow("code 0") << json("{\"code\":0,\"msg\":\"ok\"}") << QVariantList{true, "ok"};
        // A reply without code counts as success when msg is present. A code sent as text is
        // treated the same way.
        QTest::newRow("msg without code") << json("{\"msg\":\"ok\"}") << QVariantList{true, "ok"};
        QTest::newRow("code as text counts as missing") << json("{\"code\":\"5\",\"msg\":\"m\"}") << QVariantList{true, "m"};
        // A numeric non-zero code fails but still passes on the server's msg.
        QTest::newRow("non-zero code") << json("{\"code\":10011,\"msg\":\"expired\"}") << QVariantList{false, "expired"};
        // Without msg the share fails even with code 0, and the message is empty.
        QTest::newRow("no msg") << json("{\"code\":0}") << QVariantList{false, ""};
        QTest::newRow("not JSON") << json("ok") << QVariantList{false, ""};
        // Status 201 fails although its msg is still read and reported.
        QTest::newRow("status 201") << ScriptedAnswer::json(201, "{\"code\":0,\"msg\":\"made\"}") << QVariantList{false, "made"};
        // On status 500 the body is not used, so the message stays empty.
        QTest::newRow("500 with a valid body") << ScriptedAnswer::json(500, "{\"code\":0,\"msg\":\"ok\"}") << QVariantList{false, ""};
        QTest::newRow("stall") << ScriptedAnswer{200, {}, "{\"code\":0,\"msg\":\"ok\"}", kStallMs, false} << QVariantList{false, ""};
    }
    void shareReplies()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QVariantList, expected);
        QVERIFY(m_server.script(QStringLiteral("/v1/config/share"), answer));
        compareArgs(run(shareStart(sharedItem(QStringLiteral("http://h/x")))), expected);
    }

    void uploadReplies_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QVariantList>("expected");
        auto json = [](const char *body) { return ScriptedAnswer::json(200, body); };
        // "LOCAL" is a placeholder that uploadReplies swaps for the real file path, which is only
        // known once the row's temp directory exists.
        const QString local = QStringLiteral("LOCAL");
        QTest::newRow("success") << json("{\"code\":0,\"msg\":\"ok\",\"data\":{\"filePath\":\"http://h/f\",\"fileSize\":\"2\"}}")
                                 << QVariantList{true, "ok", "http://h/f", "2", local};
        // filePath and fileSize that are not strings become empty texts without failing the
        // upload. A reply with no data object is treated the same way.
        QTest::newRow("values that are no texts") << json("{\"code\":0,\"msg\":\"ok\",\"data\":{\"filePath\":1,\"fileSize\":2}}")
                                                  << QVariantList{true, "ok", "", "", local};
        QTest::newRow("no data") << json("{\"code\":0,\"msg\":\"ok\"}") << QVariantList{true, "ok", "", "", local};
        // On a non-zero code only msg is kept. filePath, size and even the local path come back
        // empty although data is present.
        QTest::newRow("non-zero code") << json("{\"code\":10011,\"msg\":\"expired\",\"data\":{\"filePath\":\"x\"}}")
                                       << QVariantList{false, "expired", "", "", ""};
        QTest::newRow("no msg") << json("{\"code\":0,\"data\":{\"filePath\":\"x\"}}") << QVariantList{false, "", "", "", ""};
        QTest::newRow("not JSON") << json("<html/>") << QVariantList{false, "", "", "", ""};
        QTest::newRow("500 with a valid body") << ScriptedAnswer::json(500, "{\"code\":0,\"msg\":\"ok\"}")
                                               << QVariantList{false, "", "", "", ""};
        QTest::newRow("stall") << ScriptedAnswer{200, {}, "{}", kStallMs, false} << QVariantList{false, "", "", "", ""};
    }
    void uploadReplies()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QVariantList, expected);
        const QString file = path(QStringLiteral("m.json"));
        QVERIFY(writeBytes(file, "{}"));
        // Swaps the placeholder for the real path before comparing.
        if (expected.value(4).toString() == QLatin1String("LOCAL"))
            expected[4] = file;
        QVERIFY(m_server.script(QStringLiteral("/v1/file/upload"), answer));
        compareArgs(run(uploadStart(file)), expected);
    }

    void uploadOfAMissingFileFails()
    {
        // A missing file fails with all texts empty and before any request reaches the server.
        compareArgs(run(uploadStart(path(QStringLiteral("missing.json")))), {false, "", "", "", ""});
        QCOMPARE(m_server.requests().size(), 0);
    }

    // A named pipe where the file should be fails at once, not waited on.
    void uploadOfAPipeFails()
    {
        const QString pipe = path(QStringLiteral("pipe.json"));
        QVERIFY(makePipe(pipe));
        // fired() reports whether the unblocker had to act on the pipe. The test requires it never
        // did, meaning the upload returned before the 1000 ms it was given.
        FileTest::PipeUnblocker unblocker(1000, pipe);
        compareArgs(run(uploadStart(pipe)), {false, "", "", "", ""});
        QVERIFY2(!unblocker.fired(), "blocked on the pipe");
        QCOMPARE(m_server.requests().size(), 0);
    }

    void downloadReplies_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("md5");
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QVariantList>("expected");

        const QByteArray content = "{\"Name\":\"宏\"}";
        const QString right = QString::fromLatin1(md5Hex(content));
        // Status 0 marks a row with no script, so the server serves the seeded file as is (see
        // downloadReplies).
        const ScriptedAnswer none{0, {}, {}, 0, false};
        QTest::newRow("200") << "/files/m.json" << QString() << none << QVariantList{true, "成功", 1234, content, "text"};
        // The MD5 comparison ignores case, so the record's capital hex digits still match the
        // lower-case digest.
        QTest::newRow("200 with the record's MD5 in capitals") << "/files/m.json" << right.toUpper() << none
                                                               << QVariantList{true, "成功", 1234, content, "text"};
        // On a mismatch the data is withheld, while id and text are still echoed.
        QTest::newRow("MD5 mismatch") << "/files/m.json" << QString(32, QLatin1Char('0')) << none
                                      << QVariantList{false, "fileMd5 mismatch", 1234, QByteArray(), "text"};
        // An HTTP failure is reported as "statusCode:" followed by the status. Rows for 204 and
        // for a 500 with a body fail the same way.
        QTest::newRow("404") << "/files/missing.json" << QString() << none
                             << QVariantList{false, "statusCode:404", 1234, QByteArray(), "text"};
        QTest::newRow("204 without a body") << "/files/m.json" << QString() << ScriptedAnswer{204, {}, {}, 0, false}
                                            << QVariantList{false, "statusCode:204", 1234, QByteArray(), "text"};
        QTest::newRow("500 with a body") << "/files/m.json" << QString() << ScriptedAnswer::json(500, content)
                                         << QVariantList{false, "statusCode:500", 1234, QByteArray(), "text"};
        // A connection reset or a stall fails with an empty message rather than a status.
        QTest::newRow("reset connection") << "/files/m.json" << QString() << ScriptedAnswer::reset()
                                          << QVariantList{false, "", 1234, QByteArray(), "text"};
        QTest::newRow("stall") << "/files/m.json" << QString() << ScriptedAnswer{200, {}, content, kStallMs, false}
                               << QVariantList{false, "", 1234, QByteArray(), "text"};
        // The body is one byte over kMaxSharedFileBytes. The message names the limit: 16777216
        // bytes, which is 16 × 1024 × 1024.
        QTest::newRow("larger than 16 MiB") << "/files/m.json" << QString()
                                            << ScriptedAnswer{200, {}, QByteArray(kMaxSharedFileBytes + 1, 'x'), 0, false}
                                            << QVariantList{false, "file larger than 16777216 bytes", 1234, QByteArray(), "text"};
        // A file: address and an empty address both fail with an empty message, and the file is
        // not read.
        QTest::newRow("file: address") << "file:///etc/hostname" << QString() << none
                                       << QVariantList{false, "", 1234, QByteArray(), "text"};
        QTest::newRow("no address") << "" << QString() << none << QVariantList{false, "", 1234, QByteArray(), "text"};
    }
    void downloadReplies()
    {
        QFETCH(QString, url);
        QFETCH(QString, md5);
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QVariantList, expected);
        // Every row seeds the same content that the data rows hash for their MD5 cases.
        QVERIFY(m_server.seedFile(QStringLiteral("/files/m.json"), "{\"Name\":\"宏\"}"));
        // A reset is scripted for up to three requests to the path. Any other scripted reply
        // covers a single request.
        if (answer.status != 0 || answer.resetConnection)
            QVERIFY(m_server.script(QStringLiteral("/files/m.json"), answer, answer.resetConnection ? 3 : 1));
        // Paths starting with a slash become absolute loopback addresses. Any other string is used
        // exactly as given.
        const QString address = url.startsWith(QLatin1Char('/')) ? m_server.url(url).toString() : url;
        compareArgs(run(downloadStart(sharedItem(address, md5), QStringLiteral("text"))), expected);
    }

    void countReplies_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QVariantList>("expected");
        auto json = [](const char *body) { return ScriptedAnswer::json(200, body); };
        QTest::newRow("code 0") << json("{\"code\":0,\"msg\":\"ok\"}") << QVariantList{true, "ok", 77};
        // The count succeeds whenever msg is present, whatever code says.
        QTest::newRow("non-zero code still counts") << json("{\"code\":30002,\"msg\":\"no\"}") << QVariantList{true, "no", 77};
        // A msg of the wrong type still succeeds, with an empty message. Only a reply without msg
        // fails.
        QTest::newRow("no msg") << json("{\"code\":0}") << QVariantList{false, "", 77};
        QTest::newRow("msg of the wrong type") << json("{\"msg\":[1]}") << QVariantList{true, "", 77};
        QTest::newRow("not JSON") << json("fine") << QVariantList{false, "", 77};
        // A non-200 status fails without using the body's msg.
        QTest::newRow("404 with a body") << ScriptedAnswer::json(404, "{\"msg\":\"gone\"}") << QVariantList{false, "", 77};
        QTest::newRow("stall") << ScriptedAnswer{200, {}, "{\"msg\":\"ok\"}", kStallMs, false} << QVariantList{false, "", 77};
    }
    void countReplies()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QVariantList, expected);
        QVERIFY(m_server.script(QStringLiteral("/v1/config/share/download/count"), answer));
        compareArgs(run(countStart(77)), expected);
    }

    void smallDownloadReplies_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QVariantList>("expected");
        const ScriptedAnswer none{0, {}, {}, 0, false};
        // When the small downloader hits a network error, its message is that error's numeric
        // QNetworkReply code as text.
        const QString canceled = QString::number(int(QNetworkReply::OperationCanceledError));
        const QString unknownProtocol = QString::number(int(QNetworkReply::ProtocolUnknownError));
        // A successful fetch reports "成功", the key it was given and the served bytes.
        QTest::newRow("200") << "/files/p.bmp" << none << QVariantList{true, "成功", "key", QByteArray("BM picture")};
        QTest::newRow("404") << "/files/none.bmp" << none << QVariantList{false, "statusCode:404", "key", QByteArray()};
        // The 302 is reported as a status failure and its Location is not fetched.
        QTest::newRow("302 is not followed")
            << "/files/p.bmp" << ScriptedAnswer{302, {{"Location", "http://127.0.0.1:9/x"}}, {}, 0, false}
            << QVariantList{false, "statusCode:302", "key", QByteArray()};
        // A stall is aborted, so its message is the OperationCanceledError code rather than a
        // status.
        QTest::newRow("stall") << "/files/p.bmp" << ScriptedAnswer{200, {}, "late", kStallMs, false}
                               << QVariantList{false, canceled, "key", QByteArray()};
        // A qrc: address goes out as a network request and fails as an unknown protocol.
        QTest::newRow("qrc: address") << "qrc:/close_normal.png" << none << QVariantList{false, unknownProtocol, "key", QByteArray()};
        // Content-Length announces more than kMaxSharedFileBytes while the body is a single byte.
        // The expected cancel code shows the reply is aborted on the announced size alone.
        QTest::newRow("larger than 16 MiB, announced")
            << "/files/p.bmp" << ScriptedAnswer{200, {{"Content-Length", QByteArray::number(kMaxSharedFileBytes + 1)}}, "x", 0, false}
            << QVariantList{false, canceled, "key", QByteArray()};
    }
    void smallDownloadReplies()
    {
        QFETCH(QString, url);
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QVariantList, expected);
        QVERIFY(m_server.seedFile(QStringLiteral("/files/p.bmp"), "BM picture"));
        // Rows with status 0 leave the seeded picture unscripted.
        if (answer.status != 0)
            QVERIFY(m_server.script(QStringLiteral("/files/p.bmp"), answer));
        const QString address = url.startsWith(QLatin1Char('/')) ? m_server.url(url).toString() : url;
        compareArgs(run(smallStart(address, QStringLiteral("key"))), expected);
    }

    // A request made while the object's previous one is out is refused
    // before it replaces anything: nothing is sent, and the first request's
    // callback gets the first reply with its own kept values.
    void aRequestWhileBusyIsRefused_data()
    {
        // path is the one slowed down for the row, and which picks the request type.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("which");
        QTest::newRow("list") << "/v1/config/share" << "list";
        QTest::newRow("share") << "/v1/config/share" << "share";
        QTest::newRow("upload") << "/v1/file/upload" << "upload";
        QTest::newRow("download") << "/files/m.json" << "download";
        QTest::newRow("count") << "/v1/config/share/download/count" << "count";
        QTest::newRow("small download") << "/files/m.json" << "small";
    }
    void aRequestWhileBusyIsRefused()
    {
        QFETCH(QString, path);
        QFETCH(QString, which);
        login();
        QVERIFY(m_server.seedFile(QStringLiteral("/files/m.json"), "first"));
        QVERIFY(writeBytes(this->path(QStringLiteral("a.json")), "{}"));
        QVERIFY(writeBytes(this->path(QStringLiteral("b.json")), "{}"));
        // One body serves the list, share, upload and count rows. Each reads "first" from either
        // msg or result[0].configName.
        ScriptedAnswer slow = ScriptedAnswer::json(200, "{\"code\":0,\"msg\":\"first\",\"data\":{\"result\":[{\"configName\":\"first\"}]}}");
        // The 300 ms delay keeps the first request out while the second one is tried on the same
        // object.
        slow.delayMs = 300;
        // File paths get the raw bytes "first" instead of JSON.
        if (path.startsWith(QLatin1String("/files/")))
            slow = ScriptedAnswer{200, {}, "first", 300, false};
        QVERIFY(m_server.script(path, slow));

        auto first = std::make_shared<Answer>();
        auto second = std::make_shared<Answer>();
        QObject owner;
        bool takenFirst = false;
        // takenSecond starts true, so the check below fails unless the branch's second call
        // returns false.
        bool takenSecond = true;
        const QString url = m_server.url(QStringLiteral("/files/m.json")).toString();
        if (which == QLatin1String("list")) {
            // The stack object receives both calls. Refusal is per object, so the second call is
            // refused even though it is a search rather than another get.
            KGetSharedConfig request(&owner);
            auto cb = [](AnswerPtr a) { return [a](bool ok, QVector<TransferModel> items) { record(a, {ok, items.value(0).configName}); }; };
            takenFirst = request.get(ShareTypeConfig, OrderTypeHot, cb(first), 1, 8);
            takenSecond = request.search(QStringLiteral("x"), OrderTypeNew, ShareTypeMacro, cb(second), 1, 8);
            QVERIFY(QTest::qWaitFor([&] { return first->came; }, kWaitMs));
            compareArgs(first->args, {true, "first"});
        } else if (which == QLatin1String("share")) {
            KSetSharedConfig request(&owner);
            takenFirst = request.set(sharedItem(QStringLiteral("a")), [first](bool ok, QString msg) { record(first, {ok, msg}); });
            takenSecond = request.set(sharedItem(QStringLiteral("b")), [second](bool ok, QString msg) { record(second, {ok, msg}); });
            QVERIFY(QTest::qWaitFor([&] { return first->came; }, kWaitMs));
            compareArgs(first->args, {true, "first"});
        } else if (which == QLatin1String("upload")) {
            KUploadFile request(&owner);
            auto cb = [](AnswerPtr a) { return [a](bool ok, QString, QString, QString, QString local) { record(a, {ok, local}); }; };
            const QString a = this->path(QStringLiteral("a.json"));
            takenFirst = request.upload(a, cb(first));
            // b.json exists, so a refusal cannot come from a missing file.
            takenSecond = request.upload(this->path(QStringLiteral("b.json")), cb(second));
            QVERIFY(QTest::qWaitFor([&] { return first->came; }, kWaitMs));
            compareArgs(first->args, {true, a});
        } else if (which == QLatin1String("download")) {
            KDownloadFile request(&owner);
            auto cb = [](AnswerPtr a) { return [a](bool ok, QString, TransferModel m, QByteArray d, QString t) { record(a, {ok, m.fileUrl, d, t}); }; };
            takenFirst = request.download(sharedItem(url), cb(first), QStringLiteral("first"));
            // The "?2" suffix makes the second address differ, so a first answer carrying it would
            // show that the first request had been replaced.
            takenSecond = request.download(sharedItem(url + QStringLiteral("?2")), cb(second), QStringLiteral("second"));
            QVERIFY(QTest::qWaitFor([&] { return first->came; }, kWaitMs));
            compareArgs(first->args, {true, url, QByteArray("first"), "first"});
        } else if (which == QLatin1String("count")) {
            KAddSharedDownloadCount request(&owner);
            auto cb = [](AnswerPtr a) { return [a](bool ok, QString msg, int id) { record(a, {ok, msg, id}); }; };
            takenFirst = request.add(1, cb(first));
            takenSecond = request.add(2, cb(second));
            QVERIFY(QTest::qWaitFor([&] { return first->came; }, kWaitMs));
            compareArgs(first->args, {true, "first", 1});
        } else {
            KHttp::KDownloaderSmall request(&owner);
            auto cb = [](AnswerPtr a) { return [a](bool ok, QString, QString key, QByteArray d) { record(a, {ok, key, d}); }; };
            takenFirst = request.download(url, QStringLiteral("first"), cb(first));
            // The keys differ, so the first callback must report "first" to show its own key was
            // kept.
            takenSecond = request.download(url, QStringLiteral("second"), cb(second));
            QVERIFY(QTest::qWaitFor([&] { return first->came; }, kWaitMs));
            compareArgs(first->args, {true, "first", QByteArray("first")});
        }
        QVERIFY(takenFirst);
        QVERIFY(!takenSecond);
        // The extra 100 ms leaves time for a duplicate first callback or a late second one.
        QTest::qWait(100);
        QCOMPARE(first->calls, 1);
        QVERIFY(!second->came);
        // Exactly one request reached the slowed path, showing that the refused call sent nothing.
        QCOMPARE(m_server.requests(path).size(), 1);
    }
};

TESSEL_TEST_MAIN(TestSharedRequests)
#include "tst_sharedrequests.moc"
