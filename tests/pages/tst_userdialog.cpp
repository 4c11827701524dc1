// The account dialog driven by clicks and typing against the fake cloud over
// loopback HTTP (the real account requests): the local checks of each form,
// the page changes, the forgotten-password path from the mail to the new
// password, and a login that stores the account and closes the dialog.

#include "pages/account/accountinputrules.h"
#include "pages/account/userdialog.h"
#include "pages/account/userlineeidt.h"

#include "cloud/cloudtransport.h"
#include "common/resultcodes.h"
#include "config/operatetoken.h"
#include "widgets/texthelpers.h"

#include "cloudtestutils.h"
#include "loopbackserver.h"
#include "pagestage.h"
#include "recordinganalytics.h"
#include "testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTextEdit>

#include <memory>

namespace {

const QString kEmail = QStringLiteral("ada@example.com");
const QString kPassword = QStringLiteral("secret1");
const QString kNick = QStringLiteral("Ada");

// Returns the "email" field of a recorded request's JSON body. A body that is not a JSON object,
// or has no such field, gives an empty string, so a comparison with a typed address then fails
// instead of crashing.
QString requestEmail(const QJsonObject &record)
{
    return QJsonDocument::fromJson(LoopbackServer::body(record)).object().value("email").toString();
}

// Clears first so that retyping replaces earlier text. keyClicks sends real key events, so the
// input's validator and its text-edited handlers run just as they do for a user; setText would
// bypass both, and the codeValidator and lineEditModes cases depend on that filtering.
void typeInto(QLineEdit *input, const QString &text)
{
    input->clear();
    QTest::keyClicks(input, text);
}

// A real mouse click goes through the button's clicked path. A disabled button ignores it, and
// loginFails relies on that for its second click.
void click(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Each test slot opens a fresh dialog on its own stage, while the loopback server runs for the
// whole run. Its per-case cloud state is rebuilt in init, which QtTest calls before every data row
// as well as every test.
class TestUserDialog : public QObject
{
    Q_OBJECT

    LoopbackServer m_server;
    // cleanup only resets the stage and clears m_dialog; this class never deletes the dialog
    // itself.
    std::unique_ptr<PageStage> m_stage;
    UserDialog *m_dialog = nullptr;
    // Recreated in init so hasOperationEvent sees only the events of the current row.
    std::unique_ptr<RecordingAnalytics> m_analytics;

    // Call this once per test. A second call would replace m_stage and destroy the earlier stage.
    // The frame position that registerChecks expects is measured on this 1200x730 stage.
    UserDialog &openDialog()
    {
        m_dialog = new UserDialog;
        m_stage = std::make_unique<PageStage>(m_dialog, QSize(1200, 730));
        return *m_dialog;
    }

    // Page indices are compared against the UserPage values cast to int.
    int currentPage() const { return m_dialog->pageStack()->currentIndex(); }

    // Reads the fake cloud's captcha map, keyed by address. It is empty until a code has been
    // mailed to that address, which is why forgotVerifyReset checks it is not empty.
    QString captchaOf(const QString &email) const
    {
        return m_server.cloudState().value("captchas").toObject().value(email).toString();
    }

    // An Operation event matches only if its action equals the given action and both its label and
    // extra equal the joined string, which is the action, an underscore and an outcome suffix, as
    // in the calls below.
    bool hasOperationEvent(const QString &action, const QString &joined) const
    {
        for (const RecordingAnalytics::Event &event : m_analytics->events())
            if (event.kind == RecordingAnalytics::Event::Operation && event.action == action
                && event.label == joined && event.extra == joined)
                return true;
        // An empty event list, or one with no match, gives false.
        return false;
    }

    // Sends the forgot page's address and waits for the verify page.
    void mailCode(const QString &email)
    {
        // Starts from the login page, so it must run on a freshly opened dialog. A failing check
        // in this helper only returns from the helper; the calling test is marked failed but
        // carries on.
        click(m_dialog->loginPage()->forgetPasswordButton());
        QCOMPARE(currentPage(), int(UserPageForgot));
        typeInto(m_dialog->forgotPage()->emailInput(), email);
        click(m_dialog->forgotPage()->sendButton());
        // QTRY_COMPARE keeps the event loop running while it polls, so the reply from the loopback
        // server can arrive and switch the page.
        QTRY_COMPARE(currentPage(), int(UserPageVerify));
        QCOMPARE(m_dialog->verifyPage()->email(), email);
    }

private slots:
    // Runs once. The page look and the server are shared by every test, and the transfer timeout
    // is set once for all of them, above the 400 ms delays that loginFails uses.
    void initTestCase()
    {
        QVERIFY(usePageLook());
        QVERIFY(m_server.start());
        CloudTransport::setTransferTimeoutMs(1500);
    }

    // prepareCloudCase registers kEmail with kPassword and kNick afresh, so every row starts from
    // the same cloud state, including the captchas.
    void init()
    {
        QVERIFY(prepareCloudCase(m_server, kEmail, kPassword, kNick));
        m_analytics = std::make_unique<RecordingAnalytics>();
    }

    // The stage goes first, then the now-dangling dialog pointer is cleared.
    void cleanup()
    {
        m_stage.reset();
        m_dialog = nullptr;
        m_analytics.reset();
    }

    // The register form's checks in their order; a form that passes them
    // reaches the cloud, registers the account and closes with warning 45.
    void registerChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("again");
        QTest::addColumn<QString>("refusal"); // empty: sent

        // The expected refusals come from AccountPage itself, so the rows compare against exactly
        // the text the page shows.
        const QString differ = AccountPage::faultMessage(AccountInputFault::PasswordsDiffer);
        const QString tooShort = AccountPage::faultMessage(AccountInputFault::PasswordTooShort);
        const QString tooLong = AccountPage::faultMessage(AccountInputFault::PasswordTooLong);
        const QString empty = AccountPage::faultMessage(AccountInputFault::EmptyInput);
        const QString nameLong = AccountPage::faultMessage(AccountInputFault::NameTooLong);
        // "abc" and "abd" are also too short, and the next row's name and e-mail are empty. Both
        // still get the mismatch message, so the mismatch check runs before the length and
        // emptiness checks.
        QTest::newRow("mismatch before length") << "Bob" << "bob@x.cn" << "abc" << "abd" << differ;
        QTest::newRow("mismatch before empty") << "" << "" << "abcdef" << "abcdeg" << differ;
        // 5 is refused, 6 and 16 are sent, and 17 is refused, so a password of 6 to 16 characters
        // passes.
        QTest::newRow("5 characters") << "Bob" << "bob@x.cn" << "abcde" << "abcde" << tooShort;
        QTest::newRow("6 characters") << "Bob" << "bob@x.cn" << "abcdef" << "abcdef" << "";
        QTest::newRow("16 characters") << "Bob" << "bob@x.cn" << "abcdefghij123456" << "abcdefghij123456" << "";
        QTest::newRow("17 characters") << "Bob" << "bob@x.cn" << "abcdefghij1234567"
                                       << "abcdefghij1234567" << tooLong;
        // An empty e-mail and an empty name get the same message.
        QTest::newRow("empty e-mail") << "Bob" << "" << "abcdef" << "abcdef" << empty;
        QTest::newRow("empty name") << "" << "bob@x.cn" << "abcdef" << "abcdef" << empty;
        // A name of 7 characters passes and one of 8 is refused.
        QTest::newRow("name of 7") << "Bobbyyy" << "bob@x.cn" << "abcdef" << "abcdef" << "";
        QTest::newRow("name of 8") << "Bobbyyyy" << "bob@x.cn" << "abcdef" << "abcdef" << nameLong;
    }
    void registerChecks()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, again);
        QFETCH(QString, refusal);
        UserDialog &dialog = openDialog();
        // The spy is made before any click so it catches the warning emitted when registration
        // succeeds.
        QSignalSpy warnings(&dialog, &UserDialog::sig_ShowWarningDialog);
        click(dialog.loginPage()->registerButton());
        QCOMPARE(currentPage(), int(UserPageRegister));
        // Changing to the register page must leave the frame at (386, 137) on the 1200x730 stage.
        QCOMPARE(dialog.frame()->pos(), QPoint(386, 137));
        UserRegisterWidget *page = dialog.registerPage();
        typeInto(page->nameInput(), name);
        typeInto(page->emailInput(), email);
        typeInto(page->passwordInput(), password);
        typeInto(page->againInput(), again);
        click(page->registerButton());

        if (!refusal.isEmpty()) {
            QCOMPARE(page->messageLabel()->toolTip(), refusal);
            // Waits so that any request sent despite the refusal would have reached the server. A
            // count of zero then means nothing was sent, not that a request is still in flight.
            QTest::qWait(200);
            QCOMPARE(m_server.requests("/v1/user/register").size(), 0);
            QVERIFY(dialog.isVisible());
            return;
        }
        // On success the dialog hides once the reply arrives, having emitted exactly one warning,
        // 45.
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(warnings.at(0).at(0).toInt(), 45);
        // Logging in directly on the fake cloud with the typed values proves the account was
        // stored with that password.
        QVERIFY(loginOnCloud(email, password)); // the account exists with that password
        QVERIFY(hasOperationEvent("注册", "注册_成功"));
    }

    // The forgot page sends only an address of letters and digits before
    // the at sign and at least three characters after it.
    void forgotAddress_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("refusal"); // empty: sent
        const QString bad = AccountPage::faultMessage(AccountInputFault::BadAddress);
        // An empty address has its own message, distinct from the one for a malformed address.
        QTest::newRow("empty") << "" << AccountPage::faultMessage(AccountInputFault::EmptyAddress);
        QTest::newRow("dot before the at sign") << "a.b@host.com" << bad;
        QTest::newRow("underscore before the at sign") << "a_b@host.com" << bad;
        QTest::newRow("hyphen before the at sign") << "a-b@host.com" << bad;
        QTest::newRow("two characters after the at sign") << "ab@xy" << bad;
        QTest::newRow("no at sign") << "abhost.com" << bad;
        // No dot is needed after the at sign; three characters of any kind after it are enough.
        QTest::newRow("three letters without a dot") << "ab@xyz" << "";
        QTest::newRow("plain address") << "ab@host.com" << "";
        QTest::newRow("two groups") << "ab@mail.host.cn" << "";
    }
    void forgotAddress()
    {
        QFETCH(QString, email);
        QFETCH(QString, refusal);
        UserDialog &dialog = openDialog();
        click(dialog.loginPage()->forgetPasswordButton());
        ForgetPasswordWidget *page = dialog.forgotPage();
        typeInto(page->emailInput(), email);
        click(page->sendButton());
        if (!refusal.isEmpty()) {
            QCOMPARE(page->messageLabel()->toolTip(), refusal);
            QTest::qWait(200);
            QCOMPARE(m_server.requests("/v1/user/findPassword").size(), 0);
            return;
        }
        // Exactly one request is sent, and its body carries the address as typed.
        QTRY_COMPARE(m_server.requests("/v1/user/findPassword").size(), 1);
        QCOMPARE(requestEmail(m_server.requests("/v1/user/findPassword").at(0).toObject()), email);
        // Not registered with the fake cloud: its code shows and the page stays.
        QTRY_COMPARE(page->messageLabel()->toolTip(), getResultCodeMessage(10047));
        QCOMPARE(currentPage(), int(UserPageForgot));
        // The send button is enabled again after the reply, so the user can retry.
        QVERIFY(page->sendButton()->isEnabled());
    }

    // The code input takes 10000 or at most four digits.
    void codeValidator_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("10000") << "10000" << "10000";
        QTest::newRow("four digits") << "4711" << "4711";
        // The fifth digit is dropped: "47115" keeps "4711".
        QTest::newRow("a fifth digit") << "47115" << "4711";
        // "1000" is accepted, then the final "1" would make 10001, which is out of range, so it is
        // refused and "1000" stays.
        QTest::newRow("10001") << "10001" << "1000";
        // Letters are dropped, so "ab1c" keeps only "1".
        QTest::newRow("letters") << "ab1c" << "1";
        // Leading zeros stay, so "0007" is kept as typed.
        QTest::newRow("leading zeros") << "0007" << "0007";
    }
    void codeValidator()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        UserDialog &dialog = openDialog();
        // Jumps straight to the verify page without mailing a code; only the input's validator
        // matters here.
        dialog.slot_ChangePage(UserPageVerify);
        typeInto(dialog.verifyPage()->codeInput(), typed);
        QCOMPARE(dialog.verifyPage()->codeInput()->text(), kept);
    }

    // Forgot, verify and reset carry the address and the accepted code; the
    // new password works, the dialog closes with warning 46.
    void forgotVerifyReset()
    {
        UserDialog &dialog = openDialog();
        QSignalSpy warnings(&dialog, &UserDialog::sig_ShowWarningDialog);
        mailCode(kEmail);
        QVERIFY(dialog.backButton()->isVisible());
        // Mailing a code records the same operation event as a successful registration.
        QVERIFY(hasOperationEvent("注册", "注册_成功"));

        UserVerifyWidget *verify = dialog.verifyPage();
        click(verify->sendButton());
        // An empty code is refused locally, before any request is sent.
        QCOMPARE(verify->messageLabel()->toolTip(), AccountPage::faultMessage(AccountInputFault::EmptyCode));
        const QString code = captchaOf(kEmail);
        QVERIFY(!code.isEmpty());
        // Picks "0000" unless the mailed code is "0000", in which case it picks "9999". Either way
        // the typed code differs from the mailed one.
        typeInto(verify->codeInput(), code == "0000" ? "9999" : "0000");
        click(verify->sendButton());
        // The fake cloud refuses the wrong code with 10017, and the page stays on verify.
        QTRY_COMPARE(verify->messageLabel()->toolTip(), getResultCodeMessage(10017));
        QCOMPARE(currentPage(), int(UserPageVerify));

        typeInto(verify->codeInput(), code);
        QCOMPARE(verify->messageLabel()->text(), QString()); // editing empties it
        click(verify->sendButton());
        // The right code moves on to the reset page, which receives both the address and the
        // accepted code.
        QTRY_COMPARE(currentPage(), int(UserPageReset));
        ResetPasswordWidget *reset = dialog.resetPage();
        QCOMPARE(reset->email(), kEmail);
        QCOMPARE(reset->verifyCode(), code);

        typeInto(reset->passwordInput(), "newpass7");
        // "newpass8" differs from "newpass7", so the reset page refuses locally.
        typeInto(reset->againInput(), "newpass8");
        click(reset->sendButton());
        QCOMPARE(reset->messageLabel()->toolTip(), AccountPage::faultMessage(AccountInputFault::PasswordsDiffer));
        typeInto(reset->againInput(), "newpass7");
        click(reset->sendButton());
        // On success the dialog hides and emits exactly one warning, 46.
        QTRY_VERIFY(!dialog.isVisible());
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(warnings.at(0).at(0).toInt(), 46);
        QVERIFY(hasOperationEvent("验证找回密码", "验证找回密码_成功"));
        // at(0) requires that at least one newPassword request was recorded. Its body must carry
        // the address and the accepted code.
        const QJsonObject sent = m_server.requests("/v1/user/newPassword").at(0).toObject();
        const QJsonObject body = QJsonDocument::fromJson(LoopbackServer::body(sent)).object();
        QCOMPARE(body.value("email").toString(), kEmail);
        QCOMPARE(body.value("captcha").toString(), code);
        QVERIFY(loginOnCloud(kEmail, "newpass7"));
    }

    // A code mailed before and still valid (20004): the verify page opens
    // with the address, and that code leads on to the reset page.
    void pendingCodeOpensVerifyPage()
    {
        UserDialog &dialog = openDialog();
        mailCode(kEmail); // the first mail
        const QString code = captchaOf(kEmail);
        // The forgot page's input still holds kEmail from mailCode, so clicking send without
        // typing resends the same address.
        dialog.slot_ChangePage(UserPageForgot);
        click(dialog.forgotPage()->sendButton());
        // Two requests in total: the first mail and this resend.
        QTRY_COMPARE(m_server.requests("/v1/user/findPassword").size(), 2);
        QTRY_COMPARE(currentPage(), int(UserPageVerify));
        QCOMPARE(captchaOf(kEmail), code); // no new mail: the fake cloud answered 20004
        // The resend's reply records the failed variant of the operation event.
        QVERIFY(hasOperationEvent("注册", "注册_失败"));
        QCOMPARE(dialog.verifyPage()->email(), kEmail);
        typeInto(dialog.verifyPage()->codeInput(), code);
        click(dialog.verifyPage()->sendButton());
        QTRY_COMPARE(currentPage(), int(UserPageReset));
        QCOMPARE(dialog.resetPage()->email(), kEmail);
        QCOMPARE(dialog.resetPage()->verifyCode(), code);
    }

    // Code 0 stores the account, closes the dialog and tells the window.
    void loginSucceeds()
    {
        UserDialog &dialog = openDialog();
        // The dialog reports a successful login through this signal.
        QSignalSpy succeeded(&dialog, &UserDialog::sig_LoginSucced);
        typeInto(dialog.loginPage()->emailInput(), kEmail);
        typeInto(dialog.loginPage()->passwordInput(), kPassword);
        click(dialog.loginPage()->loginButton());
        QTRY_COMPARE(succeeded.size(), 1);
        QVERIFY(!dialog.isVisible());
        // A fresh OperateToken reads back what the dialog stored: the token the fake cloud issued
        // for kEmail and the nickname that prepareCloudCase registered.
        OperateToken store;
        QCOMPARE(store.GetToken(), m_server.tokenOf(kEmail));
        QCOMPARE(store.GetNickName(), kNick);
        QVERIFY(hasOperationEvent("登录", "登录_成功"));
    }

    // A refused or failed login shows its code's message, stores nothing and
    // keeps the dialog; the button is off while the request is out, so a
    // second click sends nothing.
    void loginFails_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status"); // 0: the fake cloud answers
        QTest::addColumn<int>("code");
        // An empty password also reaches the cloud and gets 10003, so the login page has no local
        // check for emptiness.
        QTest::newRow("wrong password") << "wrong1" << 0 << 10003;
        // The body says code 0, yet the expected result is -1, so the HTTP status 500 decides the
        // result, not the body.
        QTest::newRow("server error") << kPassword << 500 << -1;
        QTest::newRow("empty password") << "" << 0 << 10003;
    }
    void loginFails()
    {
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(int, code);
        if (status != 0) {
            // A scripted reply held back by 400 ms keeps the request open long enough for the
            // second click.
            ScriptedAnswer answer = ScriptedAnswer::json(status, "{\"code\":0}");
            answer.delayMs = 400;
            QVERIFY(m_server.script("/v1/user/login", answer));
        } else {
            // The fake cloud's real answer, stalled by 400 ms, does the same for the rows it
            // answers itself.
            QVERIFY(m_server.stall("/v1/user/login", 400));
        }
        UserDialog &dialog = openDialog();
        QSignalSpy succeeded(&dialog, &UserDialog::sig_LoginSucced);
        UserLoginWidget *page = dialog.loginPage();
        typeInto(page->emailInput(), kEmail);
        typeInto(page->passwordInput(), password);
        click(page->loginButton());
        // The button is disabled as soon as the request is out. The second click on it is ignored,
        // and the single recorded request below confirms that.
        QVERIFY(!page->loginButton()->isEnabled());
        click(page->loginButton());
        QTRY_COMPARE(page->messageLabel()->toolTip(), getResultCodeMessage(code));
        QVERIFY(page->loginButton()->isEnabled());
        QCOMPARE(m_server.requests("/v1/user/login").size(), 1);
        QCOMPARE(succeeded.size(), 0);
        QVERIFY(dialog.isVisible());
        // Nothing is stored; an empty store reads back as the literal "NULL".
        QCOMPARE(OperateToken().GetToken(), QStringLiteral("NULL"));
        QVERIFY(hasOperationEvent("登录", "登录_失败"));
        // Editing the password keeps the message; editing the e-mail clears it.
        QTest::keyClicks(page->passwordInput(), "x");
        QVERIFY(!page->messageLabel()->text().isEmpty());
        QTest::keyClicks(page->emailInput(), "x");
        QCOMPARE(page->messageLabel()->text(), QString());
    }

    // Each page's title and back button; Back leads one step back.
    void backButton_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("backShown");
        QTest::addColumn<int>("to");
        // From help, Back returns to verify. From reset, Back leads to verify even though the
        // button stays hidden. The help page has an empty title.
        QTest::newRow("verify") << int(UserPageVerify) << "验证" << true << int(UserPageForgot);
        QTest::newRow("forgot") << int(UserPageForgot) << "忘记密码" << true << int(UserPageLogin);
        QTest::newRow("help") << int(UserPageHelp) << "" << true << int(UserPageVerify);
        QTest::newRow("reset") << int(UserPageReset) << "重新设置密码" << false << int(UserPageVerify);
        QTest::newRow("register") << int(UserPageRegister) << "注册" << false << int(UserPageLogin);
    }
    void backButton()
    {
        QFETCH(int, from);
        QFETCH(QString, title);
        QFETCH(bool, backShown);
        QFETCH(int, to);
        UserDialog &dialog = openDialog();
        // A new dialog opens on the login page with that title and no back button.
        QCOMPARE(dialog.titleLabel()->toolTip(), QStringLiteral("登录"));
        QVERIFY(!dialog.backButton()->isVisible());
        dialog.slot_ChangePage(from);
        QCOMPARE(dialog.titleLabel()->toolTip(), title);
        // The reset page leaves the back button as it was (hidden on login).
        QCOMPARE(dialog.backButton()->isVisible(), backShown);
        // The slot is called directly, so Back works here even when the button is hidden.
        dialog.on_BackButton_clicked();
        QCOMPARE(currentPage(), to);
    }

    // The help page's button and the close button.
    void helpAndClose()
    {
        UserDialog &dialog = openDialog();
        dialog.slot_ChangePage(UserPageVerify);
        // The notice button on the verify page opens the help page.
        click(dialog.verifyPage()->seeNoticeDetailButton());
        QCOMPARE(currentPage(), int(UserPageHelp));
        // The causes text on the help page is disabled.
        QVERIFY(!dialog.helpPage()->causesText()->isEnabled());
        // The help page's last-step button returns to the verify page.
        click(dialog.helpPage()->lastStepButton());
        QCOMPARE(currentPage(), int(UserPageVerify));
        // The close button hides the dialog and records a UI event.
        click(dialog.closeButton());
        QVERIFY(!dialog.isVisible());
        // ORs across all events: only a UI event with the close action and the dialog's screen
        // name as extra sets the flag.
        bool closeEvent = false;
        for (const RecordingAnalytics::Event &event : m_analytics->events())
            closeEvent = closeEvent
                         || (event.kind == RecordingAnalytics::Event::UI && event.action == "关闭用户界面按钮"
                             && event.extra == UserDialog::kScreenName);
        QVERIFY(closeEvent);
    }

    // The e-mail and password modes of the account input.
    void lineEditModes()
    {
        UserLineEidt email;
        email.setEmailMode();
        QTest::keyClicks(&email, "a#b c@d_e.f-g");
        QCOMPARE(email.text(), QStringLiteral("abc@d_e.f-g"));
        UserLineEidt password;
        password.setPasswordMode();
        // In password mode '_', '.' and the space are dropped: "ab_c.1 2" becomes "abc12".
        QTest::keyClicks(&password, "ab_c.1 2");
        QCOMPARE(password.text(), QStringLiteral("abc12"));
        QCOMPARE(password.echoMode(), QLineEdit::PasswordEchoOnEdit);
        // Password mode also fixes the input at 356x34 and turns off its context menu.
        QCOMPARE(password.size(), QSize(356, 34));
        QCOMPARE(password.contextMenuPolicy(), Qt::NoContextMenu);
    }

    // One row per page; each row's data tag becomes the name of its saved image.
    void screenshots_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("userdialog_login") << int(UserPageLogin);
        QTest::newRow("userdialog_register") << int(UserPageRegister);
        QTest::newRow("userdialog_verify") << int(UserPageVerify);
        QTest::newRow("userdialog_forgot") << int(UserPageForgot);
        QTest::newRow("userdialog_reset") << int(UserPageReset);
        QTest::newRow("userdialog_help") << int(UserPageHelp);
    }
    void screenshots()
    {
        QFETCH(int, page);
        UserDialog &dialog = openDialog();
        dialog.slot_ChangePage(page);
        // The login page gets a sample address and the 10003 message, and the register page the
        // too-short message, so their message labels are not empty in the image.
        if (page == UserPageLogin) {
            typeInto(dialog.loginPage()->emailInput(), kEmail);
            setResultCodeMessage(dialog.loginPage()->messageLabel(), 10003);
        }
        if (page == UserPageRegister)
            setLabelTextElided(dialog.registerPage()->messageLabel(),
                               AccountPage::faultMessage(AccountInputFault::PasswordTooShort));
        // Saves the stage under the current data tag.
        QVERIFY(m_stage->save(QString::fromLatin1(QTest::currentDataTag())));
    }
};

// Supplies main for this GUI test class.
TESSEL_GUI_TEST_MAIN(TestUserDialog)
#include "tst_userdialog.moc"
