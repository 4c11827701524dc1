// Times the program's start-up (runTesselDriver) up to its event loop: the
// first start on an empty data root, which installs the shipped files and
// repairs nothing, and later starts that only check them. A stand-in main
// window takes the main window's place and the event loop is not run. Runs
// in a private temporary data root; prints the numbers.

#include "shell/startup.h"

#include "testenvironment.h"

#include <QElapsedTimer>
#include <QMainWindow>

#include <cstdio>

namespace {

class StandInWindow : public QMainWindow
{
    Q_OBJECT

public slots:
    void slotMessageReceived(const QString &) {}
};

double startMilliseconds(int argc, char *argv[])
{
    StartupHooks hooks;
    hooks.createMainWindow = [] {
        auto *window = new StandInWindow;
        window->resize(1200, 730);
        return window;
    };
    hooks.runEventLoop = [] { return 0; };
    QElapsedTimer timer;
    timer.start();
    const int status = runTesselDriver(argc, argv, hooks);
    const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
    if (status != 0)
        std::fprintf(stderr, "start-up ended with status %d\n", status);
    return milliseconds;
}

} // namespace

int main(int argc, char *argv[])
{
    TestEnvironment environment;
    const double first = startMilliseconds(argc, argv);
    constexpr int kLaterRuns = 5;
    double later = 0;
    for (int i = 0; i < kLaterRuns; ++i)
        later += startMilliseconds(argc, argv);
    later /= kLaterRuns;
    std::printf("%-44s %9.1f ms\n", "first start, empty data root", first);
    std::printf("%-44s %9.1f ms\n", "later start (mean of 5)", later);
    return 0;
}

#include "bench_startup.moc"
