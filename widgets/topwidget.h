#pragma once

// The title bar inside the title area: connection and battery indicators on
// the left, the logo in the middle, the login button or the user's name, and
// the minimise and close buttons on the right. It shows what the main window
// hands it and reports its buttons as signals. Main thread only.

#include <QWidget>

class QLabel;
class QPushButton;

class TopWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TopWidget(QWidget *parent = nullptr);

    // Logged in: the name label shows name and the login button hides;
    // logged out: the login button shows and the name label hides.
    void setUserName(bool loggedIn, const QString &name);
    // The battery level in per cent: its number with "%" and the charge
    // picture; 0, and any level above 100 (103 means the mouse gave no
    // valid reading), shows no number and the fault picture.
    void setBattery(int level);
    // Battery label and picture show only for a connection through the
    // receiver; the connection picture shows the receiver or the cable.
    void setWiredState(bool isWireless);
    // The login button's text, cut to the button's width.
    void setLoginText(const QString &text);

    QLabel *batteryLabel() const { return m_batteryLabel; }
    QPushButton *batteryButton() const { return m_batteryButton; }
    QWidget *wiredWidget() const { return m_wiredWidget; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QPushButton *loginButton() const { return m_loginButton; }
    QPushButton *minimumButton() const { return m_minimumButton; }
    QPushButton *quitButton() const { return m_quitButton; }

    // The login button's text of the main program: "登录" + "/" + "注册".
    static QString mainProgramLoginText();

signals:
    void sig_MinimalButtonClicked();
    void sig_QuitButtonClicked();
    void sig_LoginButtonClicked();

private slots:
    void on_minimumButton_clicked();
    void on_quitButton_clicked();
    void on_LoginButton_clicked();

private:
    void buildForm();
    void buildIndicators();
    void buildAccountAndButtons();
    void buildFrame();

    QLabel *m_batteryLabel = nullptr;
    QPushButton *m_batteryButton = nullptr;
    QWidget *m_wiredWidget = nullptr;
    QLabel *m_nameLabel = nullptr;
    QPushButton *m_loginButton = nullptr;
    QPushButton *m_minimumButton = nullptr;
    QPushButton *m_quitButton = nullptr;
};
