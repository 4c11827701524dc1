/*
 * Tests the startup helpers one by one: the table from locale to translation file, loading a
 * compiled translation, loading fonts and their fallbacks, registering meta types by name, and
 * preparing a main window with the single-instance guard. Several tests write into or empty
 * folders under getApplicationDirPath(): the German .qm file and the Font folder. Each of those
 * tests removes or writes the files it needs before checking anything.
 */
#include "shell/startup.h"

#include "common/appfonts.h"
#include "common/dataroot.h"
#include "common/singleinstanceguard.h"
#include "config/paths.h"
#include "widgets/stylesheets.h"

#include "filetestutils.h"
#include "testmain.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QMainWindow>
#include <QProcess>
#include <QScreen>
#include <QTranslator>

namespace {

// Read only by fontFolder, which skips itself when this file is absent.
const QString kSystemCjkFont = QStringLiteral("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");

// Writes a translation of one text in the context "WarningDialog" and
// compiles it where the program looks for the word's file.
bool writeTranslation(const QString &word, const QString &source, const QString &translation)
{
    // The .ts source is written beside the data root's files and compiled with lrelease into the
    // path getLanguageQmFilePath gives for the word. The result is true only if the write succeeds
    // and lrelease exits with 0.
    const QString ts = getApplicationDirPath() + "/translation.ts";
    // The texts go into the XML unescaped, so a source or translation must not hold XML special
    // characters; "确定" and "OK" hold none.
    const QString content = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><!DOCTYPE TS><TS version=\"2.1\" language=\"de\">"
        "<context><name>WarningDialog</name><message><source>%1</source>"
        "<translation>%2</translation></message></context></TS>")
                                .arg(source, translation);
    if (!FileTest::writeBytes(ts, content.toUtf8()))
        return false;
    const QString qm = getLanguageQmFilePath(word);
    // Makes the .qm file's folder first, so the output path exists when lrelease runs.
    QDir().mkpath(QFileInfo(qm).absolutePath());
    return QProcess::execute(QStringLiteral(TESSEL_LRELEASE), {"-silent", ts, "-qm", qm}) == 0;
}

// mainWindowIsStyledShownConnectedAndCentred expects prepareMainWindow to connect the guard's
// messages to this slot, so messages ends up holding what the second guard sends, in order of
// arrival.
class StandInWindow : public QMainWindow
{
    Q_OBJECT

public:
    QStringList messages;

public slots:
    void slotMessageReceived(const QString &message) { messages.append(message); }
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void languageTable_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("word");
        // An empty word means languageQmPathFor returns an empty string, so no file is loaded.
        // This holds for simplified Chinese, Albanian, Japanese and C. Traditional Chinese is
        // chosen either by the region (TW, HK, MO) or by the script.
        QTest::newRow("Chinese") << QLocale("zh_CN") << "";
        QTest::newRow("Taiwan") << QLocale("zh_TW") << "TraditionalChinese";
        QTest::newRow("Hong Kong") << QLocale("zh_HK") << "TraditionalChinese";
        QTest::newRow("Macao") << QLocale("zh_MO") << "TraditionalChinese";
        QTest::newRow("traditional script")
            << QLocale(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::China)
            << "TraditionalChinese";
        QTest::newRow("Albanian (language value 6)") << QLocale("sq_AL") << "";
        QTest::newRow("Dutch") << QLocale("nl_NL") << "Dutch";
        QTest::newRow("English") << QLocale("en_GB") << "English";
        QTest::newRow("French") << QLocale("fr_CA") << "French";
        QTest::newRow("German") << QLocale("de_DE") << "German";
        QTest::newRow("Italian") << QLocale("it_IT") << "Italian";
        QTest::newRow("Korean") << QLocale("ko_KR") << "Korean";
        QTest::newRow("Portuguese") << QLocale("pt_PT") << "Portuguese";
        QTest::newRow("Russian") << QLocale("ru_RU") << "Russian";
        QTest::newRow("Spanish") << QLocale("es_MX") << "Spanish";
        QTest::newRow("Ukrainian") << QLocale("uk_UA") << "Ukrainian";
        QTest::newRow("Japanese") << QLocale("ja_JP") << "";
        QTest::newRow("C") << QLocale::c() << "";
    }
    void languageTable()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, word);
        // For example, "German" gives <application dir>/Language/translate_KRDriver_German.qm.
        QCOMPARE(languageQmPathFor(locale),
                 word.isEmpty() ? QString()
                                : getApplicationDirPath() + "/Language/translate_KRDriver_" + word
                                      + ".qm");
    }

    // Without a file the translator stays empty and the Chinese texts show;
    // a file put there is loaded.
    void translationFile()
    {
        const QString path = languageQmPathFor(QLocale("de_DE"));
        // With the file removed, installTranslation fails; an empty path fails as well. Both leave
        // translate() returning the Chinese source.
        QFile::remove(path);
        {
            QTranslator translator;
            QVERIFY(!installTranslation(translator, path));
            QCOMPARE(QCoreApplication::translate("WarningDialog", "确定"), QString("确定"));
            QVERIFY(!installTranslation(translator, QString()));
        }
        // Writing under the word "German" must land on the path that languageQmPathFor gave for
        // de_DE, or the install below fails.
        QVERIFY(writeTranslation("German", "确定", "OK"));
        QTranslator translator;
        QVERIFY(installTranslation(translator, path));
        QCOMPARE(QCoreApplication::translate("WarningDialog", "确定"), QString("OK"));
        // Removing the translator before it is destroyed keeps the later tests seeing the
        // untranslated texts.
        QCoreApplication::removeTranslator(&translator);
    }

    // With nothing in "/Font" every family the looks name resolves to the
    // CJK fallback.
    void namedFamiliesFallBack()
    {
        // With the Font folder gone, loadApplicationFonts adds nothing, so each named family can
        // only resolve through the fallbacks.
        QDir(fontFolderPath()).removeRecursively();
        loadApplicationFonts();
        installFontFallbacks();
        for (const QString &family : namedFontFamilies())
            QCOMPARE(QFontInfo(QFont(family)).family(), QString(kFallbackFontFamily));
        // Dropping one substitution shows that the fallback comes from installFontFallbacks.
        // Calling it a second time restores it, so calling it again is allowed.
        QFont::removeSubstitutions("PingFang SC Light");
        QVERIFY(QFontInfo(QFont("PingFang SC Light")).family() != QString(kFallbackFontFamily));
        installFontFallbacks();
        QCOMPARE(QFontInfo(QFont("PingFang SC Light")).family(), QString(kFallbackFontFamily));
    }

    // The folder's files are added; a file that is no font is logged and
    // skipped, a link is not followed.
    void fontFolder()
    {
        if (!QFileInfo::exists(kSystemCjkFont))
            QSKIP("the system's CJK font file is not where Debian puts it");
        // Loads a file directly, outside the Font folder: the family starts with "Noto Sans CJK"
        // at normal weight.
        const QFont added = addApplicationFontFile(kSystemCjkFont);
        QVERIFY(added.family().startsWith("Noto Sans CJK"));
        QCOMPARE(added.weight(), int(QFont::Normal));

        QDir().mkpath(fontFolderPath());
        QVERIFY(FileTest::writeBytes(fontFolderPath() + "/broken.ttf", "no font"));
        // linked.ttf is a symbolic link to broken.ttf. The warning list must hold broken.ttf's
        // message alone, so the link is never loaded.
        QVERIFY(QFile::link(fontFolderPath() + "/broken.ttf", fontFolderPath() + "/linked.ttf"));
        // The list is static because qInstallMessageHandler takes a plain function pointer, and
        // only a capture-less lambda converts to one.
        static QStringList warnings;
        warnings.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &, const QString &message) {
                if (type == QtWarningMsg)
                    warnings.append(message);
            });
        loadApplicationFonts();
        // The previous handler is restored before comparing, so later messages take their usual
        // path.
        qInstallMessageHandler(previous);
        QCOMPARE(warnings, QStringList{"error : addApplicationFont \"" + fontFolderPath()
                                       + "/broken.ttf\""});
        QDir(fontFolderPath()).removeRecursively();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("error : addApplicationFont"));
        // A missing file returns a default QFont and logs the same kind of warning, which
        // ignoreMessage absorbs.
        QCOMPARE(addApplicationFontFile(fontFolderPath() + "/none.ttf"), QFont());
    }

    void boldAndUnderlinedFonts()
    {
        // Both fonts share one family; they differ only in bold weight and underline.
        QCOMPARE(getBoldFont().family(), QString("Source Han Sans CN"));
        QCOMPARE(getBoldFont().weight(), int(QFont::Bold));
        QCOMPARE(getUnderlineFont().family(), QString("Source Han Sans CN"));
        QVERIFY(getUnderlineFont().underline());
    }

    void recordTypesAreRegisteredByName()
    {
        registerMetaTypes();
        // The names must match the registered spelling exactly, including the space in "QList<int>
        // >".
        for (const char *name : {"QMap<int,QList<int> >", "COLORREF", "DWORD", "LightColorParam",
                                 "USHORT", "QList<DWORD>", "QList<BOOL>",
                                 "QList<MouseKeyStateAndString>", "MouseButtonParameterStruct",
                                 "TransferModel"})
            QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
        // QMetaType::sizeOf reports the registered type's sizeof, so these two lines fix the
        // structs' sizes in bytes.
        QCOMPARE(QMetaType::sizeOf(QMetaType::type("MouseButtonParameterStruct")), 75);
        QCOMPARE(QMetaType::sizeOf(QMetaType::type("LightColorParam")), 14);
    }

    // Steps 12 to 15 on a stand-in main window.
    void mainWindowIsStyledShownConnectedAndCentred()
    {
        // The first guard under this key must find no instance running; the second guard under the
        // same key must find one.
        SingleInstanceGuard guard("StartupStandIn");
        QVERIFY(!guard.isRunning());
        StandInWindow window;
        window.resize(1200, 730);
        // prepareMainWindow must log "open" at debug level; an expected message that never arrives
        // fails the test.
        QTest::ignoreMessage(QtDebugMsg, "open");
        prepareMainWindow(&window, guard);

        QString sheet;
        QVERIFY(readApplicationStyleSheet(sheet));
        QVERIFY(!sheet.isEmpty());
        QCOMPARE(window.styleSheet(), sheet);
        QVERIFY(window.isVisible());

        const QRect screen = window.windowHandle()->screen()->geometry();
        // The window must be centred. For example, on a 1920×1080 screen the expected position is
        // (360, 175).
        QCOMPARE(window.pos(), QPoint((screen.width() - 1200) / 2, (screen.height() - 730) / 2));

        SingleInstanceGuard second("StartupStandIn");
        QVERIFY(second.isRunning());
        // The message is delivered through the event loop, so QTRY_COMPARE waits until the window
        // holds exactly one "TesselDriver".
        QVERIFY(second.sendMessage(kSingleInstanceId, kSingleInstanceMessageMsec));
        QTRY_COMPARE(window.messages, QStringList{"TesselDriver"});
    }
};

TESSEL_GUI_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
