// The main window's rows of the shared-configuration centre and the local
// configuration list: the centre's lists asked for at construction, the
// ways into the centre, the list refilled when a mouse opens and when the
// files change, a row click that switches the configuration, the selection
// shown in the list and the bottom bar, and the bar's toggle.

#include "pages/macroedit/kmacroview.h"
#include "pages/sharedcentre/gsmbottomwidget2.h"
#include "pages/sharedcentre/gsmlistwidgetitemwithtext.h"
#include "pages/sharedcentre/gsmviewsharedcenter.h"
#include "pages/sharedcentre/gsmviewtraditionconfig.h"
#include "shell/bottomwidget.h"
#include "shell/navigationbar.h"

#include "cloud/cloudtransport.h"
#include "config/mouseconfigcontrol.h"
#include "vocabulary/mousetype.h"

#include "cloudtestutils.h"
#include "loopbackserver.h"
#include "mainwindowrig.h"
#include "screenshots.h"
#include "testmain.h"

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

    MainWindow &openWithMouse()
    {
        m_rig = std::make_unique<MainWindowRig>();
        MainWindow &window = m_rig->openWindow();
        window.show();
        m_rig->plug(K516C);
        m_rig->pollNow();
        return window;
    }

private slots:
    void initTestCase()
    {
        useCjkFont();
        QVERIFY(m_server.start());
        CloudTransport::setTransferTimeoutMs(2000);
    }
    void init() { QVERIFY(m_server.reset()); }
    void cleanup() { m_rig.reset(); }
    void cleanupTestCase() { m_server.stop(); }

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
        const QString selectedName = MouseConfigControl::getConfigNameById(control->getSelectConfigId(), K516C);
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
};

TESSEL_GUI_TEST_MAIN(TestMainWindowSharedCentre)
#include "tst_mainwindow_sharedcentre.moc"
