// The main window with the personal centre against the fake cloud: the page
// in its place, the header's account shown on it, the backup reached only
// through warning 2 and the device worker, the restore through warning 4,
// and one loading overlay counted over the page and the device worker.

#include "pages/cloudsync/cloudsyncwidget.h"
#include "pages/account/userlineeidt.h"

#include "cloud/cloudtransport.h"
#include "config/mouseconfigcontrol.h"
#include "config/operatetoken.h"
#include "config/paths.h"
#include "device/dcdatahandle.h"
#include "widgets/loadmessagedialog.h"
#include "widgets/navigationbar.h"
#include "widgets/warningdialog.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/warnings.h"

#include "cloudtestutils.h"
#include "filetestutils.h"
#include "loopbackserver.h"
#include "mainwindowrig.h"
#include "screenshots.h"
#include "testmain.h"
#include "ziptestutils.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

const QString kEmail = QStringLiteral("player@example.com");
const QString kPassword = QStringLiteral("Secret6pass");
const QString kNickname = QStringLiteral("一位很长名字的玩家");
constexpr int kTryMs = 15000;

} // namespace

class TestMainWindowCloud : public QObject
{
    Q_OBJECT

    LoopbackServer m_server;
    std::unique_ptr<MainWindowRig> m_rig;

    // A window with a KR64 open, its user logged in on the fake cloud.
    MainWindow &openLoggedIn()
    {
        m_rig = std::make_unique<MainWindowRig>();
        [&] {
            QVERIFY(prepareCloudCase(m_server, kEmail, kPassword, kNickname));
            QVERIFY(loginOnCloud(kEmail, kPassword));
        }();
        MainWindow &window = m_rig->openWindow();
        window.show();
        m_rig->plug(KR64);
        m_rig->pollNow();
        m_rig->answerer.clear();
        return window;
    }

    CloudSyncWidget *page() const { return m_rig->window().form().CloudSyncPage; }

private slots:
    void initTestCase()
    {
        useCjkFont();
        QVERIFY(m_server.start());
        CloudTransport::setTransferTimeoutMs(1500);
    }
    void cleanup() { m_rig.reset(); }
    void cleanupTestCase() { m_server.stop(); }

    // The header's nickname (shortened) reaches the page; the page asks the
    // cloud whether a backup exists from the event loop after the window is
    // built. Choosing the tab and logging out empty the password inputs.
    void accountReachesThePage()
    {
        MainWindow &window = openLoggedIn();
        QCOMPARE(window.page(PageCloudSync), static_cast<QWidget *>(page()));
        QCOMPARE(page()->userNameLineEdit()->text(), kNickname.left(7) + "...");
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requests("/v1/driver/macro/config/get").size(), 1, kTryMs);
        QTRY_VERIFY(!page()->downloadButton()->isEnabled());

        QTest::keyClicks(page()->oldPasswordInput(), "abc123");
        QTest::mouseClick(window.form().navigationWidget->button(NavigationPersonalCentre), Qt::LeftButton);
        QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageCloudSync));
        QCOMPARE(page()->oldPasswordInput()->text(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!window.loadingOverlay()->isVisible(), 5000);
        QVERIFY(saveScreenshot(&window, QStringLiteral("window_cloudsync")));

        QTest::keyClicks(page()->newPasswordInput(), "abc123");
        QTest::mouseClick(page()->quitUserButton(), Qt::LeftButton);
        QTRY_COMPARE(m_rig->answerer.seen(), QList<int>{WarningLogOut});
        QTRY_VERIFY(!window.isLoggedIn());
        QCOMPARE(page()->newPasswordInput()->text(), QString());
        QVERIFY(OperateToken().GetEmail().isEmpty());
    }

    // Upload button, warning 2 answered OK, the device worker's signal, the
    // backup, warning 17; then the restore through warning 4 ends in 22. The
    // overlay is down at the end of each.
    void backupAndRestoreThroughTheWindow()
    {
        MainWindow &window = openLoggedIn();
        QVERIFY(FileTest::writeBytes(getConfigMouseLocalFilePath(KR64) + "/ConfigJsonFile/Config7.json", "{}"));
        window.slot_NavigationButtonBePressed(NavigationPersonalCentre);

        QTest::mouseClick(page()->uploadButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->answerer.seen(),
                                  (QList<int>{WarningUploadConfigs, WarningUploadSucceeded}), kTryMs);
        const QJsonObject backups = m_server.cloudState().value("backups").toObject().value(kEmail).toObject();
        QVERIFY(backups.contains("config:" + getMouseTypeFolderName(KR64)));
        QVERIFY(backups.contains("macro"));
        QTRY_VERIFY_WITH_TIMEOUT(!window.loadingOverlay()->isVisible(), 5000);

        QVERIFY(QFile::remove(getConfigMouseLocalFilePath(KR64) + "/ConfigJsonFile/Config7.json"));
        m_rig->answerer.clear();
        // The restore runs inside warning 4's answer and shows its own
        // warning there: the answer is clicked from the event loop, not from
        // inside the answerer's round.
        m_rig->answerer.setAction(WarningDownloadCloudConfigs, [](WarningDialog *dialog) {
            QTimer::singleShot(0, dialog->form().OkButton, &QPushButton::click);
        });
        QTest::mouseClick(page()->downloadButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->answerer.seen(),
                                  (QList<int>{WarningDownloadCloudConfigs, WarningDownloadSucceeded}), kTryMs);
        QVERIFY(QFile::exists(getConfigMouseLocalFilePath(KR64) + "/ConfigJsonFile/Config7.json"));
        QTRY_VERIFY_WITH_TIMEOUT(!window.loadingOverlay()->isVisible(), 5000);
        QCOMPARE(window.loadingOverlay()->runningOperations(), 0);
    }

    // A backup that overlaps a device write: the page's end does not take
    // the overlay down while the worker's operation runs.
    void overlayCountsPageAndDevice()
    {
        MainWindow &window = openLoggedIn();
        LoadMessageDialog *overlay = window.loadingOverlay();
        QTRY_VERIFY_WITH_TIMEOUT(!overlay->isVisible(), 5000);

        emit page()->sig_ShowLoadingDialog();
        emit window.dataHandle()->sig_ShowLoadingDialog();
        m_rig->settle();
        emit page()->sig_EndLoadingDialog();
        QTest::qWait(3 * LoadMessageDialog::kTickMsec * (LoadMessageDialog::kNormalMinimumTurn + 1));
        QVERIFY(overlay->isVisible());
        QCOMPARE(overlay->runningOperations(), 1);

        emit window.dataHandle()->sig_EndLoadingDialog();
        m_rig->settle();
        QTRY_VERIFY_WITH_TIMEOUT(!overlay->isVisible(), 5000);
        QCOMPARE(overlay->runningOperations(), 0);
    }
};

TESSEL_GUI_TEST_MAIN(TestMainWindowCloud)
#include "tst_mainwindow_cloud.moc"
