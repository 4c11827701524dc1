#pragma once

// The account dialog: a frameless modal dialog over the whole main window
// (1200 x 730, a dark veil) with a frame that holds the title, the close and
// back buttons and a stack of six pages (pages/account/accountpages.h): log
// in, register, verification code, forgotten password, new password, help.
//
// The main window builds it with itself as parent for each login request,
// connects sig_LoginSucced and sig_ShowWarningDialog, moves it to (0, 0) and
// runs it with exec(). A successful login, registration or password reset
// closes it. The pages' requests are answered through the event loop of the
// modal run; nothing here waits for the network. Main thread only.

#include "pages/account/accountpages.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QStackedWidget;

class UserDialog : public QDialog
{
    Q_OBJECT

public:
    // The screen name of the dialog's usage events.
    static const QString kScreenName;

    explicit UserDialog(QWidget *parent = nullptr);
    ~UserDialog() override;

    UserLoginWidget *loginPage() const { return m_login; }
    UserRegisterWidget *registerPage() const { return m_register; }
    UserVerifyWidget *verifyPage() const { return m_verify; }
    ForgetPasswordWidget *forgotPage() const { return m_forgot; }
    ResetPasswordWidget *resetPage() const { return m_reset; }
    UserForgetPasswordWarningWidget *helpPage() const { return m_help; }
    QWidget *frame() const { return m_frame; }
    QLabel *titleLabel() const { return m_title; }
    QPushButton *closeButton() const { return m_closeButton; }
    QPushButton *backButton() const { return m_backButton; }
    QStackedWidget *pageStack() const { return m_stack; }

signals:
    void sig_LoginSucced();
    void sig_ShowWarningDialog(int warningType);

public slots:
    void slot_ChangePage(int position);
    void on_CloseButton_clicked();
    void on_BackButton_clicked();
    void sendOperationEventMessageToGA(QString action, QString label);
    void sendUIEventMessageToGA(QString action, QString label);

private:
    void buildFrame();
    void addPages();
    void giveTexts();
    void connectPages();

    QWidget *m_frame = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_backButton = nullptr;
    QStackedWidget *m_stack = nullptr;
    UserLoginWidget *m_login = nullptr;
    UserRegisterWidget *m_register = nullptr;
    UserVerifyWidget *m_verify = nullptr;
    ForgetPasswordWidget *m_forgot = nullptr;
    ResetPasswordWidget *m_reset = nullptr;
    UserForgetPasswordWarningWidget *m_help = nullptr;
};
