// The main window's account and software-version wiring against the fake
// cloud over loopback HTTP: the account dialog behind the header's login
// button (modal, closed by a login, a registration or the window's
// dialog-closing signal), and the software check through the version
// request on its own thread.

#include "cloud/backuprequests.h"
#include "cloud/cloudtransport.h"
#include "config/mouseconfigcontrol.h"
#include "config/firmwarepaths.h"
#include "config/operatetoken.h"
#include "pages/account/userdialog.h"
#include "pages/account/userlineeidt.h"
#include "pages/supportwidget.h"
#include "widgets/topwidget.h"
#include "widgets/warningdialog.h"
#include "vocabulary/mousetype.h"
#include "vocabulary/warnings.h"

#include "cloudtestutils.h"
#include "loopbackserver.h"
#include "mainwindowrig.h"
#include "screenshots.h"
#include "testmain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

const QString kEmail = QStringLiteral("ada@example.com");
const QString kPassword = QStringLiteral("secret1");
const QString kOwnVersion = QStringLiteral("1.0.001005.1229");

void typeInto(QLineEdit *input, const QString &text)
{
    input->clear();
    QTest::keyClicks(input, text);
}

} // namespace

class TestMainWindowAccount : public QObject
{
    Q_OBJECT

    LoopbackServer m_server;
    std::unique_ptr<MainWindowRig> m_rig;
    bool m_cloudReady = false;

    // The rig starts from a fresh data root; the cloud address and the
    // account go into it before the window is built.
    MainWindow &open()
    {
        m_rig = std::make_unique<MainWindowRig>();
        m_cloudReady = prepareCloudCase(m_server, kEmail, kPassword, QStringLiteral("Ada"));
        MainWindow &window = m_rig->openWindow();
        m_rig->answerer.setCloseAccountDialogs(false);
        window.show();
        return window;
    }

    // Clicks the header's login button and runs what the user does in the
    // account dialog while it runs modal; true when the dialog's run ended
    // (a dialog still open after the limit is closed and gives false).
    bool inUserDialog(MainWindow &window, const std::function<void(UserDialog &)> &steps)
    {
        bool stepped = false;
        QTimer::singleShot(0, &window, [&window, &steps, &stepped] {
            if (UserDialog *dialog = window.findChild<UserDialog *>()) {
                stepped = true;
                steps(*dialog);
            }
        });
        bool limitReached = false;
        QTimer limit;
        limit.setSingleShot(true);
        connect(&limit, &QTimer::timeout, &window, [&window, &limitReached] {
            limitReached = true;
            if (UserDialog *dialog = window.findChild<UserDialog *>())
                dialog->close();
        });
        limit.start(10000);
        QTest::mouseClick(window.form().Top_Widget->loginButton(), Qt::LeftButton);
        return stepped && !limitReached && !window.findChild<UserDialog *>();
    }

    void seedVersion(const QString &version)
    {
        QVERIFY(m_server.seed(QJsonObject{
            {"versions", QJsonObject{{"k420-software", QJsonObject{{"version", version},
                                                                   {"downloadUrl", "https://example.org/new.zip"},
                                                                   {"versionDate", "2026-01-01"}}}}}}));
    }

private slots:
    void initTestCase()
    {
        useCjkFont();
        QVERIFY(m_server.start());
        CloudTransport::setTransferTimeoutMs(1500);
        QCoreApplication::setApplicationVersion(kOwnVersion);
    }

    void cleanup() { m_rig.reset(); }

    // Logging in through the dialog stores the account, closes the dialog,
    // shows the nickname in the header and opens the personal centre.
    void loginFromTheHeader()
    {
        MainWindow &window = open();
        QVERIFY(m_cloudReady);
        QVERIFY(!window.isLoggedIn());
        QVERIFY(inUserDialog(window, [](UserDialog &dialog) {
            QCOMPARE(dialog.pos(), QPoint(0, 0));
            QVERIFY(dialog.isModal());
            typeInto(dialog.loginPage()->emailInput(), kEmail);
            typeInto(dialog.loginPage()->passwordInput(), kPassword);
            QTest::mouseClick(dialog.loginPage()->loginButton(), Qt::LeftButton);
        }));
        QVERIFY(window.isLoggedIn());
        QVERIFY(MouseConfigControl::instance()->isLogin());
        QCOMPARE(window.form().Top_Widget->nameLabel()->text(), QStringLiteral("Ada"));
        QCOMPARE(window.form().stackedWidget->currentIndex(), int(PageCloudSync));
        QCOMPARE(OperateToken().GetToken(), m_server.tokenOf(kEmail));
    }

    // A failed login keeps the dialog open and the window logged out; the
    // window's dialog-closing signal (a removed mouse) ends its run.
    void closedByTheWindow()
    {
        MainWindow &window = open();
        QVERIFY(m_cloudReady);
        QVERIFY(inUserDialog(window, [&window](UserDialog &dialog) {
            typeInto(dialog.loginPage()->emailInput(), kEmail);
            typeInto(dialog.loginPage()->passwordInput(), QStringLiteral("wrong1"));
            QTest::mouseClick(dialog.loginPage()->loginButton(), Qt::LeftButton);
            QTRY_VERIFY(!dialog.loginPage()->messageLabel()->text().isEmpty());
            QVERIFY(dialog.isVisible());
            emit window.sig_CloseDialog();
        }));
        QVERIFY(!window.isLoggedIn());
        QCOMPARE(OperateToken().GetToken(), QStringLiteral("NULL"));
    }

    // A registration closes the dialog and shows warning 45 over the window.
    void registrationWarns()
    {
        MainWindow &window = open();
        QVERIFY(m_cloudReady);
        QVERIFY(inUserDialog(window, [](UserDialog &dialog) {
            QTest::mouseClick(dialog.loginPage()->registerButton(), Qt::LeftButton);
            UserRegisterWidget *page = dialog.registerPage();
            typeInto(page->nameInput(), QStringLiteral("Bob"));
            typeInto(page->emailInput(), QStringLiteral("bob@example.com"));
            typeInto(page->passwordInput(), QStringLiteral("abcdef"));
            typeInto(page->againInput(), QStringLiteral("abcdef"));
            QTest::mouseClick(page->registerButton(), Qt::LeftButton);
        }));
        QCOMPARE(m_rig->answerer.seen(), QList<int>{WarningRegistered});
        QVERIFY(loginOnCloud(QStringLiteral("bob@example.com"), QStringLiteral("abcdef")));
        QVERIFY(!window.isLoggedIn());
    }

    // The software check goes to the version request on its own thread
    // with "k420-software" and its answer comes back to the window.
    void softwareCheck_data()
    {
        QTest::addColumn<QString>("serverVersion"); // empty: none known
        QTest::addColumn<bool>("atDeviceOpen");
        QTest::addColumn<int>("warning");
        QTest::newRow("same version, asked") << kOwnVersion << false << int(WarningSoftwareUpToDate);
        QTest::newRow("newer version, asked") << "1.0.2" << false << int(WarningNewSoftwareNoReminder);
        QTest::newRow("none known, asked") << "" << false << int(WarningSoftwareCheckFailed);
        QTest::newRow("newer version, at device open") << "1.0.2" << true << int(WarningNewSoftware);
    }
    void softwareCheck()
    {
        QFETCH(QString, serverVersion);
        QFETCH(bool, atDeviceOpen);
        QFETCH(int, warning);
        MainWindow &window = open();
        QVERIFY(m_cloudReady);
        if (!serverVersion.isEmpty())
            seedVersion(serverVersion);
        QVERIFY(window.versionThread()->isRunning());
        QCOMPARE(window.versionRequest()->thread(), window.versionThread());
        QVERIFY(window.versionThread() != QThread::currentThread());
        QString message;
        m_rig->answerer.setAction(WarningSoftwareCheckFailed, [&message](WarningDialog *dialog) {
            message = dialog->form().WarningTextEdit->toPlainText();
            dialog->close();
        });

        if (atDeviceOpen) {
            m_rig->plug(KR64);
            m_rig->pollNow();
        } else {
            window.slot_SoftwareUpdateArrowsBySupprotWidget();
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_rig->answerer.seen().contains(warning), 10000);
        const QJsonArray requests = m_server.requests("/v1/driver/version");
        QCOMPARE(requests.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(LoopbackServer::body(requests.at(0).toObject())).object();
        QCOMPARE(body, QJsonObject({{"versionType", "k420-software"}}));
        const bool newer = !serverVersion.isEmpty() && serverVersion != kOwnVersion;
        QCOMPARE(window.downloadPath(), newer ? QStringLiteral("https://example.org/new.zip") : QString());
        if (warning == WarningSoftwareCheckFailed)
            QCOMPARE(message, QStringLiteral("no such version"));
    }

    // The support page in the window runs the real version request and
    // downloader: its software check asks for "k420-software" through the
    // window, its firmware check for the model's "-firmware"; an accepted
    // offer is downloaded from the cloud and stored as the model's file.
    void supportPageChecksAndDownloads()
    {
        MainWindow &window = open();
        QVERIFY(m_cloudReady);
        seedVersion(kOwnVersion);
        const QByteArray firmware(300, '\x5a');
        QVERIFY(m_server.seedFile(QStringLiteral("/files/kr64.MTP"), firmware));
        QVERIFY(m_server.seed(QJsonObject{
            {"versions", QJsonObject{{"kr64-firmware", QJsonObject{{"version", "999"},
                                                                   {"downloadUrl", m_server.url("/files/kr64.MTP").toString()},
                                                                   {"versionDate", "2026-01-01"}}}}}}));
        m_rig->plug(KR64);
        m_rig->pollNow();
        QTRY_COMPARE(m_server.requests("/v1/driver/version").size(), 1); // at device open: same version
        QWidget *page = window.form().SupportPage;
        window.slot_GoToSupportWidget();

        QTest::mouseClick(page->findChild<QPushButton *>("CheckSoftwareUpdateButton"), Qt::LeftButton);
        QTRY_VERIFY(m_rig->answerer.seen().contains(WarningSoftwareUpToDate));
        QTest::mouseClick(page->findChild<QPushButton *>("CheckUpdateButton"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_rig->answerer.updateDialogsSeen(), 1, 10000);

        QStringList asked;
        for (const QJsonValue &record : m_server.requests("/v1/driver/version"))
            asked << QJsonDocument::fromJson(LoopbackServer::body(record.toObject()))
                         .object()
                         .value("versionType")
                         .toString();
        QCOMPARE(asked, (QStringList{"k420-software", "k420-software", "kr64-firmware"}));
        QVERIFY(m_rig->answerer.seen().contains(WarningFirmwareUpdateOffer));
        QFile stored(downloadedFirmwarePath(KR64));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QCOMPARE(stored.readAll(), firmware);
    }

    void screenshot()
    {
        MainWindow &window = open();
        QVERIFY(m_cloudReady);
        QVERIFY(inUserDialog(window, [](UserDialog &dialog) {
            QVERIFY(saveScreenshot(dialog.window(), QStringLiteral("mainwindow_userdialog")));
            dialog.close();
        }));
    }
};

TESSEL_GUI_TEST_MAIN(TestMainWindowAccount)
#include "tst_mainwindow_account.moc"
