// The base of the account pages, the login page and the register page.

#include "pages/account/accountpages.h"

#include "cloud/accountrequests.h"
#include "common/analyticseventnames.h"
#include "pages/account/userlineeidt.h"
#include "widgets/texthelpers.h"
#include "vocabulary/warnings.h"

#include <QLabel>
#include <QPushButton>

namespace Names = AnalyticsEventNames;

namespace {

// Red text on a transparent background, shared by every page's message label.
const QString kMessageLook = QStringLiteral("QLabel{color:#ff4d4d;background:transparent;font-size:13px;}");
// The :disabled rule gives a darker fill, so a button disabled by setRequestOut looks different
// while its request is out.
const QString kActionLook = QStringLiteral(
    "QPushButton{border:1px solid #00A2BA;background-color:#00A2BA;color:#ffffff;font-size:15px;}"
    "QPushButton:hover{border:1px solid #068DA1;background-color:#068DA1;}"
    "QPushButton:pressed{border:1px solid #02C3E0;background-color:#02C3E0;}"
    "QPushButton:disabled{border:1px solid #1b6673;background-color:#1b6673;color:#8fb8bd;}");
// addLinkButton replaces the whole sheet with this one, so link buttons get no :disabled look.
const QString kLinkLook = QStringLiteral(
    "QPushButton{border:0px;background:transparent;color:#40c5dd;font-size:13px;}"
    "QPushButton:hover{color:#ffffff;}");

} // namespace

// --- AccountPage ---------------------------------------------------------------

AccountPage::AccountPage(QWidget *parent)
    : QWidget(parent)
{
    resize(428, 378);
}

// None breaks out to the empty string at the end. With no default branch, a new fault value left
// without a case also falls through to the empty string.
QString AccountPage::faultMessage(AccountInputFault fault)
{
    switch (fault) {
    case AccountInputFault::None:
        break;
    case AccountInputFault::PasswordsDiffer:
        return tr("两次输入的密码不一致");
    case AccountInputFault::PasswordTooShort:
        // The 6 and 16 in these texts repeat AccountInputLimits; changing a limit means changing
        // the text as well.
        return tr("您输入的密码长度过短,密码长度至少为6位");
    case AccountInputFault::PasswordTooLong:
        return tr("您输入的密码长度过长,密码长度不得超过16位");
    case AccountInputFault::EmptyInput:
        return tr("输入不能为空");
    case AccountInputFault::NameTooLong:
        return tr("您注册的名字过长,请修改");
    case AccountInputFault::EmptyAddress:
        return tr("请输入邮箱地址");
    case AccountInputFault::BadAddress:
        return tr("邮箱格式错误");
    case AccountInputFault::EmptyCode:
        return tr("验证码不能为空");
    }
    return QString();
}

UserLineEidt *AccountPage::addInput(const char *objectName, int y)
{
    // The input is a child of the page and is deleted with it; only its position is set, and its
    // size is its own.
    auto *input = new UserLineEidt(this);
    input->setObjectName(QLatin1String(objectName));
    input->move(kInputX, y);
    return input;
}

QLabel *AccountPage::addMessageLabel(const char *objectName, const QRect &geometry)
{
    auto *label = new QLabel(this);
    label->setObjectName(QLatin1String(objectName));
    label->setGeometry(geometry);
    label->setStyleSheet(kMessageLook);
    return label;
}

QPushButton *AccountPage::addActionButton(const char *objectName, const QRect &geometry)
{
    auto *button = new QPushButton(this);
    button->setObjectName(QLatin1String(objectName));
    button->setGeometry(geometry);
    // NoFocus means the button never takes keyboard focus, whether by click or by tab.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(kActionLook);
    return button;
}

QPushButton *AccountPage::addLinkButton(const char *objectName, const QRect &geometry)
{
    // Built as an action button, the link keeps the pointing cursor and the focus policy; only the
    // sheet is replaced.
    QPushButton *button = addActionButton(objectName, geometry);
    button->setStyleSheet(kLinkLook);
    return button;
}

bool AccountPage::acceptInput(QLabel *label, AccountInputFault fault)
{
    // A None fault leaves the label untouched, so an earlier message stays until an edit clears
    // it.
    if (fault == AccountInputFault::None)
        return true;
    setLabelTextElided(label, faultMessage(fault));
    return false;
}

void AccountPage::showResult(QLabel *label, const QString &operation, int code)
{
    // Only code 0 counts as success; any other code, including -1 for network and server errors,
    // is sent as Failure.
    setResultCodeMessage(label, code);
    emit sig_SendOperationMessage(operation, code == 0 ? Names::Success : Names::Failure);
}

void AccountPage::setRequestOut(QPushButton *button, bool out)
{
    // The slot that receives the result turns the button back on, which keeps each page to one
    // request out at a time.
    button->setEnabled(!out);
}

// --- UserLoginWidget -----------------------------------------------------------

UserLoginWidget::UserLoginWidget(QWidget *parent)
    : AccountPage(parent)
    , m_request(new LoginAccount(this))
{
    setObjectName(QStringLiteral("UserLoginWidget"));
    m_email = addInput("EmailLineEdit", 23);
    m_email->setEmailMode();
    m_password = addInput("PasswordLineEdit", 70);
    m_password->setPasswordMode();
    m_message = addMessageLabel("LoginMessageLabel", QRect(kInputX, 112, 230, 22));
    m_forgetButton = addLinkButton("ForgetPasswordButton", QRect(272, 112, 120, 22));
    m_loginButton = addActionButton("LoginButton", QRect(kInputX, 150, 356, 38));
    m_registerButton = addLinkButton("RegisterButton", QRect(kInputX, 200, 356, 30));

    connect(m_request, &LoginAccount::sigLoginRet, this, &UserLoginWidget::slot_LoginMessage);
    connect(m_email, &UserLineEidt::sig_TextChange, this, &UserLoginWidget::slot_TextChange);
    // This must run after every child has its object name: it links the on_<objectName>_clicked
    // slots by those names, so renaming a button's object silently cuts it off from its slot.
    QMetaObject::connectSlotsByName(this);
}

void UserLoginWidget::on_LoginButton_clicked()
{
    // The event is sent before the request goes out and does not depend on its outcome.
    emit sig_SendUIEventMessage(tr("登录") + Names::ButtonSuffix, Names::User);
    // Whatever was typed goes out; the server's code decides.
    setRequestOut(m_loginButton, true);
    m_request->ZkPostLoginJson(m_email->text(), m_password->text());
}

void UserLoginWidget::on_RegisterButton_clicked()
{
    emit sig_ChangePage(UserPageRegister);
    emit sig_SendUIEventMessage(tr("忘记密码") + Names::ButtonSuffix, Names::Normal);
}

void UserLoginWidget::on_ForgetPasswordButton_clicked()
{
    emit sig_ChangePage(UserPageForgot);
}

void UserLoginWidget::slot_LoginMessage(int code, const QString &message)
{
    Q_UNUSED(message); // the code's own message is shown
    // The button is enabled again before the result shows, so a failed login can be retried at
    // once.
    setRequestOut(m_loginButton, false);
    showResult(m_message, Names::Login, code);
    // sig_CloseWidget is emitted before sig_LoginSucced, so the dialog is asked to close first.
    if (code == 0) {
        // The request has stored the account before this answer.
        emit sig_CloseWidget();
        emit sig_LoginSucced();
    }
}

void UserLoginWidget::slot_TextChange()
{
    // Only the email input is connected to this slot, so editing the password does not clear the
    // message.
    m_message->clear();
}

// --- UserRegisterWidget --------------------------------------------------------

UserRegisterWidget::UserRegisterWidget(QWidget *parent)
    : AccountPage(parent)
    , m_request(new RegisterAccount(this))
{
    setObjectName(QStringLiteral("UserRegisterWidget"));
    m_name = addInput("NameLineEdit", 22);
    m_name->setAttribute(Qt::WA_InputMethodEnabled, true);
    m_email = addInput("EmailLineEdit", 70);
    m_email->setEmailMode();
    m_password = addInput("PasswordLineEdit", 118);
    m_password->setPasswordMode();
    m_again = addInput("PasswordAgainLineEdit", 166);
    m_again->setPasswordMode();
    m_message = addMessageLabel("RegisterMessageLabel", QRect(kInputX, 206, 356, 22));
    m_registerButton = addActionButton("RegisterButton", QRect(kInputX, 236, 356, 38));
    m_loginButton = addLinkButton("LoginButton", QRect(kInputX, 284, 356, 30));

    connect(m_request, &RegisterAccount::sigRegisterRet, this, &UserRegisterWidget::slot_RegisterMessage);
    // All four inputs clear the message when edited.
    for (UserLineEidt *input : {m_name, m_email, m_password, m_again})
        connect(input, &UserLineEidt::sig_TextChange, this, &UserRegisterWidget::slot_TextChange);
    QMetaObject::connectSlotsByName(this);
}

void UserRegisterWidget::on_LoginButton_clicked()
{
    emit sig_ChangePage(UserPageLogin);
}

void UserRegisterWidget::on_RegisterButton_clicked()
{
    const AccountInputFault fault =
        checkRegisterInputs(m_name->text(), m_email->text(), m_password->text(), m_again->text());
    // On a fault nothing is sent and the button stays enabled.
    if (!acceptInput(m_message, fault))
        return;
    setRequestOut(m_registerButton, true);
    // Both password texts go to the request, even though they were just checked to be equal.
    m_request->ZkPostRegisiterJson(m_name->text(), m_email->text(), m_password->text(), m_again->text());
}

void UserRegisterWidget::slot_RegisterMessage(int code, const QString &message)
{
    Q_UNUSED(message);
    setRequestOut(m_registerButton, false);
    showResult(m_message, Names::Register, code);
    // On success the dialog closes and the registered notice is shown; on failure the page stays
    // as typed, with the code's message.
    if (code == 0) {
        emit sig_CloseWidget();
        emit sig_ShowWarningDialog(WarningRegistered);
    }
}

void UserRegisterWidget::slot_TextChange()
{
    m_message->clear();
}
