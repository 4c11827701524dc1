// Times the configuration store's file work: reading and saving one
// configuration file, and listing a model folder that holds the most
// configurations a model can have (998). Runs in a private temporary data
// root; prints the numbers and the aims.

#include "config/factorydefaults.h"
#include "config/filehelpers.h"
#include "config/jsonhandle.h"
#include "vocabulary/mousetype.h"
#include "config/paths.h"
#include "benchmain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <functional>

namespace {

// Milliseconds per run of the work, over the given number of runs.
double millisecondsPerRun(int runs, const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < runs; ++i)
        work();
    return double(timer.nsecsElapsed()) / 1e6 / runs;
}

void report(const char *what, double milliseconds, double aim)
{
    std::printf("%-44s %9.3f ms   (aim < %g ms)%s\n", what, milliseconds, aim,
                milliseconds < aim ? "" : "   SLOWER THAN AIM");
}

// Milliseconds of the one fdatasync a save makes (the atomic write syncs
// its new file before the rename), measured alone: a new file of the same
// content in the same folder, per run.
double fdatasyncMilliseconds(const QString &folder, const QByteArray &content, int runs)
{
    const QByteArray path = QFile::encodeName(folder + QStringLiteral("/.fdatasync-probe"));
    qint64 nanoseconds = 0;
    for (int i = 0; i < runs; ++i) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, content.constData(), size_t(content.size())) != content.size()) {
            std::printf("cannot write %s\n", path.constData());
            return 0;
        }
        QElapsedTimer timer;
        timer.start();
        ::fdatasync(fd);
        nanoseconds += timer.nsecsElapsed();
        ::close(fd);
        ::unlink(path.constData());
    }
    return double(nanoseconds) / 1e6 / runs;
}

MacroCommonStruct sampleMacro(int events)
{
    MacroCommonStruct macro;
    macro.name = QStringLiteral("宏");
    macro.path = QStringLiteral("/macros/宏.json");
    for (int i = 0; i < events; ++i) {
        MacroItem item;
        item.valueType = 3;
        item.keyValue = 0x41 + i % 26;
        item.timeLapse = 20;
        item.state = i % 2 ? 0 : 1;
        item.text = QStringLiteral("A");
        macro.events.append(item);
    }
    return macro;
}

} // namespace

int runBenchmark()
{

    const int type = KR740;
    MouseCommonStruct record = factoryConfigRecord(type);
    JsonHandle::createDefaultConfigFile(record, type, 1);
    // A realistic file: a few macros assigned to buttons.
    for (int button : {4, 5, 18, 19})
        JsonHandle::saveMacroToConfigFile(1, button, sampleMacro(40), type);
    const QString path = getConfigJsonFilePath(type, 1);
    const QByteArray content = JsonHandle::readFile(path);
    std::printf("configuration file: %d bytes\n", int(content.size()));

    const int runs = 300;
    report("read one configuration", millisecondsPerRun(runs, [&] {
               record = JsonHandle::getMouseCommonStructFromConfigFile(type, 1);
           }), 2);
    const double save = millisecondsPerRun(runs, [&] {
        record.reportRate = quint8((record.reportRate + 1) % 4);
        if (!JsonHandle::createDefaultConfigFile(record, type, 1))
            std::printf("save failed\n");
    });
    report("save one configuration", save, 2);
    const double sync = fdatasyncMilliseconds(QFileInfo(path).absolutePath(), content, runs);
    std::printf("%-44s %9.3f ms   (%.0f%% of the save)\n", "  of which one fdatasync", sync,
                save > 0 ? 100 * sync / save : 0.0);

    // Fill the model folder with 998 configurations.
    const QString folder = QFileInfo(path).absolutePath();
    for (int id = 1; id <= 998; ++id) {
        QFile file(folder + QLatin1Char('/') + configFileName(id));
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
            std::printf("cannot fill %s\n", qPrintable(folder));
            return 1;
        }
    }
    int seen = 0;
    report("list 998 configurations (foreachFile)", millisecondsPerRun(5, [&] {
               seen = 0;
               foreachFile(QDir(folder), [&](const QFileInfo &, bool &) { ++seen; }, false);
           }), 200);
    QStringList names;
    report("list 998 configurations with their names", millisecondsPerRun(3, [&] {
               names.clear();
               foreachFile(QDir(folder), [&](const QFileInfo &file, bool &) {
                   names << JsonHandle::getJsonObject(file.absoluteFilePath())
                                .value(JsonHandle::kConfigName).toString();
               }, false);
           }), 2000);
    std::printf("files listed: %d\n", seen);
    return seen == 998 ? 0 : 1;
}

TESSEL_BENCH_MAIN(runBenchmark)
