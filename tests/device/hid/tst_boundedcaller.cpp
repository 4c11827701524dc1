#include "device/hid/boundedcaller.h"

#include "testmain.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

// The bounded wait the hidapi backend puts around the HID calls that block in
// the kernel, with calls that block until the test lets them go.

namespace {

constexpr int kTimeoutMs = 100;
// Far above the time-out, far below any wait that would pass for a hang.
constexpr qint64 kPromptMs = 1500;

// A call that blocks until released, and notes that it ran and where.
struct BlockingCall
{
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>();
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<bool>> ended = std::make_shared<std::atomic<bool>>(false);

    std::function<void()> call() const
    {
        return [gate = gate, runs = runs, ended = ended] {
            ++*runs;
            gate->acquire();
            *ended = true;
        };
    }
    void release() const { gate->release(); }
};

} // namespace

class TestBoundedCaller : public QObject
{
    Q_OBJECT

private slots:
    void callThatEndsInTime();
    void stuckCallEndsTheWaitAtItsTimeOut();
    void nextCallWaitsForTheStuckOne();
    void runHereWaitsForTheStuckOne();
    void destroyedWhileACallIsStuck();
};

void TestBoundedCaller::callThatEndsInTime()
{
    BoundedCaller caller;
    Qt::HANDLE callerThread = nullptr;
    QVERIFY(caller.run([&callerThread] { callerThread = QThread::currentThreadId(); }, kTimeoutMs));
    QVERIFY(callerThread != nullptr);
    QVERIFY(callerThread != QThread::currentThreadId());

    int remaining = -1;
    QVERIFY(caller.runHere([&remaining](int ms) { remaining = ms; }, kTimeoutMs));
    QVERIFY(remaining > 0 && remaining <= kTimeoutMs);
}

void TestBoundedCaller::stuckCallEndsTheWaitAtItsTimeOut()
{
    BoundedCaller caller;
    BlockingCall stuck;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!caller.run(stuck.call(), kTimeoutMs));
    QVERIFY2(timer.elapsed() >= kTimeoutMs - 1, qPrintable(QString::number(timer.elapsed())));
    QVERIFY2(timer.elapsed() < kPromptMs, qPrintable(QString::number(timer.elapsed())));
    QCOMPARE(stuck.runs->load(), 1);
    QVERIFY(!stuck.ended->load());
    stuck.release();
    QVERIFY(caller.run([] {}, kPromptMs)); // after the stuck call ended
    QVERIFY(stuck.ended->load());
}

void TestBoundedCaller::nextCallWaitsForTheStuckOne()
{
    BoundedCaller caller;
    BlockingCall stuck;
    QVERIFY(!caller.run(stuck.call(), 0));

    // While the first call is stuck the next one is not started.
    std::atomic<bool> secondRan{false};
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!caller.run([&secondRan] { secondRan = true; }, kTimeoutMs));
    QVERIFY(timer.elapsed() >= kTimeoutMs - 1);
    QVERIFY(!secondRan.load());

    // Released within the next call's time-out, the stuck call ends first.
    bool endedBefore = false;
    std::thread releaser([stuck] {
        QThread::msleep(20);
        stuck.release();
    });
    QVERIFY(caller.run([&] { endedBefore = stuck.ended->load(); }, kPromptMs));
    releaser.join();
    QVERIFY(endedBefore);
}

void TestBoundedCaller::runHereWaitsForTheStuckOne()
{
    BoundedCaller caller;
    BlockingCall stuck;
    QVERIFY(!caller.run(stuck.call(), 0));
    bool ran = false;
    QVERIFY(!caller.runHere([&ran](int) { ran = true; }, kTimeoutMs));
    QVERIFY(!ran);

    stuck.release();
    Qt::HANDLE thread = nullptr;
    QVERIFY(caller.runHere([&thread](int) { thread = QThread::currentThreadId(); }, kPromptMs));
    QCOMPARE(thread, QThread::currentThreadId());
    QVERIFY(stuck.ended->load());
}

void TestBoundedCaller::destroyedWhileACallIsStuck()
{
    BlockingCall stuck;
    auto held = std::make_shared<int>(7);
    QElapsedTimer timer;
    timer.start();
    {
        BoundedCaller caller;
        QVERIFY(!caller.run([call = stuck.call(), held] { call(); }, 0));
    }
    // The object went without waiting for the call.
    QVERIFY(timer.elapsed() < kPromptMs);
    QVERIFY(!stuck.ended->load());
    QCOMPARE(held.use_count(), 2L);

    // The call ends by itself once released, and lets go of what it held.
    stuck.release();
    QTRY_VERIFY(stuck.ended->load());
    QTRY_COMPARE(held.use_count(), 1L);
}

TESSEL_TEST_MAIN(TestBoundedCaller)
#include "tst_boundedcaller.moc"
