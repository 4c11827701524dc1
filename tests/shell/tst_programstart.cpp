// The TesselDriver program started as a user starts it: in its own data
// root (the test environment's, which the child process inherits), with no
// device. A start writes nothing to standard output, and to standard error
// only what the user must act on; with "-d" the diagnostics go to the log
// file.

#include "builtprograms.h"
#include "testmain.h"

#include "common/appsettings.h"
#include "common/dataroot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>

namespace {

struct Run
{
    QByteArray standardOutput;
    QStringList errorLines;
};

// The graver lines of the log files ("Warning: ...", "Critical: ..."),
// without their time stamps; none when no log was written.
QStringList graverLogLines(const QDir &logs, bool *written)
{
    QStringList lines;
    *written = false;
    for (const QString &name : logs.entryList(QDir::Files)) {
        QFile file(logs.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            *written = *written || !line.isEmpty();
            // "yyyy-MM-dd hh:mm:ss: " and the text.
            const QString text = line.mid(21);
            if (text.startsWith(QLatin1String("Warning: ")) || text.startsWith(QLatin1String("Critical: "))
                || text.startsWith(QLatin1String("Fatal: ")))
                lines << text;
        }
    }
    return lines;
}

} // namespace

class TestProgramStart : public QObject
{
    Q_OBJECT

    // Runs the program with the arguments until it ends (a program that
    // keeps running, its window open and its poller ticking, is ended after
    // a while); what it wrote.
    static Run runProgram(const QStringList &arguments)
    {
        QProcess program;
        program.start(builtProgram(TESSEL_DRIVER_PROGRAM), arguments);
        if (!program.waitForStarted(10000))
            return {QByteArray("not started: ") + program.errorString().toUtf8(), {}};
        if (!program.waitForFinished(5000)) {
            program.terminate();
            program.waitForFinished(5000);
        } else if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
            return {QByteArray("ended with ") + QByteArray::number(program.exitCode()), {}};
        }
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        return {program.readAllStandardOutput(), errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts)};
    }

private slots:
    // While no vendor id is set, one warning says how to set it (on standard
    // error, or with "-d" in the log); nothing else is said, on any channel.
    void startIsQuiet_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("vendorId");
        QTest::newRow("no vendor id") << QStringList() << QString();
        QTest::newRow("no vendor id, -d") << QStringList{QStringLiteral("-d")} << QString();
        QTest::newRow("vendor id set") << QStringList() << QStringLiteral("1a2b");
    }
    void startIsQuiet()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, vendorId);
        const bool logged = arguments.contains(QStringLiteral("-d"));
        QDir logs(getApplicationDirPath() + QStringLiteral("/Log"));
        logs.removeRecursively();
        QFile::remove(AppSettings::filePath());
        if (!vendorId.isEmpty())
            QSettings(AppSettings::filePath(), QSettings::IniFormat).setValue(QStringLiteral("Device/VendorId"), vendorId);

        const Run run = runProgram(arguments);

        QCOMPARE(run.standardOutput, QByteArray());
        // The one warning of a start without a vendor id, as each channel
        // writes it.
        const QString said = AppSettings::vendorIdUnsetText();
        const bool warns = vendorId.isEmpty();
        const QString onTerminal = QStringLiteral("tessel.device: ") + said;
        const QString inLog = QStringLiteral("Warning: ") + said;
        QCOMPARE(run.errorLines.join(QLatin1Char('\n')), warns && !logged ? onTerminal : QString());
        bool written = false;
        const QStringList graver = graverLogLines(logs, &written);
        QCOMPARE(written, logged);
        QCOMPARE(graver.join(QLatin1Char('\n')), warns && logged ? inLog : QString());
    }
};

TESSEL_TEST_MAIN(TestProgramStart)
#include "tst_programstart.moc"
