// Late and silent receivers and mice of the receiver-and-cable line, through
// the device worker on a fake clock: answers up to 2.5 s late never fail a
// request, and a device that stops answering ends the request with the
// read-or-write warning within ten seconds however many transfers the request
// holds; the next request tries the device again.

#include "kr740facadefixture.h"
#include "kr740testcodec.h"
#include "testmain.h"

#include "device/kr740/usbdriver740.h"

#include <QRegularExpression>

namespace {

using namespace Kr740Test;

// The longest a silent device may hold a request of the line.
constexpr qint64 kRequestLimitMs = 10000;
constexpr int kProfile = 1; // the profile the facade works on

enum class Request { Open, CpiChange, LoadConfiguration, Battery };

const QList<DWORD> kCpiValues{400, 800, 1600, 3200, 6400, 8000, 12000};
const QList<BOOL> kCpiEnables{1, 0, 0, 1, 0, 1, 0};

const char *requestName(Request request)
{
    switch (request) {
    case Request::Open:
        return "opening";
    case Request::CpiChange:
        return "CPI change";
    case Request::LoadConfiguration:
        return "loading a configuration";
    case Request::Battery:
        return "battery level";
    }
    return "";
}

} // namespace

Q_DECLARE_METATYPE(Request)

class TestKr740LateAnswers : public QObject
{
    Q_OBJECT

private:
    Kr740FacadeFixture m_f;

    QStringList &events() { return m_f.events(); }

    QString talkedTo(bool throughReceiver) const
    {
        return throughReceiver ? m_f.receiver->path() : m_f.mouse->path();
    }

    // A KR740 plugged in and, but for the opening itself, opened with its
    // default configuration selected. A configuration to load holds CPI
    // levels the factory memory does not have.
    bool prepare(Request request, bool throughReceiver)
    {
        m_f.plug(KR740);
        if (request == Request::Open)
            return true;
        if (!m_f.openWithDefaultSelected(throughReceiver))
            return false;
        if (request == Request::LoadConfiguration) {
            m_f.rig->run([](DCDataHandle &h) { h.slot_setCPIListValueOnMouse(kCpiValues, kCpiEnables); });
            m_f.mouse->restoreFactoryMemory();
            events().clear();
        }
        return true;
    }

    void run(Request request, bool throughReceiver)
    {
        const int id = request == Request::Open ? 0 : m_f.defaultConfigId();
        switch (request) {
        case Request::Open:
            m_f.open(throughReceiver);
            break;
        case Request::CpiChange:
            m_f.rig->run([](DCDataHandle &h) { h.slot_setCPIListValueOnMouse(kCpiValues, kCpiEnables); });
            break;
        case Request::LoadConfiguration:
            m_f.rig->run([id](DCDataHandle &h) { h.slot_LoadLocalConfigFileAndWriteIntoMouse(id); });
            break;
        case Request::Battery:
            m_f.rig->run([](DCDataHandle &h) { h.slot_GetBatteryPower(); });
            break;
        }
    }

    // What the user sees of a request that went through.
    void checkDone(Request request, bool throughReceiver)
    {
        QVERIFY2(!events().contains(QStringLiteral("warning 32")), qPrintable(events().join('\n')));
        switch (request) {
        case Request::Open:
            QVERIFY(events().contains(m_f.result(true, throughReceiver)));
            break;
        case Request::CpiChange:
        case Request::LoadConfiguration:
            QCOMPARE(m_f.mouse->settings(kProfile).levelCount(), 3);
            QCOMPARE(m_f.configRecord(m_f.defaultConfigId()).dpi.number, quint8(3));
            break;
        case Request::Battery:
            // A reading of this model and firmware is shown as read.
            QCOMPARE(events().filter(QRegularExpression(QStringLiteral("^battery \\d+$"))).size(), 1);
            QVERIFY(!events().contains(QStringLiteral("battery 103")));
            break;
        }
        QCOMPARE(m_f.mouse->protocolErrors(), QStringList());
    }

private slots:
    void init()
    {
        QVERIFY(m_f.setUp());
        m_f.bus->spendTimeOutsWith([this](int ms) { m_f.clock.advance(ms); });
    }
    void cleanup() { m_f.tearDown(); }

    // Every write and every answer of the device the host talks to comes
    // late: the request goes through as it does on time.
    void lateAnswersNeverFailARequest_data()
    {
        QTest::addColumn<Request>("request");
        QTest::addColumn<bool>("throughReceiver");
        QTest::addColumn<int>("delayMs");

        for (Request request :
             {Request::Open, Request::CpiChange, Request::LoadConfiguration, Request::Battery}) {
            for (bool throughReceiver : {true, false}) {
                // The battery is read only through the receiver.
                if (request == Request::Battery && !throughReceiver)
                    continue;
                for (int delay : {1200, 2500}) {
                    QTest::addRow("%s %s, %d ms late", requestName(request),
                                  throughReceiver ? "through the receiver" : "by cable", delay)
                        << request << throughReceiver << delay;
                }
            }
        }
    }

    void lateAnswersNeverFailARequest()
    {
        QFETCH(Request, request);
        QFETCH(bool, throughReceiver);
        QFETCH(int, delayMs);
        QVERIFY(prepare(request, throughReceiver));
        m_f.bus->answerLate(talkedTo(throughReceiver), delayMs);
        const qint64 started = m_f.clock.elapsedMs();

        run(request, throughReceiver);

        checkDone(request, throughReceiver);
        // Each transfer waited for its answer.
        QVERIFY(m_f.clock.elapsedMs() - started >= delayMs);
        QVERIFY(!m_f.bus->hasLateCall(talkedTo(throughReceiver)));
    }

    // The device the host talks to stops answering at the start of the
    // request or part-way through it: the read-or-write warning (or no
    // battery reading) within the limit, after two time-outs in a row. Once
    // it answers again, the same request goes through.
    void silentDeviceEndsTheRequestWithinTheLimit_data()
    {
        QTest::addColumn<Request>("request");
        QTest::addColumn<bool>("throughReceiver");
        // The sleep of the request at which the device falls silent; 0: from
        // the start.
        QTest::addColumn<int>("silentFromSleep");
        QTest::addColumn<QString>("shown");

        const QString warning = QStringLiteral("warning 32");
        const QString noReading = QStringLiteral("battery 103");
        for (bool throughReceiver : {true, false}) {
            const char *route = throughReceiver ? "through the receiver" : "by cable";
            auto row = [&](Request request, int fromSleep, const QString &shown) {
                QTest::addRow("%s %s, silent from sleep %d", requestName(request), route, fromSleep)
                    << request << throughReceiver << fromSleep << shown;
            };
            row(Request::Open, 0, warning);
            row(Request::Open, 3, warning);
            row(Request::CpiChange, 0, warning);
            row(Request::LoadConfiguration, 0, warning);
            row(Request::LoadConfiguration, 4, warning);
        }
        QTest::newRow("battery level through the receiver, silent from the start")
            << Request::Battery << true << 0 << noReading;
    }

    void silentDeviceEndsTheRequestWithinTheLimit()
    {
        QFETCH(Request, request);
        QFETCH(bool, throughReceiver);
        QFETCH(int, silentFromSleep);
        QFETCH(QString, shown);
        QVERIFY(prepare(request, throughReceiver));
        const QString path = talkedTo(throughReceiver);
        int sleeps = 0;
        if (silentFromSleep == 0)
            m_f.bus->silence(path);
        else
            m_f.clock.setOnSleep([&](int) {
                if (++sleeps == silentFromSleep)
                    m_f.bus->silence(path);
            });
        const qint64 started = m_f.clock.elapsedMs();

        run(request, throughReceiver);

        const qint64 elapsed = m_f.clock.elapsedMs() - started;
        m_f.clock.setOnSleep({});
        QVERIFY2(events().contains(shown), qPrintable(events().join('\n')));
        QVERIFY2(elapsed >= USBDriver740::kUnansweredLimit * USBDriver740::kTransferTimeoutMs
                     && elapsed < kRequestLimitMs,
                 qPrintable(QStringLiteral("%1 ms").arg(elapsed)));

        m_f.bus->clearFailures(path);
        events().clear();
        run(request, throughReceiver);

        checkDone(request, throughReceiver);
    }
};

TESSEL_TEST_MAIN(TestKr740LateAnswers)
#include "tst_kr740lateanswers.moc"
