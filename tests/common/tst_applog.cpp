/*
 * Tests the application log: the line format for each message type, the hourly files in the Log
 * folder beside the application, the -d switch, whole lines when two threads write at once, a
 * dropped write when the folder cannot be made, and the quiet message handler. init empties the
 * Log folder before each test, so every test starts with no folder and no files. allLogLines reads
 * back whatever the code under test wrote. The quiet-handler test installs recordingHandler first,
 * so the quiet handler forwards to it, and the forwarded pointer collects what arrives.
 */
#include "common/applog.h"

#include "common/dataroot.h"

#include "filetestutils.h"
#include "testmain.h"

#include <QDir>
#include <QRegularExpression>
#include <QThread>

namespace {

// One second before the hour, so adding one second moves from the _10 file into the _11 file in
// newFileEveryHour.
const QDateTime kMoment(QDate(2024, 5, 6), QTime(10, 59, 59));

QString logFolder()
{
    // The folder the code under test is expected to write into, Log under the application
    // directory.
    return getApplicationDirPath() + "/Log";
}

// Every line of every file of the log folder.
QStringList allLogLines()
{
    QStringList lines;
    // Files are sorted by name, and hourly names such as 2024_05_06_10.txt sort in time order, so
    // the oldest file's lines come first.
    const QStringList files = QDir(logFolder()).entryList(QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString text = QString::fromUtf8(FileTest::readBytes(logFolder() + '/' + file));
        // Skipping empty pieces keeps the newline after the last line from counting as an extra
        // line.
        lines += text.split('\n', Qt::SkipEmptyParts);
    }
    return lines;
}

// Messages that reach the handler installed before the quiet one.
QStringList *forwarded = nullptr;
void recordingHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // The pointer is set only inside quietHandlerPassesOnlyWarnings, so messages arriving at any
    // other time are dropped here.
    if (forwarded)
        forwarded->append(QString::number(type) + ' ' + message);
}

} // namespace

class TestAppLog : public QObject
{
    Q_OBJECT

private slots:
    // Removing the folder before each test is what makes the existence checks in newFileEveryHour
    // and quietHandlerPassesOnlyWarnings meaningful.
    void init() { QDir(logFolder()).removeRecursively(); }

    void debugSwitch_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("on");
        // Only an argument exactly equal to -d switches debug on, in any position including the
        // first; upper case, a longer word, two dashes or a trailing blank do not.
        QTest::newRow("no arguments") << QStringList() << false;
        QTest::newRow("program only") << QStringList{"TesselDriver"} << false;
        QTest::newRow("-d") << QStringList{"TesselDriver", "-d"} << true;
        QTest::newRow("-d among others") << QStringList{"TesselDriver", "x", "-d", "y"} << true;
        QTest::newRow("program path itself") << QStringList{"-d"} << true;
        QTest::newRow("upper case") << QStringList{"TesselDriver", "-D"} << false;
        QTest::newRow("longer") << QStringList{"TesselDriver", "-debug"} << false;
        QTest::newRow("two dashes") << QStringList{"TesselDriver", "--d"} << false;
        QTest::newRow("with blank") << QStringList{"TesselDriver", "-d "} << false;
    }
    void debugSwitch()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, on);
        QCOMPARE(hasDebugSwitch(arguments), on);
    }

    void linePerMessageType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("line");
        QTest::newRow("debug") << int(QtDebugMsg) << "2024-05-06 10:59:59: 打开设备";
        QTest::newRow("warning") << int(QtWarningMsg) << "2024-05-06 10:59:59: Warning: 打开设备";
        QTest::newRow("critical") << int(QtCriticalMsg)
                                  << "2024-05-06 10:59:59: Critical: 打开设备";
        QTest::newRow("fatal") << int(QtFatalMsg) << "2024-05-06 10:59:59: Fatal: 打开设备";
        // The info row expects only the time stamp and separator, with no message text after it.
        QTest::newRow("info") << int(QtInfoMsg) << "2024-05-06 10:59:59: ";
    }
    void linePerMessageType()
    {
        QFETCH(int, type);
        QFETCH(QString, line);
        // logLineFor gives the line without a newline, and appendLogLine must write exactly that
        // line plus one newline into the file named after the moment's hour.
        QCOMPARE(logLineFor(QtMsgType(type), "打开设备", kMoment), line);
        QVERIFY(appendLogLine(QtMsgType(type), "打开设备", kMoment));
        QCOMPARE(FileTest::readBytes(logFolder() + "/2024_05_06_10.txt"), (line + '\n').toUtf8());
    }

    // The folder is made by the first message; the hour names the file.
    void newFileEveryHour()
    {
        QVERIFY(!QFileInfo::exists(logFolder()));
        QVERIFY(appendLogLine(QtDebugMsg, "first", kMoment));
        // Trace: 10:59:59 goes to the _10 file, while +1 s is 11:00:00 and +2 s is 11:00:01, both
        // appended in order to the _11 file.
        QVERIFY(appendLogLine(QtDebugMsg, "second", kMoment.addSecs(1)));
        QVERIFY(appendLogLine(QtDebugMsg, "third", kMoment.addSecs(2)));
        QCOMPARE(QDir(logFolder()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"2024_05_06_10.txt", "2024_05_06_11.txt"}));
        QCOMPARE(FileTest::readBytes(logFolder() + "/2024_05_06_10.txt"),
                 QByteArray("2024-05-06 10:59:59: first\n"));
        QCOMPARE(FileTest::readBytes(logFolder() + "/2024_05_06_11.txt"),
                 QByteArray("2024-05-06 11:00:00: second\n2024-05-06 11:00:01: third\n"));
        // logFilePathFor builds the same name from the year, month, day and hour of the moment.
        QCOMPARE(logFilePathFor(kMoment), getApplicationDirPath() + "/Log/2024_05_06_10.txt");
    }

    // Two threads logging at once through the handler give whole lines.
    void twoThreadsGiveWholeLines()
    {
        constexpr int kPerThread = 1500;
        const QString padding(200, QChar(0x6570)); // long lines make torn writes likely
        // Each thread writes 1500 numbered lines tagged with its letter through writeLogMessage,
        // the entry point with the message-handler signature.
        auto writer = [&padding](char name) {
            return QThread::create([name, &padding] {
                for (int i = 0; i < kPerThread; ++i) {
                    writeLogMessage(QtDebugMsg, QMessageLogContext(),
                                    QStringLiteral("%1 %2 ").arg(name).arg(i) + padding);
                }
            });
        };
        QScopedPointer<QThread> first(writer('a'));
        QScopedPointer<QThread> second(writer('b'));
        first->start();
        second->start();
        QVERIFY(first->wait(60000));
        QVERIFY(second->wait(60000));

        // A line counts as whole only if it holds a time stamp, one letter, one index and the full
        // padding, with nothing before or after, so a torn or interleaved write fails the match.
        const QRegularExpression whole(QStringLiteral(
            "^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d: ([ab]) (\\d+) %1$").arg(padding));
        QSet<QString> seen;
        const QStringList lines = allLogLines();
        for (const QString &line : lines) {
            const QRegularExpressionMatch match = whole.match(line);
            QVERIFY2(match.hasMatch(), qPrintable(line.left(80)));
            seen.insert(match.captured(1) + match.captured(2));
        }
        // Equal counts of lines and of distinct letter-index pairs, 3000 each, mean no line was
        // lost or written twice.
        QCOMPARE(lines.size(), 2 * kPerThread);
        QCOMPARE(seen.size(), 2 * kPerThread);
    }

    void unwritableLogIsDropped()
    {
        // A plain file at the folder's path keeps the folder from being made, so the append must
        // report failure; the file is removed afterwards so it does not affect later tests.
        QVERIFY(FileTest::writeBytes(logFolder(), "a file where the folder belongs"));
        QVERIFY(!appendLogLine(QtDebugMsg, "lost", kMoment));
        QFile::remove(logFolder());
    }

    // Without "-d" debug and info lines are dropped; the graver ones reach
    // the handler that was there before.
    void quietHandlerPassesOnlyWarnings()
    {
        QStringList received;
        forwarded = &received;
        // Installing the recorder first makes it the handler that the quiet handler finds in
        // place; the handler returned here is put back at the end.
        const QtMessageHandler test = qInstallMessageHandler(recordingHandler);
        // false stands for no -d switch, which gives the quiet handler.
        installMessageHandler(false);
        qDebug("a debug line");
        qInfo("an info line");
        qWarning("a warning");
        qCritical("a critical line");
        qInstallMessageHandler(test);
        forwarded = nullptr;
        QCOMPARE(received, (QStringList{QString::number(QtWarningMsg) + " a warning",
                                        QString::number(QtCriticalMsg) + " a critical line"}));
        // The dropped debug and info messages must not create the log folder either.
        QVERIFY(!QFileInfo::exists(logFolder()));
    }
};

TESSEL_TEST_MAIN(TestAppLog)
#include "tst_applog.moc"
