#include "restarter/rekindlelanguage.h"
#include "restarter/rekindlewindow.h"

#include "common/appfonts.h"
#include "common/processlist.h"
#include "config/paths.h"
#include "config/templates.h"
#include "widgets/loadmessagedialog.h"

#include "builtprograms.h"
#include "filetestutils.h"
#include "recordingprogramstarter.h"
#include "screenshots.h"
#include "testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <csignal>

namespace {

// Debug messages logged while a block runs.
QStringList debugLinesDuring(const std::function<void()> &block)
{
    // A capturing lambda cannot become a `QtMessageHandler`, so the handler reaches the caller's
    // list through this static pointer instead.
    static QStringList *collected = nullptr;
    QStringList lines;
    collected = &lines;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &, const QString &message) {
            if (type == QtDebugMsg && collected)
                collected->append(message);
        });
    block();
    // The previous handler is restored and the pointer cleared afterwards, so later messages never
    // reach a list that has gone out of scope.
    qInstallMessageHandler(previous);
    collected = nullptr;
    return lines;
}

// Builds one language's entries: all empty except index 212 (logIn) and 213 (signUp). For example,
// `texts(214, "Log in", "Register")` gives 212 empty strings followed by those two.
QJsonArray texts(int count, const QString &logIn, const QString &signUp)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(i == 212 ? logIn : i == 213 ? signUp : QString());
    return array;
}

// The file content: one element per language index.
QByteArray languagesFile(const QList<QJsonValue> &languages)
{
    QJsonArray file;
    for (const QJsonValue &language : languages)
        file.append(language);
    // Compact output, so `languagesFile({QJsonValue("x")})` yields exactly `["x"]`.
    return QJsonDocument(file).toJson(QJsonDocument::Compact);
}

// "pid milliseconds" lines of the stand-in's log.
QList<QPair<qint64, qint64>> standInStarts(const QString &log)
{
    QList<QPair<qint64, qint64>> starts;
    // The trailing newline leaves an empty last line; it splits into one field and is skipped by
    // the size check. For example, "4321 1000" becomes {4321, 1000}.
    const QList<QByteArray> lines = FileTest::readBytes(log).split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() == 2)
            starts.append({fields.at(0).toLongLong(), fields.at(1).toLongLong()});
    }
    return starts;
}

// Names, sizes and times of a folder's entries.
QStringList folderSnapshot(const QString &folder)
{
    QStringList entries;
    // Hidden entries are included and names are sorted, so two snapshots of an unchanged folder
    // compare equal element by element.
    const QFileInfoList infos = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    // The size and the modification time in milliseconds make any rewrite of an entry show up,
    // even one that keeps the same name.
    for (const QFileInfo &info : infos)
        entries.append(QStringLiteral("%1 %2 %3").arg(info.fileName()).arg(info.size()).arg(
            info.lastModified().toMSecsSinceEpoch()));
    return entries;
}

bool copyExecutable(const QString &from, const QString &to)
{
    // The copy fails if `to` already exists; owner read, write and execute bits let the copy be
    // started as a program.
    return QFile::copy(from, to)
           && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

class TestRestarter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { useCjkFont(); }

    void init()
    {
        // Each test starts with an empty data root and no loaded translations, so no test sees the
        // file or array left by an earlier one.
        clearDataRoot();
        Rekindle::g_translateArray = QJsonArray();
    }

    // Simplified Chinese locales map to 0, while Taiwan, Hong Kong, Macao and any
    // traditional-script Chinese map to 3. Languages outside the table, such as French, Japanese
    // or Albanian, fall back to 1, the same as English.
    void languageIndex_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("index");
        QTest::newRow("Chinese") << QLocale("zh_CN") << 0;
        QTest::newRow("Chinese, Singapore") << QLocale("zh_SG") << 0;
        QTest::newRow("English") << QLocale("en_US") << 1;
        QTest::newRow("French") << QLocale("fr_FR") << 1;
        QTest::newRow("Japanese") << QLocale("ja_JP") << 1;
        QTest::newRow("Albanian") << QLocale("sq_AL") << 1;
        QTest::newRow("Korean") << QLocale("ko_KR") << 2;
        QTest::newRow("Taiwan") << QLocale("zh_TW") << 3;
        QTest::newRow("Hong Kong") << QLocale("zh_HK") << 3;
        QTest::newRow("Macao") << QLocale("zh_MO") << 3;
        QTest::newRow("traditional script") << QLocale(QLocale::Chinese,
                                                       QLocale::TraditionalChineseScript,
                                                       QLocale::China)
                                            << 3;
        QTest::newRow("German") << QLocale("de_DE") << 4;
        QTest::newRow("Italian") << QLocale("it_IT") << 6;
        QTest::newRow("Spanish") << QLocale("es_ES") << 7;
        QTest::newRow("Dutch") << QLocale("nl_NL") << 8;
        QTest::newRow("Portuguese") << QLocale("pt_BR") << 9;
        QTest::newRow("Russian") << QLocale("ru_RU") << 10;
        QTest::newRow("Ukrainian") << QLocale("uk_UA") << 11;
    }
    void languageIndex()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, index);
        QCOMPARE(Rekindle::languageIndexOf(locale), index);
    }

    // The shipped file holds the two words of the title bar in every
    // language; an existing file is never replaced.
    void shippedTranslateFile()
    {
        const QString path = Rekindle::getTranslateJsonPath();
        QCOMPARE(path, getApplicationDirPath() + "/Language/translate.json");
        // The installed file must hold 12 languages, each of 214 entries carrying the login and
        // sign-up words.
        QVERIFY(installTranslateFile());
        const QJsonArray languages = QJsonDocument::fromJson(FileTest::readBytes(path)).array();
        QCOMPARE(languages.size(), 12);
        for (const QJsonValue &language : languages)
            QCOMPARE(language.toArray(), texts(214, "登录", "注册"));

        // A second install over an existing file must leave its content, here "[]", untouched.
        QVERIFY(FileTest::writeBytes(path, "[]"));
        QVERIFY(installTranslateFile());
        QCOMPARE(FileTest::readBytes(path), QByteArray("[]"));
    }

    void loginText_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("loginText");
        QTest::addColumn<bool>("noArrayLogged");
        const QJsonArray english = texts(214, "Log in", "Register");
        // Only a missing or unparsable file logs "NoArray". A top-level object, an out-of-range
        // index or a non-array element each leave the text as a bare "/".
        QTest::newRow("no file") << QByteArray() << 1 << "/" << true;
        QTest::newRow("not JSON") << QByteArray("{\"a\":") << 1 << "/" << true;
        QTest::newRow("top-level object") << QByteArray("{\"a\":[]}") << 0 << "/" << false;
        QTest::newRow("chosen language") << languagesFile({texts(214, "登录", "注册"), english}) << 1
                                         << "Log in/Register" << false;
        QTest::newRow("index beyond the file") << languagesFile({english}) << 4 << "/" << false;
        QTest::newRow("element no array") << languagesFile({english, QJsonValue("x")}) << 1 << "/"
                                          << false;
        // With only 213 entries index 213 is absent, so the expected text keeps the login word and
        // an empty sign-up part: "Log in/".
        QTest::newRow("213 entries") << languagesFile({texts(213, "Log in", QString())}) << 0 << "Log in/"
                                     << false;
    }
    void loginText()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, index);
        QFETCH(QString, loginText);
        QFETCH(bool, noArrayLogged);
        if (!file.isEmpty())
            QVERIFY(FileTest::writeBytes(Rekindle::getTranslateJsonPath(), file));
        const QStringList lines = debugLinesDuring([index] { Rekindle::loadTranslation(index); });
        QCOMPARE(lines.contains("NoArray"), noArrayLogged);
        QCOMPARE(Rekindle::loginButtonText(), loginText);
    }

    // A file that cannot be read leaves what the target held.
    void unreadableFileKeepsTheTarget()
    {
        QJsonArray target{"kept"};
        // Neither a missing file nor a top-level object may overwrite the target.
        Rekindle::JsonHandle::getLanguageArray(getApplicationDirPath() + "/none.json", target, 0);
        QCOMPARE(target, QJsonArray{"kept"});
        QVERIFY(FileTest::writeBytes(getApplicationDirPath() + "/object.json", "{}"));
        Rekindle::JsonHandle::getLanguageArray(getApplicationDirPath() + "/object.json", target, 0);
        QCOMPARE(target, QJsonArray{"kept"});
    }

    // The window ends and restarts the main program once, one second after
    // it was built, ending first.
    void windowRestartsTheMainProgramOnce()
    {
        RecordingProgramStarter starter;
        QVERIFY(installTranslateFile());
        Rekindle::loadTranslation(0);
        installFontFallbacks(); // as Rekindle's start does, for the screenshot's texts
        // The timer starts before the window is built, so the later check of at least 900 ms
        // measures the one-second delay with 100 ms of slack.
        QElapsedTimer sinceBuilt;
        sinceBuilt.start();
        Rekindle::MainWindow window;
        window.show();
        QCOMPARE(window.windowTitle(), QString("TesselDriver"));
        QCOMPARE(window.windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
        QCOMPARE(window.size(), QSize(1200, 730));
        QCOMPARE(window.findChild<QPushButton *>("LoginButton")->text(), QString("登录/注册"));
        QVERIFY(window.findChild<QLabel *>("NameLabel")->isHidden());
        for (const char *name : {"centralWidget", "label", "navigationWidget", "label_2", "label_3",
                                 "Top_Widget", "Title_Widget", "mBottomWidget"})
            QVERIFY2(window.findChild<QWidget *>(name), name);
        QVERIFY(window.overlay()->isVisible());
        QCOMPARE(window.overlay()->pos(), QPoint(0, 0));
        QVERIFY(window.overlay()->isTurning());
        // Nothing may have been ended or started while the window is still within its delay.
        QVERIFY(starter.calls().isEmpty());
        // Waits for the overlay picture to load so that the screenshot shows it.
        QTRY_VERIFY(!window.overlay()->pictureLabel()->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(saveScreenshot(&window, "restarter_window"));

        const QStringList restart{"end TesselDriver", "start TesselDriver"};
        QTRY_COMPARE_WITH_TIMEOUT(starter.calls(), restart, 5000);
        QVERIFY2(sinceBuilt.elapsed() >= 900, qPrintable(QString::number(sinceBuilt.elapsed())));
        // The timer id is zero after it fires; the 1.5 s wait then confirms the calls list does
        // not grow to a second restart.
        QCOMPARE(window.restartTimerId(), 0);
        QTest::qWait(1500);
        QCOMPARE(starter.calls(), restart);
        QVERIFY(window.overlay()->isVisible()); // turns until the process ends
    }

    // Copies of Rekindle and of a stand-in main program in a folder of their
    // own: the running stand-in is ended and a new one started once, about
    // one second after the restarter started, and nothing of the build tree
    // changes.
    void restartsTheProgramBesideIt()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString buildPrograms = QFileInfo(builtProgram(TESSEL_REKINDLE_PROGRAM)).absolutePath();
        const QStringList buildBefore = folderSnapshot(buildPrograms);
        const QString rekindle = folder.filePath("Rekindle");
        const QString main = folder.filePath("TesselDriver");
        QVERIFY(copyExecutable(builtProgram(TESSEL_REKINDLE_PROGRAM), rekindle));
        QVERIFY(copyExecutable(builtProgram(TESSEL_STANDIN_PROGRAM), main));
        const QString log = folder.filePath("starts.txt");
        qputenv("TESSEL_STANDIN_LOG", log.toUtf8());

        qint64 first = 0;
        QVERIFY(QProcess::startDetached(main, QStringList(), folder.path(), &first));
        QTRY_COMPARE(standInStarts(log).size(), 1);
        QCOMPARE(processName(first), QString("TesselDriver"));

        const qint64 launched = QDateTime::currentMSecsSinceEpoch();
        QProcess restarter;
        restarter.start(rekindle, QStringList());
        QVERIFY(restarter.waitForStarted());
        QTRY_COMPARE_WITH_TIMEOUT(standInStarts(log).size(), 2, 10000);
        const auto second = standInStarts(log).at(1);
        // The delay counts the start of two programs besides the restarter's
        // one second: on a busy machine a program start alone took over two
        // seconds, so the upper bound leaves room for that.
        const qint64 delay = second.second - launched;
        // For example, a launch at 1000 and a second start logged at 2300 give a delay of 1300,
        // inside 500 to 8000.
        QVERIFY2(delay >= 500 && delay <= 8000, qPrintable(QString::number(delay)));
        QVERIFY(second.first != first);
        // Once the old process has ended, `processName` returns an empty string for its id.
        QTRY_COMPARE(processName(first), QString());
        QCOMPARE(processName(second.first), QString("TesselDriver"));

        QTest::qWait(1500);
        QCOMPARE(standInStarts(log).size(), 2);
        QCOMPARE(restarter.state(), QProcess::Running); // ended by the new main program only

        restarter.kill();
        restarter.waitForFinished();
        ::kill(pid_t(second.first), SIGKILL);
        qunsetenv("TESSEL_STANDIN_LOG");
        // The copies ran in the temporary folder, so the build folder must match its earlier
        // snapshot exactly.
        QCOMPARE(folderSnapshot(buildPrograms), buildBefore);
    }
};

TESSEL_GUI_TEST_MAIN(TestRestarter)
#include "tst_restarter.moc"
