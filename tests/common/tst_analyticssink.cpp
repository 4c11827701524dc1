/*
 * Checks the process-wide analytics hook. Constructing a RecordingAnalytics installs it as
 * analyticsSink() and destroying it clears the hook. The send functions forward each call to
 * whatever sink is installed.
 */
#include "common/analyticssink.h"

#include "recordinganalytics.h"
#include "testmain.h"

#include <QThread>

class TestAnalyticsSink : public QObject
{
    Q_OBJECT

private slots:
    void eventsReachTheInstalledSink()
    {
        RecordingAnalytics sink;
        QCOMPARE(analyticsSink(), static_cast<AnalyticsSink *>(&sink));

        // Sent from another thread, all three events must still arrive in order and tagged with
        // that thread, so the sink is called directly and not queued to its own thread.
        QThread *worker = QThread::create([] {
            sendOperationEventToGA("改颜色", "成功");
            sendOperationEventToGA("宏分享", "宏分享-分享失败", "message");
            sendUIEventToGA("宏添加", "Normal", "宏列表");
        });
        worker->start();
        worker->wait();

        const QList<RecordingAnalytics::Event> events = sink.events();
        QCOMPARE(events.size(), 3);
        QCOMPARE(events.at(0).kind, RecordingAnalytics::Event::Operation);
        QCOMPARE(events.at(0).action, QString("改颜色"));
        QCOMPARE(events.at(0).label, QString("成功"));
        QCOMPARE(events.at(0).extra, QString()); // empty forhead
        QCOMPARE(events.at(1).extra, QString("message"));
        QCOMPARE(events.at(2).kind, RecordingAnalytics::Event::UI);
        QCOMPARE(events.at(2).extra, QString("宏列表"));
        for (const auto &event : events)
            QCOMPARE(event.thread, worker); // delivered on the sender's thread
        delete worker;
    }

    void withoutSinkEventsAreDropped()
    {
        auto *sink = new RecordingAnalytics;
        delete sink;
        // Destroying the sink leaves no pointer behind, and a send afterwards must simply do
        // nothing.
        QCOMPARE(analyticsSink(), nullptr);
        sendOperationEventToGA("a", "b"); // nothing to reach, nothing breaks
    }
};

TESSEL_TEST_MAIN(TestAnalyticsSink)
#include "tst_analyticssink.moc"
