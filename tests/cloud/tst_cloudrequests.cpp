// The account, backup, version and download-path requests and the file
// downloader, against the fake cloud over real HTTP.

#include "cloud/accountrequests.h"
#include "cloud/backuprequests.h"
#include "cloud/cloudtransport.h"
#include "cloud/filedownloader.h"
#include "cloud/ziparchive.h"
#include "config/operatetoken.h"
#include "config/systemini.h"

#include "cloudtestutils.h"
#include "filetestutils.h"
#include "loopbackserver.h"
#include "messagecapture.h"
#include "testmain.h"

#include <QCryptographicHash>
#include <QScopeGuard>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>

#include <functional>
#include <memory>

namespace {

using namespace FileTest;

// The transfer time-out that initTestCase sets for every test; each stall case below holds its
// answer back for kStallMs, so it can only end early through this time-out.
constexpr int kTimeoutMs = 1000;   // the transfer time-out of these tests
constexpr int kStallMs = 3000;     // longer than the time-out
// The upper bound for any single wait in these tests. It is longer than kStallMs and the 2000 ms
// deadline case, so a wait that runs out means a missing or late result.
constexpr int kWaitMs = 8000;

// These credentials are registered on the fake cloud by prepareCloudCase in init, used by login(),
// and searched for in the captured log by noLogLineHoldsASecret.
const QString kEmail = QStringLiteral("player@example.com");
const QString kPassword = QStringLiteral("Secret6pass");
// The login answer in loginStoresTheAccountOnlyOnSuccess carries these same characters, so
// comparing the stored nickname with kNickname checks that non-ASCII text survives both the reply
// and the store.
const QString kNickname = QStringLiteral("玩家");

// Makes one request object as a child of owner, watches its result signal
// and sends one request. The spy belongs to the caller.
using Send = std::function<QSignalSpy *(QObject *owner)>;

// Request is created with owner as parent, so destroying owner also destroys the request. The
// QSignalSpy is created without a parent, so the caller must delete it, as resultOf does with a
// unique_ptr. signal and call are captured by value, which lets a Send sit in a data table and run
// once per use.
template<typename Request, typename Signal, typename Call>
Send makeSend(Signal signal, Call call)
{
    return [signal, call](QObject *owner) {
        auto *request = new Request(owner);
        auto *spy = new QSignalSpy(request, signal);
        // The spy is connected before the call, so a result emitted inside the call itself is
        // still recorded.
        call(request);
        return spy;
    };
}

QJsonObject object(const QByteArray &json)
{
    // Invalid JSON gives a null document and therefore an empty object. Here it is only used on
    // literals.
    return QJsonDocument::fromJson(json).object();
}

QByteArray compact(const QJsonObject &value)
{
    // QJsonObject keeps its keys sorted, so the expected bytes list keys in sorted order, not
    // literal order. For example, the register row expects email, nickname, password, rePassword.
    // The request must send exactly these compact bytes.
    return QJsonDocument(value).toJson(QJsonDocument::Compact);
}

QString networkMessage()
{
    // Both message helpers give the texts that the request classes emit with code -1, so expected
    // rows compare against the same strings rather than copies of them.
    return ZKAccountManage::networkErrorMessage();
}

QString serverMessage()
{
    return ZKAccountManage::serverErrorMessage();
}

// A successful login answer of exactly size bytes: the envelope with a
// member that pads it.
QByteArray loginAnswerOfSize(qint64 size)
{
    // The head is 52 bytes and the tail 2, so a size of 100 gives 46 padding 'x' bytes and a valid
    // object whose nickname is "n". The size must be at least 54 and must fit in an int.
    const QByteArray head = R"({"code":0,"msg":"ok","data":{"nickname":"n"},"pad":")";
    const QByteArray tail = "\"}";
    return head + QByteArray(int(size - head.size() - tail.size()), 'x') + tail;
}

// An answer that announces a body of that many bytes and sends a few of
// them, one at a time, for longer than a test waits: only a refusal on the
// announcement ends it in time.
ScriptedAnswer announcing(qint64 bytes)
{
    // The body "x" is announced as bytes long, while size 200 bytes go out one each 100 ms, about
    // 20 s in total. That is far beyond kWaitMs, and the 100 ms gaps stay under the 1000 ms
    // silence time-out, so only a check of Content-Length can stop it in time.
    ScriptedAnswer answer{200, {{"Content-Length", QByteArray::number(bytes)}}, "x"};
    answer.size = 200;
    answer.trickleMs = 100;
    return answer;
}

// The body bytes the server got out for the last request to the path,
// once it has noticed the end of its answer.
qint64 sentBytesOfLast(const LoopbackServer &server, const QString &path)
{
    QJsonObject record;
    // The server adds sentBytes to a record only once it notices that its answer has ended, so
    // this polls for up to kWaitMs instead of reading once.
    const bool noted = QTest::qWaitFor(
        [&] {
            const QJsonArray records = server.requests(path);
            // Only the last record counts, so an earlier request to the same path cannot supply
            // the number.
            record = records.isEmpty() ? QJsonObject() : records.last().toObject();
            return record.contains(QStringLiteral("sentBytes"));
        },
        kWaitMs);
    // JSON numbers come back as doubles and are converted back to a byte count. The result is -1
    // when no record gained the field in time.
    return noted ? qint64(record.value(QStringLiteral("sentBytes")).toDouble()) : -1;
}

QString storedRawToken()
{
    // This reads the ini file directly, bypassing OperateToken, so the test sees the form in which
    // the token is stored rather than the token OperateToken hands back.
    QSettings ini(SystemIniObject::systemIniPath(), QSettings::IniFormat);
    return ini.value(QStringLiteral("INFO/token")).toString();
}

} // namespace

// Both types are used as QTest data columns, which need them registered as metatypes.
Q_DECLARE_METATYPE(Send)
Q_DECLARE_METATYPE(ScriptedAnswer)

class TestCloudRequests : public QObject
{
    Q_OBJECT

private:
    // One fake cloud serves the whole test case. It is started in initTestCase and stopped in
    // cleanupTestCase, and init prepares it again before each test function.
    LoopbackServer m_server;
    // A new temporary directory for each test function. Replacing the pointer destroys the
    // previous QTemporaryDir, which removes its directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &relative) const { return m_dir->path() + QLatin1Char('/') + relative; }

    // Sends, waits for the one result and hands back its arguments.
    QVariantList resultOf(const Send &send)
    {
        // The owner lives on this stack frame, so the request object is destroyed when resultOf
        // returns. The spy, declared after it, is destroyed first.
        QObject owner;
        std::unique_ptr<QSignalSpy> spy(send(&owner));
        // A time-out, or more than one emission by the time wait returns, gives a one-element
        // list. That list fails any comparison with the two-to-five-element results expected
        // below.
        if (!spy->wait(kWaitMs) || spy->size() != 1)
            return {QStringLiteral("no single result")};
        return spy->takeFirst();
    }

    // The login goes through the fake cloud with the credentials prepared in init, and the call
    // reports whether it succeeded.
    bool login() { return loginOnCloud(kEmail, kPassword); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.start());
        // This applies to every test function: stalls and trickles are judged against 1000 ms, not
        // against the production time-out.
        CloudTransport::setTransferTimeoutMs(kTimeoutMs);
    }
    void init()
    {
        // Each test function starts from a freshly prepared cloud with the account registered, and
        // with a new, empty directory.
        QVERIFY(prepareCloudCase(m_server, kEmail, kPassword, kNickname));
        m_dir = std::make_unique<QTemporaryDir>();
    }
    void cleanupTestCase() { m_server.stop(); }

    // Path, method, compact body, content type and the raw token header of
    // every JSON request, without and with a stored token.
    void requestsReachTheCloud_data()
    {
        QTest::addColumn<Send>("send");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");

        // Each row pairs one request with the path and the body the fake cloud must receive. Every
        // row expects a POST with an empty query, so all parameters travel in the JSON body.
        QTest::newRow("login") << makeSend<LoginAccount>(&LoginAccount::sigLoginRet, [](LoginAccount *r) {
            r->ZkPostLoginJson(QStringLiteral("a@b.c"), QStringLiteral("pw123456"));
        }) << "/v1/user/login" << object("{\"email\":\"a@b.c\",\"password\":\"pw123456\"}");
        QTest::newRow("register") << makeSend<RegisterAccount>(&RegisterAccount::sigRegisterRet, [](RegisterAccount *r) {
            r->ZkPostRegisiterJson(QStringLiteral("名字"), QStringLiteral("a@b.c"), QStringLiteral("p1"), QStringLiteral("p2"));
        }) << "/v1/user/register"
           << object("{\"nickname\":\"名字\",\"email\":\"a@b.c\",\"password\":\"p1\",\"rePassword\":\"p2\"}");
        QTest::newRow("update password") << makeSend<UpdatePasswdAccount>(&UpdatePasswdAccount::sigUpdatePwdRet, [](UpdatePasswdAccount *r) {
            r->ZkUpdatePasswdJson(QStringLiteral("a@b.c"), QStringLiteral("old"), QStringLiteral("new"));
        }) << "/v1/user/updatePassword" << object("{\"email\":\"a@b.c\",\"password\":\"old\",\"rePassword\":\"new\"}");
        QTest::newRow("find password") << makeSend<FindPasswd>(&FindPasswd::sigFindPwdRet, [](FindPasswd *r) {
            r->ZkFindPasswdJson(QStringLiteral("a@b.c"));
        }) << "/v1/user/findPassword" << object("{\"email\":\"a@b.c\"}");
        QTest::newRow("validate code") << makeSend<ValidatePassword>(&ValidatePassword::sigValidateCodeRet, [](ValidatePassword *r) {
            r->ZkValidatePasswordJson(QStringLiteral("a@b.c"), QStringLiteral("1234"));
        }) << "/v1/user/validatePassword" << object("{\"email\":\"a@b.c\",\"captcha\":\"1234\"}");
        QTest::newRow("new password") << makeSend<NewPassword>(&NewPassword::sigAlterPwdRet, [](NewPassword *r) {
            r->ZkNewPasswordJson(QStringLiteral("a@b.c"), QStringLiteral("1234"), QStringLiteral("pw"));
        }) << "/v1/user/newPassword" << object("{\"email\":\"a@b.c\",\"captcha\":\"1234\",\"password\":\"pw\"}");
        QTest::newRow("save configuration reference") << makeSend<SaveConfigInfo>(&SaveConfigInfo::sigSaveConfRet, [](SaveConfigInfo *r) {
            // The third argument picks the endpoint: "LocalConfig" goes to config2/save and
            // "MacroConfig" to macro/config/save. configContent is sent empty in both cases, and
            // configType is the second argument.
            r->ZkSaveConfigInfoJson(QStringLiteral("http://x/files/1/LocalFile.zip"), QStringLiteral("kr740"), QStringLiteral("LocalConfig"));
        }) << "/v1/driver/config2/save"
           << object("{\"filePath\":\"http://x/files/1/LocalFile.zip\",\"configContent\":\"\",\"configType\":\"kr740\"}");
        QTest::newRow("save macro reference") << makeSend<SaveConfigInfo>(&SaveConfigInfo::sigSaveConfRet, [](SaveConfigInfo *r) {
            r->ZkSaveConfigInfoJson(QStringLiteral("p"), QString(), QStringLiteral("MacroConfig"));
        }) << "/v1/driver/macro/config/save" << object("{\"filePath\":\"p\",\"configContent\":\"\",\"configType\":\"\"}");
        // The type "k516c" is passed through as configType, yet the path is the macro endpoint.
        QTest::newRow("download path") << makeSend<GetDownLoadFilePath>(&GetDownLoadFilePath::sig_DownLoadFilePathRet, [](GetDownLoadFilePath *r) {
            r->ZkDownLoadFilePathJson(QStringLiteral("k516c"));
        }) << "/v1/driver/macro/config/get" << object("{\"configType\":\"k516c\"}");
        // The versionType is the model joined to a kind: "k420" with the software call gives
        // "k420-software", and "kr740" with the firmware call gives "kr740-firmware". Both calls
        // use the same path.
        QTest::newRow("software version") << makeSend<LastVersion>(&LastVersion::sigLastVersionRet, [](LastVersion *r) {
            r->ZkLastSoftwareVersionJson(QStringLiteral("k420"));
        }) << "/v1/driver/version" << object("{\"versionType\":\"k420-software\"}");
        QTest::newRow("firmware version") << makeSend<LastVersion>(&LastVersion::sigLastVersionRet, [](LastVersion *r) {
            r->ZkLastFirmVersionJson(QStringLiteral("kr740"));
        }) << "/v1/driver/version" << object("{\"versionType\":\"kr740-firmware\"}");
    }
    void requestsReachTheCloud()
    {
        QFETCH(Send, send);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);

        // The loop makes two passes. In the first no token is stored and the Authorization header
        // must carry the literal text "NULL". In the second the stored token must appear exactly
        // as stored, with no scheme word in front of it.
        for (const QString &token : {QString(), QStringLiteral("raw-token-7")}) {
            // Clearing the records between passes makes records.size() count only this pass's
            // request.
            QVERIFY(m_server.reset());
            if (!token.isEmpty())
                QVERIFY(OperateToken().SetToken(token));
            // The result itself is ignored; waiting for it only makes sure the request reached the
            // server and was recorded.
            resultOf(send);
            const QJsonArray records = m_server.requests();
            QCOMPARE(records.size(), 1);
            const QJsonObject record = records.first().toObject();
            QCOMPARE(record.value(QStringLiteral("method")).toString(), QStringLiteral("POST"));
            QCOMPARE(record.value(QStringLiteral("path")).toString(), path);
            QCOMPARE(record.value(QStringLiteral("query")).toString(), QString());
            QCOMPARE(LoopbackServer::header(record, QStringLiteral("Content-Type")), QStringLiteral("application/json"));
            QCOMPARE(LoopbackServer::header(record, QStringLiteral("Authorization")),
                     token.isEmpty() ? QStringLiteral("NULL") : token);
            QCOMPARE(LoopbackServer::body(record), compact(body));
        }
    }

    // How each class reads what the cloud answers.
    void replyRules_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<Send>("send");
        QTest::addColumn<QVariantList>("expected");

        // Each Send below is reused by several rows. A Send makes a new request object every time
        // it runs, so the rows do not share state.
        const Send login = makeSend<LoginAccount>(&LoginAccount::sigLoginRet, [](LoginAccount *r) {
            r->ZkPostLoginJson(QStringLiteral("a@b.c"), QStringLiteral("pw"));
        });
        const Send registration = makeSend<RegisterAccount>(&RegisterAccount::sigRegisterRet, [](RegisterAccount *r) {
            r->ZkPostRegisiterJson(QStringLiteral("n"), QStringLiteral("a@b.c"), QStringLiteral("p"), QStringLiteral("p"));
        });
        const Send find = makeSend<FindPasswd>(&FindPasswd::sigFindPwdRet, [](FindPasswd *r) {
            r->ZkFindPasswdJson(QStringLiteral("a@b.c"));
        });
        const Send save = makeSend<SaveConfigInfo>(&SaveConfigInfo::sigSaveConfRet, [](SaveConfigInfo *r) {
            r->ZkSaveConfigInfoJson(QStringLiteral("p"), QStringLiteral("kr740"), QStringLiteral("LocalConfig"));
        });
        const Send downloadPath = makeSend<GetDownLoadFilePath>(&GetDownLoadFilePath::sig_DownLoadFilePathRet, [](GetDownLoadFilePath *r) {
            r->ZkDownLoadFilePathJson(QString());
        });
        const Send version = makeSend<LastVersion>(&LastVersion::sigLastVersionRet, [](LastVersion *r) {
            r->ZkLastFirmVersionJson(QStringLiteral("kr740"));
        });
        const QString loginPath = QStringLiteral("/v1/user/login");
        const QString registerPath = QStringLiteral("/v1/user/register");
        const QString savePath = QStringLiteral("/v1/driver/config2/save");
        const QString getPath = QStringLiteral("/v1/driver/macro/config/get");
        const QString versionPath = QStringLiteral("/v1/driver/version");
        // This is a valid login body, used with status 500 to show that the HTTP status decides
        // before the body is read.
        const QByteArray validLogin = "{\"code\":0,\"msg\":\"ok\",\"data\":{\"nickname\":\"n\"}}";

        // Rows up to "save: 500": any non-2xx status gives -1 and the network message, even when
        // the body would parse as a success.
        QTest::newRow("login: network error with a valid body")
            << loginPath << ScriptedAnswer::json(500, validLogin) << login << QVariantList{-1, networkMessage()};
        QTest::newRow("register: 401 with a valid body")
            << registerPath << ScriptedAnswer::json(401, "{\"code\":0,\"msg\":\"ok\"}") << registration
            << QVariantList{-1, networkMessage()};
        QTest::newRow("save: 500")
            << savePath << ScriptedAnswer::json(500, "") << save << QVariantList{-1, networkMessage()};
        // A 200 whose body is not a JSON object gives -1 with the server message instead, which
        // tells a bad answer apart from a failed transfer.
        QTest::newRow("register: 200 that is no JSON")
            << registerPath << ScriptedAnswer::json(200, "<html>busy</html>") << registration
            << QVariantList{-1, serverMessage()};
        QTest::newRow("register: a JSON array")
            << registerPath << ScriptedAnswer::json(200, "[0]") << registration << QVariantList{-1, serverMessage()};
        // A missing code does not default the same way for every class: login reads it as 10,
        // while register and find read it as 0.
        QTest::newRow("login: no code counts as 10")
            << loginPath << ScriptedAnswer::json(200, "{\"msg\":\"m\",\"data\":{\"nickname\":\"n\"}}") << login
            << QVariantList{10, "m"};
        QTest::newRow("register: no code counts as 0")
            << registerPath << ScriptedAnswer::json(200, "{\"msg\":\"m\"}") << registration << QVariantList{0, "m"};
        // A code sent as a string is treated as absent, so the class default applies.
        QTest::newRow("login: code as text counts as missing")
            << loginPath << ScriptedAnswer::json(200, "{\"code\":\"0\",\"msg\":\"m\"}") << login << QVariantList{10, "m"};
        QTest::newRow("find: code as text counts as missing")
            << "/v1/user/findPassword" << ScriptedAnswer::json(200, "{\"code\":\"20004\",\"msg\":\"m\"}") << find
            << QVariantList{0, "m"};
        // A number written in floating form that holds a whole value is accepted as that integer.
        QTest::newRow("find: code as a whole number in floating form")
            << "/v1/user/findPassword" << ScriptedAnswer::json(200, "{\"code\":20004.0,\"msg\":\"m\"}") << find
            << QVariantList{20004, "m"};
        QTest::newRow("login: failure gives msg")
            << loginPath << ScriptedAnswer::json(200, "{\"code\":10003,\"msg\":\"wrong\",\"data\":{\"nickname\":\"n\"}}")
            << login << QVariantList{10003, "wrong"};
        // When data is not an object, the nickname comes back empty, but the code is still
        // reported as 0.
        QTest::newRow("login: data of the wrong type gives no nickname")
            << loginPath << ScriptedAnswer::json(200, "{\"code\":0,\"msg\":\"ok\",\"data\":[\"n\"]}") << login
            << QVariantList{0, ""};
        QTest::newRow("save: msg of the wrong type")
            << savePath << ScriptedAnswer::json(200, "{\"code\":10011,\"msg\":5}") << save << QVariantList{10011, ""};
        // The fourth field holds the answer back for kStallMs, past the 1000 ms transfer time-out,
        // so the request must end with a network error before the answer arrives.
        QTest::newRow("save: a stall ends as a network error")
            << savePath << ScriptedAnswer{200, {}, "{\"code\":0}", kStallMs, false} << save
            << QVariantList{-1, networkMessage()};
        QTest::newRow("save: a reset connection")
            << savePath << ScriptedAnswer::reset() << save << QVariantList{-1, networkMessage()};
        // The download-path result has four values: code, configType, msg and filePath. configType
        // is read only from the top level of the answer, while filePath is read from data.
        QTest::newRow("download path: configType at the top level")
            << getPath << ScriptedAnswer::json(200, "{\"code\":0,\"msg\":\"m\",\"configType\":\"macro\",\"data\":{\"filePath\":\"u\"}}")
            << downloadPath << QVariantList{0, "macro", "m", "u"};
        QTest::newRow("download path: configType inside data does not count")
            << getPath << ScriptedAnswer::json(200, "{\"code\":0,\"msg\":\"m\",\"data\":{\"configType\":\"macro\",\"filePath\":\"u\"}}")
            << downloadPath << QVariantList{0, "", "m", "u"};
        // On a network error the body is ignored: configType and filePath come back empty even
        // though the body holds them.
        QTest::newRow("download path: network error")
            << getPath << ScriptedAnswer::json(502, "{\"code\":0,\"configType\":\"macro\",\"data\":{\"filePath\":\"u\"}}")
            << downloadPath << QVariantList{-1, "", networkMessage(), ""};
        // The version result has five values: code, msg, version, downloadUrl and versionDate, the
        // last three taken from data.
        QTest::newRow("version: all fields")
            << versionPath
            << ScriptedAnswer::json(200, "{\"code\":0,\"msg\":\"m\",\"data\":{\"version\":\"1.2\",\"downloadUrl\":\"http://d/f.bin\",\"versionDate\":\"2024-05-01\"}}")
            << version << QVariantList{0, "m", "1.2", "http://d/f.bin", "2024-05-01"};
        // With no data member, the three data values come back as empty strings while code and msg
        // still pass through.
        QTest::newRow("version: no data")
            << versionPath << ScriptedAnswer::json(200, "{\"code\":30001,\"msg\":\"none\"}") << version
            << QVariantList{30001, "none", "", "", ""};
    }
    void replyRules()
    {
        QFETCH(QString, path);
        QFETCH(ScriptedAnswer, answer);
        QFETCH(Send, send);
        QFETCH(QVariantList, expected);

        // The network layer sends once more after a reset of a reused connection.
        QVERIFY(m_server.script(path, answer, answer.resetConnection ? 3 : 1));
        // The elapsed time must stay below kStallMs, so a stall row passes only if the time-out
        // ended it, not the late answer.
        QElapsedTimer clock;
        clock.start();
        const QVariantList result = resultOf(send);
        QCOMPARE(result.size(), expected.size());
        // Values are compared as text, so an int code and an expected int, or a QString and an
        // expected literal, compare equal whatever their variant types.
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(result.at(i).toString(), expected.at(i).toString());
        QVERIFY(clock.elapsed() < kStallMs);
        // The retry after a reset makes the request count vary, so it is checked only for the
        // other rows, where exactly one request is the rule.
        if (!answer.resetConnection)
            QCOMPARE(m_server.requests(path).size(), 1);
    }

    void uploadReplies_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QVariantList>("expected");
        // The upload result has three values: code, msg and filePath, with filePath read from
        // data.
        QTest::newRow("path inside data")
            << ScriptedAnswer::json(200, "{\"code\":0,\"msg\":\"ok\",\"data\":{\"filePath\":\"http://h/files/1/LocalFile.zip\"}}")
            << QVariantList{0, "ok", "http://h/files/1/LocalFile.zip"};
        QTest::newRow("no data: code 0 with an empty path")
            << ScriptedAnswer::json(200, "{\"code\":0,\"msg\":\"ok\"}") << QVariantList{0, "ok", ""};
        QTest::newRow("path of the wrong type")
            << ScriptedAnswer::json(200, "{\"code\":0,\"msg\":\"ok\",\"data\":{\"filePath\":7}}") << QVariantList{0, "ok", ""};
        QTest::newRow("expired login")
            << ScriptedAnswer::json(200, "{\"code\":10011,\"msg\":\"expired\"}") << QVariantList{10011, "expired", ""};
        QTest::newRow("network error")
            << ScriptedAnswer::json(503, "{\"code\":0,\"data\":{\"filePath\":\"x\"}}") << QVariantList{-1, networkMessage(), ""};
        QTest::newRow("stall") << ScriptedAnswer{200, {}, "{}", kStallMs, false} << QVariantList{-1, networkMessage(), ""};
    }
    void uploadReplies()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QVariantList, expected);
        // A folder with one file is enough to pack. The archive is written next to it as the
        // folder path plus ".zip".
        QVERIFY(writeBytes(path(QStringLiteral("AFile/Config1.json")), "{}"));
        QVERIFY(m_server.script(QStringLiteral("/v1/file/upload"), answer));
        const QString folder = path(QStringLiteral("AFile"));
        const QVariantList result = resultOf(makeSend<UploadFile>(&UploadFile::sigUploadFileRet, [folder](UploadFile *r) {
            r->compressAndUpload(folder, false);
        }));
        QCOMPARE(result.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(result.at(i).toString(), expected.at(i).toString());
        // The archive stays on disk and is released.
        QVERIFY(QFile(folder + QStringLiteral(".zip")).remove());
    }

    // Requests that go nowhere: no traffic and no result signal.
    void sendsNothing_data()
    {
        // The type is compared with its letter case, so "localconfig" matches neither
        // "LocalConfig" nor "MacroConfig", and an empty type matches nothing either.
        QTest::addColumn<Send>("send");
        QTest::newRow("type \"localconfig\"") << makeSend<SaveConfigInfo>(&SaveConfigInfo::sigSaveConfRet, [](SaveConfigInfo *r) {
            r->ZkSaveConfigInfoJson(QStringLiteral("p"), QStringLiteral("kr740"), QStringLiteral("localconfig"));
        });
        QTest::newRow("empty type") << makeSend<SaveConfigInfo>(&SaveConfigInfo::sigSaveConfRet, [](SaveConfigInfo *r) {
            r->ZkSaveConfigInfoJson(QStringLiteral("p"), QStringLiteral("kr740"), QString());
        });
        // A path under the system temporary folder that the test expects not to exist, so packing
        // it fails.
        const QString missing = QDir::tempPath() + QStringLiteral("/no-such-folder");
        QTest::newRow("a folder that cannot be packed") << makeSend<UploadFile>(&UploadFile::sigUploadFileRet, [missing](UploadFile *r) {
            r->compressAndUpload(missing, true);
        });
    }
    void sendsNothing()
    {
        QFETCH(Send, send);
        QObject owner;
        std::unique_ptr<QSignalSpy> spy(send(&owner));
        // Refusals in refusedBeforeAnyTraffic are emitted after the call returns, so a fixed wait
        // gives any such deferred result time to show up before counting.
        QTest::qWait(300);
        QCOMPARE(spy->size(), 0);
        // With no path argument this counts requests on every path, so nothing at all may have
        // reached the server.
        QCOMPARE(m_server.requests().size(), 0);
    }

    // Only a login answered with code 0 stores the account, whatever the
    // letter case of the header's name.
    void loginStoresTheAccountOnlyOnSuccess_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("stored");

        const QByteArray ok = "{\"code\":0,\"msg\":\"ok\",\"data\":{\"nickname\":\"玩家\"}}";
        // The answer is taken by value, so each row gets its own header list.
        auto withHeader = [](ScriptedAnswer answer, const QByteArray &name) {
            answer.headers.append({name, "server-token-1"});
            return answer;
        };
        QTest::newRow("code 0, header as sent over HTTP/1.1")
            << withHeader(ScriptedAnswer::json(200, ok), "Authorization") << 0 << true;
        QTest::newRow("code 0, header in lower case as over HTTP/2")
            << withHeader(ScriptedAnswer::json(200, ok), "authorization") << 0 << true;
        // A code of 0 alone is not enough: without the token header nothing is stored.
        QTest::newRow("code 0 without the header") << ScriptedAnswer::json(200, ok) << 0 << false;
        QTest::newRow("failed login with the header")
            << withHeader(ScriptedAnswer::json(200, "{\"code\":10003,\"msg\":\"wrong\"}"), "Authorization") << 10003 << false;
        // The missing code reads as 10 here, as in replyRules, and is not treated as success.
        QTest::newRow("no code with the header")
            << withHeader(ScriptedAnswer::json(200, "{\"msg\":\"m\",\"data\":{\"nickname\":\"x\"}}"), "Authorization") << 10 << false;
        QTest::newRow("network error with the header and a valid body")
            << withHeader(ScriptedAnswer::json(500, ok), "Authorization") << -1 << false;
        QTest::newRow("no JSON with the header")
            << withHeader(ScriptedAnswer::json(200, "<html/>"), "Authorization") << -1 << false;
    }
    void loginStoresTheAccountOnlyOnSuccess()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(int, code);
        QFETCH(bool, stored);

        QVERIFY(m_server.script(QStringLiteral("/v1/user/login"), answer));
        const QVariantList result = resultOf(makeSend<LoginAccount>(&LoginAccount::sigLoginRet, [](LoginAccount *r) {
            r->ZkPostLoginJson(kEmail, kPassword);
        }));
        QCOMPARE(result.value(0).toInt(), code);
        const OperateToken store;
        // OperateToken reports "NULL" for each field that was never stored, which is what the
        // failing rows expect for all three fields.
        QCOMPARE(store.GetToken(), stored ? QStringLiteral("server-token-1") : QStringLiteral("NULL"));
        QCOMPARE(store.GetEmail(), stored ? kEmail : QStringLiteral("NULL"));
        QCOMPARE(store.GetNickName(), stored ? kNickname : QStringLiteral("NULL"));
        if (stored) {
            // On success the second result value is the nickname from data.
            QCOMPARE(result.value(1).toString(), kNickname);
            // The ini holds an encoded form marked "enc1:", not the token that GetToken returns.
            QVERIFY(storedRawToken().startsWith(QStringLiteral("enc1:")));
        }
    }

    // A real login on the fake cloud, then a password change from a worker
    // thread that carries the stored token.
    void loginThenChangeThePasswordOnAWorkerThread()
    {
        QVERIFY(login());
        // The token the fake cloud issued for this email must be the one the client stored.
        const QString token = m_server.tokenOf(kEmail);
        QVERIFY(!token.isEmpty());
        QCOMPARE(OperateToken().GetToken(), token);

        QThread worker;
        // The request is created without a parent, because moveToThread needs an object with no
        // parent. The finished connection deletes it once the worker stops.
        auto *request = new UpdatePasswdAccount;
        request->moveToThread(&worker);
        connect(&worker, &QThread::finished, request, &QObject::deleteLater);
        worker.start();
        // The spy connects directly, so it records the emission from the worker thread. wait()
        // runs the main event loop until then.
        QSignalSpy spy(request, &UpdatePasswdAccount::sigUpdatePwdRet);
        // The call is queued by name, so it runs on the worker thread. The method must be a slot
        // or invokable for this to work.
        QMetaObject::invokeMethod(request, "ZkUpdatePasswdJson", Qt::QueuedConnection, Q_ARG(QString, kEmail),
                                  Q_ARG(QString, kPassword), Q_ARG(QString, QStringLiteral("Newpass77")));
        QVERIFY(spy.wait(kWaitMs));
        QCOMPARE(spy.first(), (QVariantList{0, QStringLiteral("password changed")}));
        // The update request must carry the stored token unchanged in its Authorization header.
        QCOMPARE(LoopbackServer::header(m_server.requests(QStringLiteral("/v1/user/updatePassword")).first().toObject(),
                                        QStringLiteral("Authorization")),
                 token);
        // The thread must be stopped before the QThread object goes out of scope at the end of the
        // function.
        worker.quit();
        worker.wait();

        // An expired token is answered with 10011.
        QVERIFY(OperateToken().SetToken(QStringLiteral("stale")));
        const QVariantList expired = resultOf(makeSend<UpdatePasswdAccount>(&UpdatePasswdAccount::sigUpdatePwdRet, [](UpdatePasswdAccount *r) {
            r->ZkUpdatePasswdJson(kEmail, QStringLiteral("Newpass77"), QStringLiteral("x"));
        }));
        QCOMPARE(expired.value(0).toInt(), 10011);
    }

    // Credentials never travel in clear to a host that is not this machine;
    // addresses that are not http(s) are not used at all.
    void refusedBeforeAnyTraffic_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<bool>("storedToken");
        QTest::addColumn<Send>("send");

        const Send login = makeSend<LoginAccount>(&LoginAccount::sigLoginRet, [](LoginAccount *r) {
            r->ZkPostLoginJson(kEmail, kPassword);
        });
        const Send find = makeSend<FindPasswd>(&FindPasswd::sigFindPwdRet, [](FindPasswd *r) {
            r->ZkFindPasswdJson(kEmail);
        });
        // This Send is written out by hand because the folder must exist before compressAndUpload
        // packs it.
        const Send upload = [](QObject *owner) {
            auto *request = new UploadFile(owner);
            auto *spy = new QSignalSpy(request, &UploadFile::sigUploadFileRet);
            const QString folder = QDir::tempPath() + QStringLiteral("/refused/AFile");
            writeBytes(folder + QStringLiteral("/Config1.json"), "{}");
            request->compressAndUpload(folder, false);
            return spy;
        };
        // The .invalid domain never resolves, so the host is never this machine. The rows cover a
        // password, a stored token, a code request and a mailed code, each over plain http.
        QTest::newRow("password to plain http elsewhere") << "http://cloud.invalid" << false << login;
        QTest::newRow("stored token to plain http elsewhere") << "http://cloud.invalid" << true << find;
        QTest::newRow("request for a mailed code to plain http elsewhere") << "http://cloud.invalid" << false << find;
        QTest::newRow("mailed code to plain http elsewhere") << "http://cloud.invalid" << false
            << makeSend<ValidatePassword>(&ValidatePassword::sigValidateCodeRet, [](ValidatePassword *r) {
                   r->ZkValidatePasswordJson(kEmail, QStringLiteral("123456"));
               });
        QTest::newRow("stored token in an upload part") << "http://cloud.invalid" << true << upload;
        // The last two rows check an empty base address and a scheme other than http(s), both of
        // which must also be refused.
        QTest::newRow("no base address") << "" << false << login;
        QTest::newRow("not http") << "ftp://127.0.0.1" << false << find;
    }
    void refusedBeforeAnyTraffic()
    {
        QFETCH(QString, baseUrl);
        QFETCH(bool, storedToken);
        QFETCH(Send, send);

        // This replaces the address that init prepared, for this test function only.
        QVERIFY(setCloudBaseUrl(baseUrl));
        if (storedToken)
            QVERIFY(OperateToken().SetToken(QStringLiteral("tok")));
        // The refusal must name the setting key in exactly one log line.
        CapturedLog log;
        QObject owner;
        std::unique_ptr<QSignalSpy> spy(send(&owner));
        QCOMPARE(spy->size(), 0); // answered after the call returns
        QVERIFY(spy->wait(kWaitMs));
        QCOMPARE(spy->first().value(0).toInt(), -1);
        QCOMPARE(spy->first().value(1).toString(), networkMessage());
        QCOMPARE(log.linesWith(QStringLiteral("Cloud/ApiBaseUrl")).size(), 1);
        QCOMPARE(m_server.requests().size(), 0);
    }

    // The software-version check runs after every open of a mouse. Without
    // a cloud address each check still ends as a network failure, but the
    // request object says so once, as a debug line, instead of a warning
    // per check; a firmware check (a user's click) still warns.
    void routineCheckWithoutAddressIsSaidOnce()
    {
        QVERIFY(setCloudBaseUrl(QString()));
        QObject owner;
        auto *request = new LastVersion(&owner);
        QSignalSpy answers(request, &LastVersion::sigLastVersionRet);
        MessageCapture log;
        // Three routine checks in a row, each answered asynchronously; QTRY_COMPARE waits until
        // the answer count reaches the check number.
        for (int check = 1; check <= 3; ++check) {
            request->ZkLastSoftwareVersionJson(QStringLiteral("k420"));
            QTRY_COMPARE(answers.size(), check);
            QCOMPARE(answers.last().value(0).toInt(), -1);
            QCOMPARE(answers.last().value(1).toString(), networkMessage());
        }
        // None of the three software checks may produce any warning at all.
        QCOMPARE(log.texts(QtWarningMsg), QStringList());
        // A single debug line names the setting for all three checks together.
        QCOMPARE(log.texts(QtDebugMsg).filter(QStringLiteral("Cloud/ApiBaseUrl")).size(), 1);

        // A firmware check on the same object still warns once, and like the others sends nothing.
        request->ZkLastFirmVersionJson(QStringLiteral("kr740"));
        QTRY_COMPARE(answers.size(), 4);
        QCOMPARE(log.texts(QtWarningMsg).filter(QStringLiteral("Cloud/ApiBaseUrl")).size(), 1);
        QCOMPARE(m_server.requests().size(), 0);
    }

    void loopbackNamesMayCarryCredentials()
    {
        // The host is given as the name localhost rather than an address. A login over plain http
        // to it must still succeed.
        QVERIFY(setCloudBaseUrl(QStringLiteral("http://localhost:%1/").arg(m_server.port())));
        QVERIFY(login());
        QCOMPARE(OperateToken().GetToken(), m_server.tokenOf(kEmail));
    }

    // Backup and restore over the fake cloud, each request object on a
    // thread of its own as the personal centre runs them.
    void backupAndRestoreRoundTrip()
    {
        QVERIFY(login());
        const QString token = OperateToken().GetToken();
        const QString folder = path(QStringLiteral("MacroFiles"));
        // Chinese and Korean entry names, one inside a subfolder, check that non-ASCII paths
        // survive packing, upload and extraction.
        QVERIFY(writeBytes(folder + QStringLiteral("/默认文件夹/宏.json"), "{\"Name\":\"宏\"}"));
        QVERIFY(writeBytes(folder + QStringLiteral("/매크로.json"), "{}"));

        QThread uploadThread, saveThread, pathThread;
        auto *upload = new UploadFile;
        auto *save = new SaveConfigInfo;
        auto *downloadPath = new GetDownLoadFilePath;
        // Each object is moved to its own thread, scheduled for deletion when that thread
        // finishes, and then the thread is started.
        const QList<QPair<QObject *, QThread *>> placed{{upload, &uploadThread}, {save, &saveThread}, {downloadPath, &pathThread}};
        for (const auto &pair : placed) {
            pair.first->moveToThread(pair.second);
            connect(pair.second, &QThread::finished, pair.first, &QObject::deleteLater);
            pair.second->start();
        }
        QSignalSpy uploaded(upload, &UploadFile::sigUploadFileRet);
        // Given a functor and a context object, invokeMethod runs the call on the thread of
        // upload.
        QMetaObject::invokeMethod(upload, [upload, folder] { upload->compressAndUpload(folder, true); });
        QVERIFY(uploaded.wait(kWaitMs));
        QCOMPARE(uploaded.first().value(0).toInt(), 0);
        const QString cloudPath = uploaded.first().value(2).toString();
        QVERIFY(cloudPath.startsWith(QStringLiteral("http://127.0.0.1:%1/files/").arg(m_server.port())));

        const QJsonObject record = m_server.requests(QStringLiteral("/v1/file/upload")).first().toObject();
        // The upload sends multipart form data with no Authorization header on the request itself.
        // The token travels instead in the headers of the file part.
        QVERIFY(LoopbackServer::header(record, QStringLiteral("Content-Type")).startsWith(QStringLiteral("multipart/form-data; boundary=")));
        QVERIFY(LoopbackServer::header(record, QStringLiteral("Authorization")).isEmpty());
        const QJsonObject part = LoopbackServer::parts(record).first().toObject();
        QCOMPARE(part.value(QStringLiteral("name")).toString(), QStringLiteral("file"));
        QCOMPARE(part.value(QStringLiteral("filename")).toString(), QStringLiteral("MacroFiles.zip"));
        QCOMPARE(part.value(QStringLiteral("headers")).toObject().value(QStringLiteral("Authorization")).toString(), token);
        const QByteArray archive = readBytes(folder + QStringLiteral(".zip"));
        // The part's checksum equals that of the archive left on disk, so the bytes uploaded are
        // exactly that zip file.
        QCOMPARE(part.value(QStringLiteral("md5")).toString(),
                 QString::fromLatin1(QCryptographicHash::hash(archive, QCryptographicHash::Md5).toHex()));

        QSignalSpy saved(save, &SaveConfigInfo::sigSaveConfRet);
        // "MacroConfig" with an empty type sends the reference to the macro save endpoint.
        QMetaObject::invokeMethod(save, "ZkSaveConfigInfoJson", Qt::QueuedConnection, Q_ARG(QString, cloudPath),
                                  Q_ARG(QString, QString()), Q_ARG(QString, QStringLiteral("MacroConfig")));
        QVERIFY(saved.wait(kWaitMs));
        QCOMPARE(saved.first().value(0).toInt(), 0);

        QSignalSpy located(downloadPath, &GetDownLoadFilePath::sig_DownLoadFilePathRet);
        // With an empty type, the fake cloud answers with configType "macro" and the path that was
        // just saved.
        QMetaObject::invokeMethod(downloadPath, "ZkDownLoadFilePathJson", Qt::QueuedConnection, Q_ARG(QString, QString()));
        QVERIFY(located.wait(kWaitMs));
        QCOMPARE(located.first(), (QVariantList{0, QStringLiteral("macro"), QStringLiteral("ok"), cloudPath}));

        // The downloader runs on the main thread, and its result is read through
        // lastDownloadSucceeded and downloadedData after the downloaded signal.
        FileDownloader downloader;
        QSignalSpy downloaded(&downloader, &FileDownloader::downloaded);
        downloader.startDownload(cloudPath);
        QVERIFY(downloaded.wait(kWaitMs));
        QVERIFY(downloader.lastDownloadSucceeded());
        QCOMPARE(downloader.downloadedData(), archive);

        QVERIFY(writeBytes(path(QStringLiteral("restored.zip")), downloader.downloadedData()));
        // Extracting into a new folder and reading the files back checks the content and the
        // nested names of the round trip.
        const auto extracted = ZipArchive::extractArchive(path(QStringLiteral("restored.zip")), path(QStringLiteral("MacroFiles1")));
        QVERIFY2(extracted.ok, qPrintable(extracted.error));
        QCOMPARE(readBytes(path(QStringLiteral("MacroFiles1/默认文件夹/宏.json"))), QByteArray("{\"Name\":\"宏\"}"));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("MacroFiles1/매크로.json"))));

        // Each thread is stopped and waited for, which also lets deleteLater free the object it
        // ran.
        for (const auto &pair : placed) {
            pair.second->quit();
            pair.second->wait();
        }
    }

    // The whole account and backup flow with every message captured: no
    // line holds a password, the verification code, the token or the
    // address of the backup.
    void noLogLineHoldsASecret()
    {
        // Capture starts before the login, so every line of the whole flow is included.
        CapturedLog log;
        QVERIFY(login());
        const QString token = OperateToken().GetToken();
        QVERIFY(CloudTransport::isStoredToken(token));
        const QString newPassword = QStringLiteral("Fresh9pass");
        resultOf(makeSend<UpdatePasswdAccount>(&UpdatePasswdAccount::sigUpdatePwdRet, [newPassword](UpdatePasswdAccount *r) {
            r->ZkUpdatePasswdJson(kEmail, kPassword, newPassword);
        }));
        resultOf(makeSend<FindPasswd>(&FindPasswd::sigFindPwdRet, [](FindPasswd *r) { r->ZkFindPasswdJson(kEmail); }));
        // The verification code is read from the fake cloud's state for this email, since the
        // client never sees it in clear anywhere else.
        const QString captcha = m_server.cloudState().value(QStringLiteral("captchas")).toObject().value(kEmail).toString();
        QVERIFY(!captcha.isEmpty());
        resultOf(makeSend<ValidatePassword>(&ValidatePassword::sigValidateCodeRet, [captcha](ValidatePassword *r) {
            r->ZkValidatePasswordJson(kEmail, captcha);
        }));
        const QString resetPassword = QStringLiteral("Reset8pass");
        resultOf(makeSend<NewPassword>(&NewPassword::sigAlterPwdRet, [captcha, resetPassword](NewPassword *r) {
            r->ZkNewPasswordJson(kEmail, captcha, resetPassword);
        }));
        QVERIFY(writeBytes(path(QStringLiteral("AFile/Config1.json")), "{}"));
        const QString folder = path(QStringLiteral("AFile"));
        const QVariantList uploaded = resultOf(makeSend<UploadFile>(&UploadFile::sigUploadFileRet, [folder](UploadFile *r) {
            r->compressAndUpload(folder, false);
        }));
        const QString cloudPath = uploaded.value(2).toString();
        QVERIFY(!cloudPath.isEmpty());
        resultOf(makeSend<SaveConfigInfo>(&SaveConfigInfo::sigSaveConfRet, [cloudPath](SaveConfigInfo *r) {
            r->ZkSaveConfigInfoJson(cloudPath, QStringLiteral("kr740"), QStringLiteral("LocalConfig"));
        }));
        const QVariantList located = resultOf(makeSend<GetDownLoadFilePath>(&GetDownLoadFilePath::sig_DownLoadFilePathRet, [](GetDownLoadFilePath *r) {
            r->ZkDownLoadFilePathJson(QStringLiteral("kr740"));
        }));
        QCOMPARE(located.value(3).toString(), cloudPath);

        const QStringList lines = log.lines();
        // At least these two known log points must be present, so an empty capture cannot pass the
        // leak check.
        QVERIFY(!log.linesWith(QStringLiteral("slots_onSigFinished")).isEmpty());
        QVERIFY(!log.linesWith(QStringLiteral("download path reply")).isEmpty());
        // Only the path part of the backup address is searched for, so a line may still name the
        // host and port.
        const QString cloudFile = QUrl(cloudPath).path();
        for (const QString &secret : {kPassword, newPassword, resetPassword, token, captcha, cloudFile}) {
            // QStringList::filter matches any line containing the text, case-sensitively, and the
            // failure message lists each leaking line.
            const QStringList leaks = lines.filter(secret);
            QVERIFY2(leaks.isEmpty(), qPrintable(leaks.join(QLatin1Char('\n'))));
        }
    }

    // An answer of the API may hold 4 MiB: a larger one fails as a network
    // failure, whether it announces its length or not, and the body is not
    // read much past the cap.
    void answerSizeCap_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QVariantList>("expected");

        const QVariantList failed{-1, networkMessage()};
        // An answer of exactly the cap still succeeds and gives code 0 with the nickname "n".
        QTest::newRow("exactly 4 MiB")
            << ScriptedAnswer::json(200, loginAnswerOfSize(kMaxAnswerBytes)) << QVariantList{0, "n"};
        QTest::newRow("one byte more")
            << ScriptedAnswer::json(200, loginAnswerOfSize(kMaxAnswerBytes + 1)) << failed;
        // Without Content-Length the cap cannot be checked up front, so it has to be enforced
        // while the body is read.
        ScriptedAnswer chunked = ScriptedAnswer::json(200, loginAnswerOfSize(kMaxAnswerBytes + 1));
        chunked.chunked = true;
        QTest::newRow("one byte more, without a length") << chunked << failed;
        // The announcement alone must cause the refusal; otherwise the trickle would outlast
        // kWaitMs.
        QTest::newRow("announces one byte more") << announcing(kMaxAnswerBytes + 1) << failed;
        // A 1 GiB chunked body checks that reading stops at the cap instead of draining the whole
        // answer.
        ScriptedAnswer endless{200, {}, "x"};
        endless.size = qint64(1) << 30;
        endless.chunked = true;
        QTest::newRow("1 GiB without a length") << endless << failed;
    }
    void answerSizeCap()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QVariantList, expected);
        const QString path = QStringLiteral("/v1/user/login");
        QVERIFY(m_server.script(path, answer));

        const QVariantList result = resultOf(makeSend<LoginAccount>(&LoginAccount::sigLoginRet, [](LoginAccount *r) {
            r->ZkPostLoginJson(kEmail, kPassword);
        }));
        QCOMPARE(result, expected);
        // Reading stopped at the cap: the server got out no more than the
        // cap and what the sockets on both sides buffer (some MiB).
        QVERIFY(sentBytesOfLast(m_server, path) < 8 * kMaxAnswerBytes);
    }

    // FileDownloader takes files of up to 64 MiB; a larger one is dropped,
    // however it comes.
    void downloadSizeCap_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("success");

        // 'x' repeated to exactly the cap. Each row copies the answer when it is added, so
        // changing over afterwards leaves earlier rows as they were.
        ScriptedAnswer full{200, {}, "x"};
        full.size = kMaxDownloadBytes;
        QTest::newRow("exactly 64 MiB") << full << true;
        ScriptedAnswer over = full;
        over.size = kMaxDownloadBytes + 1;
        QTest::newRow("one byte more") << over << false;
        over.chunked = true;
        QTest::newRow("one byte more, without a length") << over << false;
        QTest::newRow("announces one byte more") << announcing(kMaxDownloadBytes + 1) << false;
    }
    void downloadSizeCap()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, success);
        const QString path = QStringLiteral("/files/big.bin");
        QVERIFY(m_server.script(path, answer));

        FileDownloader downloader;
        QSignalSpy downloaded(&downloader, &FileDownloader::downloaded);
        downloader.startDownload(m_server.url(path).toString());
        QVERIFY(downloaded.wait(kWaitMs));
        QCOMPARE(downloader.lastDownloadSucceeded(), success);
        // A failed download leaves no bytes at all, not even the part that arrived before the cap.
        QCOMPARE(downloader.downloadedData().size(), success ? int(kMaxDownloadBytes) : 0);
        if (success)
            QCOMPARE(downloader.downloadedData(), QByteArray(int(kMaxDownloadBytes), 'x'));
    }

    // However steadily an answer trickles in, the request ends at the
    // total deadline; it comes back to two minutes.
    void totalDeadline_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QVariantList>("expected");
        // The envelope is 20 bytes, so 24 pads it with 4 spaces, which is still valid JSON. At 50
        // ms a byte that takes about 1.2 s, inside 2000 ms; 100 bytes would take about 5 s.
        QTest::newRow("done before the deadline") << 24 << QVariantList{0, "m"};
        QTest::newRow("still arriving at the deadline") << 100 << QVariantList{-1, networkMessage()};
    }
    void totalDeadline()
    {
        QFETCH(int, bytes);
        QFETCH(QVariantList, expected);
        constexpr int kDeadlineMs = 2000;
        constexpr int kTrickleMs = 50; // far below the silence time-out
        CloudTransport::setTotalTimeoutMs(kDeadlineMs);
        // If a check fails and returns early, the guard resets the deadline so later tests do not
        // inherit 2000 ms.
        auto restore = qScopeGuard([] { CloudTransport::setTotalTimeoutMs(0); });
        const QByteArray envelope = R"({"code":0,"msg":"m"})";
        ScriptedAnswer answer = ScriptedAnswer::json(200, envelope + QByteArray(bytes - envelope.size(), ' '));
        answer.trickleMs = kTrickleMs;
        QVERIFY(m_server.script(QStringLiteral("/v1/user/findPassword"), answer));

        QElapsedTimer clock;
        clock.start();
        const QVariantList result = resultOf(makeSend<FindPasswd>(&FindPasswd::sigFindPwdRet, [](FindPasswd *r) {
            r->ZkFindPasswdJson(kEmail);
        }));
        QCOMPARE(result, expected);
        if (expected.first().toInt() != 0)
            QVERIFY(clock.elapsed() < bytes * kTrickleMs); // before the trickle ended

        // The guard is dismissed and the reset done by hand, so the test can check that 0 brings
        // back the default of 120000 ms.
        restore.dismiss();
        CloudTransport::setTotalTimeoutMs(0);
        QCOMPARE(CloudTransport::totalTimeoutMs(), 120000);
    }

    void fileDownloaderKeepsOnlySuccessfulBytes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("success");

        // A status of 0 means nothing is scripted, so the server answers from its seeded files and
        // gives the 404 row a missing file.
        const ScriptedAnswer none{0, {}, {}, 0, false};
        QTest::newRow("200") << "/files/fw.bin" << none << true;
        QTest::newRow("404") << "/files/missing.bin" << none << false;
        QTest::newRow("500 with an error page") << "/files/fw.bin" << ScriptedAnswer{500, {}, "<html>error</html>", 0, false} << false;
        // The answer announces 100 bytes but sends only 7, so the transfer is incomplete even
        // though the status is 200.
        QTest::newRow("200 cut short") << "/files/fw.bin" << ScriptedAnswer{200, {{"Content-Length", "100"}}, "partial", 0, false} << false;
        QTest::newRow("reset connection") << "/files/fw.bin" << ScriptedAnswer::reset() << false;
        QTest::newRow("stall") << "/files/fw.bin" << ScriptedAnswer{200, {}, "late", kStallMs, false} << false;
        // Schemes other than http(s), and an empty address, must fail without reading the file or
        // resource they name.
        QTest::newRow("file:") << "file:///etc/hostname" << none << false;
        QTest::newRow("qrc:") << "qrc:/qss/ListWidget-Main.qss" << none << false;
        QTest::newRow("empty") << "" << none << false;
    }
    void fileDownloaderKeepsOnlySuccessfulBytes()
    {
        QFETCH(QString, url);
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, success);

        // The length is given explicitly, so the array holds exactly these 16 bytes.
        const QByteArray firmware("\x01\x02firmware bytes", 16);
        QVERIFY(m_server.seedFile(QStringLiteral("/files/fw.bin"), firmware));
        QVERIFY(m_server.seedFile(QStringLiteral("/files/earlier.bin"), "earlier"));
        // Only rows that change /files/fw.bin are scripted, and a reset gets three uses, as in
        // replyRules, to cover the resend.
        if (answer.status != 0 || answer.resetConnection)
            QVERIFY(m_server.script(QStringLiteral("/files/fw.bin"), answer, answer.resetConnection ? 3 : 1));
        // Paths starting with a slash are served by the fake server; any other address is used
        // exactly as written.
        const QString address = url.startsWith(QLatin1Char('/')) ? m_server.url(url).toString() : url;

        FileDownloader downloader;
        QSignalSpy downloaded(&downloader, &FileDownloader::downloaded);
        // A good download first, so that a failure has bytes to drop.
        downloader.startDownload(m_server.url(QStringLiteral("/files/earlier.bin")).toString());
        QVERIFY(downloaded.wait(kWaitMs));
        QVERIFY(downloader.lastDownloadSucceeded());
        QCOMPARE(downloader.downloadedData(), QByteArray("earlier"));

        // Clearing the spy makes the counts below refer to the second download only.
        downloaded.clear();
        downloader.startDownload(address);
        QCOMPARE(downloaded.size(), 0); // never answered inside the call
        QVERIFY(downloaded.wait(kWaitMs));
        QCOMPARE(downloaded.size(), 1);
        QCOMPARE(downloader.lastDownloadSucceeded(), success);
        // On failure the bytes from the earlier successful download must be gone, not left over.
        QCOMPARE(downloader.downloadedData(), success ? firmware : QByteArray());
    }
};

TESSEL_TEST_MAIN(TestCloudRequests)
#include "tst_cloudrequests.moc"
