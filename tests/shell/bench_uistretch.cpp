// The UI thread's largest stretch without a wait of its event loop while a
// mouse opens through the window and while the main pages switch: what a
// user feels as a stutter. The window runs as the program builds it, with
// the presence poller and the device worker on their threads, the mice as
// doubles on the in-memory HID bus and the device waits on the fake clock.
// During the opens the fake clock's waits take their real time, as a
// mouse's do (at least 650 ms an open), so that what the window does
// meanwhile is measured as it happens. Each action is started by an event
// (the poller's tick as a queued call, a click on a navigation tab; the
// personal centre asks to log in first and is left out) and the event loop
// runs it. The first-run question is a modal dialog: its own show is left
// out, the work before it is printed apart, and it is answered a moment
// after it shows, as a user does. Prints the figures; asserts nothing.

#include "kr610double.h"
#include "kr740double.h"
#include "mainwindowrig.h"
#include "screenshots.h"
#include "uistretch.h"

#include "config/mouseconfigcontrol.h"
#include "device/checkdevice.h"
#include "device/dcdatahandle.h"
#include "shell/deviceinexistencewidget.h"
#include "vocabulary/mousetype.h"
#include "widgets/loadmessagedialog.h"
#include "widgets/navigationbar.h"
#include "vocabulary/warnings.h"
#include "widgets/warningdialog.h"
#include "widgets/ui_warningdialog.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QStackedWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int kOpenLimitMs = 20000;
// Work the action leaves queued behind it (pages filled after the open).
constexpr int kTailMs = 300;
constexpr int kCheckMs = 5;
// A user reads the first-run question before answering it.
constexpr int kAnswerAfterMs = 300;

// Runs the event loop until done() holds (checked between turns) and then
// for the tail; false when the limit passed first.
bool runLoopUntil(const std::function<bool()> &done, int limitMs = kOpenLimitMs)
{
    QElapsedTimer since;
    since.start();
    while (!done()) {
        if (since.elapsed() > limitMs)
            return false;
        QEventLoop loop;
        QTimer::singleShot(kCheckMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QEventLoop loop;
    QTimer::singleShot(kTailMs, &loop, &QEventLoop::quit);
    loop.exec();
    return true;
}

// Leaves a warning dialog's own first show out of the largest stretch and
// notes the work of that stretch before the dialog's first event.
class DialogWatch : public QObject
{
public:
    DialogWatch() { qApp->installEventFilter(this); }
    ~DialogWatch() override { qApp->removeEventFilter(this); }
    void reset() { m_beforeMs = -1; }
    double beforeDialogMs() const { return m_beforeMs; }

protected:
    bool eventFilter(QObject *watched, QEvent *) override
    {
        if (m_beforeMs < 0 && qobject_cast<WarningDialog *>(watched)) {
            auto *app = StretchMeasuringApplication::instance();
            m_beforeMs = app->currentStretchMs();
            app->exemptCurrentStretch();
        }
        return false;
    }

private:
    double m_beforeMs = -1;
};

// A mouse of one line on the rig's bus, plugged in and out between opens.
struct MouseOnBus
{
    QString label;
    std::function<void(MainWindowRig &)> plug;
    std::function<void(MainWindowRig &)> unplug;
};

QList<MouseOnBus> mice()
{
    auto kr610 = std::make_shared<std::unique_ptr<Kr610Double>>();
    auto kr740Cable = std::make_shared<std::unique_ptr<Kr740MouseDouble>>();
    return {
        {QStringLiteral("KR64 (K516 line, cable)"),
         [](MainWindowRig &rig) { rig.plug(KR64); }, [](MainWindowRig &rig) { rig.unplug(); }},
        {QStringLiteral("KR740 (receiver)"),
         [](MainWindowRig &rig) { rig.plugThroughReceiver(KR740); },
         [](MainWindowRig &rig) { rig.unplug(); }},
        {QStringLiteral("KR740 (cable)"),
         [kr740Cable](MainWindowRig &rig) {
             *kr740Cable = std::make_unique<Kr740MouseDouble>(
                 rig.bus, Kr740MouseDouble::Identity{MainWindowRig::kVendor, KR740});
         },
         [kr740Cable](MainWindowRig &) { kr740Cable->reset(); }},
        {QStringLiteral("KR610 (KR610 line)"),
         [kr610](MainWindowRig &rig) {
             *kr610 = std::make_unique<Kr610Double>(rig.bus,
                                                     Kr610Double::Identity{MainWindowRig::kVendor, KR610});
         },
         [kr610](MainWindowRig &) { kr610->reset(); }},
    };
}

// One tick of the poller, queued to its thread as its timer would run it.
void pollQueued(MainWindow &window)
{
    CheckDevice *poller = window.checkDevice();
    QMetaObject::invokeMethod(poller, [poller] { poller->pollOnce(); }, Qt::QueuedConnection);
}

// The largest stretch of one open; -1 when it did not open.
double measureOpen(MainWindow &window, DialogWatch &watch)
{
    auto *app = StretchMeasuringApplication::instance();
    // Delivered after the window's own answer to the open result.
    bool result = false;
    QObject receiver;
    QObject::connect(window.dataHandle(), &DCDataHandle::sig_OpenDeviceResult, &receiver,
                     [&result](bool ok) { result = ok; });
    watch.reset();
    app->resetLargestStretch();
    pollQueued(window);
    if (!runLoopUntil([&] { return result && !window.loadingOverlay()->isVisible(); }))
        return -1;
    return qMax(app->largestStretchMs(), watch.beforeDialogMs());
}

void printOpen(const char *what, const QString &label, double ms, const DialogWatch &watch)
{
    std::printf("open %-26s %-6s largest stretch %6.1f ms", qPrintable(label), what, ms);
    if (watch.beforeDialogMs() >= 0)
        std::printf(" (before the first-run question %.1f ms)", watch.beforeDialogMs());
    std::printf("\n");
}

bool benchOpens()
{
    DialogWatch watch;
    bool ok = true;
    for (const MouseOnBus &mouse : mice()) {
        MainWindowRig rig;
        rig.clock.setOnSleep([](int ms) {
            if (ms > 0)
                QThread::msleep(ulong(ms));
        });
        MainWindow &window = rig.openWindow();
        window.show();
        runLoopUntil([] { return true; });
        rig.answerer.setAction(WarningMouseDiffers, [](WarningDialog *dialog) {
            QTimer::singleShot(kAnswerAfterMs, dialog, [dialog] { dialog->form().OkButton->click(); });
        });

        // A fresh data root: the first-run question comes (answered OK a
        // moment after it shows, as a user does).
        mouse.plug(rig);
        const double first = measureOpen(window, watch);
        printOpen("first", mouse.label, first, watch);

        mouse.unplug(rig);
        pollQueued(window);
        runLoopUntil([&] { return window.noDevicePage()->isVisible(); });

        mouse.plug(rig);
        const double later = measureOpen(window, watch);
        printOpen("later", mouse.label, later, watch);
        mouse.unplug(rig);
        rig.closeWindow();
        ok = ok && first >= 0 && later >= 0;
    }
    return ok;
}

double measureSwitch(MainWindow &window, int target)
{
    auto *app = StretchMeasuringApplication::instance();
    QWidget *button = window.form().navigationWidget->button(target);
    if (!button)
        return -1;
    app->resetLargestStretch();
    QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
    runLoopUntil([&] { return window.form().navigationWidget->currentButton() == target; });
    return app->largestStretchMs();
}

bool benchPageSwitches()
{
    MainWindowRig rig;
    MainWindow &window = rig.openWindow();
    window.show();
    rig.plug(KR64);
    DialogWatch watch;
    if (measureOpen(window, watch) < 0)
        return false;

    struct Page
    {
        NavigationNumber target;
        const char *name;
    };
    const QList<Page> pages = {{NavigationLighting, "lighting"},
                               {NavigationMacros, "macros"},
                               {NavigationSupport, "support"},
                               {NavigationMainSettings, "main settings"}};
    QList<double> firsts;
    for (const Page &page : pages)
        firsts << measureSwitch(window, page.target);
    for (int i = 0; i < pages.size(); ++i) {
        const double later = measureSwitch(window, pages.at(i).target);
        std::printf("switch to %-14s largest stretch first %6.1f ms, later %6.1f ms\n", pages.at(i).name,
                    firsts.at(i), later);
    }
    return true;
}

// Arguments: "opens" or "switches" runs only that part (for a profiler).
int run()
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    useCjkFont();
    const QStringList arguments = QCoreApplication::arguments();
    const bool onlyOpens = arguments.contains(QStringLiteral("opens"));
    const bool onlySwitches = arguments.contains(QStringLiteral("switches"));
    bool finished = true;
    if (!onlySwitches)
        finished = benchOpens() && finished;
    if (!onlyOpens)
        finished = benchPageSwitches() && finished;
    if (!finished) {
        std::fprintf(stderr, "an open did not finish\n");
        return 1;
    }
    return 0;
}

} // namespace

TESSEL_STRETCH_BENCH_MAIN(run)
