#include "shell/startup.h"

#include "vocabulary/transfermodel.h"
#include "common/appfonts.h"
#include "common/applog.h"
#include "common/gsmtipsctl.h"
#include "common/singleinstanceguard.h"
#include "common/systemlanguage.h"
#include "common/windowstypes.h"
#include "config/coremetatypes.h"
#include "config/factorypictures.h"
#include "config/mouseconfigcontrol.h"
#include "config/mouseoledcontrol.h"
#include "config/sysparametercontroll.h"
#include "config/mousekeystate.h"
#include "config/paths.h"
#include "config/records.h"
#include "config/templates.h"
#include "resources/tesselresources.h"
#include "widgets/stylesheets.h"
#include "widgets/tipsqueue.h"
#include "vocabulary/logging.h"

#include <QApplication>
#include <QMainWindow>
#include <QMap>
#include <QScreen>
#include <QPixmapCache>
#include <QTranslator>
#include <QWindow>

#include <cstdio>
#include <memory>

namespace {

const QString kApplicationName = QStringLiteral("K420Driver");
const QString kApplicationVersion = QStringLiteral("1.0.001005.1229");
constexpr int kDecodedPictureCacheKb = 96 * 1024;

QStringList argumentsOf(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Step 7: what ships in the bundle, then the default folders and files.
void ensureFiles()
{
    if (!installTemplates())
        qCWarning(lcUi) << "Not every model template could be installed";
    if (!installFactoryPictures())
        qCWarning(lcUi) << "Not every factory screen picture could be installed";
    if (!installTranslateFile())
        qCWarning(lcUi) << "The restarter's texts could not be installed";
    MouseConfigControl::init();
    MouseOLEDControl::init();
    SysParameterControll::init();
    MouseConfigControl::checkLocalFiles();
}

// A guard that could not make its lock: said on standard error and, with
// "-d", in the log as well (the message handler sends warnings to one or
// the other).
void reportGuardFailure(const SingleInstanceGuard &guard, bool logToFile)
{
    const QString text = QStringLiteral("TesselDriver does not start: ") + guard.failure();
    qCWarning(lcUi).noquote() << text;
    if (logToFile)
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

QString languageQmPathFor(const QLocale &locale)
{
    const QString word = languageWordOf(locale);
    return word.isEmpty() ? QString() : getLanguageQmFilePath(word);
}

QString getSystemLanguage()
{
    const QLocale locale = QLocale::system();
    qCDebug(lcUi) << "fdsfsfsa" << locale.language();
    return languageQmPathFor(locale);
}

bool installTranslation(QTranslator &translator, const QString &path)
{
    const bool loaded = !path.isEmpty() && translator.load(path);
    QCoreApplication::installTranslator(&translator);
    return loaded;
}

void registerMetaTypes()
{
    qRegisterMetaType<QMap<int, QList<int>>>("QMap<int,QList<int> >");
    registerCoreMetaTypes();
    registerTipsModelMetaType();
}

void centreOnItsScreen(QWidget *window)
{
    QScreen *screen = window->windowHandle() ? window->windowHandle()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    window->move((area.width() - window->width()) / 2, (area.height() - window->height()) / 2);
}

// The style sheets draw the window from pictures that Qt decodes through its
// pixmap cache. Its default size (10 MB) holds less than the window's frame
// and page backgrounds, so every page polished at start would decode them
// again; a larger cache decodes each picture once.
void keepDecodedPictures()
{
    QPixmapCache::setCacheLimit(kDecodedPictureCacheKb);
}

void prepareMainWindow(QMainWindow *window, SingleInstanceGuard &guard)
{
    QString styleSheet;
    if (readApplicationStyleSheet(styleSheet)) {
        qCDebug(lcUi) << "open";
        // The main window wears it from its making; setting it again would
        // restyle every page.
        if (window->styleSheet() != styleSheet)
            window->setStyleSheet(styleSheet);
    }
    window->show();
    QObject::connect(&guard, SIGNAL(messageReceived(QString)), window,
                     SLOT(slotMessageReceived(QString)));
    centreOnItsScreen(window);
}

QString tesselApplicationVersion()
{
    return kApplicationVersion;
}

int runTesselDriver(int argc, char *argv[], const StartupHooks &hooks)
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    const bool logToFile = hasDebugSwitch(argumentsOf(argc, argv));
    installMessageHandler(logToFile);

    QApplication app(argc, argv);
    SingleInstanceGuard guard(QString::fromLatin1(kSingleInstanceId));
    initTesselResources();

    QTranslator translator;
    const QString languagePath = getSystemLanguage();
    qCDebug(lcUi) << "主函数 的 加载的语言路径" << languagePath;
    qCDebug(lcUi) << "检测进程是否在运行";
    installTranslation(translator, languagePath);

    if (guard.isRunning()) {
        if (!guard.failure().isEmpty())
            reportGuardFailure(guard, logToFile);
        guard.sendMessage(QString::fromLatin1(kSingleInstanceId), kSingleInstanceMessageMsec);
        return -1;
    }

    ensureFiles();
    if (hooks.createServices)
        hooks.createServices();
    registerMetaTypes();
    installFontFallbacks();
    loadApplicationFonts();
    QApplication::setApplicationName(kApplicationName);
    QApplication::setApplicationVersion(tesselApplicationVersion());

    if (!hooks.createMainWindow)
        return 0;
    keepDecodedPictures();
    std::unique_ptr<QMainWindow> window(hooks.createMainWindow());
    prepareMainWindow(window.get(), guard);
    return hooks.runEventLoop ? hooks.runEventLoop() : app.exec();
}
