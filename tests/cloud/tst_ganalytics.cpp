/*
 * Tests the analytics client end to end against a loopback HTTP server, with the client's timers
 * on a fake clock so a hit is posted only when a case advances the clock and fires due timers.
 * startClient writes settings that point at the server, reloads them, creates the client and puts
 * it on the test clock. init resets the server and the client instance and wipes the config
 * folder, so each case starts with no identifier file. The cases check the posted form and
 * headers, the dropping of old hits, one request at a time with retries and time-outs, the empty
 * property id, the identifier file, and queuing from worker threads. The server keeps each request
 * as a JSON record (method, headers, body, status, in-flight count), which collected() returns.
 */
#include "cloud/analytics/ganalytics.h"
#include "common/analyticseventnames.h"
#include "common/analyticssink.h"
#include "common/appsettings.h"

#include "fakedeviceclock.h"
#include "filetestutils.h"
#include "loopbackserver.h"
#include "testmain.h"
#include "testhelpers.h"

#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QUuid>

#include <functional>

using Sender = std::function<void(GAnalytics *)>;
// Lets data rows carry a callable that sends the hit under test, read back with QFETCH.
Q_DECLARE_METATYPE(Sender)

namespace {

// The settings' CollectUrl points at this path, and collected() reads only the records for it.
const QString kCollect = QStringLiteral("/collect");
// Every hitPrefix expects tid= with this value; emptyPropertyIdSendsNothing also uses it in the
// row that clears it after start.
const QString kPropertyId = QStringLiteral("UA-TEST-1");
// The send interval; ticks come only from tick() (the client runs on the
// test's clock), so nothing waits for it in real time.
constexpr int kTickMs = 50;
// The longest real wait for the loopback server's answers.
constexpr int kWaitMs = 8000;
// How long the server holds a stalled request: long enough for the ticks a
// test fires meanwhile.
constexpr int kStallMs = 300;

QString appConfigFolder()
{
    // init wipes this folder before every case; the identifier file and the blocking "system" file
    // both live below it.
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString identifierFilePath()
{
    // The client keeps its cid and uid as INI keys in this file.
    return appConfigFolder() + QStringLiteral("/system/mouse.ini");
}

QString readIdentifier(const QString &key)
{
    QSettings ini(identifierFilePath(), QSettings::IniFormat);
    // Gives an empty string when the file or the key is missing, so isBracedUuid on the result
    // then fails.
    return ini.value(key).toString();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // Gives an empty array for a missing file, so comparing two reads of a file that never existed
    // still matches.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &content)
{
    // mkpath creates the parent folders first, and QSaveFile writes to a temporary file that
    // commit renames into place, so a short write or a failed step returns false and leaves no
    // half-written target.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size()
           && file.commit();
}

bool isBracedUuid(const QString &text)
{
    // Needs a leading brace and an exact round trip: QUuid must parse to a non-null id whose
    // toString gives back the same text, so only the lower-case braced form passes; the
    // digits-only id in missingIdentifierIsAddedKeepingTheOther passes, while upper-case hex would
    // fail.
    return text.startsWith(QLatin1Char('{')) && !QUuid(text).isNull()
           && QUuid(text).toString() == text;
}

QStringList values(const QJsonArray &records, const QString &key)
{
    // One entry per record, in arrival order, so both repeats and order can be compared.
    QStringList result;
    for (const QJsonValue &record : records)
        result.append(LoopbackServer::formValue(record.toObject(), key));
    return result;
}

QList<int> numbers(const QJsonArray &records, const QString &key)
{
    QList<int> result;
    for (const QJsonValue &record : records)
        result.append(record.toObject().value(key).toInt());
    return result;
}

int answeredWith(const QJsonArray &records, int status)
{
    int count = 0;
    // Counts the records the server answered with the given status, for example 200 for accepted
    // hits.
    for (const QJsonValue &record : records)
        count += record.toObject().value(QStringLiteral("status")).toInt() == status ? 1 : 0;
    return count;
}

} // namespace

// One server and one fake clock serve every case; the server is started once and reset before each
// case.
class TestGAnalytics : public QObject
{
    Q_OBJECT

private:
    // Records every request it receives, keyed by path, until the next reset.
    LoopbackServer m_server;
    // Timers the client registers through setClock run only from fireDueTimers, never on their
    // own.
    FakeDeviceClock m_clock;

    // Points the settings at the loopback server and creates the client the
    // way the program does at start, on the test's clock.
    GAnalytics *startClient(const QString &propertyId = kPropertyId)
    {
        // Builds an [Analytics] INI group; toEncoded keeps the server address percent-encoded as a
        // URL.
        const QByteArray settings = "[Analytics]\nCollectUrl=" + m_server.url(kCollect).toEncoded()
                                    + "\nPropertyId=" + propertyId.toUtf8() + "\n";
        // Returns nullptr when the settings file cannot be written, so every caller QVERIFYs the
        // result.
        if (!FileTest::writeIniFile(AppSettings::filePath(), settings))
            return nullptr;
        // Reload is needed so GAnalytics::init reads this case's file rather than values cached by
        // an earlier case.
        AppSettings::reload();
        GAnalytics *client = GAnalytics::init();
        // Setting the clock and then the interval puts the send timer on m_clock with a period of
        // kTickMs.
        client->setClock(m_clock);
        client->setSendInterval(kTickMs);
        return client;
    }

    // Only the /collect requests, in arrival order.
    QJsonArray collected() const { return m_server.requests(kCollect); }

    // One period of the send timer passes.
    void tick()
    {
        // Advancing alone fires nothing; the fire call then runs each timer that has become due.
        m_clock.advance(kTickMs);
        m_clock.fireDueTimers();
    }

    // The items every hit of this client starts with.
    QStringList hitPrefix() const
    {
        // initTestCase verifies that a primary screen exists before any case dereferences it.
        const QScreen *screen = QGuiApplication::primaryScreen();
        // Order matters, because formItems gives the items in body order. The locale name is
        // lower-cased with '-' for '_' (en_US becomes en-us), vp is sent empty, and sr is the
        // screen size, for example 1920x1080.
        return {QStringLiteral("v=1"),
                QStringLiteral("tid=") + kPropertyId,
                QStringLiteral("cid=") + readIdentifier(QStringLiteral("GAnalytics-cid")),
                QStringLiteral("uid=") + readIdentifier(QStringLiteral("GAnalytics-uid")),
                QStringLiteral("t=event"),
                QStringLiteral("ul=")
                    + QLocale::system().name().toLower().replace(QLatin1Char('_'), QLatin1Char('-')),
                QStringLiteral("ds=web"),
                QStringLiteral("vp="),
                QStringLiteral("sr=%1x%2").arg(screen->size().width()).arg(screen->size().height()),
                QStringLiteral("an=K420Driver"),
                QStringLiteral("av=1.0.001005.1229")};
    }

private slots:
    void initTestCase()
    {
        // The name and version set here come back as an and av in every hit and inside the
        // User-Agent.
        QCoreApplication::setApplicationName(QStringLiteral("K420Driver"));
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.001005.1229"));
        QVERIFY(QGuiApplication::primaryScreen());
        // Started once for the whole run; init only resets it.
        QVERIFY(m_server.start());
    }

    void init()
    {
        // A failed reset would leave records from the last case and break every count.
        QVERIFY(m_server.reset());
        // Drops the singleton so startClient builds a fresh client from this case's settings.
        GAnalytics::resetInstance();
        QFile::remove(appConfigFolder() + QStringLiteral("/system")); // left as a file by a case
        // Removes the whole config folder, so identifiersAreMadeOnceAndReused finds no identifier
        // file.
        QDir(appConfigFolder()).removeRecursively();
    }

    // Also clears the sink registration, which workerThreadQueuesThroughTheCoreFunction checks.
    void cleanup() { GAnalytics::resetInstance(); }

    void cleanupTestCase() { m_server.stop(); }

    // Each row gives the send call, the items expected after the common prefix, and a raw slice of
    // the body checked without decoding.
    void hitCarriesEventInProtocolForm_data()
    {
        QTest::addColumn<Sender>("send");
        QTest::addColumn<QStringList>("eventItems");
        QTest::addColumn<QByteArray>("rawPart");

        // The custom values are passed as cd2 then cd1 but must come out as cd1, cd2, followed by
        // qt last.
        QTest::newRow("label, value and custom values in key order")
            << Sender([](GAnalytics *c) {
                   c->sendEvent("Cat", "Act", "Lab", 5, {{"cd2", "b"}, {"cd1", "a"}});
               })
            << QStringList{"ec=Cat", "ea=Act", "el=Lab", "ev=5", "cd1=a", "cd2=b"}
            << QByteArray("&ec=Cat&ea=Act&el=Lab&ev=5&cd1=a&cd2=b&qt=");
        // With only category and action, neither el nor ev appears in the form.
        QTest::newRow("empty label and invalid value are left out")
            << Sender([](GAnalytics *c) { c->sendEvent("Cat", "Act"); })
            << QStringList{"ec=Cat", "ea=Act"} << QByteArray("&ec=Cat&ea=Act&qt=");
        // An operation event uses a fixed category; ea is the first argument, el joins the first
        // and second with '_', and ev is present but empty.
        QTest::newRow("operation event")
            << Sender([](GAnalytics *c) { c->sendOperationEvent("x", "y", QString()); })
            << QStringList{"ec=操作事件", "ea=x", "el=x_y", "ev="} << QByteArray("&ev=&qt=");
        // A non-empty third argument is appended to ea (x_z) and comes before the second in el
        // (x_z_y); the empty raw part matches any body, so only the items are checked.
        QTest::newRow("operation event with forhead")
            << Sender([](GAnalytics *c) { c->sendOperationEvent("x", "y", "z"); })
            << QStringList{"ec=操作事件", "ea=x_z", "el=x_z_y", "ev="} << QByteArray();
        // The label and value come from the named constants.
        QTest::newRow("user-interface event")
            << Sender([](GAnalytics *c) {
                   c->sendUIEvent("宏添加", AnalyticsEventNames::Normal,
                                  AnalyticsEventNames::MacroListScreen);
               })
            << QStringList{"ec=UI事件", "ea=宏添加", "el=Normal", "ev=宏列表"}
            << QByteArray("&ec=UI%E4%BA%8B%E4%BB%B6&");
        // The free function reaches the client without its pointer; the raw part shows UTF-8 bytes
        // percent-encoded.
        QTest::newRow("Chinese constants as percent-encoded UTF-8")
            << Sender([](GAnalytics *) {
                   sendOperationEventToGA(AnalyticsEventNames::ButtonSuffix,
                                          AnalyticsEventNames::Success);
               })
            << QStringList{"ec=操作事件", "ea=按钮", "el=按钮_成功", "ev="}
            << QByteArray("&ea=%E6%8C%89%E9%92%AE&el=%E6%8C%89%E9%92%AE_%E6%88%90%E5%8A%9F&");
        // The delimiters +, &, = and % and the space are percent-encoded in the body, '+' as %2B
        // so it is not read back as a space, and all of them decode to the original words.
        QTest::newRow("form delimiters inside words arrive as themselves")
            << Sender([](GAnalytics *c) { c->sendEvent("C++", "a&b=c", "50% off"); })
            << QStringList{"ec=C++", "ea=a&b=c", "el=50% off"}
            << QByteArray("&ec=C%2B%2B&ea=a%26b%3Dc&el=50%25%20off&");
    }

    void hitCarriesEventInProtocolForm()
    {
        QFETCH(Sender, send);
        QFETCH(QStringList, eventItems);
        QFETCH(QByteArray, rawPart);

        GAnalytics *client = startClient();
        QVERIFY(client);
        send(client);
        // A single advance of 1234 ms makes the 50 ms send timer due, yet it fires once, so qt
        // carries the full 1234 ms the hit waited.
        m_clock.advance(1234); // the hit's age when it is posted
        QCOMPARE(m_clock.fireDueTimers(), 1);

        // Waits real time, because the answer travels through the loopback socket.
        QTRY_COMPARE_WITH_TIMEOUT(answeredWith(collected(), 200), 1, kWaitMs);
        const QJsonObject record = collected().first().toObject();
        // Compares the whole item list, so a missing, extra or reordered item fails.
        QCOMPARE(LoopbackServer::formItems(record),
                 hitPrefix() + eventItems + QStringList{"qt=1234"});
        // The raw check catches encoding faults that the decoded items would hide.
        QVERIFY2(record.value("body").toString().toUtf8().contains(rawPart),
                 qPrintable(record.value("body").toString()));
        // The queue empties only after the 200 is handled, hence the retrying compare.
        QTRY_COMPARE(client->queuedHits(), 0);
    }

    void requestHeaders()
    {
        GAnalytics *client = startClient();
        QVERIFY(client);
        client->sendEvent("Cat", "Act");
        tick();
        QTRY_COMPARE_WITH_TIMEOUT(collected().size(), 1, kWaitMs);
        const QJsonObject record = collected().first().toObject();

        QCOMPARE(record.value("method").toString(), QString("POST"));
        QCOMPARE(LoopbackServer::header(record, "Content-Type"),
                 QString("application/x-www-form-urlencoded"));
        // The length must equal the UTF-8 byte count of the body, not its character count.
        QCOMPARE(LoopbackServer::header(record, "Content-Length").toInt(),
                 record.value("body").toString().toUtf8().size());
        // The expected form is name_version/version (X11; Linux <arch>; <locale>) GAnalytics/1.0
        // (Qt/<version>); \S+ leaves the CPU architecture open, and both inserted parts are
        // escaped.
        const QRegularExpression agent(
            QStringLiteral("^K420Driver_1\\.0\\.001005\\.1229/1\\.0\\.001005\\.1229 "
                           "\\(X11; Linux \\S+; %1\\) GAnalytics/1\\.0 \\(Qt/%2\\)$")
                .arg(QRegularExpression::escape(QLocale::system().name()),
                     QRegularExpression::escape(QStringLiteral(QT_VERSION_STR))));
        const QString userAgent = LoopbackServer::header(record, "User-Agent");
        QVERIFY2(agent.match(userAgent).hasMatch(), qPrintable(userAgent));
    }

    void connectionHeaderTellsWhetherMoreHitsWait()
    {
        GAnalytics *client = startClient();
        QVERIFY(client);
        client->sendEvent("Cat", "first");
        client->sendEvent("Cat", "second");
        // One tick drains both hits: the first is sent with keep-alive because another is waiting,
        // and the last is sent with close.
        tick();
        QTRY_COMPARE_WITH_TIMEOUT(answeredWith(collected(), 200), 2, kWaitMs);
        const QJsonArray records = collected();
        QCOMPARE(values(records, "ea"), QStringList({"first", "second"}));
        QCOMPARE(LoopbackServer::header(records.at(0).toObject(), "Connection"),
                 QString("keep-alive"));
        QCOMPARE(LoopbackServer::header(records.at(1).toObject(), "Connection"), QString("close"));
    }

    void hitsOlderThanTenMinutesAreDropped_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<QStringList>("expectedActions");
        QTest::addColumn<QStringList>("expectedAges");

        // The hit is dropped at 600001 ms of age and kept at exactly 600000, where its qt shows
        // that age; the fresh hit has age 0 because the clock does not move after it is queued.
        QTest::newRow("ten minutes and one millisecond")
            << 600001 << QStringList{"fresh"} << QStringList{"0"};
        QTest::newRow("exactly ten minutes")
            << 600000 << QStringList{"old", "fresh"} << QStringList{"600000", "0"};
    }

    void hitsOlderThanTenMinutesAreDropped()
    {
        QFETCH(int, age);
        QFETCH(QStringList, expectedActions);
        QFETCH(QStringList, expectedAges);

        GAnalytics *client = startClient();
        QVERIFY(client);
        client->sendEvent("Cat", "old");
        m_clock.advance(age);
        client->sendEvent("Cat", "fresh");
        // One fire sends everything still queued, in queue order.
        QCOMPARE(m_clock.fireDueTimers(), 1);

        // Waits for "fresh" because it is always the last hit posted.
        QTRY_VERIFY_WITH_TIMEOUT(values(collected(), "ea").contains("fresh"), kWaitMs);
        QTRY_COMPARE(client->queuedHits(), 0);
        const QJsonArray records = collected();
        QCOMPARE(values(records, "ea"), expectedActions);
        QCOMPARE(values(records, "qt"), expectedAges);
    }

    // Ticks keep coming while the server takes its time: each hit still
    // reaches it once, in order, never two at a time.
    void slowServerGetsEachHitOnceInOrder()
    {
        GAnalytics *client = startClient();
        QVERIFY(client);
        // "a" and "b" are answered late by the server, which gives the loop below time to fire
        // ticks while each answer is pending.
        QVERIFY(m_server.stall(kCollect, kStallMs, 2));
        client->sendEvent("Cat", "a");
        client->sendEvent("Cat", "b");
        client->sendEvent("Cat", "c");

        tick();
        // For each stalled hit: wait until it reaches the server, fire five ticks while its answer
        // is awaited, then check that it was posted once and nothing else went out meanwhile.
        for (const QString action : {"a", "b"}) {
            QTRY_VERIFY_WITH_TIMEOUT(values(collected(), "ea").contains(action), kWaitMs);
            for (int i = 0; i < 5; ++i)
                tick(); // while the answer is awaited
            QCOMPARE(values(collected(), "ea").count(action), 1);
        }
        // "c" is not held, so all three 200s arrive within the real wait.
        QTRY_COMPARE_WITH_TIMEOUT(answeredWith(collected(), 200), 3, kWaitMs);
        QTRY_COMPARE(client->queuedHits(), 0);
        // A tick with an empty queue must post nothing; the records are read after it.
        tick();
        const QJsonArray records = collected();
        QCOMPARE(values(records, "ea"), QStringList({"a", "b", "c"}));
        // An in-flight count of 1 on every record means the server never had two of these requests
        // open at once.
        QCOMPARE(numbers(records, "inFlight"), QList<int>({1, 1, 1}));
    }

    // After a successful answer the next hit goes out at once, not on the
    // next tick.
    void backlogDrainsBackToBack()
    {
        GAnalytics *client = startClient();
        QVERIFY(client);
        // Only "a" is held; "b" and "c" must follow its answer without any further tick.
        QVERIFY(m_server.stall(kCollect, kStallMs, 1));
        client->sendEvent("Cat", "a");
        client->sendEvent("Cat", "b");
        client->sendEvent("Cat", "c");

        tick(); // the only tick of the test
        QTRY_COMPARE_WITH_TIMEOUT(answeredWith(collected(), 200), 3, kWaitMs);
        QCOMPARE(values(collected(), "ea"), QStringList({"a", "b", "c"}));
        QTRY_COMPARE(client->queuedHits(), 0);
    }

    // A failure status keeps the hit for the next tick; the answer that
    // finally accepts it removes that hit and no other.
    void failingServerLosesAndDuplicatesNothing_data()
    {
        // Both a 5xx and a 4xx answer count as failures that keep the hit.
        QTest::addColumn<int>("status");
        QTest::newRow("server error") << 500;
        QTest::newRow("client error") << 404;
    }

    void failingServerLosesAndDuplicatesNothing()
    {
        QFETCH(int, status);

        GAnalytics *client = startClient();
        QVERIFY(client);
        // The next two requests are answered with the row's status, so "a" fails twice before it
        // is accepted.
        QVERIFY(m_server.fail(kCollect, 2, status));
        client->sendEvent("Cat", "a");
        client->sendEvent("Cat", "b");

        tick();
        // After one tick there is exactly one failed record: "b" is not tried in the same drain
        // after the failure.
        QTRY_COMPARE_WITH_TIMEOUT(numbers(collected(), "status"), QList<int>({status}), kWaitMs);
        QCOMPARE(client->queuedHits(), 2); // kept for the next tick
        // Ticks go on until both hits are accepted.
        QTRY_VERIFY_WITH_TIMEOUT((tick(), answeredWith(collected(), 200) == 2), kWaitMs);
        QTRY_COMPARE(client->queuedHits(), 0);
        tick();
        const QJsonArray records = collected();
        // "a" is posted three times (two failures and then a success) and "b" once.
        QCOMPARE(values(records, "ea"), QStringList({"a", "a", "a", "b"}));
        QCOMPARE(numbers(records, "status"), QList<int>({status, status, 200, 200}));
        QCOMPARE(numbers(records, "inFlight"), QList<int>({1, 1, 1, 1}));
    }

    // A request that gets no answer within the reply time-out fails like
    // one without network: its hit is given up (not repeated) and the next
    // hit follows.
    void unansweredRequestIsGivenUpOnce()
    {
        GAnalytics *client = startClient();
        QVERIFY(client);
        // The 300 ms reply time-out runs on the test clock, while the server holds the answer 2000
        // ms of real time, so the clock decides when the time-out comes.
        client->setReplyTimeout(300);
        QVERIFY(m_server.stall(kCollect, 2000, 1));
        client->sendEvent("Cat", "a");
        client->sendEvent("Cat", "b");

        tick();
        QTRY_COMPARE_WITH_TIMEOUT(collected().size(), 1, kWaitMs);
        // At 299 ms the time-out is not yet due, so both hits stay queued, and ticks post nothing
        // while a request is open.
        m_clock.advance(299); // ticks meanwhile post nothing
        m_clock.fireDueTimers();
        QCOMPARE(client->queuedHits(), 2);
        // At 300 ms the time-out fires and "a" is removed without a retry.
        m_clock.advance(1); // the time-out
        m_clock.fireDueTimers();
        QCOMPARE(client->queuedHits(), 1);
        tick();
        QTRY_VERIFY_WITH_TIMEOUT(values(collected(), "ea").contains("b"), kWaitMs);
        QTRY_COMPARE(client->queuedHits(), 0);
        // "a" appears only once: its held request was recorded, and it was never sent again.
        QCOMPARE(values(collected(), "ea"), QStringList({"a", "b"}));
    }

    void emptyPropertyIdSendsNothing_data()
    {
        QTest::addColumn<QString>("settingsId");
        QTest::addColumn<bool>("clearAfterStart");
        // Two ways to reach an empty id: none in the settings, or a valid id cleared through
        // setTrackingID after start.
        QTest::newRow("empty in the settings") << QString() << false;
        QTest::newRow("cleared by setTrackingID") << kPropertyId << true;
    }

    void emptyPropertyIdSendsNothing()
    {
        QFETCH(QString, settingsId);
        QFETCH(bool, clearAfterStart);

        GAnalytics *client = startClient(settingsId);
        QVERIFY(client);
        if (clearAfterStart)
            client->setTrackingID(QString());
        QCOMPARE(client->trackingID(), QString());
        client->sendEvent("Cat", "Act");
        client->sendUIEvent("a", "b", "c");
        // The worker path must also queue nothing.
        runOnWorker([] { sendOperationEventToGA("x", "y"); });

        // Nothing is even queued, not merely left unsent.
        QCOMPARE(client->queuedHits(), 0);
        tick();
        // A real wait, since a wrongly sent request would arrive asynchronously.
        QTest::qWait(50); // room for a request that should not come
        QCOMPARE(collected().size(), 0);
    }

    void identifiersAreMadeOnceAndReused()
    {
        QVERIFY(!QFile::exists(identifierFilePath()));
        // Starting the client alone, before any send, creates both identifiers.
        GAnalytics *client = startClient();
        QVERIFY(client);
        const QString cid = readIdentifier("GAnalytics-cid");
        const QString uid = readIdentifier("GAnalytics-uid");
        QVERIFY2(isBracedUuid(cid), qPrintable(cid));
        QVERIFY2(isBracedUuid(uid), qPrintable(uid));
        // cid and uid are generated separately.
        QVERIFY(cid != uid);
        // Keeps the raw bytes so the second run can be shown not to rewrite the file.
        const QByteArray firstContent = readFile(identifierFilePath());

        // A later run reads the same identifiers and leaves the file alone.
        GAnalytics::resetInstance();
        client = startClient();
        client->sendEvent("Cat", "Act");
        tick();
        QTRY_COMPARE_WITH_TIMEOUT(answeredWith(collected(), 200), 1, kWaitMs);
        const QJsonObject record = collected().first().toObject();
        QCOMPARE(LoopbackServer::formValue(record, "cid"), cid);
        QCOMPARE(LoopbackServer::formValue(record, "uid"), uid);
        QCOMPARE(readFile(identifierFilePath()), firstContent);
    }

    void missingIdentifierIsAddedKeepingTheOther()
    {
        // A fixed, valid braced id; written under [General], which QSettings uses for keys outside
        // any group, so readIdentifier finds it.
        const QString cid = QStringLiteral("{11111111-2222-3333-4444-555555555555}");
        QVERIFY(writeFile(identifierFilePath(), "[General]\nGAnalytics-cid=" + cid.toUtf8() + "\n"));

        GAnalytics *client = startClient();
        QVERIFY(client);
        // The existing cid survives, and only the uid is added.
        QCOMPARE(readIdentifier("GAnalytics-cid"), cid);
        const QString uid = readIdentifier("GAnalytics-uid");
        QVERIFY2(isBracedUuid(uid), qPrintable(uid));

        client->sendEvent("Cat", "Act");
        tick();
        QTRY_COMPARE_WITH_TIMEOUT(answeredWith(collected(), 200), 1, kWaitMs);
        QCOMPARE(LoopbackServer::formValue(collected().first().toObject(), "cid"), cid);
        QCOMPARE(LoopbackServer::formValue(collected().first().toObject(), "uid"), uid);
    }

    // The identifier folder cannot be made: the failure is reported and the
    // identifiers still serve this run.
    void unwritableIdentifierFileStillGivesIdentifiers()
    {
        // A plain file named "system" takes the place of the folder, so the identifier folder
        // cannot be created.
        QVERIFY(writeFile(appConfigFolder() + QStringLiteral("/system"), "not a folder"));
        // The case fails if this debug line is not logged, and the line is kept out of the test
        // output.
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(QStringLiteral("^\\[Analytics\\] cannot create .*mouse\\.ini$")));
        GAnalytics *client = startClient();
        QVERIFY(client);
        // No file is created, yet the hit below still carries valid in-memory identifiers.
        QVERIFY(!QFile::exists(identifierFilePath()));

        client->sendEvent("Cat", "Act");
        tick();
        QTRY_COMPARE_WITH_TIMEOUT(answeredWith(collected(), 200), 1, kWaitMs);
        const QJsonObject record = collected().first().toObject();
        QVERIFY(isBracedUuid(LoopbackServer::formValue(record, "cid")));
        QVERIFY(isBracedUuid(LoopbackServer::formValue(record, "uid")));
    }

    void workerThreadQueuesThroughTheCoreFunction()
    {
        // Before start: a worker neither creates the client nor fails.
        QTest::ignoreMessage(QtCriticalMsg,
                             "GAnalytics asked for on a worker thread before start-up made it");
        // Starts as true, so the check proves the lambda actually set it to false.
        bool workerGotClient = true;
        runOnWorker([&workerGotClient] {
            workerGotClient = GAnalytics::instance() != nullptr;
            sendOperationEventToGA("x", "y");
        });
        QVERIFY(!workerGotClient);
        // Before start-up no sink is registered, so the worker's send had nowhere to go.
        QCOMPARE(analyticsSink(), nullptr);

        GAnalytics *client = startClient();
        QVERIFY(client);
        // The registered sink is the client itself, seen through its AnalyticsSink base.
        QCOMPARE(analyticsSink(), static_cast<AnalyticsSink *>(client));
        runOnWorker([] {
            sendOperationEventToGA(AnalyticsEventNames::ChangeColour, AnalyticsEventNames::Success);
        });
        // The hit is already queued when runOnWorker returns, before any tick.
        QCOMPARE(client->queuedHits(), 1);

        tick();
        QTRY_COMPARE_WITH_TIMEOUT(answeredWith(collected(), 200), 1, kWaitMs);
        const QJsonObject record = collected().first().toObject();
        // The decoded values equal the constants passed on the worker thread.
        QCOMPARE(LoopbackServer::formValue(record, "ec"), QString("操作事件"));
        QCOMPARE(LoopbackServer::formValue(record, "ea"), QString("改颜色"));
        QCOMPARE(LoopbackServer::formValue(record, "el"), QString("改颜色_成功"));

        GAnalytics::resetInstance();
        // Resetting the instance also unregisters the sink.
        QCOMPARE(analyticsSink(), nullptr);
    }
};

// The GUI variant is needed because hitPrefix reads the primary screen.
TESSEL_GUI_TEST_MAIN(TestGAnalytics)
#include "tst_ganalytics.moc"
