#pragma once

// The six pages of the account dialog (UserDialog): log in, register, the
// verification code, the forgotten password, the new password and the help
// on mails that do not arrive. Each page with a request owns one account
// request of the cloud layer as its child, on the user-interface thread:
// the request is sent without waiting and its result signal arrives through
// the event loop. While a request is out, the button that sent it is
// disabled, so a page never has two of its requests out at once.
//
// A page checks its inputs locally first (pages/account/accountinputrules.h);
// a refused input shows its message in the page's message label and sends
// nothing. A request's result shows the message of its result code (-1 for
// network and server errors). Editing an input empties the message label.
//
// The dialog gives the pages their texts (placeholders, button texts) and
// connects their signals. Main thread only.

#include "pages/account/accountinputrules.h"

#include <QString>
#include <QWidget>

class FindPasswd;
class LoginAccount;
class NewPassword;
class QLabel;
class QPushButton;
class QTextEdit;
class RegisterAccount;
class UserLineEidt;
class ValidatePassword;

// The pages' places in the dialog's stack.
enum UserDialogPage : int {
    UserPageLogin = 0,
    UserPageRegister = 1,
    UserPageVerify = 2,
    UserPageForgot = 3,
    UserPageReset = 4,
    UserPageHelp = 5,
};

class AccountPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kInputX = 36;

    explicit AccountPage(QWidget *parent = nullptr);

    // The message of a refused input.
    static QString faultMessage(AccountInputFault fault);

signals:
    void sig_ChangePage(int position);
    // Login, register and reset: the dialog closes.
    void sig_CloseWidget();
    void sig_SendOperationMessage(QString operation, QString result);
    void sig_SendUIEventMessage(QString action, QString label);

protected:
    UserLineEidt *addInput(const char *objectName, int y);
    QLabel *addMessageLabel(const char *objectName, const QRect &geometry);
    // A filled button (the page's action) or a plain text link.
    QPushButton *addActionButton(const char *objectName, const QRect &geometry);
    QPushButton *addLinkButton(const char *objectName, const QRect &geometry);

    // Shows the fault's message; true when there is none.
    static bool acceptInput(QLabel *label, AccountInputFault fault);
    // Shows the result code's message in the label and sends the operation
    // event with its outcome.
    void showResult(QLabel *label, const QString &operation, int code);
    // The button is disabled while its request is out.
    static void setRequestOut(QPushButton *button, bool out);
};

class UserLoginWidget : public AccountPage
{
    Q_OBJECT

public:
    explicit UserLoginWidget(QWidget *parent = nullptr);

    UserLineEidt *emailInput() const { return m_email; }
    UserLineEidt *passwordInput() const { return m_password; }
    QPushButton *forgetPasswordButton() const { return m_forgetButton; }
    QPushButton *loginButton() const { return m_loginButton; }
    QPushButton *registerButton() const { return m_registerButton; }
    QLabel *messageLabel() const { return m_message; }

signals:
    void sig_LoginSucced();

public slots:
    void slot_LoginMessage(int code, const QString &message);
    void slot_TextChange();

private slots:
    void on_LoginButton_clicked();
    void on_RegisterButton_clicked();
    void on_ForgetPasswordButton_clicked();

private:
    LoginAccount *m_request;
    UserLineEidt *m_email;
    UserLineEidt *m_password;
    QPushButton *m_forgetButton;
    QPushButton *m_loginButton;
    QPushButton *m_registerButton;
    QLabel *m_message;
};

class UserRegisterWidget : public AccountPage
{
    Q_OBJECT

public:
    explicit UserRegisterWidget(QWidget *parent = nullptr);

    UserLineEidt *nameInput() const { return m_name; }
    UserLineEidt *emailInput() const { return m_email; }
    UserLineEidt *passwordInput() const { return m_password; }
    UserLineEidt *againInput() const { return m_again; }
    QPushButton *loginButton() const { return m_loginButton; }
    QPushButton *registerButton() const { return m_registerButton; }
    QLabel *messageLabel() const { return m_message; }

signals:
    void sig_ShowWarningDialog(int warningType);

public slots:
    void slot_RegisterMessage(int code, const QString &message);
    void slot_TextChange();

private slots:
    void on_LoginButton_clicked();
    void on_RegisterButton_clicked();

private:
    RegisterAccount *m_request;
    UserLineEidt *m_name;
    UserLineEidt *m_email;
    UserLineEidt *m_password;
    UserLineEidt *m_again;
    QPushButton *m_loginButton;
    QPushButton *m_registerButton;
    QLabel *m_message;
};

class UserVerifyWidget : public AccountPage
{
    Q_OBJECT

public:
    explicit UserVerifyWidget(QWidget *parent = nullptr);

    // Installs the code input's validator (the dialog does it with the
    // page's texts).
    void useCodeValidator();

    UserLineEidt *codeInput() const { return m_code; }
    QPushButton *sendButton() const { return m_sendButton; }
    QPushButton *seeNoticeDetailButton() const { return m_noticeButton; }
    QLabel *messageLabel() const { return m_message; }
    QString email() const { return m_email; }

signals:
    void sig_SendEmailAndVerifyCode(QString email, QString verifyCode);

public slots:
    // The address the code was mailed to.
    void slot_setEmail(QString Email);
    void slot_ValidatePasswordMessage(int code, const QString &message);
    void slot_TextChange();

private slots:
    void on_SendButton_clicked();
    void on_SeeNoticeDetialButton_clicked();

private:
    ValidatePassword *m_request;
    UserLineEidt *m_code;
    QPushButton *m_sendButton;
    QPushButton *m_noticeButton;
    QLabel *m_message;
    QString m_email;
    // The code of the request that is out.
    QString m_sentCode;
};

class ForgetPasswordWidget : public AccountPage
{
    Q_OBJECT

public:
    explicit ForgetPasswordWidget(QWidget *parent = nullptr);

    UserLineEidt *emailInput() const { return m_email; }
    QPushButton *sendButton() const { return m_sendButton; }
    QLabel *warningLabel() const { return m_warning; }
    QLabel *messageLabel() const { return m_message; }

signals:
    void sig_Email(QString email);

public slots:
    void slot_FindPasswordMessage(int code, const QString &message);
    void slot_TextChange();

private slots:
    void on_SendButton_clicked();

private:
    FindPasswd *m_request;
    UserLineEidt *m_email;
    QPushButton *m_sendButton;
    QLabel *m_warning;
    QLabel *m_message;
    // The address of the request that is out.
    QString m_sentEmail;
};

class ResetPasswordWidget : public AccountPage
{
    Q_OBJECT

public:
    explicit ResetPasswordWidget(QWidget *parent = nullptr);

    UserLineEidt *passwordInput() const { return m_password; }
    UserLineEidt *againInput() const { return m_again; }
    QPushButton *sendButton() const { return m_sendButton; }
    QLabel *messageLabel() const { return m_message; }
    QString email() const { return m_email; }
    QString verifyCode() const { return m_verifyCode; }

signals:
    void sig_ShowWarningDialog(int warningType);

public slots:
    void slot_SetEmailAndVerifyCode(QString email, QString verifyCode);
    void slot_ResetPasswordMessage(int code, const QString &message);
    void slot_TextChange();

private slots:
    void on_SendButton_clicked();

private:
    NewPassword *m_request;
    UserLineEidt *m_password;
    UserLineEidt *m_again;
    QPushButton *m_sendButton;
    QLabel *m_message;
    QString m_email;
    QString m_verifyCode;
};

class UserForgetPasswordWarningWidget : public AccountPage
{
    Q_OBJECT

public:
    explicit UserForgetPasswordWarningWidget(QWidget *parent = nullptr);

    QTextEdit *causesText() const { return m_causes; }
    QTextEdit *adviceText() const { return m_advice; }
    QPushButton *lastStepButton() const { return m_lastStepButton; }

private slots:
    void on_LastStepButton_clicked();

private:
    QTextEdit *m_causes;
    QTextEdit *m_advice;
    QPushButton *m_lastStepButton;
};
