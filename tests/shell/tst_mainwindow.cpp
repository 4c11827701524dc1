// The main window without a mouse: its form and threads after construction,
// navigation, the user header, window and tray, the version result, and
// where each warning answer goes. The window runs with its real device
// worker and presence poller on their threads (tests/support/mainwindowrig.h).

#include "common/analyticseventnames.h"
#include "common/programnames.h"
#include "common/qprogressindicatorctl.h"
#include "vocabulary/warnings.h"
#include "config/mouseconfigcontrol.h"
#include "config/operatetoken.h"
#include "config/staterecords.h"
#include "config/systemini.h"
#include "device/checkdevice.h"
#include "device/dcdatahandle.h"
#include "pages/cloudsync/cloudsyncwidget.h"
#include "pages/codewidget.h"
#include "pages/lightmain.h"
#include "pages/macroedit/kmacroview.h"
#include "pages/mainsettingwidget.h"
#include "pages/sharedcentre/gsmviewsharedcenter.h"
#include "pages/sharedcentre/gsmviewtraditionconfig.h"
#include "pages/supportwidget.h"
#include "pages/updatemousedialog.h"
#include "widgets/bottomwidget.h"
#include "widgets/busyspinner.h"
#include "shell/deviceinexistencewidget.h"
#include "widgets/gsmwidgettips.h"
#include "widgets/loadmessagedialog.h"
#include "widgets/navigationbar.h"
#include "widgets/stylesheets.h"
#include "widgets/titlewidget.h"
#include "widgets/topwidget.h"
#include "widgets/warningdialog.h"

#include "mainwindowrig.h"
#include "messagecapture.h"
#include "screenshots.h"
#include "stylesheeturls.h"
#include "testmain.h"

#include <QAction>
#include <QLabel>
#include <QTextEdit>
#include <QMutex>
#include <QSemaphore>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>

// Lets MainWindowPage be held in a QVariant; the tests here only cast ints to it, as in
// window.page(MainWindowPage(index)).
Q_DECLARE_METATYPE(MainWindowPage)

namespace {

// Keeps only the Category events, in recording order, each flattened to
// "category|action|label|extra", so that a whole list can be compared with QCOMPARE against
// strings from navigationEvent.
QStringList navigationEvents(const RecordingAnalytics &analytics)
{
    QStringList labels;
    for (const RecordingAnalytics::Event &event : analytics.events()) {
        if (event.kind == RecordingAnalytics::Event::Category) {
            labels << QStringLiteral("%1|%2|%3|%4").arg(event.category, event.action, event.label,
                                                        event.extra);
        }
    }
    return labels;
}

// The expected flattened form of a navigation usage event: category and action are fixed and extra
// is "Normal", so navigationEvent("X") gives "Navigation|UI事件|X|Normal".
QString navigationEvent(const QString &label)
{
    return QStringLiteral("Navigation|UI事件|%1|Normal").arg(label);
}

// The target numbers of the tabs drawn in pressed style, in the bar's order, as strings: {"3"}
// means tab 3 alone is marked, and an empty list means none is, as for targets 5 and 6.
QStringList pressedTabs(const NavigationBar *bar)
{
    QStringList pressed;
    for (const NavigationButton *tab : bar->buttons()) {
        if (tab->hasPressedStyle())
            pressed << QString::number(tab->target());
    }
    return pressed;
}

// Most tests call this before openWindow, since the window reads the stored token as it is built;
// warningAnswersReachTheirReceivers stores after opening and calls refreshUserHeader to have it
// read.
void storeAccount(const QString &token, const QString &nickName)
{
    OperateToken store;
    QVERIFY(store.SetToken(token));
    QVERIFY(store.SetNickName(nickName));
    QVERIFY(store.SetEmail(QStringLiteral("user@example.org")));
}

// Captures the debug lines written while it lives.
class LogCapture
{
public:
    // The lines are static because a QtMessageHandler is a plain function with no object to write
    // to, so every instance shares one list; it is emptied here so each capture starts with
    // nothing.
    LogCapture()
    {
        {
            QMutexLocker lock(&s_mutex);
            s_lines.clear();
        }
        // The handler keeps every message of any type and passes none on to the previous handler,
        // so nothing is printed while a capture lives.
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    // Puts back the handler found at construction; lines already captured stay in the static list
    // until the next capture clears them.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    // A substring match against any captured line, so a caller can look for a slot name followed
    // by its arguments without the rest of the line.
    bool contains(const QString &text) const
    {
        QMutexLocker lock(&s_mutex);
        for (const QString &line : qAsConst(s_lines)) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

private:
    // Messages can come from the device and poller threads as well as the UI thread, hence the
    // lock around the append.
    static void handler(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        QMutexLocker lock(&s_mutex);
        s_lines << message;
    }
    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

// Each test builds its own rig and window through open or directly; cleanup drops the rig after
// every test function and every data row, so no window, thread or stored state is shared between
// them.
class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowRig> m_rig;

    // Replacing m_rig destroys any rig from earlier in the same test before the new one is built;
    // trayAvailable false is used by exitPaths, where closing the window has no tray to hide into.
    MainWindow &open(bool trayAvailable = true)
    {
        m_rig = std::make_unique<MainWindowRig>();
        MainWindow &window = m_rig->openWindow(trayAvailable);
        window.show();
        return window;
    }

private slots:
    // Needed for the CJK texts of the form and its labels to render in the saved screenshots.
    void initTestCase() { useCjkFont(); }
    void cleanup() { m_rig.reset(); }

    // Right after construction: the support page under the no-device page,
    // tab 3 marked, the workers on their threads, the restarter ended before
    // any device was opened.
    void construction()
    {
        // The window is shown but no device is plugged, so the poller finds nothing and the
        // no-device page stays up.
        MainWindow &window = open();
        const Ui_MainWindow &ui = window.form();
        QCOMPARE(window.size(), QSize(1200, 730));
        QCOMPARE(ui.stackedWidget->currentIndex(), int(PageSupport));
        // Only the support tab is marked, matching the support page on the stack beneath the
        // no-device page.
        QCOMPARE(pressedTabs(ui.navigationWidget), QStringList{"3"});
        QVERIFY(window.noDevicePage()->isVisible());
        // The no-device page covers the whole 1200 x 730 window, from its top-left corner.
        QCOMPARE(window.noDevicePage()->geometry(), QRect(0, 0, 1200, 730));
        QVERIFY(!ui.mTraditionConfigView->isVisible());
        // The loading overlay is a child of the window rather than a top-level window of its own.
        QVERIFY(!window.loadingOverlay()->isWindow());
        QCOMPARE(window.windowTitle(), QStringLiteral("K420鼠标驱动"));
        QCOMPARE(m_rig->tray()->toolTip(), window.windowTitle());
        QVERIFY(m_rig->tray()->isVisible());
        QVERIFY(!m_rig->tray()->icon().isNull());
        QCOMPARE(int(window.windowFlags()), 0xE801);
        // The three entries are show, a separator and exit; closingHidesIntoTheTray triggers index
        // 0 and exitPaths triggers index 2.
        const QList<QAction *> actions = m_rig->tray()->contextMenu()->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("显示主窗口"));
        QVERIFY(actions.at(1)->isSeparator());
        QCOMPARE(actions.at(2)->text(), QStringLiteral("退出"));
        // The application-wide progress indicator points at the form's spinner, so others can
        // start and stop it through the singleton.
        QCOMPARE(QProgressIndicatorCtl::instance()->indicator(), ui.mIndicatorWidget);
        QCOMPARE(ui.mIndicatorWidget->animationDelay(), 100);
        QCOMPARE(ui.mIndicatorWidget->color(), QColor(QStringLiteral("#08d7f5")));
        QVERIFY(!ui.mIndicatorWidget->isDisplayedWhenStopped());

        QVERIFY(window.deviceThread()->isRunning());
        QVERIFY(window.pollerThread()->isRunning());
        // The facade and the poller live on their own threads, so calls to them from the UI thread
        // must be queued.
        QCOMPARE(window.dataHandle()->thread(), window.deviceThread());
        QCOMPARE(window.checkDevice()->thread(), window.pollerThread());
        QCOMPARE(m_rig->starter.calls(), QStringList{"end Rekindle"});
        // Building the window made no attempt to open a device on the bus.
        QCOMPARE(m_rig->bus.openAttempts(), 0);
        QVERIFY(!window.isLoggedIn());
        QVERIFY(ui.Top_Widget->loginButton()->isVisibleTo(ui.Top_Widget));
        // Saved with the no-device page up; barsScreenshot saves the other state.
        QVERIFY(saveScreenshot(&window, QStringLiteral("window_nodevice")));
    }

    // The bars as they show with a mouse open through the receiver and a
    // user signed in, on the lighting page.
    void barsScreenshot()
    {
        m_rig = std::make_unique<MainWindowRig>();
        // Stored before the window is built, so the top bar shows the nickname from the start.
        storeAccount(QStringLiteral("a-token-of-some-length"), QStringLiteral("tesseldriver"));
        MainWindow &window = m_rig->openWindow();
        window.show();
        // A mouse behind the receiver, which makes the top bar show a battery label; the raw
        // reading is the double's, passed through as it stands.
        m_rig->plugThroughReceiver(KR740).setBatteryReading(656);
        // One poller tick finds the receiver and starts the open; settle lets the queued work
        // between the threads run out.
        m_rig->pollNow();
        QTest::mouseClick(window.form().navigationWidget->button(NavigationLighting), Qt::LeftButton);
        m_rig->settle();

        QVERIFY(!window.noDevicePage()->isVisible());
        QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageLight));
        QCOMPARE(window.form().mBottomWidget->modelLabel()->text(), QStringLiteral("KR740"));
        QVERIFY(window.form().Top_Widget->batteryLabel()->isVisible());
        // The loading overlay hides only once the open's follow-up work has run, so this waits for
        // it rather than checking once.
        QTRY_VERIFY_WITH_TIMEOUT(!window.loadingOverlay()->isVisible(), 5000);
        QVERIFY(saveScreenshot(&window, QStringLiteral("window_bars")));
    }

    // Object names, classes, geometry and parents of the form.
    void form_data()
    {
        // Each row names one widget of the form, its geometry within its parent, and the object
        // name of that parent.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("parentName");
        QTest::newRow("stack") << "stackedWidget" << QRect(26, 113, 1150, 552) << "centralWidget";
        QTest::newRow("left line") << "label" << QRect(11, 32, 14, 661) << "centralWidget";
        QTest::newRow("tabs") << "navigationWidget" << QRect(51, 79, 1100, 34) << "centralWidget";
        QTest::newRow("left band") << "label_2" << QRect(11, 32, 15, 661) << "centralWidget";
        QTest::newRow("right band") << "label_3" << QRect(1176, 36, 15, 661) << "centralWidget";
        QTest::newRow("title") << "Title_Widget" << QRect(0, 0, 1200, 64) << "centralWidget";
        // The top bar is the only row whose parent is not the central widget; it sits inside the
        // title widget.
        QTest::newRow("top bar") << "Top_Widget" << QRect(17, 16, 1168, 48) << "Title_Widget";
        QTest::newRow("bottom bar") << "mBottomWidget" << QRect(17, 665, 1168, 53) << "centralWidget";
        QTest::newRow("list") << "mTraditionConfigView" << QRect(796, 138, 342, 519) << "centralWidget";
        QTest::newRow("toast") << "mTipsWidget" << QRect(517, 300, 165, 110) << "centralWidget";
        QTest::newRow("spinner") << "mIndicatorWidget" << QRect(600, 300, 60, 60) << "centralWidget";
    }
    void form()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, parentName);
        // cleanup runs after every row, so each row opens a window of its own here.
        if (!m_rig)
            open();
        QWidget *central = m_rig->window().centralWidget();
        QCOMPARE(central->objectName(), QStringLiteral("centralWidget"));
        // Searched from the main window itself, recursively, so a widget nested inside the title
        // widget is found as well.
        QWidget *widget = central->parentWidget()->findChild<QWidget *>(name);
        QVERIFY(widget);
        QCOMPARE(widget->geometry(), geometry);
        QCOMPARE(widget->parentWidget()->objectName(), parentName);
    }

    void pagesAreInTheirPlaces()
    {
        MainWindow &window = open();
        const QStringList names{"MainSettingPage", "LightPage", "mMacroView", "mSharePage",
                                "SupportPage", "CloudSyncPage", "CodePage"};
        const Ui_MainWindow &form = window.form();
        const QList<QWidget *> named{form.MainSettingPage, form.LightPage, form.mMacroView, form.mSharePage,
                                     form.SupportPage, form.CloudSyncPage, form.CodePage};
        // Seven pages, in stack order; the order of names matches the MainWindowPage values used
        // by window.page at the same index.
        QCOMPARE(form.stackedWidget->count(), names.size());
        for (int index = 0; index < names.size(); ++index) {
            QWidget *page = form.stackedWidget->widget(index);
            QCOMPARE(page->objectName(), names.at(index));
            QCOMPARE(window.page(MainWindowPage(index)), page);
            QCOMPARE(named.at(index), page);
        }
        // The spinner and the toast lie above the pages and the list panel.
        QWidget *central = window.centralWidget();
        // Among siblings, a later child is drawn above an earlier one, so these index comparisons
        // check that the spinner lies above the list panel and the list panel above the pages.
        const QObjectList children = central->children();
        QVERIFY(children.indexOf(window.form().mIndicatorWidget)
                > children.indexOf(window.form().mTraditionConfigView));
        QVERIFY(children.indexOf(window.form().mTraditionConfigView)
                > children.indexOf(window.form().stackedWidget));
    }

    // Every picture the window's widgets, bars and no-device page name
    // exists in the bundle, the application sheet's included.
    void everyNamedPictureIsInTheBundle()
    {
        MainWindow &window = open();
        QString applicationSheet;
        QVERIFY(readApplicationStyleSheet(applicationSheet));
        // Pictures named by the application style sheet count too, not only those in the widgets'
        // own sheets.
        QStringList urls = urlsIn(applicationSheet);
        // The wired widget's sheet is read with the top bar in its wired state.
        window.form().Top_Widget->setWiredState(true);
        urls += urlsIn(window.form().Top_Widget->wiredWidget()->styleSheet());
        for (QWidget *widget : window.findChildren<QWidget *>())
            urls += urlsIn(widget->styleSheet());
        // Guards against urlsIn finding nothing, which would let the loop below pass without
        // checking a single file.
        QVERIFY(urls.size() > 15);
        for (const QString &url : qAsConst(urls))
            QVERIFY2(QFile::exists(url), qPrintable(url));
        QVERIFY(!window.windowIcon().isNull());
    }

    // A stored token longer than 10 characters shows the stored nickname,
    // cut to 7 characters and "..." when longer.
    void userHeaderFromTheStoredToken_data()
    {
        // A token of tokenLength characters and a nickname go in; loggedIn and the text of the
        // name label come out.
        QTest::addColumn<int>("tokenLength");
        QTest::addColumn<QString>("nickName");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<QString>("shown");
        // The threshold: a 10-character token still counts as logged out, while 11 characters
        // counts as logged in.
        QTest::newRow("token 10") << 10 << "tessel" << false << "";
        QTest::newRow("token 11") << 11 << "tessel" << true << "tessel";
        QTest::newRow("nickname 7") << 11 << "abcdefg" << true << "abcdefg";
        // Eight characters are too many: the first seven are kept and "..." is added, so
        // "abcdefgh" shows as "abcdefg...".
        QTest::newRow("nickname 8") << 40 << "abcdefgh" << true << "abcdefg...";
        // The cut counts characters, not bytes, so eight CJK characters are cut the same way as
        // eight Latin ones.
        QTest::newRow("nickname 8 CJK") << 40 << "一二三四五六七八" << true << "一二三四五六七...";
    }
    void userHeaderFromTheStoredToken()
    {
        QFETCH(int, tokenLength);
        QFETCH(QString, nickName);
        QFETCH(bool, loggedIn);
        QFETCH(QString, shown);
        m_rig = std::make_unique<MainWindowRig>();
        // A token made of tokenLength copies of "t", so only its length matters here.
        storeAccount(QString(tokenLength, QLatin1Char('t')), nickName);
        MainWindow &window = m_rig->openWindow();
        window.show();
        TopWidget *bar = window.form().Top_Widget;
        QCOMPARE(window.isLoggedIn(), loggedIn);
        // The configuration singleton agrees with the window about the login.
        QCOMPARE(MouseConfigControl::instance()->isLogin(), loggedIn);
        QCOMPARE(bar->nameLabel()->isVisible(), loggedIn);
        QCOMPARE(bar->loginButton()->isVisible(), !loggedIn);
        // When logged out the name label is hidden, so its text is not checked.
        if (loggedIn)
            QCOMPARE(bar->nameLabel()->text(), shown);
    }

    // Logging out clears the account and nothing else of system.ini.
    void logoutKeepsPathAndSet()
    {
        m_rig = std::make_unique<MainWindowRig>();
        storeAccount(QStringLiteral("a-token-of-some-length"), QStringLiteral("tessel"));
        {
            // Scoped so that the settings are written before the window opens and reads
            // system.ini; the two keys stand for everything outside the account.
            QSettings ini(SystemIniObject::systemIniPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("PATH/macroPath"), QStringLiteral("ConfigFiles/MacroFiles"));
            ini.setValue(QStringLiteral("SET/function3"), QStringLiteral("RightKey"));
        }
        MainWindow &window = m_rig->openWindow();
        window.show();
        QVERIFY(window.isLoggedIn());
        // Logged in, the personal centre opens its page, so the test can see that logging out
        // leaves it for the main settings page.
        window.slot_NavigationButtonBePressed(NavigationPersonalCentre, true);
        QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageCloudSync));

        window.slot_quitUser();

        QVERIFY(!window.isLoggedIn());
        QVERIFY(!MouseConfigControl::instance()->isLogin());
        QVERIFY(window.form().Top_Widget->loginButton()->isVisible());
        QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageMainSetting));
        QVERIFY(QFile::exists(SystemIniObject::systemIniPath()));
        QSettings ini(SystemIniObject::systemIniPath(), QSettings::IniFormat);
        QCOMPARE(ini.value(QStringLiteral("PATH/macroPath")).toString(),
                 QStringLiteral("ConfigFiles/MacroFiles"));
        QCOMPARE(ini.value(QStringLiteral("SET/function3")).toString(), QStringLiteral("RightKey"));
        OperateToken store;
        // What remains of the token is at most kTokenLengthLimit long, and checkTokenIsExit then
        // reports no token.
        QVERIFY(store.GetToken().size() <= MainWindow::kTokenLengthLimit);
        QVERIFY(store.GetNickName().isEmpty());
        QVERIFY(store.GetEmail().isEmpty());
        QVERIFY(!window.checkTokenIsExit());
    }

    // Targets 0 to 6: the page shown, the tab marked, the usage event; the
    // personal centre while logged out gives warning 10 and keeps the page.
    void navigation_data()
    {
        // Columns: the target pressed, whether an account is stored, the page expected, the tabs
        // marked, the label of the recorded event, and the warnings shown.
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QList<int>>("warnings");
        QTest::newRow("0") << 0 << false << int(PageMainSetting) << QStringList{"0"} << "主要设置按钮" << QList<int>{};
        QTest::newRow("1") << 1 << false << int(PageLight) << QStringList{"1"} << "灯光设置按钮" << QList<int>{};
        QTest::newRow("2") << 2 << false << int(PageMacro) << QStringList{"2"} << "宏编辑按钮" << QList<int>{};
        QTest::newRow("3") << 3 << false << int(PageSupport) << QStringList{"3"} << "支持按钮" << QList<int>{};
        QTest::newRow("4 logged in") << 4 << true << int(PageCloudSync) << QStringList{"4"} << "个人中心按钮"
                                     << QList<int>{};
        // The personal centre refused while logged out: the test starts on the lighting page, so
        // that page and its tab 1 stay, and warning 10 is shown.
        QTest::newRow("4 logged out") << 4 << false << int(PageLight) << QStringList{"1"} << "个人中心按钮"
                                      << QList<int>{WarningLogInFirst};
        // Targets 5 and 6 have pages but mark no tab.
        QTest::newRow("5") << 5 << false << int(PageShare) << QStringList{} << "方案共享按钮" << QList<int>{};
        QTest::newRow("6") << 6 << false << int(PageCode) << QStringList{} << "按钮" << QList<int>{};
    }
    void navigation()
    {
        QFETCH(int, target);
        QFETCH(bool, loggedIn);
        QFETCH(int, page);
        QFETCH(QStringList, tabs);
        QFETCH(QString, label);
        QFETCH(QList<int>, warnings);
        m_rig = std::make_unique<MainWindowRig>();
        if (loggedIn)
            storeAccount(QStringLiteral("a-token-of-some-length"), QStringLiteral("tessel"));
        MainWindow &window = m_rig->openWindow();
        window.show();
        NavigationBar *bar = window.form().navigationWidget;
        // Every row starts from the lighting page, so a refused target leaves a known page behind.
        window.slot_NavigationButtonBePressed(NavigationLighting, true);
        // Cleared after the move to lighting, so only the events and warnings of the target under
        // test are compared.
        m_rig->analytics.clear();
        m_rig->answerer.clear();
        // The share list is opened so the test can check that every navigation closes it again
        // (the last check).
        window.form().mBottomWidget->setShareListOpen(true);
        QVERIFY(window.form().mTraditionConfigView->isVisible());

        // Targets that have a tab are clicked as a user would; the others go straight to the slot.
        if (NavigationButton *tab = bar->button(target))
            QTest::mouseClick(tab, Qt::LeftButton);
        else
            window.slot_NavigationButtonBePressed(NavigationNumber(target), true);
        m_rig->settle();

        QCOMPARE(window.form().stackedWidget->currentIndex(), page);
        QCOMPARE(pressedTabs(bar), tabs);
        QCOMPARE(m_rig->answerer.seen(), warnings);
        // Only the first navigation event is compared; value(0) gives an empty string when none
        // was recorded, which fails the compare.
        QCOMPARE(navigationEvents(m_rig->analytics).value(0), navigationEvent(label));
        QVERIFY(!window.form().mBottomWidget->isShareListOpen());
    }

    void closingHidesIntoTheTray()
    {
        MainWindow &window = open();
        // Waited for so that close and the clicks below act on a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        m_rig->analytics.clear();
        // With a tray available, closing only hides the window and the program goes on running.
        window.close();
        QVERIFY(!window.isVisible());
        // A context (right-click) activation of the tray opens its menu but leaves the window
        // hidden; only a trigger shows it again.
        m_rig->tray()->activate(QSystemTrayIcon::Context);
        QVERIFY(!window.isVisible());
        m_rig->tray()->activate(QSystemTrayIcon::Trigger);
        QVERIFY(window.isVisible());

        // The top bar's quit button also hides into the tray rather than ending the program.
        QTest::mouseClick(window.form().Top_Widget->quitButton(), Qt::LeftButton);
        QVERIFY(!window.isVisible());
        m_rig->tray()->contextMenu()->actions().at(0)->trigger();
        QVERIFY(window.isVisible());
        QTest::mouseClick(window.form().Top_Widget->minimumButton(), Qt::LeftButton);
        QVERIFY(window.isMinimized());
        // Two events in all: one close and then the minimise; the tray activations and the menu
        // entry record none.
        QCOMPARE(navigationEvents(m_rig->analytics),
                 (QStringList{navigationEvent("关闭"), navigationEvent("最小化")}));
    }

    // The ways out end the event loop with status 0: the tray's exit, the
    // no-device page's button, and closing without a tray.
    void exitPaths_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("tray exit") << "tray";
        QTest::newRow("no-device page") << "page";
        QTest::newRow("close without a tray") << "close";
        QTest::newRow("close button without a tray") << "button";
    }
    void exitPaths()
    {
        QFETCH(QString, way);
        // A tray is available only for the tray and no-device page rows; the two close rows run
        // without one.
        MainWindow &window = open(way == "tray" || way == "page");
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The status the action ends the event loop with; every way out must end it with 0.
        const int status = exitStatusOf([&] {
            if (way == "tray")
                m_rig->tray()->contextMenu()->actions().at(2)->trigger();
            else if (way == "page")
                QTest::mouseClick(window.noDevicePage()->okButton(), Qt::LeftButton);
            else if (way == "close")
                window.close();
            else
                QTest::mouseClick(window.form().Top_Widget->quitButton(), Qt::LeftButton);
        });
        QCOMPARE(status, 0);
        QPointer<DCDataHandle> facade = window.dataHandle();
        QPointer<CheckDevice> poller = window.checkDevice();
        QThread *deviceThread = window.deviceThread();
        QThread *pollerThread = window.pollerThread();
        // Ending the event loop does not stop the worker threads; stopWorkerThreads does, clears
        // the window's pointers to them and deletes the facade and the poller, which the QPointers
        // show.
        QVERIFY(deviceThread->isRunning() && pollerThread->isRunning());
        window.stopWorkerThreads();
        QVERIFY(!window.deviceThread() && !window.pollerThread());
        QVERIFY(facade.isNull());
        QVERIFY(poller.isNull());
    }

    void secondStartRaisesAndWarns()
    {
        MainWindow &window = open();
        window.hide();
        // The message a second start of the program sends: the hidden window shows again, is not
        // left on top, and warns that the program is already running.
        window.slotMessageReceived(QStringLiteral("TesselDriver"));
        QVERIFY(window.isVisible());
        QVERIFY(!(window.windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(m_rig->answerer.seen(), QList<int>{WarningAlreadyRunning});
    }

    void versionResult_data()
    {
        QTest::addColumn<bool>("requested");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("noLongerRemind");
        QTest::addColumn<QList<int>>("warnings");
        QTest::addColumn<bool>("pathKept");
        // Equal to the application version set in the test, so the "same" rows compare equal to
        // it.
        const QString own = QStringLiteral("1.0.001005.1229");
        // Only a newer version keeps the download path; asked for through the support page it
        // warns 52, found at open it warns 1, and with "no longer remind" set it says nothing.
        QTest::newRow("newer, asked") << true << 0 << "1.0.2" << false << QList<int>{52} << true;
        QTest::newRow("newer, at open") << false << 0 << "1.0.2" << false << QList<int>{1} << true;
        QTest::newRow("newer, no reminder") << false << 0 << "1.0.2" << true << QList<int>{} << true;
        QTest::newRow("same, asked") << true << 0 << own << false << QList<int>{53} << false;
        QTest::newRow("same, at open") << false << 0 << own << false << QList<int>{} << false;
        // An empty version string is treated like the same version: 53 when asked, nothing kept.
        QTest::newRow("empty, asked") << true << 0 << "" << false << QList<int>{53} << false;
        // A failed answer (any non-zero code, 7 here) warns 54 with the server's message only when
        // asked; at open it is silent.
        QTest::newRow("failed, asked") << true << 7 << "" << false << QList<int>{54} << false;
        QTest::newRow("failed, at open") << false << 7 << "" << false << QList<int>{} << false;
    }
    void versionResult()
    {
        QFETCH(bool, requested);
        QFETCH(int, code);
        QFETCH(QString, version);
        QFETCH(bool, noLongerRemind);
        QFETCH(QList<int>, warnings);
        QFETCH(bool, pathKept);
        MainWindow &window = open();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.001005.1229"));
        if (noLongerRemind)
            QVERIFY(setNoLongerRemind());
        QSignalSpy asked(&window, &MainWindow::sig_CheckLastSoftwareVersion);
        QString message;
        // Captures the text of the failure warning and closes it, so the test can compare it with
        // the server's message.
        m_rig->answerer.setAction(WarningSoftwareCheckFailed, [&message](WarningDialog *dialog) {
            message = dialog->form().WarningTextEdit->toPlainText();
            dialog->close();
        });
        if (requested) {
            window.slot_SoftwareUpdateArrowsBySupprotWidget();
            // The version request itself fails first: no cloud address is
            // set here. The answers below arrive while the flag stays set.
            QTRY_COMPARE(m_rig->answerer.seen(), QList<int>{WarningSoftwareCheckFailed});
            // Cleared so that only the warnings of the answer delivered below are compared.
            m_rig->answerer.clear();
        }
        QCOMPARE(asked.count(), requested ? 1 : 0);
        QCOMPARE(window.isVersionCheckRequested(), requested);
        const QString path = QStringLiteral("https://example.org/TesselDriver.zip");
        // The answer is delivered straight to the slot, as the version request would deliver it.
        window.slot_LastSoftWareVersionRet(code, QStringLiteral("服务器忙"), version, path,
                                           QStringLiteral("2026-01-01"));
        QCOMPARE(m_rig->answerer.seen(), warnings);
        QCOMPARE(window.downloadPath(), pathKept ? path : QString());
        if (warnings == QList<int>{54})
            QCOMPARE(message, QStringLiteral("服务器忙"));
        // An arrival or removal ends the request.
        window.slot_WarningDeviceNotInsert(false, 0x4167, MainWindowRig::kVendor);
        QVERIFY(!window.isVersionCheckRequested());
    }

    // No cloud address is set here: the software-version check after every
    // open is still asked and answered (a network failure, shown to no
    // one), but the log says so once for the start, as a debug line, and
    // never warns.
    void versionCheckWithoutCloudAddressIsSaidOnce()
    {
        MainWindow &window = open();
        QSignalSpy asked(&window, &MainWindow::sig_CheckLastSoftwareVersion);
        MessageCapture log;
        // Each open's version check ends in a debug line with result -1 when it has no cloud
        // address; this counts them.
        auto answers = [&log] {
            return log.texts(QtDebugMsg).filter(QStringLiteral("Software slot_LastVersionRet -1")).size();
        };
        // Two opens, one after the other, so the check and its answer come once for each open
        // while the missing address is said only once.
        for (int opening = 1; opening <= 2; ++opening) {
            m_rig->plug(KR64);
            m_rig->pollNow();
            QTRY_COMPARE(asked.size(), opening);
            QTRY_COMPARE(answers(), opening);
            m_rig->unplug();
            m_rig->pollNow();
        }
        // No warning-level line mentions the cloud at all.
        QCOMPARE(log.texts(QtWarningMsg).filter(QStringLiteral("cloud")), QStringList());
        // Exactly one line names the missing key, and it is a debug line.
        const QStringList said = log.texts().filter(QStringLiteral("Cloud/ApiBaseUrl"));
        QCOMPARE(said.size(), 1);
        QCOMPARE(log.texts(QtDebugMsg).filter(QStringLiteral("Cloud/ApiBaseUrl")), said);
        QVERIFY(!m_rig->answerer.seen().contains(WarningSoftwareCheckFailed));
    }

    // Each answer of a warning dialog reaches its receiver.
    void warningAnswersReachTheirReceivers()
    {
        MainWindow &window = open();
        // Stored after opening, and refreshUserHeader makes the window read it, so the "quit user"
        // row has a login to end.
        storeAccount(QStringLiteral("a-token-of-some-length"), QStringLiteral("tessel"));
        window.refreshUserHeader();
        struct Row
        {
            const char *name;
            void (WarningDialog::*answer)();
            std::function<bool()> reached;
        };
        // The spies are made before any row runs and each row expects its own count of 1, so every
        // signal must be sent once across all rows.
        QSignalSpy reset(&window, &MainWindow::sig_ResetAllConfigFile);
        QSignalSpy firmware(&window, &MainWindow::sig_UpdateFirmwareNow);
        QSignalSpy firmwareSecondBrand(&window, &MainWindow::sig_UpdateFirmwareNow_Mordai);
        QSignalSpy buttonEnable(&window, &MainWindow::sig_UpdateButtonEnable);
        QSignalSpy pollerStopped(window.checkDevice(), &CheckDevice::sigStopLoopTimer);
        QSignalSpy upload(window.dataHandle(), &DCDataHandle::sig_StartToUploadFile);
        LogCapture log;
        // The rows run in this order on one window, so each starts from the state the rows before
        // it left, such as the page shown.
        const QList<Row> rows{
            {"quit user", &WarningDialog::sig_QuitUser, [&] { return !window.isLoggedIn(); }},
            {"reset", &WarningDialog::sig_ResetMouseToOriginal, [&] { return reset.count() == 1; }},
            {"firmware now", &WarningDialog::sig_UpdateFirmwareNow, [&] { return firmware.count() == 1; }},
            {"firmware, second brand", &WarningDialog::sig_UpdateFirmwareNow_Mordai,
             [&] { return firmwareSecondBrand.count() == 1; }},
            {"button enable", &WarningDialog::sig_UpdateButtonEnable, [&] { return buttonEnable.count() == 1; }},
            {"support page", &WarningDialog::sig_GoToSupportWidget,
             [&] { return window.form().stackedWidget->currentIndex() == PageSupport; }},
            {"pairing page", &WarningDialog::sig_GoToMatchCodePage,
             [&] {
                 // The pairing page also hides the navigation bar.
                 return window.form().stackedWidget->currentIndex() == PageCode
                        && !window.form().navigationWidget->isVisible();
             }},
            {"login", &WarningDialog::sig_OpenLoginDialog, [&] { return m_rig->answerer.accountDialogsSeen() == 1; }},
            {"restart", &WarningDialog::sig_RestartSoftware,
             [&] { return m_rig->starter.calls().contains("start Rekindle"); }},
            {"upload", &WarningDialog::sig_ChangeConfiFileBeforeStartToUploadFile,
             [&] {
                 // The upload request goes through queued work to the device thread, so it is let
                 // to run before the spy is read.
                 m_rig->settle();
                 return upload.count() == 1;
             }},
            // The support page downloads the offered firmware under its
            // progress panel; without an offer nothing is fetched, and the
            // failed download closes the panel with warning 9.
            {"download firmware", &WarningDialog::sig_DownloadAndUpdateFirmwareNow,
             [&] {
                 // The panel stays until the page's end of the download closes it.
                 const QList<int> panel{WarningFirmwareDownloading, WarningFirmwareDownloadFailed};
                 const auto panelShownAndClosed = [&] {
                     const QList<int> seen = m_rig->answerer.seen();
                     // Compares the last two warnings seen with the panel pair, for example a list
                     // ending in WarningFirmwareDownloading then WarningFirmwareDownloadFailed.
                     return seen.mid(seen.size() - panel.size()) == panel;
                 };
                 return QTest::qWaitFor(panelShownAndClosed, 5000)
                        && m_rig->answerer.openDialogs().isEmpty();
             }},
        };
        // The downloading panel is left open rather than answered, so it closes only at the page's
        // end of the download.
        m_rig->answerer.setAnswer(WarningFirmwareDownloading, WarningAnswerer::Answer::Leave);
        for (const Row &row : rows) {
            // The dialog is closed first and then the row's answer is sent, as a button of the
            // dialog would do it.
            m_rig->answerer.setAction(WarningMouseDiffers, [&row](WarningDialog *dialog) {
                dialog->close();
                emit(dialog->*row.answer)();
            });
            // The checks follow at once, so each answer's effect is looked for as soon as the
            // dialog is done, except where reached waits for it.
            window.slot_showWarningDialog(WarningMouseDiffers);
            // The warnings seen so far, put in the failure message of a row that fails.
            QStringList seen;
            for (int number : m_rig->answerer.seen())
                seen << QString::number(number);
            QVERIFY2(row.reached(), qPrintable(QString::fromLatin1(row.name) + QStringLiteral(", seen ")
                                               + seen.join(QLatin1Char(' '))));
        }
        m_rig->answerer.setAction(WarningMouseDiffers, [](WarningDialog *dialog) {
            dialog->close();
            // Asks for the firmware update dialog: the slot is logged, one update dialog opens,
            // the poller is stopped once, and afterwards the no-device page's message is visible
            // again.
            emit dialog->sig_ShowUpdateWidget(false, true, 11, true);
        });
        window.slot_showWarningDialog(WarningMouseDiffers);
        QVERIFY(log.contains("slot_ShowUpdateFirmwareWidget"));
        QCOMPARE(m_rig->answerer.updateDialogsSeen(), 1);
        QCOMPARE(pollerStopped.count(), 1);
        QVERIFY(window.noDevicePage()->warningWidget()->isVisibleTo(window.noDevicePage()));

        m_rig->answerer.setAction(WarningMouseDiffers, [](WarningDialog *dialog) {
            dialog->close();
            emit dialog->sig_exitSoftware();
        });
        // The exit answer ends the event loop with status 0.
        QCOMPARE(exitStatusOf([&] { window.slot_showWarningDialog(WarningMouseDiffers); }), 0);
    }

    // A removal closes an open communication-failure warning and a
    // receiver-paired-elsewhere warning; other warnings stay.
    void removalClosesItsWarnings_data()
    {
        QTest::addColumn<int>("warning");
        QTest::addColumn<bool>("closes");
        QTest::newRow("32") << int(WarningReadOrWrite) << true;
        QTest::newRow("44") << int(WarningReceiverPairedElsewhere) << true;
        QTest::newRow("38") << int(WarningMouseDiffers) << false;
    }
    void removalClosesItsWarnings()
    {
        QFETCH(int, warning);
        QFETCH(bool, closes);
        MainWindow &window = open();
        bool openAfterRemoval = true;
        // The removal comes while the dialog is shown, from inside its action, and the dialog's
        // visibility is read right after it.
        m_rig->answerer.setAction(warning, [&](WarningDialog *dialog) {
            window.slot_WarningDeviceNotInsert(false, 0x4167, MainWindowRig::kVendor);
            openAfterRemoval = dialog->isVisible();
            dialog->close();
        });
        window.slot_showWarningDialog(warning);
        QCOMPARE(openAfterRemoval, !closes);
    }

    void firmwareMinimum_data()
    {
        QTest::addColumn<int>("mouseType");
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("warns");
        // Only the lines with a minimum warn below it: type 2 warns at 0x205 and not at 0x206, and
        // type 3 warns at 0x10F; the other types here do not warn even at 0x001.
        QTest::newRow("K516C 0x205") << 2 << 0x205 << true;
        QTest::newRow("K516C 0x206") << 2 << 0x206 << false;
        QTest::newRow("K81S 0x10F") << 3 << 0x10F << true;
        QTest::newRow("K372 0x110") << 6 << 0x110 << false;
        QTest::newRow("KR64 0x001") << 7 << 0x001 << false;
        QTest::newRow("K420 0x001") << 8 << 0x001 << false;
        QTest::newRow("KR740 0x001") << 11 << 0x001 << false;
    }
    void firmwareMinimum()
    {
        QFETCH(int, mouseType);
        QFETCH(int, version);
        QFETCH(bool, warns);
        MainWindow &window = open();
        MouseConfigControl::instance()->setMouseType(mouseType);
        // Only the warning counts here, not the update its answer starts.
        m_rig->answerer.setAction(WarningFirmwareVersionLow, [](WarningDialog *dialog) { dialog->close(); });
        window.slot_GetCurrentFirmVersion(version);
        QCOMPARE(window.firmwareVersion(), version);
        QCOMPARE(m_rig->answerer.seen(), warns ? QList<int>{WarningFirmwareVersionLow} : QList<int>{});
        // The window forgets the firmware version it was given, which the check against 0 shows.
        window.needDeviceDialogShow();
        QCOMPARE(window.firmwareVersion(), 0);
    }

    // Arrival: the boot devices open the firmware update dialog (with the
    // boot-mode model when it is of the line the boot device takes), everything
    // else is opened until the 200th report, which offers a restart.
    void arrival_data()
    {
        QTest::addColumn<bool>("found");
        QTest::addColumn<uint>("productId");
        QTest::addColumn<bool>("updaterRuns");
        QTest::addColumn<int>("earlierReports");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("bootModel");   // the boot-mode model the poller named
        QTest::addColumn<int>("dialogModel"); // the model the dialog is opened for
        QTest::addColumn<QList<int>>("warnings");
        // Rows use three product ids: 0x4167 is an ordinary mouse, 0x3000 the boot loader and
        // 0x1022 the second brand's boot device.
        const QList<int> none;
        QTest::newRow("mouse") << true << 0x4167u << false << 0 << "open" << 9 << 0 << none;
        // The update starts at once, through the worker; no image lies here.
        QTest::newRow("boot loader, KR740")
            << true << 0x3000u << false << 0 << "firmware" << 11 << 11
            << QList<int>{WarningUpdateRunning, WarningUpdateFailed};
        // A boot-mode model of another line still opens the update dialog, but with model 0 so the
        // user picks one.
        QTest::newRow("boot loader, another line's model")
            << true << 0x3000u << false << 0 << "firmware" << 9 << 0 << none;
        QTest::newRow("second brand, updater idle")
            << true << 0x1022u << false << 0 << "firmware" << 9 << 9 << none;
        // Its version number named no model: the user picks one of the line.
        QTest::newRow("second brand, no model named")
            << true << 0x1022u << false << 0 << "firmware" << 0 << 0 << none;
        QTest::newRow("second brand, another line's model")
            << true << 0x1022u << false << 0 << "firmware" << 11 << 0 << none;
        // With the updater already running, the second brand's device is opened like a mouse
        // instead.
        QTest::newRow("second brand, updater runs") << true << 0x1022u << true << 0 << "open" << 9 << 0 << none;
        // earlierReports counts the reports before this one, so 198 earlier makes this the 199th,
        // still opened, and 199 earlier makes it the 200th, which offers the restart.
        QTest::newRow("199th report") << true << 0x4167u << false << 198 << "open" << 9 << 0 << none;
        QTest::newRow("200th report") << true << 0x4167u << false << 199 << "restart" << 9 << 0
                                      << QList<int>{WarningRestartDriver};
        QTest::newRow("201st report") << true << 0x4167u << false << 200 << "restart" << 9 << 0
                                      << QList<int>{WarningRestartDriver};
        // A removal opens nothing and tells the rest of the window to dismiss what it shows.
        QTest::newRow("removal") << false << 0x4167u << false << 0 << "removed" << 9 << 0 << none;
    }
    void arrival()
    {
        QFETCH(bool, found);
        QFETCH(uint, productId);
        QFETCH(bool, updaterRuns);
        QFETCH(int, earlierReports);
        QFETCH(QString, outcome);
        QFETCH(int, bootModel);
        QFETCH(int, dialogModel);
        QFETCH(QList<int>, warnings);
        MainWindow &window = open();
        if (updaterRuns)
            m_rig->runningPrograms << programName(Program::Updater);
        // The restart offer is cancelled, so the row only sees the warning and not a restart.
        m_rig->answerer.setAnswer(WarningRestartDriver, WarningAnswerer::Answer::Cancel);
        // Earlier reports count without opening anything.
        QObject::disconnect(&window, &MainWindow::sig_OpenDevice, window.dataHandle(), nullptr);
        for (int report = 0; report < earlierReports; ++report)
            window.slot_WarningDeviceNotInsert(true, 0x4167, MainWindowRig::kVendor);
        QCOMPARE(window.insertCount(), earlierReports);
        m_rig->answerer.clear();
        // The boot-mode model the poller would name, read by the window when a boot device
        // arrives.
        window.slot_SetZemkoMouseBooltDescriptor(bootModel);
        QSignalSpy opened(&window, &MainWindow::sig_OpenDevice);
        QSignalSpy dismissed(&window, &MainWindow::sig_DissMissAllThings);
        QSignalSpy pollerStopped(window.checkDevice(), &CheckDevice::sigStopLoopTimer);
        LogCapture log;

        window.slot_WarningDeviceNotInsert(found, productId, MainWindowRig::kVendor);

        QCOMPARE(window.currentProductId(), USHORT(productId));
        QCOMPARE(opened.count(), outcome == "open" ? 1 : 0);
        if (outcome == "open") {
            QCOMPARE(opened.at(0).at(0).toUInt(), productId);
            QCOMPARE(opened.at(0).at(1).toUInt(), uint(MainWindowRig::kVendor));
        }
        QCOMPARE(pollerStopped.count(), outcome == "firmware" ? 1 : 0);
        // The update dialog's log line carries the model it was opened for, so dialogModel is read
        // from it.
        QCOMPARE(log.contains(QStringLiteral("slot_ShowUpdateFirmwareWidget true true %1 true").arg(dialogModel)),
                 outcome == "firmware");
        QCOMPARE(m_rig->answerer.updateDialogsSeen(), outcome == "firmware" ? 1 : 0);
        QTRY_COMPARE(m_rig->answerer.seen(), warnings);
        // Ordinary mice and the restart rows count one more report; firmware devices and removals
        // do not.
        QCOMPARE(window.insertCount(),
                 earlierReports + (outcome == "open" || outcome == "restart" ? 1 : 0));
        // Only the restart offer takes the no-device page away.
        QCOMPARE(window.noDevicePage()->isVisible(), outcome != "restart");
        QCOMPARE(dismissed.count(), outcome == "removed" ? 1 : 0);
    }

    // While a firmware update runs, the boot loader's arrival is counted and
    // opened like any other device.
    void bootLoaderDuringAnUpdate()
    {
        MainWindow &window = open();
        QSemaphore updating;
        QSemaphore proceed;
        // Holds the device thread inside the update at its wait for the result: it signals that
        // the update has reached the wait, then blocks until the test lets it go.
        m_rig->clock.setOnSleep([&](int ms) {
            if (ms == DCDataHandle::kUpdateResultWaitMs) {
                updating.release();
                proceed.acquire();
            }
        });
        // Queued so that the update runs on the device thread while the UI thread goes on; the
        // image file does not exist.
        QMetaObject::invokeMethod(window.dataHandle(), "slot_UpdateFirmwareZemko", Qt::QueuedConnection,
                                  Q_ARG(QString, QStringLiteral("missing.bin")),
                                  Q_ARG(QString, QStringLiteral("kr740")));
        // Waits up to 5 s for the update to reach its wait, after which the facade reports that it
        // is updating.
        QVERIFY(updating.tryAcquire(1, 5000));
        QVERIFY(window.dataHandle()->isUpdatingFirmware());
        QSignalSpy opened(&window, &MainWindow::sig_OpenDevice);
        // The boot loader arriving mid-update is counted and opened rather than sent to the update
        // dialog.
        window.slot_WarningDeviceNotInsert(true, 0x3000, MainWindowRig::kVendor);
        // Lets the worker finish, and removes the hook so later waits of the clock no longer
        // block.
        proceed.release();
        m_rig->clock.setOnSleep({});
        QCOMPARE(opened.count(), 1);
        QCOMPARE(window.insertCount(), 1);
        // Lets the update's end, a failure since no image exists, run out before cleanup.
        m_rig->settle();
    }

    // The firmware update dialog runs modal over the window for the asked
    // model, with the window's firmware version, the poller stopped and the
    // no-device page's message hidden until it ends; the window's relayed
    // answers reach it, and the window steps aside while it asks.
    void updateDialogRunsModal()
    {
        MainWindow &window = open();
        // The version as a number; the dialog shows it as "0.0.262".
        window.slot_GetCurrentFirmVersion(262);
        QSignalSpy pollerStopped(window.checkDevice(), &CheckDevice::sigStopLoopTimer);
        QSignalSpy pollerStarted(window.checkDevice(), &CheckDevice::sigStartLoopTimer);
        QWidget *message = window.noDevicePage()->warningWidget();
        QStringList seen;
        // Everything the dialog sees while it runs is written to seen and compared in one list
        // afterwards.
        m_rig->answerer.setUpdateDialogAction([&](UpdateMouseDialog *dialog) {
            seen << QStringLiteral("type %1 changeable %2 local %3")
                        .arg(dialog->mouseType())
                        .arg(dialog->isChangeable())
                        .arg(dialog->isLocalUpdateState())
                 << dialog->versionLabel()->text()
                 << QStringLiteral("poller stopped %1 started %2")
                        .arg(pollerStopped.count())
                        .arg(pollerStarted.count())
                 << QStringLiteral("message shown %1").arg(message->isVisibleTo(window.noDevicePage()));
            // The window's relayed answer reaches the dialog, which starts the updater; it is
            // counted once below.
            emit window.sig_UpdateFirmwareNow_Mordai();
            // The dialog asks the window to hide and then to show again, and the window follows
            // each time.
            emit dialog->sig_IsHideMainWindow(true);
            seen << QStringLiteral("window shown %1").arg(window.isVisible());
            emit dialog->sig_IsHideMainWindow(false);
            seen << QStringLiteral("window shown %1").arg(window.isVisible());
            dialog->close();
        });

        // The support page asks for the dialog for KR610, not changeable and not in local update
        // state; the dialog reports this model as type 10.
        emit window.form().SupportPage->sig_ShowUpdateWidget(false, false, KR610, false);

        QCOMPARE(seen, (QStringList{"type 10 changeable 0 local 0", "0.0.262", "poller stopped 1 started 0",
                                    "message shown 0", "window shown 0", "window shown 1"}));
        QCOMPARE(m_rig->starter.calls().filter(programName(Program::Updater)).size(), 1);
        // Once the dialog ends, the poller is started again and the no-device page's message comes
        // back.
        QCOMPARE(pollerStarted.count(), 1);
        QVERIFY(message->isVisibleTo(window.noDevicePage()));
        // The dialog does not stay behind as a child of the window.
        QVERIFY(window.findChildren<UpdateMouseDialog *>().isEmpty());
    }

    // The support page's software check goes through the window's version
    // request; the answer, also a failed one, enables the button again.
    void softwareCheckFromTheSupportPage()
    {
        MainWindow &window = open();
        QSignalSpy asked(&window, &MainWindow::sig_CheckLastSoftwareVersion);
        auto *button = window.form().SupportPage->findChild<QPushButton *>("CheckSoftwareUpdateButton");
        QVERIFY(button);
        QVERIFY(button->isVisible());

        QTest::mouseClick(button, Qt::LeftButton);

        QCOMPARE(asked.count(), 1);
        // The request names the program in lower case.
        QCOMPARE(asked.at(0).at(0).toString(), QStringLiteral("k420"));
        QVERIFY(window.isVersionCheckRequested());
        // The button stays disabled until an answer of any kind arrives.
        QVERIFY(!button->isEnabled());
        m_rig->answerer.setAction(WarningSoftwareCheckFailed, [](WarningDialog *dialog) { dialog->close(); });
        // The version request answers on its thread: no cloud address is set
        // here, so it fails with the network message.
        QTRY_COMPARE(m_rig->answerer.seen(), QList<int>{WarningSoftwareCheckFailed});
        QVERIFY(button->isEnabled());
    }

    // The battery is read at once and then every 30 s while a mouse is open
    // through the receiver; never after a cable open or a removal.
    void batteryPoll()
    {
        MainWindow &window = open();
        QSignalSpy asked(&window, &MainWindow::sig_GetBatteryPower);
        // An open through the receiver: the battery is asked for at once and a repeating timer is
        // started.
        window.slot_OpenDeviceResult(true, 11, true);
        QCOMPARE(asked.count(), 1);
        QVERIFY(window.batteryTimerId() != 0);
        for (int tick = 0; tick < 2; ++tick) {
            // Each tick is sent as a timer event with the window's timer id rather than waited
            // for, so two ticks make three asks in all.
            QTimerEvent timeout(window.batteryTimerId());
            QCoreApplication::sendEvent(&window, &timeout);
        }
        QCOMPARE(asked.count(), 3);
        // 103 is out of range and leaves the label empty; 64 shows as "64%".
        window.slot_BatteryPower(103);
        QCOMPARE(window.form().Top_Widget->batteryLabel()->text(), QString());
        window.slot_BatteryPower(64);
        QCOMPARE(window.form().Top_Widget->batteryLabel()->text(), QStringLiteral("64%"));

        const int wirelessTimer = window.batteryTimerId();
        // A cable open stops the timer, and a late event from the old timer id asks nothing.
        window.slot_OpenDeviceResult(true, 7, false);
        QCOMPARE(window.batteryTimerId(), 0);
        QTimerEvent stale(wirelessTimer);
        QCoreApplication::sendEvent(&window, &stale);
        QCOMPARE(asked.count(), 3);

        window.slot_OpenDeviceResult(true, 11, true);
        QCOMPARE(asked.count(), 4);
        // A removal also stops the timer; the short wait shows no further ask arrives.
        window.slot_WarningDeviceNotInsert(false, 0x4167, MainWindowRig::kVendor);
        QCOMPARE(window.batteryTimerId(), 0);
        QTest::qWait(50);
        QCOMPARE(asked.count(), 4);
    }

    // Pairing: entering the pairing page hides the tabs and shows step 1; the
    // worker's start shows step 2; a stop or a removal shows the tabs again
    // over the support page, where pairing is started from, the bar marking
    // that page.
    void pairingMode()
    {
        MainWindow &window = open();
        CodeWidget *pairing = window.form().CodePage;
        NavigationBar *bar = window.form().navigationWidget;
        QSignalSpy stopped(&window, &MainWindow::sig_stopCode);
        // The pairing page is put on its second step first, so that entering it is seen to go back
        // to step 1.
        pairing->showSecondCodePage();
        window.slot_GoToMatchCodePage();
        QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageCode));
        QCOMPARE(pairing->steps()->currentIndex(), 0);
        QVERIFY(!bar->isVisible());
        // The worker's start of pairing moves to step 2 and shows no warning.
        window.slot_startCode(true);
        QCOMPARE(pairing->steps()->currentIndex(), 1);
        QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageCode));
        QVERIFY(m_rig->answerer.seen().isEmpty());
        window.slot_stopCode();
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageSupport));
        QCOMPARE(int(bar->currentButton()), int(NavigationSupport));
        QVERIFY(bar->isVisible());
        // A second stop outside pairing sends nothing, so the count stays at 1.
        window.slot_stopCode();
        QCOMPARE(stopped.count(), 1);
        window.slot_GoToMatchCodePage();
        QCOMPARE(pairing->steps()->currentIndex(), 0);

        // A removal during pairing stops it, shows the tabs over the support page and brings up
        // the no-device page.
        window.slot_WarningDeviceNotInsert(false, 0x4167, MainWindowRig::kVendor);
        QCOMPARE(stopped.count(), 2);
        QVERIFY(window.form().navigationWidget->isVisible());
        QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageSupport));
        QCOMPARE(int(bar->currentButton()), int(NavigationSupport));
        QVERIFY(window.noDevicePage()->isVisible());
    }
};

TESSEL_GUI_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
