// The pages of a forgotten password: the address the code goes to, the
// code, the new password, and the help on mails that do not arrive.

#include "pages/account/accountpages.h"

#include "cloud/accountrequests.h"
#include "common/analyticseventnames.h"
#include "pages/account/userlineeidt.h"
#include "widgets/texthelpers.h"
#include "vocabulary/warnings.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextEdit>

namespace Names = AnalyticsEventNames;

namespace {

// The code was mailed already and is still valid: the page goes on to the
// code as after a new mail.
constexpr int kCodeStillPending = 20004;

const QString kHelpTextLook = QStringLiteral(
    "QTextEdit{background:transparent;border:0px;color:#68aeb4;font-size:13px;}");

} // namespace

// --- UserVerifyWidget ----------------------------------------------------------

UserVerifyWidget::UserVerifyWidget(QWidget *parent)
    : AccountPage(parent)
    , m_request(new ValidatePassword(this))
{
    // The page of the verification code. connectSlotsByName at the end binds on_SendButton_clicked
    // and on_SeeNoticeDetialButton_clicked by the object names given here, so a renamed button
    // loses its handler. The dialog sets the validator and all visible texts later, in its
    // giveTexts.
    setObjectName(QStringLiteral("UserVerifyWidget"));
    m_code = addInput("CodeLineEdit", 22);
    m_message = addMessageLabel("IdentifyMessageLabel", QRect(kInputX, 62, 200, 22));
    m_noticeButton = addLinkButton("SeeNoticeDetialButton", QRect(242, 62, 150, 22));
    m_sendButton = addActionButton("SendButton", QRect(kInputX, 100, 356, 38));

    // The check's answer arrives here, and the slot undoes the setRequestOut of
    // on_SendButton_clicked.
    connect(m_request, &ValidatePassword::sigValidateCodeRet, this,
            &UserVerifyWidget::slot_ValidatePasswordMessage);
    // Typing clears a stale result message.
    connect(m_code, &UserLineEidt::sig_TextChange, this, &UserVerifyWidget::slot_TextChange);
    QMetaObject::connectSlotsByName(this);
}

void UserVerifyWidget::useCodeValidator()
{
    // The validator is parented to the code input, so it is deleted with it. The dialog calls this
    // once, after the page is built.
    m_code->setValidator(
        new QRegularExpressionValidator(QRegularExpression(verificationCodePattern()), m_code));
}

void UserVerifyWidget::slot_setEmail(QString Email)
{
    // The address is stored for the check request and passed on to the reset page. The
    // forgotten-password page sets it right after switching to this page, before a click here is
    // possible.
    m_email = Email;
}

void UserVerifyWidget::on_SendButton_clicked()
{
    // The click is counted before the input is checked, so rejected attempts also show up in the
    // usage events.
    emit sig_SendUIEventMessage(QStringLiteral("验证验证码") + Names::ButtonSuffix, Names::User);
    // acceptInput is given the fault of the typed code. On false nothing is sent and the button
    // stays as it was.
    if (!acceptInput(m_message, checkVerificationCode(m_code->text())))
        return;
    // The code is kept apart from the input so the reset page gets the code that was checked, not
    // what is typed while the request is out.
    m_sentCode = m_code->text();
    // The send button stays in the request state until slot_ValidatePasswordMessage undoes it.
    setRequestOut(m_sendButton, true);
    m_request->ZkValidatePasswordJson(m_email, m_sentCode);
}

void UserVerifyWidget::on_SeeNoticeDetialButton_clicked()
{
    emit sig_SendUIEventMessage(QStringLiteral("没有收到验证码") + Names::ButtonSuffix, Names::Normal);
    // Opens the help on mails that do not arrive; its last-step button returns to this page.
    emit sig_ChangePage(UserPageHelp);
}

void UserVerifyWidget::slot_ValidatePasswordMessage(int code, const QString &message)
{
    Q_UNUSED(message);
    // Every answer, success or not, ends the request state and shows the result for its code. Only
    // code 0 goes on to the new-password page.
    setRequestOut(m_sendButton, false);
    showResult(m_message, Names::Register, code);
    if (code != 0)
        return;
    // The page switches first, and then the reset page is given the address and code its request
    // needs.
    emit sig_ChangePage(UserPageReset);
    // The code that was accepted, even when the input changed meanwhile.
    emit sig_SendEmailAndVerifyCode(m_email, m_sentCode);
}

void UserVerifyWidget::slot_TextChange()
{
    m_message->clear();
}

// --- ForgetPasswordWidget ------------------------------------------------------

ForgetPasswordWidget::ForgetPasswordWidget(QWidget *parent)
    : AccountPage(parent)
    , m_request(new FindPasswd(this))
{
    // This page asks for the address the code is mailed to. The warning label is a plain QLabel
    // styled here, and the dialog sets its text.
    setObjectName(QStringLiteral("ForgetPasswordWidget"));
    m_email = addInput("EmailLineEdit", 22);
    // Limits typing to UserLineEidt's e-mail character set.
    m_email->setEmailMode();
    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("WarningLabel"));
    m_warning->setGeometry(kInputX, 64, 356, 22);
    m_warning->setStyleSheet(QStringLiteral("QLabel{color:#638c95;background:transparent;font-size:13px;}"));
    m_message = addMessageLabel("ForgetPasswordMessageLabel", QRect(kInputX, 92, 356, 22));
    m_sendButton = addActionButton("SendButton", QRect(kInputX, 126, 356, 38));

    connect(m_request, &FindPasswd::sigFindPwdRet, this, &ForgetPasswordWidget::slot_FindPasswordMessage);
    connect(m_email, &UserLineEidt::sig_TextChange, this, &ForgetPasswordWidget::slot_TextChange);
    QMetaObject::connectSlotsByName(this);
}

void ForgetPasswordWidget::on_SendButton_clicked()
{
    emit sig_SendUIEventMessage(QStringLiteral("发送邮箱") + Names::ButtonSuffix, Names::User);
    // A rejected address leaves the button and the request untouched.
    if (!acceptInput(m_message, checkRecoveryAddress(m_email->text())))
        return;
    // The sending message shows at once; showResult replaces it when the answer arrives.
    setLabelTextElided(m_message, tr("邮件发送中"));
    // The address is kept as it was sent, so the verify page gets it even if the input is edited
    // while the request is out.
    m_sentEmail = m_email->text();
    setRequestOut(m_sendButton, true);
    m_request->ZkFindPasswdJson(m_sentEmail);
}

void ForgetPasswordWidget::slot_FindPasswordMessage(int code, const QString &message)
{
    Q_UNUSED(message);
    setRequestOut(m_sendButton, false);
    // The result is shown for every code, kCodeStillPending included, before the page may change.
    showResult(m_message, Names::Register, code);
    // A code that is still pending is entered on the verify page like a
    // new one: the page needs the address it went to.
    if (code == 0 || code == kCodeStillPending) {
        emit sig_ChangePage(UserPageVerify);
        emit sig_Email(m_sentEmail);
    }
}

void ForgetPasswordWidget::slot_TextChange()
{
    m_message->clear();
}

// --- ResetPasswordWidget -------------------------------------------------------

ResetPasswordWidget::ResetPasswordWidget(QWidget *parent)
    : AccountPage(parent)
    , m_request(new NewPassword(this))
{
    // The new-password page has two inputs that show the text only while it is edited. The address
    // and code are not typed here; slot_SetEmailAndVerifyCode receives them from the verify page.
    setObjectName(QStringLiteral("ResetPasswordWidget"));
    m_password = addInput("PasswordLineEdit", 22);
    m_password->setPasswordMode();
    m_again = addInput("PasswordAgainLineEdit", 72);
    m_again->setPasswordMode();
    m_message = addMessageLabel("ResetPasswordMessageLabel", QRect(kInputX, 114, 356, 22));
    m_sendButton = addActionButton("SendButton", QRect(kInputX, 148, 356, 38));

    connect(m_request, &NewPassword::sigAlterPwdRet, this, &ResetPasswordWidget::slot_ResetPasswordMessage);
    // A change in either input clears the message.
    for (UserLineEidt *input : {m_password, m_again})
        connect(input, &UserLineEidt::sig_TextChange, this, &ResetPasswordWidget::slot_TextChange);
    QMetaObject::connectSlotsByName(this);
}

void ResetPasswordWidget::slot_SetEmailAndVerifyCode(QString email, QString verifyCode)
{
    // Both values come from the verify page's accepted check, and on_SendButton_clicked sends them
    // with the new password.
    m_email = email;
    m_verifyCode = verifyCode;
}

void ResetPasswordWidget::on_SendButton_clicked()
{
    emit sig_SendUIEventMessage(QStringLiteral("重置密码") + Names::ButtonSuffix, Names::User);
    // checkNewPassword judges the two inputs together. On any fault the message is shown and
    // nothing is sent.
    if (!acceptInput(m_message, checkNewPassword(m_password->text(), m_again->text())))
        return;
    setRequestOut(m_sendButton, true);
    // The password is read from the input at click time, while the address and code were stored
    // earlier.
    m_request->ZkNewPasswordJson(m_email, m_verifyCode, m_password->text());
}

void ResetPasswordWidget::slot_ResetPasswordMessage(int code, const QString &message)
{
    Q_UNUSED(message);
    setRequestOut(m_sendButton, false);
    // Results here go under VerifyPasswordRecovery, while the other two pages of this flow use
    // Register.
    showResult(m_message, Names::VerifyPasswordRecovery, code);
    if (code != 0)
        return;
    // The dialog connects sig_CloseWidget to close, so the dialog closes first and the reset
    // warning is then raised through the dialog's sig_ShowWarningDialog.
    emit sig_CloseWidget();
    emit sig_ShowWarningDialog(WarningPasswordReset);
}

void ResetPasswordWidget::slot_TextChange()
{
    m_message->clear();
}

// --- UserForgetPasswordWarningWidget -------------------------------------------

UserForgetPasswordWarningWidget::UserForgetPasswordWarningWidget(QWidget *parent)
    : AccountPage(parent)
{
    // The help page holds two read-only text boxes and a button back to the verify page.
    setObjectName(QStringLiteral("UserForgetPasswordWarningWidget"));
    const auto addText = [this](const char *name, const QRect &geometry) {
        auto *text = new QTextEdit(this);
        text->setObjectName(QLatin1String(name));
        text->setGeometry(geometry);
        text->setReadOnly(true);
        // The boxes are disabled as well as read-only, so their text takes no focus, selection or
        // clicks.
        text->setEnabled(false);
        text->setFrameShape(QFrame::NoFrame);
        text->setStyleSheet(kHelpTextLook);
        return text;
    };
    // The dialog's giveTexts fills both boxes. Each box belongs to this page through the lambda's
    // parent.
    m_causes = addText("textEdit", QRect(kInputX, 16, 356, 120));
    m_advice = addText("textEdit_2", QRect(kInputX, 144, 356, 70));
    m_lastStepButton = addActionButton("LastStepButton", QRect(kInputX, 232, 356, 38));
    QMetaObject::connectSlotsByName(this);
}

void UserForgetPasswordWarningWidget::on_LastStepButton_clicked()
{
    emit sig_ChangePage(UserPageVerify);
}
