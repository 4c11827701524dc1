// The program's start-up with a stand-in main window, for the tests of two
// instances: notes "ready" once its window is built and "received <message>"
// for every message of a later instance, one line each, in the file named by
// the environment variable TESSEL_INSTANCE_LOG; then runs until it is ended.

#include "shell/startup.h"

#include <QFile>
#include <QMainWindow>

namespace {

void note(const QString &line)
{
    QFile file(qEnvironmentVariable("TESSEL_INSTANCE_LOG"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write((line + QLatin1Char('\n')).toUtf8());
}

class StandInWindow : public QMainWindow
{
    Q_OBJECT

public slots:
    void slotMessageReceived(const QString &message) { note(QStringLiteral("received ") + message); }
};

} // namespace

int main(int argc, char *argv[])
{
    StartupHooks hooks;
    hooks.createMainWindow = [] {
        auto *window = new StandInWindow;
        note(QStringLiteral("ready"));
        return window;
    };
    return runTesselDriver(argc, argv, hooks);
}

#include "startup_instance.moc"
