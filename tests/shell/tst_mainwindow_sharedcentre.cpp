// The main window's rows of the shared-configuration centre and the local
// configuration list: the centre's lists asked for at construction, the
// ways into the centre, the list refilled when a mouse opens and when the
// files change, a row click that switches the configuration, the selection
// shown in the list and the bottom bar, and the bar's toggle.

#include "pages/drawdialog.h"
#include "pages/macroedit/kmacroview.h"
#include "pages/mainsettingwidget.h"
#include "pages/settingbuttonwidget.h"
#include "widgets/gsmbottomwidget2.h"
#include "pages/sharedcentre/gsmlistwidgetitemwithtext.h"
#include "pages/sharedcentre/gsmviewsharedcenter.h"
#include "pages/sharedcentre/gsmviewtraditionconfig.h"
#include "widgets/bottomwidget.h"
#include "widgets/navigationbar.h"

#include "cloud/cloudtransport.h"
#include "cloud/sharedcloudrequestset.h"
#include "config/mouseconfigcontrol.h"
#include "config/mouseoledcontrol.h"
#include "pages/sharedialogs/centredialogpresenter.h"
#include "vocabulary/warnings.h"
#include "vocabulary/mousetype.h"

#include "cloudtestutils.h"
#include "loopbackserver.h"
#include "mainwindowrig.h"
#include "recordingsharedialogs.h"
#include "filetestutils.h"
#include "screenshots.h"
#include "testmain.h"

#include "../pages/drawtestutils.h"
#include "../pages/sharedialogrig.h"

#include <QCryptographicHash>
#include <QJsonDocument>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrlQuery>

namespace {

const QString kListPath = QStringLiteral("/v1/config/share");

QStringList rowNames(const GSMViewTraditionConfig *list)
{
    QStringList names;
    for (const GSMListWidgetItemWithText *row : list->rows())
        names << row->getModel().configName;
    return names;
}

QString currentRowName(const GSMViewTraditionConfig *list)
{
    const int row = list->listWidget()->currentRow();
    return row >= 0 ? list->rows().at(row)->getModel().configName : QString();
}

} // namespace

class TestMainWindowSharedCentre : public QObject
{
    Q_OBJECT

    LoopbackServer m_server;
    std::unique_ptr<MainWindowRig> m_rig;

    const QString kEmail = QStringLiteral("sharer@example.com");
    const QString kPassword = QStringLiteral("Share6pass");

    // The window with a mouse open; with an account, logged in on the fake
    // cloud before the window starts (it finds the stored login).
    MainWindow &openWithMouse(bool loggedIn = false, int mouseType = KR64)
    {
        m_rig = std::make_unique<MainWindowRig>();
        if (loggedIn) {
            [&] {
                QVERIFY(prepareCloudCase(m_server, kEmail, kPassword, QStringLiteral("分享者")));
                QVERIFY(loginOnCloud(kEmail, kPassword));
            }();
        }
        MainWindow &window = m_rig->openWindow();
        window.show();
        if (mouseType == KR740)
            m_rig->plugThroughReceiver(KR740);
        else
            m_rig->plug(mouseType);
        m_rig->pollNow();
        return window;
    }

private slots:
    void initTestCase()
    {
        useCjkFont();
        QVERIFY(m_server.start());
        CloudTransport::setTransferTimeoutMs(2000);
        installSharedCloudRequests();
    }
    void init() { QVERIFY(m_server.reset()); }
    void cleanup() { m_rig.reset(); }
    void cleanupTestCase()
    {
        SharedCloudRequests::installFactory({});
        m_server.stop();
    }

    void constructionAsksForTheConfigurationLists()
    {
        m_rig = std::make_unique<MainWindowRig>();
        // The rig starts on a fresh data root: the cloud address goes in after.
        QVERIFY(useAsCloud(m_server));
        MainWindow &window = m_rig->openWindow();
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(kListPath).size(), 2, 5000);
        QStringList orders;
        for (const QJsonValue &request : m_server.requests(kListPath)) {
            const QUrlQuery query(request.toObject().value("query").toString());
            QCOMPARE(query.queryItemValue("shareType"), QStringLiteral("config"));
            orders << query.queryItemValue("orderType");
        }
        QCOMPARE(orders.size(), 2);
        QVERIFY(orders.contains("hot") && orders.contains("new"));
        QCOMPARE(window.form().stackedWidget->widget(PageShare), window.form().mSharePage);
        QVERIFY(window.form().mTraditionConfigView->isHidden());
    }

    // Every way into the centre shows page 3 on the asked tab.
    void waysIntoTheCentre()
    {
        m_rig = std::make_unique<MainWindowRig>();
        // The rig starts on a fresh data root: the cloud address goes in after.
        QVERIFY(useAsCloud(m_server));
        MainWindow &window = m_rig->openWindow();
        GSMViewSharedCenter *centre = window.form().mSharePage;
        // The construction's lists answered first (a list still on its way
        // refuses a second request).
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(kListPath).size(), 2, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!centre->isFetching(), 5000);
        emit window.form().mMacroView->sigJumpToSharePage(ItemTypeMacro);
        QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageShare));
        QCOMPARE(centre->currentType(), int(ItemTypeMacro));
        QCOMPARE(window.form().navigationWidget->currentButton(), NavigationSharedCentre);
        window.slot_NavigationButtonBePressed(NavigationSharedCentre, true);
        QCOMPARE(centre->currentType(), int(ItemTypeConfig));
        QCOMPARE(centre->currentOrder(), int(OrderTypeHot));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requests(kListPath).size(), 6, 5000);
    }

    // Opening a mouse fills the list, default first, with the selection
    // marked; a click on a row switches the configuration; a change of the
    // files refills the list.
    void localListFollowsTheConfigurations()
    {
        MainWindow &window = openWithMouse();
        GSMViewTraditionConfig *list = window.form().mTraditionConfigView;
        MouseConfigControl *control = MouseConfigControl::instance();
        QVERIFY(!list->rows().isEmpty());
        QCOMPARE(rowNames(list).first(), MouseConfigControl::kDefaultConfigName);
        const QString selectedName = MouseConfigControl::getConfigNameById(control->getSelectConfigId(), KR64);
        QCOMPARE(currentRowName(list), selectedName);

        const TransferModel added = control->addConfigFromDefault(QStringLiteral("竞技"), false);
        QVERIFY(added.localId > 0);
        emit control->sig_configFileChange();
        QTRY_COMPARE(rowNames(list).last(), QStringLiteral("竞技"));

        QTest::mouseClick(window.form().mBottomWidget->configPanel()->toggleButton(), Qt::LeftButton);
        QVERIFY(list->isVisible());
        QListWidget *widget = list->listWidget();
        const QRect rect = widget->visualItemRect(widget->item(widget->count() - 1));
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 5, rect.center().y()));
        m_rig->settle();
        QCOMPARE(control->getSelectConfigId(), added.localId);
        QCOMPARE(currentRowName(list), QStringLiteral("竞技"));
        QCOMPARE(window.form().mBottomWidget->configPanel()->configNameLabel()->text(), QStringLiteral("竞技"));
        QTRY_VERIFY(window.form().mTraditionConfigView->findChild<QWidget *>(QStringLiteral("widgetMain"))->width()
                    == 343);
        QVERIFY(saveScreenshot(&window, QStringLiteral("window_localconfigurations")));

        QTest::mouseClick(window.form().mBottomWidget->configPanel()->toggleButton(), Qt::LeftButton);
        QTRY_VERIFY(list->isHidden());
    }

    // A share tried without a login offers it: warning 10, whose "登录"
    // opens the account dialog. Logged in, the share dialog opens instead.
    void shareWithoutLoginOffersIt_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("logged out") << false;
        QTest::newRow("logged in") << true;
    }
    void shareWithoutLoginOffersIt()
    {
        QFETCH(bool, loggedIn);
        MainWindow &window = openWithMouse(loggedIn);
        QCOMPARE(window.isLoggedIn(), loggedIn);
        RecordingShareDialogs dialogs;
        MouseConfigControl *control = MouseConfigControl::instance();
        QVERIFY(control->addConfigFromDefault(QStringLiteral("竞技"), false).localId > 0);
        emit control->sig_configFileChange();
        GSMViewTraditionConfig *list = window.form().mTraditionConfigView;
        QTRY_COMPARE(rowNames(list).last(), QStringLiteral("竞技"));
        m_rig->answerer.clear();
        // The row keeps its share button hidden; its click is what reaches
        // the list.
        list->rows().last()->findChild<QPushButton *>(QStringLiteral("mSharedBtn"))->click();
        if (loggedIn) {
            QCOMPARE(dialogs.kinds(), QList<ShareDialogKind>{ShareDialogKind::ConfigShare});
            QCOMPARE(m_rig->answerer.seen(), QList<int>());
            return;
        }
        QCOMPARE(m_rig->answerer.seen(), QList<int>{WarningLogInFirst});
        QTRY_COMPARE(m_rig->answerer.accountDialogsSeen(), 1);
        QVERIFY(dialogs.opened().isEmpty());
    }

    // The screen picture editor's share: the drawn picture is stored in the
    // selected configuration and shared with what the user typed in the
    // KR740's share dialog, the file's digest and the upload's path.
    void pictureSharedFromTheEditor()
    {
        MainWindow &window = openWithMouse(true, KR740);
        QVERIFY(registerCentreDialogPresenter(&window));
        MainSettingWidget *settings = window.form().MainSettingPage;
        QTest::mouseClick(settings->settingButtons()->button(2), Qt::LeftButton);
        DrawDialog *editor = settings->drawDialog();
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("Brush_Button")), Qt::LeftButton);
        drawStroke(editor->canvas(), QPoint(12, 12), QPoint(200, 60));
        QTest::mouseClick(editor->findChild<QPushButton *>(QStringLiteral("ShareButton")), Qt::LeftButton);
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(QString(dialog->metaObject()->className()), QStringLiteral("GSMDialogOLEDShared"));
        QVERIFY(saveScreenshot(dialog, QStringLiteral("window_share_picture")));
        ShareDialogRig::typeAndClick(dialog, "mDescription", QStringLiteral("像素猫"), "btnOK");
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->tips.messages(), QStringList{QStringLiteral("分享成功")}, 8000);
        const QString picture =
            MouseOLEDControl::instance()->getOLEDPictureFile(MouseConfigControl::instance()->getSelectConfigId());
        QVERIFY(!picture.isEmpty());
        QJsonArray shares;
        for (const QJsonValue &request : m_server.requests(kListPath))
            if (request.toObject().value("method").toString() == QLatin1String("POST"))
                shares.append(request);
        QCOMPARE(shares.size(), 1);
        const QJsonObject shared = QJsonDocument::fromJson(LoopbackServer::body(shares.first().toObject())).object();
        QCOMPARE(shared.value("description").toString(), QStringLiteral("像素猫"));
        QCOMPARE(shared.value("shareType").toString(), QStringLiteral("oled"));
        QCOMPARE(shared.value("fileMd5").toString(),
                 QString::fromLatin1(QCryptographicHash::hash(FileTest::readBytes(picture), QCryptographicHash::Md5).toHex()));
        QCOMPARE(m_server.requests(QStringLiteral("/v1/file/upload")).size(), 1);
    }
};

TESSEL_GUI_TEST_MAIN(TestMainWindowSharedCentre)
#include "tst_mainwindow_sharedcentre.moc"
